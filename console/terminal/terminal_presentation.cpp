#include "console/terminal/terminal_presentation.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/terminal/open_terminal_presentation.h"
#include "console/terminal/terminal_signals.h"

namespace console {
namespace {

constexpr std::string_view DumbTerminalMessage =
    "Dunmarrow cannot show itself on this terminal (TERM=dumb): play it as plain text "
    "with --plain, in a terminal window such as xterm, or on a desktop.";
constexpr std::string_view NoTerminalMessage =
    "Dunmarrow cannot play in a terminal here: its standard input and output must both be "
    "a terminal. Try --plain.";

// The most reads that the drop of the input not yet read makes: a terminal that is still
// being typed into (a paste) cannot hold it up for long.
constexpr int TypeAheadDropReads = 16;

bool term_is_dumb() {
  const char* term = std::getenv("TERM");  // NOLINT(concurrency-mt-unsafe): before other threads
  return term != nullptr && std::string_view(term) == "dumb";
}

}  // namespace

std::unique_ptr<ThreadedPresentation> open_terminal_presentation(std::string* refusal) {
  auto refuse = [&](std::string_view why) -> std::unique_ptr<ThreadedPresentation> {
    if (refusal) *refusal = why;
    return nullptr;
  };
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return refuse(NoTerminalMessage);
  if (term_is_dumb()) return refuse(DumbTerminalMessage);
  auto presentation = std::make_unique<TerminalPresentation>(STDIN_FILENO, STDOUT_FILENO);
  if (!presentation->open()) {
    // The terminal is there but cannot be taken for want of what the machine gives (a
    // file descriptor, memory): a failure, said as such, not a reason to look
    // elsewhere.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): no other thread has started
    std::fprintf(stderr, "dunmarrow: cannot take the terminal: %s\n", std::strerror(presentation->open_error()));
    std::exit(ExitFailed);  // NOLINT(concurrency-mt-unsafe): no other thread has started
  }
  return presentation;
}

bool TerminalPresentation::open() {
  if (!session_.open()) return false;
  decoder_ = KeyDecoder(session_.interrupt(), session_.characters());
  return true;
}

void TerminalPresentation::close() { session_.close(); }

void TerminalPresentation::restore_now() { session_.give_back(); }

// ---- Main thread ----

void TerminalPresentation::run_event_loop(Console& console) {
  const int input_fd = session_.input_fd();
  std::vector<KeyEvent> decoded;
  for (;;) {
    drain_wakeups();
    if (ended_.load(std::memory_order_acquire)) break;
    take_signals_and_act(console);
    drop_unread_input_if_asked(console);
    show_posted_dialog();

    const bool given_back = output_.given_back();
    const bool output_waiting = output_.waiting();
    // A game given back to the shell reads nothing: in the background, reading would
    // stop it. It still watches for a hang-up, which poll tells without being asked.
    const bool take_input = !input_closed_ && !given_back;
    const bool watch_input = !input_closed_ && given_back;
    const short input_events = take_input ? POLLIN : 0;
    std::array<pollfd, 3> fds = {{{wakeup_fd(), POLLIN, 0},
                                  {take_input || watch_input ? input_fd : -1, input_events, 0},
                                  {output_waiting ? output_.fd() : -1, POLLOUT, 0}}};
    int timeout = -1;  // idle: wait for a byte or a signal, nothing else
    if (const auto deadline = decoder_.deadline()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
      timeout = static_cast<int>(std::max<long long>(0, left.count()));
    }
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      // Cannot wait on the terminal any more: end the program as if it had hung up.
      input_closed_ = true;
      console.cut_off();
      continue;
    }
    if (fds[2].revents != 0) output_.flush();

    if (watch_input && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // The terminal is gone while the shell had it (the game in the background when
      // the terminal closed): no one is left to play.
      input_closed_ = true;
      console.cut_off();
    }

    decoded.clear();
    if (take_input && fds[1].revents != 0) {
      const ssize_t n = (fds[1].revents & POLLIN) ? read(input_fd, input_bytes_.data(), input_bytes_.size()) : 0;
      if (n > 0) {
        const std::string_view bytes(input_bytes_.data(), static_cast<std::size_t>(n));
        output_.take_cursor_shape_answer(bytes);
        decoder_.feed(bytes, KeyDecoder::Clock::now(), decoded);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // End of input (the terminal hung up, or nothing is left to read): the
        // player is gone, which is the close request. The terminal is not polled
        // again, so this never spins.
        input_closed_ = true;
        console.cut_off();
      }
    }
    decoder_.expire(KeyDecoder::Clock::now(), decoded);
    for (const KeyEvent& event : decoded) dispatch(console, event);
  }
}

