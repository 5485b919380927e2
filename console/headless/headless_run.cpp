/*
 * Runs a whole console program on its own thread while the caller types at it and polls for
 * results. Typed text goes through the presentation's queue, and the atomics carry the exit state
 * back to the caller.
 */
#include "console/headless/headless_run.h"

#include "console/program/threaded_program.h"

namespace console {

KeyEvent key_for_character(char c) {
  switch (c) {
    case '\r': return {Key::Enter};
    case '\b': return {Key::Backspace};
    case '\t': return {Key::Tab};
    case '\x1b': return {Key::Escape};
    case ' ': return {Key::Space};
    // A '\n' lands here as character 10; only '\r' presses Enter.
    default: return {Key::Character, static_cast<std::uint8_t>(c)};
  }
}

HeadlessRun::HeadlessRun(GameRoutine routine, HeadlessOptions options)
    : presentation_(options.run_time_answer, std::move(options.on_frame)),
      pacing_(options.clock != nullptr ? *options.clock : steady_pacing_clock()),
      console_(presentation_, pacing_,
               {.exit_now =
                    [this](int code) {
                      // The code is stored before the flag, so a thread that sees the flag also
                      // sees the code.
                      exit_code_.store(code, std::memory_order_release);
                      exited_at_once_.store(true, std::memory_order_release);
                    },
                .line_read_cadence = options.line_read_cadence,
                .kept_place = options.kept_place}) {
  main_thread_ = std::thread([this, routine] {
    presentation_.open();
    const int code = run_console(console_, pacing_, presentation_, routine);
    // Keeps the code already recorded by exit_now from being overwritten by the normal return
    // value.
    if (!exited_at_once_.load(std::memory_order_acquire)) exit_code_.store(code, std::memory_order_release);
    ended_.store(true, std::memory_order_release);
  });
}

HeadlessRun::~HeadlessRun() {
  // A program still running must be asked to close first, or the join would wait on it.
  if (!ended()) presentation_.send_close();
  main_thread_.join();
}

void HeadlessRun::type(std::string_view text) {
  for (const char c : text) presentation_.send(key_for_character(c));
}

bool HeadlessRun::settle(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    // Waiting for a key, not for a dialog's answer, with no key left to take.
    if (presentation_.all_sent() &&
        pacing_.settled_with([&] { return console_.key_buffer_empty() && !console_.dialog_up(); })) {
      return true;
    }
    if (ended()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool HeadlessRun::wait_for_end(Clock::duration timeout) const {
  const auto deadline = Clock::now() + timeout;
  // The end is tested before the deadline, so a zero timeout still reports a finished run.
  while (!ended()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool HeadlessRun::ended() const { return ended_.load(std::memory_order_acquire); }

}  // namespace console
