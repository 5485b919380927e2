// The window's newest picture, handed over from the thread that builds it (the one that
// shows frames: the game thread as it settles, or the display loop) to the main thread, which uploads it to the window:
// one copy under one lock, of only the rows the last build changed, and the main thread told which rows changed since
// it last took the picture. A picture not yet taken when the next comes is replaced by it, never queued.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "console/picture/frame.h"
#include "console/picture/frame_builder.h"

namespace console {

class PublishedPicture {
 public:
  // The thread that shows frames: publishes what `builder` just built from `frame`. True when
  // the main thread must be woken for it: it had taken the picture published before.
  bool publish(const FrameBuilder& builder, const Frame& frame);

  // Main thread: when a picture waits, or with `always`, calls upload(pixels,
  // first_row, last_row) under the lock and returns true: the whole picture
  // (PictureWidth pixels to a line), and the text rows (0 to Rows - 1) that changed
  // since the last take, every row with `always`, none when first_row > last_row.
  // `shown` becomes the frame of the newest picture taken. False, and nothing called,
  // when none waits.
  template <typename Upload>
  bool take(bool always, Upload&& upload, Frame& shown) {
    std::lock_guard lock(mutex_);
    if (!waiting_ && !always) return false;
    if (always) {
      upload(pixels_.data(), 0, Rows - 1);
    } else {
      upload(pixels_.data(), first_changed_row_, last_changed_row_);
    }
    if (waiting_) shown = frame_;
    waiting_ = false;
    first_changed_row_ = Rows;
    last_changed_row_ = -1;
    return true;
  }

 private:
  std::mutex mutex_;  // guards everything below
  std::vector<std::uint32_t> pixels_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0xFF000000);
  Frame frame_;
  bool waiting_ = false;  // published and not yet taken
  // The rows changed since the last take: none while first > last.
  int first_changed_row_ = Rows;
  int last_changed_row_ = -1;
};

}  // namespace console