void TerminalPresentation::take_signals_and_act(Console& console) {
  unsigned signals = take_signals();
  if (signals & SuspendSignal) {
    session_.give_back();
    stop_process();
    // Continued: by fg, or by kill %1 with SIGTERM waiting, or not stopped at all.
    signals |= take_signals() | ContinueSignal;
  }
  if (signals & CloseSignal) {
    // The end comes first: a game continued only to be ended takes nothing back.
    console.cut_off();
  } else if (signals & ContinueSignal) {
    // Continued in the foreground: the shell may have set its own modes and screen
    // meanwhile. In the background (bg, or a stop that was not ours), the terminal is
    // the shell's until a later continue finds the game in front again.
    if (session_.in_foreground()) {
      session_.take_back();
    } else {
      session_.give_back();
    }
  }
  if (signals & ResizeSignal) on_resize();
  if (signals & InterruptSignal) console.push_key({Key::Break});
}

// The interrupt goes ahead of any key that waits, and a dialog takes the others.
void TerminalPresentation::dispatch(Console& console, const KeyEvent& event) {
  if (event.key != Key::Break && dialog_shown_) {
    answer_dialog_key(console, event);
  } else {
    console.type_key(event);
  }
}

// Every byte the terminal holds for us now: all were typed before the end prompt could
// be seen (the console drops the keys typed ahead). The interrupt key among them still
// counts.
void TerminalPresentation::drop_unread_input_if_asked(Console& console) {
  std::uint64_t asked = 0;
  {
    std::lock_guard lock(drop_mutex_);
    if (drops_asked_ == drops_made_) return;
    asked = drops_asked_;
  }
  const bool given_back = output_.given_back();
  const int input_fd = session_.input_fd();
  // In the background the terminal is not read (it would stop the game); what waits
  // there is read, and dropped, by the next request.
  std::vector<KeyEvent> decoded;
  for (int reads = 0; !input_closed_ && !given_back && reads < TypeAheadDropReads; ++reads) {
    pollfd readable{input_fd, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0 || (readable.revents & POLLIN) == 0) break;
    const ssize_t n = read(input_fd, input_bytes_.data(), input_bytes_.size());
    if (n <= 0) break;  // an end of input is met by the event loop's own read
    decoder_.feed(std::string_view(input_bytes_.data(), static_cast<std::size_t>(n)), KeyDecoder::Clock::now(),
                  decoded);
  }
  for (const KeyEvent& event : decoded) {
    if (event.key == Key::Break) console.push_key(event);
  }
  {
    std::lock_guard lock(drop_mutex_);
    drops_made_ = asked;
  }
  drop_done_.notify_all();
}

void TerminalPresentation::answer_dialog_key(Console& console, const KeyEvent& event) {
  std::optional<DialogAnswer> answer;
  const bool is_character = event.key == Key::Character && (event.modifiers & (CtrlDown | AltDown)) == 0;
  const char c = is_character ? static_cast<char>(event.character | 0x20) : 0;
  if (*dialog_shown_ == DialogKind::Critical) {
    if (event.key == Key::Enter) answer = DialogAnswer::Ok;
  } else if (c == 'y') {
    answer = DialogAnswer::Yes;
  } else if (c == 'n') {
    answer = DialogAnswer::No;
  }
  if (!answer) return;
  dialog_shown_.reset();
  output_.show_dialog(std::nullopt);
  console.answer_dialog(*answer);
}

void TerminalPresentation::show_posted_dialog() {
  std::optional<DialogRequest> request;
  {
    std::lock_guard lock(posted_mutex_);
    request.swap(posted_dialog_);
  }
  if (!request) return;
  dialog_shown_ = request->kind;
  output_.show_dialog(std::move(request));
}

void TerminalPresentation::on_resize() { output_.resized(session_.size()); }

// ---- The game thread as it settles, or the display loop thread ----

void TerminalPresentation::show_frame(const Frame& frame) {
  // The event loop writes the rest when the terminal can take it.
  if (output_.show_frame(frame)) wake_event_loop();
}

// ---- Display loop thread ----

void TerminalPresentation::end_event_loop() {
  ended_.store(true, std::memory_order_release);
  wake_event_loop();
}

// ---- Game thread ----

void TerminalPresentation::post_dialog(const DialogRequest& request) {
  {
    std::lock_guard lock(posted_mutex_);
    posted_dialog_ = request;
  }
  wake_event_loop();
}

// ---- Game thread and display loop thread ----

void TerminalPresentation::thread_started() { give_thread_a_signal_stack(); }

void TerminalPresentation::drop_unread_input() {
  std::unique_lock lock(drop_mutex_);
  const std::uint64_t asked = ++drops_asked_;
  wake_event_loop();
  drop_done_.wait(lock, [&] { return drops_made_ >= asked; });
}

}  // namespace console
