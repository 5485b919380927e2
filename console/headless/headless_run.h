// A whole console run with the headless presentation, driven from a test: start a
// game routine, type at it, read the screen, end it, and join every thread it started.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "console/headless/headless_presentation.h"
#include "console/pacing/thread_pacing.h"
#include "console/picture/screen_text.h"
#include "console/program/console.h"

namespace console {

// The key press that types one character: Enter for 13, Backspace for 8, Tab for 9,
// Esc for 27, Space for 32, otherwise the character itself.
KeyEvent key_for_character(char c);

struct HeadlessOptions {
  std::chrono::milliseconds line_read_cadence = LineReadCadence;
  // How every run-time error dialog is answered.
  DialogAnswer run_time_answer = DialogAnswer::No;
  // Called with every frame shown, on the thread that shows it (the game thread as it
  // settles, or the display loop), for a run that looks at each.
  std::function<void(const Frame&)> on_frame;
  // The clock the run's pacing goes by, which outlives the run: the steady clock when
  // none is given.
  PacingClock* clock = nullptr;
  // Where the player's place is kept, which outlives the run; none when not given.
  KeptPlace* kept_place = nullptr;
};

// For runs that do not look at the line editor's pacing: keys are taken as fast as
// they come.
inline HeadlessOptions quick_typing() {
  HeadlessOptions options;
  options.line_read_cadence = std::chrono::milliseconds(0);
  return options;
}

class HeadlessRun {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto DefaultTimeout = std::chrono::seconds(10);

  explicit HeadlessRun(GameRoutine routine, HeadlessOptions options = {});
  ~HeadlessRun();  // closes the program if it still runs, and joins its threads
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // Types each character of `text` as a key press; none is lost.
  void type(std::string_view text);
  void press(const KeyEvent& event) { presentation_.send(event); }

  // Waits until every key sent has been taken and handled, and the game thread waits
  // for the next one. False when that does not happen within the timeout.
  bool settle(Clock::duration timeout = DefaultTimeout);
  // Waits until the program has ended and its threads are joined. False on timeout.
  bool wait_for_end(Clock::duration timeout = DefaultTimeout) const;
  bool ended() const;
  int exit_code() const { return exit_code_.load(std::memory_order_acquire); }
  // Whether the process would have ended at once, as a critical error ends it.
  bool exited_at_once() const { return exited_at_once_; }

  TextScreen screen() const { return console_.screen(); }
  // One row's characters, trailing spaces removed; rows count from 1.
  std::string row(int row) const { return row_text(screen(), row); }

  Console& console() { return console_; }
  HeadlessPresentation& presentation() { return presentation_; }

 private:
  HeadlessPresentation presentation_;
  ThreadPacing pacing_;
  std::atomic<bool> ended_{false};
  std::atomic<bool> exited_at_once_{false};
  std::atomic<int> exit_code_{-1};
  Console console_;
  std::thread main_thread_;
};

}  // namespace console
