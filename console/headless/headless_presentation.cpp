/*
 * Stands in for a display by keeping one mutex-guarded record of queued inputs, dialogs and the
 * last frame. Senders append and notify; the event loop sleeps until it can answer a dialog, hand
 * the oldest input to the console, or return because the end was signalled.
 */
#include "console/headless/headless_presentation.h"

namespace console {

void HeadlessPresentation::send(const KeyEvent& event) {
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back({event});
  }
  changed_.notify_all();
}

void HeadlessPresentation::send_unchecked(const KeyEvent& event) {
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back({event, true});
  }
  changed_.notify_all();
}

void HeadlessPresentation::send_close() {
  {
    std::lock_guard lock(mutex_);
    inputs_.push_back({{}, false, true});
  }
  changed_.notify_all();
}

bool HeadlessPresentation::all_sent() const {
  std::lock_guard lock(mutex_);
  // An empty queue is not enough: the loop pops an input before the console has received it, and
  // in_hand_ covers that gap.
  return inputs_.empty() && !in_hand_;
}

std::vector<DialogRequest> HeadlessPresentation::dialogs() const {
  std::lock_guard lock(mutex_);
  return dialogs_;
}

std::uint64_t HeadlessPresentation::frames_shown() const {
  std::lock_guard lock(mutex_);
  return frames_shown_;
}

Frame HeadlessPresentation::last_frame() const {
  std::lock_guard lock(mutex_);
  return last_frame_;
}

// The event loop thread is the key buffer's only writer, as a window's would be.
void HeadlessPresentation::run_event_loop(Console& console) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ended_ || dialogs_answered_ < dialogs_.size() || !inputs_.empty(); });
    if (ended_) return;
    // Dialogs come before queued inputs, one per pass in the order posted.
    if (dialogs_answered_ < dialogs_.size()) {
      const DialogKind kind = dialogs_[dialogs_answered_++].kind;
      console.answer_dialog(kind == DialogKind::Critical ? DialogAnswer::Ok : run_time_answer_);
      continue;
    }
    const Input input = inputs_.front();
    inputs_.pop_front();
    in_hand_ = true;
    // Unlocked during the handover, so other threads can still send, post dialogs and show frames
    // meanwhile.
    lock.unlock();
    if (input.close) {
      console.request_close();
    } else if (input.unchecked) {
      console.push_key(input.event);
    } else {
      console.type_key(input.event);
    }
    lock.lock();
    in_hand_ = false;
  }
}

void HeadlessPresentation::end_event_loop() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_.notify_all();
}

void HeadlessPresentation::show_frame(const Frame& frame) {
  // Called before locking, so the callback may read this object; last_frame() still gives the
  // previous frame then.
  if (on_frame_) on_frame_(frame);
  {
    std::lock_guard lock(mutex_);
    last_frame_ = frame;
    ++frames_shown_;
  }
  changed_.notify_all();
}

void HeadlessPresentation::post_dialog(const DialogRequest& request) {
  {
    std::lock_guard lock(mutex_);
    dialogs_.push_back(request);
  }
  changed_.notify_all();
}

}  // namespace console
