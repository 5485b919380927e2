#include "console/terminal/terminal_presentation.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <vector>

#include "console/posix/descriptors.h"
#include "console/terminal/cursor_shape.h"
#include "console/terminal/dialog_box.h"
#include "console/terminal/frame_encoder.h"
#include "console/terminal/open_terminal_presentation.h"
#include "console/terminal/terminal_signals.h"

namespace console {
namespace {

// Alternate screen on (saving the cursor), autowrap off so that the bottom-right cell
// never scrolls, and the cursor hidden until a frame shows it (as a blinking
// underline, where the terminal takes DECSCUSR).
constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The reverse: colours reset, the screen cleared in the terminal's own colours and the
// cursor homed (a terminal without an alternate screen keeps what is drawn on the one
// it has; one with it shows what it showed before), cursor shown, autowrap on, the
// alternate screen left (restoring the cursor).
constexpr std::string_view RestoreSequence = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l";
// CAN, which cancels a sequence that was cut off half written: it leads the restore
// when output was dropped, or a dying thread may have left a sequence open.
constexpr char Cancel = '\x18';

constexpr std::string_view TooSmallMessage = "Please make this terminal at least 80 x 25.";
constexpr std::string_view DumbTerminalMessage =
    "Dunmarrow cannot show itself on this terminal (TERM=dumb): play it as plain text "
    "with --plain, in a terminal window such as xterm, or on a desktop.";
constexpr std::string_view NoTerminalMessage =
    "Dunmarrow cannot play in a terminal here: its standard input and output must both be "
    "a terminal. Try --plain.";

// The most reads that the drop of the input not yet read makes: a terminal that is still
// being typed into (a paste) cannot hold it up for long.
constexpr int TypeAheadDropReads = 16;

// How long the restore at the end or at a suspend may wait for a terminal that does
// not read; what it cannot write by then is dropped.
constexpr int GiveBackWaitMs = 200;

// Writes `bytes` to a non-blocking `fd`, waiting up to GiveBackWaitMs in all; a
// terminal gone is nobody left to see it.
void write_within_limit(int fd, std::string_view bytes) {
  write_all(fd, bytes, {.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(GiveBackWaitMs)});
}

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read in open, before other threads
  return value ? value : "";
}

// The character set of the user's locale as the C library names it, where that locale
// is installed; else as its name in the environment says. Called from open, before
// any other thread of the program starts.
CharacterSet locale_character_set() {
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    const CharacterSet characters = character_set_of_codeset(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
    return characters;
  }
  return character_set_from_locale(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG"));
}

// Called from open, before any other thread of the program starts.
ColourDepth depth_from_environment() {
  const std::string_view term_name = environment("TERM");
  std::optional<int> colours;
  if (const auto entry = read_terminfo_entry(term_name)) colours = terminfo_colours(*entry);
  return choose_colour_depth(term_name, environment("COLORTERM"), colours);
}

// What ends the process when an exception is not caught on any thread (memory or a
// thread that could not be had): the terminal put back at once, since the thread may
// hold the output lock, then the cause said, and exit code 1. Nothing is allocated.
[[noreturn]] void end_on_uncaught_exception() {
  const char* cause = "an error that nothing caught";
  if (const std::exception_ptr exception = std::current_exception()) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::system_error& error) {
      cause = std::strerror(error.code().value());  // NOLINT(concurrency-mt-unsafe): the process ends
    } catch (const std::bad_alloc&) {
      cause = std::strerror(ENOMEM);  // NOLINT(concurrency-mt-unsafe): the process ends
    } catch (const std::exception& error) {
      cause = error.what();
    } catch (...) {
    }
  }
  restore_terminal_at_once();
  std::fprintf(stderr, "dunmarrow: %s\n", cause);
  std::_Exit(ExitFailed);
}

}  // namespace

