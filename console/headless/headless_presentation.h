// A presentation with no display and no terminal, for tests and benchmarks: key presses
// are sent in from any thread, frames and dialogs are kept to be read out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "console/program/console.h"
#include "console/program/threaded_presentation.h"

namespace console {

class HeadlessPresentation final : public ThreadedPresentation {
 public:
  // `run_time_answer` answers every run-time error dialog (critical ones are always
  // dismissed); `on_frame`, when given, is called with every frame shown, on the thread
  // that shows it (the game thread as it settles, or the display loop), one at a time.
  // Both hold from the start, before the game can raise anything.
  explicit HeadlessPresentation(DialogAnswer run_time_answer = DialogAnswer::No,
                                std::function<void(const Frame&)> on_frame = {})
      : run_time_answer_(run_time_answer), on_frame_(std::move(on_frame)) {}

  // Any thread: queue a key press. The event loop types it at its turn into the
  // keyboard's type-ahead, as a terminal takes a paste, so no press sent this way is
  // lost while fewer than Keyboard::TypeAheadLimit wait.
  void send(const KeyEvent& event);
  // Any thread: queue a key press that is pressed at its turn, lost when the key buffer
  // is full, as a PC keyboard (the window) presses it.
  void send_unchecked(const KeyEvent& event);
  // Any thread: the user asks to close the window.
  void send_close();
  // Whether every queued press and close request has been handed to the console.
  bool all_sent() const;

  std::vector<DialogRequest> dialogs() const;

  std::uint64_t frames_shown() const;
  Frame last_frame() const;

  bool open() override { return true; }
  void run_event_loop(Console& console) override;
  void end_event_loop() override;
  void show_frame(const Frame& frame) override;
  void post_dialog(const DialogRequest& request) override;
  void close() override {}

 private:
  struct Input {
    KeyEvent event;
    bool unchecked = false;
    bool close = false;
  };

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Input> inputs_;
  bool in_hand_ = false;  // an input taken from the queue but not yet handed over
  bool ended_ = false;
  std::vector<DialogRequest> dialogs_;
  std::size_t dialogs_answered_ = 0;
  const DialogAnswer run_time_answer_;
  const std::function<void(const Frame&)> on_frame_;
  std::uint64_t frames_shown_ = 0;
  Frame last_frame_;
};

}  // namespace console
