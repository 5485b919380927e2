// The window's newest picture, handed over from the display loop thread, which builds
// it, to the main thread, which uploads it to the window: one copy under one lock, and
// only the rows the last build changed. A picture not yet taken when the next comes is
// replaced by it, never queued.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "console/picture/frame.h"
#include "console/picture/frame_builder.h"

namespace console {

class PublishedPicture {
 public:
  // Display loop thread: publishes what `builder` just built from `frame`. True when
  // the main thread must be woken for it: it had taken the picture published before.
  bool publish(const FrameBuilder& builder, const Frame& frame);

  // Main thread: when a picture waits, or with `always`, calls upload with its pixels
  // (PictureWidth to a row) under the lock and returns true; `shown` becomes the frame
  // of the newest picture taken. False, and nothing called, when none waits.
  template <typename Upload>
  bool take(bool always, Upload&& upload, Frame& shown) {
    std::lock_guard lock(mutex_);
    if (!waiting_ && !always) return false;
    upload(pixels_.data());
    if (waiting_) shown = frame_;
    waiting_ = false;
    return true;
  }

 private:
  std::mutex mutex_;  // guards everything below
  std::vector<std::uint32_t> pixels_ =
      std::vector<std::uint32_t>(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0xFF000000);
  Frame frame_;
  bool waiting_ = false;  // published and not yet taken
};

}  // namespace console