std::unique_ptr<ThreadedPresentation> open_terminal_presentation(std::string* refusal) {
  auto refuse = [&](std::string_view why) -> std::unique_ptr<ThreadedPresentation> {
    if (refusal) *refusal = why;
    return nullptr;
  };
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return refuse(NoTerminalMessage);
  if (environment("TERM") == "dumb") return refuse(DumbTerminalMessage);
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

TerminalPresentation::~TerminalPresentation() {
  if (opened_) close();
}

bool TerminalPresentation::open() {
  // Started in the background, the game touches nothing until it is in front: the
  // modes it keeps are the ones the shell gives the job it brings forward.
  wait_until_in_front(input_fd_);
  const auto failed = [this] {
    open_error_ = errno;
    return false;
  };
  if (tcgetattr(input_fd_, &saved_modes_) != 0) return failed();
  depth_ = depth_from_environment();
  characters_ = locale_character_set();

  // Raw: every byte as it comes, no echo, no flow control, no output processing (the
  // encoder sends no line feeds). The interrupt character comes in as a byte (Ctrl+C is
  // Ctrl+Break, read however many keys wait before it); the terminal's suspend key
  // still stops the game, as in every full-screen program, where a stop can happen,
  // and is Ctrl+Z, code 26, where it cannot; the quit key does nothing.
  raw_modes_ = saved_modes_;
  raw_modes_.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw_modes_.c_oflag &= ~OPOST;
  raw_modes_.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw_modes_.c_lflag |= ISIG;
  raw_modes_.c_cflag &= ~(CSIZE | PARENB);
  raw_modes_.c_cflag |= CS8;
  raw_modes_.c_cc[VMIN] = 1;
  raw_modes_.c_cc[VTIME] = 0;
  raw_modes_.c_cc[VINTR] = _POSIX_VDISABLE;
  raw_modes_.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (!suspend_can_stop()) raw_modes_.c_cc[VSUSP] = _POSIX_VDISABLE;
  std::uint8_t interrupt = saved_modes_.c_cc[VINTR];
  if (interrupt == _POSIX_VDISABLE) interrupt = 3;
  decoder_ = KeyDecoder(interrupt, characters_);

  // Output goes through a description of the terminal of our own, made non-blocking,
  // so that a terminal that stops reading never holds up a thread; the shell's stays
  // as it was. Where the terminal cannot be opened by name, the shared one is made
  // non-blocking until close.
  std::array<char, 256> name{};
  if (ttyname_r(output_fd_, name.data(), name.size()) == 0) {
    write_fd_ = ::open(name.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    own_write_fd_ = write_fd_ >= 0;
  }
  if (!own_write_fd_) {
    saved_output_flags_ = fcntl(output_fd_, F_GETFL);
    if (saved_output_flags_ < 0 || fcntl(output_fd_, F_SETFL, saved_output_flags_ | O_NONBLOCK) != 0) return failed();
    write_fd_ = output_fd_;
  }

  // SIGTTOU held by every thread of the program (they are all started after this): a
  // game continued in the background must still be able to give the terminal its modes
  // back and end, not be stopped again for trying.
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &saved_signal_mask_);

  // The player's cursor shape back first, where the game asks for its own.
  cursor_shape_ = CursorShape(cursor_family({.term = environment("TERM"),
                                             .in_tmux = !environment("TMUX").empty(),
                                             .xterm = !environment("XTERM_VERSION").empty(),
                                             .vte = !environment("VTE_VERSION").empty(),
                                             .konsole = !environment("KONSOLE_VERSION").empty()}));
  // A process that dies of a signal gives back the shape known at open.
  const std::string emergency_restore = Cancel + cursor_shape_.giving_back() + std::string(RestoreSequence);
  if (!install_terminal_signals(input_fd_, write_fd_, saved_modes_, emergency_restore)) {
    failed();
    close();
    return false;
  }
  std::set_terminate(end_on_uncaught_exception);
  opened_ = true;
  take_back();
  return true;
}

void TerminalPresentation::close() {
  give_back();
  if (own_write_fd_) ::close(write_fd_);
  if (saved_output_flags_ >= 0) fcntl(output_fd_, F_SETFL, saved_output_flags_);
  own_write_fd_ = false;
  saved_output_flags_ = -1;
  write_fd_ = -1;
  if (opened_) remove_terminal_signals();
  pthread_sigmask(SIG_SETMASK, &saved_signal_mask_, nullptr);
  opened_ = false;
}

void TerminalPresentation::restore_now() { give_back(); }

void TerminalPresentation::give_back() {
  std::lock_guard lock(output_mutex_);
  if (given_back_ || write_fd_ < 0) return;
  given_back_ = true;
  set_terminal_taken(false);
  std::string bytes;
  if (output_waiting_locked()) bytes.push_back(Cancel);  // the rest of a frame is dropped
  unsent_.clear();
  unsent_from_ = 0;
  frame_owed_ = false;
  bytes += cursor_shape_.giving_back();
  bytes += RestoreSequence;
  if (!output_lost_) write_within_limit(write_fd_, bytes);
  tcsetattr(input_fd_, TCSANOW, &saved_modes_);
}

void TerminalPresentation::take_back() {
  tcsetattr(input_fd_, TCSANOW, &raw_modes_);
  std::lock_guard lock(output_mutex_);
  given_back_ = false;
  set_terminal_taken(true);
  read_size_locked();
  send_locked(EnterSequence);
  // Asked before the first frame, so that the answer is the player's shape.
  send_locked(cursor_shape_.query(KeyDecoder::Clock::now()));
  // The terminal may show anything by now: draw it all again.
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

// A terminal that says nothing of job control (not the controlling one) counts as ours.
bool TerminalPresentation::in_foreground() const {
  const pid_t group = tcgetpgrp(input_fd_);
  return group < 0 || group == getpgrp();
}

// ---- Main thread ----

void TerminalPresentation::run_event_loop(Console& console) {
  std::vector<KeyEvent> decoded;
  for (;;) {
    drain_wakeups();
    if (ended_.load(std::memory_order_acquire)) break;
    take_signals_and_act(console);
    drop_unread_input_if_asked(console);
    show_posted_dialog();

    bool given_back = false;
    bool output_waiting = false;
    {
      std::lock_guard lock(output_mutex_);
      given_back = given_back_;
      output_waiting = !given_back_ && !output_lost_ && output_waiting_locked();
    }
    // A game given back to the shell reads nothing: in the background, reading would
    // stop it. It still watches for a hang-up, which poll tells without being asked.
    const bool take_input = !input_closed_ && !given_back;
    const bool watch_input = !input_closed_ && given_back;
    const short input_events = take_input ? POLLIN : 0;
    std::array<pollfd, 3> fds = {{{wakeup_fd(), POLLIN, 0},
                                  {take_input || watch_input ? input_fd_ : -1, input_events, 0},
                                  {output_waiting ? write_fd_ : -1, POLLOUT, 0}}};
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
    if (fds[2].revents != 0) {
      std::lock_guard lock(output_mutex_);
      flush_locked();
    }

    if (watch_input && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // The terminal is gone while the shell had it (the game in the background when
      // the terminal closed): no one is left to play.
      input_closed_ = true;
      console.cut_off();
    }

    decoded.clear();
    if (take_input && fds[1].revents != 0) {
      const ssize_t n = (fds[1].revents & POLLIN) ? read(input_fd_, input_bytes_.data(), input_bytes_.size()) : 0;
      if (n > 0) {
        const std::string_view bytes(input_bytes_.data(), static_cast<std::size_t>(n));
        take_cursor_shape_answer(bytes);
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

// The terminal's answer to the shape query, where the bytes hold it (the decoder skips
// it as a string): the underline is asked for at once if the cursor shows.
void TerminalPresentation::take_cursor_shape_answer(std::string_view bytes) {
  if (!cursor_shape_.listening()) return;
  std::lock_guard lock(output_mutex_);
  if (!cursor_shape_.feed(bytes, KeyDecoder::Clock::now()) || given_back_) return;
  if (shown_valid_ && shown_.cursor_visible && cursor_shape_.asks_underline()) send_locked(BlinkingUnderlineCursor);
}

void TerminalPresentation::take_signals_and_act(Console& console) {
  unsigned signals = take_signals();
  if (signals & SuspendSignal) {
    give_back();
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
    if (in_foreground()) {
      take_back();
    } else {
      give_back();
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
  bool given_back = false;
  {
    std::lock_guard lock(output_mutex_);
    given_back = given_back_;
  }
  // In the background the terminal is not read (it would stop the game); what waits
  // there is read, and dropped, by the next request.
  std::vector<KeyEvent> decoded;
  for (int reads = 0; !input_closed_ && !given_back && reads < TypeAheadDropReads; ++reads) {
    pollfd readable{input_fd_, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0 || (readable.revents & POLLIN) == 0) break;
    const ssize_t n = read(input_fd_, input_bytes_.data(), input_bytes_.size());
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
  {
    std::lock_guard lock(output_mutex_);
    overlay_.reset();
    redraw_locked();
  }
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
  std::lock_guard lock(output_mutex_);
  overlay_ = std::move(request);
  redraw_locked();
}

void TerminalPresentation::on_resize() {
  std::lock_guard lock(output_mutex_);
  read_size_locked();
  // The terminal may have moved or dropped anything: draw it all again.
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

// ---- The game thread as it settles, or the display loop thread ----

void TerminalPresentation::show_frame(const Frame& frame) {
  bool waiting = false;
  {
    std::lock_guard lock(output_mutex_);
    latest_ = frame;
    frame_came_ = true;
    redraw_locked();
    waiting = output_waiting_locked();
  }
  // The event loop writes the rest when the terminal can take it.
  if (waiting) wake_event_loop();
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

// ---- With output_mutex_ held ----

void TerminalPresentation::redraw_locked() {
  if (given_back_) return;  // drawn whole when the terminal is taken back
  if (output_waiting_locked()) {
    // The terminal has not taken the last frame yet: this one replaces any that waited,
    // and is drawn, against what the terminal will then show, once it has.
    frame_owed_ = true;
    return;
  }
  frame_owed_ = false;
  output_.clear();
  if (too_small_) {
    if (!message_shown_) {
      // SGR 0, CUP home, ED - erase the display, then the request on one line.
      output_ = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
      output_ += TooSmallMessage.substr(0, static_cast<std::size_t>(std::max(columns_, 0)));
      message_shown_ = true;
    }
    shown_valid_ = false;
  } else if (!frame_came_ && !overlay_) {
    // Nothing of the game's to show yet: the first thing drawn is its first screen,
    // not the console's blank one from before the game began.
    message_shown_ = false;
  } else {
    message_shown_ = false;
    target_ = latest_;
    if (overlay_) draw_dialog_box(target_, *overlay_);
    encode_frame(shown_valid_ ? &shown_ : nullptr, target_, depth_, output_, characters_,
                 cursor_shape_.asks_underline());
    shown_ = target_;
    shown_valid_ = true;
  }
  send_locked(output_);
}

// A terminal that does not know its size (a serial line says 0 x 0) is taken to be
// large enough.
void TerminalPresentation::read_size_locked() {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    too_small_ = false;
    return;
  }
  columns_ = size.ws_col;
  too_small_ = size.ws_row < Rows || size.ws_col < Columns;
}

void TerminalPresentation::send_locked(std::string_view bytes) {
  if (output_lost_ || bytes.empty()) return;
  if (unsent_from_ == unsent_.size()) {
    unsent_.clear();
    unsent_from_ = 0;
  }
  unsent_.append(bytes);
  flush_locked();
}

void TerminalPresentation::flush_locked() {
  if (output_waiting_locked() && !output_lost_) {
    const WriteResult result = write_now(write_fd_, std::string_view(unsent_).substr(unsent_from_));
    unsent_from_ += result.written;
    // WouldBlock: the rest when the terminal is writable again. Failed: the terminal is
    // gone, and the hang-up ends the game.
    if (result.end == WriteEnd::WouldBlock) return;
    if (result.end == WriteEnd::Failed) output_lost_ = true;
  }
  unsent_.clear();
  unsent_from_ = 0;
  if (frame_owed_ && !output_lost_) redraw_locked();
}

}  // namespace console
