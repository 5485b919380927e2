#include "console/terminal/terminal_presentation.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "console/terminal/dialog_box.h"
#include "console/terminal/frame_encoder.h"
#include "console/terminal/open_terminal_presentation.h"
#include "console/terminal/terminal_signals.h"

namespace console {
namespace {

// Alternate screen on (saving the cursor), autowrap off so that the bottom-right cell
// never scrolls, and the cursor hidden until a frame shows it. The cursor keeps the
// shape the user gave it: DECSCUSR could make it the console's underline, but the
// Linux console would print that sequence's final byte.
constexpr std::string_view EnterSequence = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The reverse: colours reset, cursor shown, autowrap on, the alternate screen left
// (restoring the cursor).
constexpr std::string_view RestoreSequence = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
// The same, led by CAN, which cancels a sequence that a dying thread left half written.
constexpr std::string_view EmergencyRestoreSequence = "\x18\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

constexpr std::string_view TooSmallMessage = "Please make this terminal at least 80 x 25.";

// The most bytes taken from the terminal at once: the decoded keys wait here while
// the key buffer is full, and the rest wait in the terminal.
constexpr std::size_t ReadSize = 64;

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, 100);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; nobody is left to see it
    }
  }
}

// Called from open, before any other thread of the program starts.
ColourDepth depth_from_environment() {
  const char* term = std::getenv("TERM");            // NOLINT(concurrency-mt-unsafe)
  const char* colorterm = std::getenv("COLORTERM");  // NOLINT(concurrency-mt-unsafe)
  const std::string_view term_name = term ? term : "";
  std::optional<int> colours;
  if (const auto entry = read_terminfo_entry(term_name)) colours = terminfo_colours(*entry);
  return choose_colour_depth(term_name, colorterm ? colorterm : "", colours);
}

}  // namespace

std::unique_ptr<Presentation> open_terminal_presentation() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  auto presentation = std::make_unique<TerminalPresentation>(STDIN_FILENO, STDOUT_FILENO);
  if (!presentation->open()) return nullptr;
  return presentation;
}

TerminalPresentation::~TerminalPresentation() {
  if (opened_) close();
}

bool TerminalPresentation::open() {
  if (tcgetattr(input_fd_, &saved_modes_) != 0) return false;
  depth_ = depth_from_environment();

  // Raw: every byte as it comes, no echo, no signals from keys, no flow control, no
  // output processing (the encoder sends no line feeds).
  raw_modes_ = saved_modes_;
  raw_modes_.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw_modes_.c_oflag &= ~OPOST;
  raw_modes_.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_modes_.c_cflag &= ~(CSIZE | PARENB);
  raw_modes_.c_cflag |= CS8;
  raw_modes_.c_cc[VMIN] = 1;
  raw_modes_.c_cc[VTIME] = 0;
  // While the key buffer is full the terminal is not read, so the interrupt character
  // must raise SIGINT by itself then; no other key may signal.
  std::uint8_t interrupt = saved_modes_.c_cc[VINTR];
  if (interrupt == _POSIX_VDISABLE) interrupt = 3;
  raw_modes_with_interrupt_ = raw_modes_;
  raw_modes_with_interrupt_.c_lflag |= ISIG;
  raw_modes_with_interrupt_.c_cc[VINTR] = interrupt;
  raw_modes_with_interrupt_.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw_modes_with_interrupt_.c_cc[VSUSP] = _POSIX_VDISABLE;
  decoder_ = KeyDecoder(interrupt);

  if (!install_terminal_signals(input_fd_, output_fd_, saved_modes_, EmergencyRestoreSequence)) return false;
  if (tcsetattr(input_fd_, TCSANOW, &raw_modes_) != 0) {
    remove_terminal_signals();
    return false;
  }
  opened_ = true;
  std::lock_guard lock(output_mutex_);
  write_locked(EnterSequence);
  // The first picture: the blank screen, until the first frame comes.
  read_size_locked();
  redraw_locked();
  return true;
}

void TerminalPresentation::close() {
  if (!opened_) return;
  opened_ = false;
  {
    std::lock_guard lock(output_mutex_);
    write_locked(RestoreSequence);
  }
  tcsetattr(input_fd_, TCSADRAIN, &saved_modes_);
  remove_terminal_signals();
}

void TerminalPresentation::restore_now() {
  std::lock_guard lock(output_mutex_);
  restore_terminal_now();
}

// ---- Main thread ----

void TerminalPresentation::run_event_loop(Console& console) {
  std::vector<KeyEvent> decoded;
  for (;;) {
    drain_wakeups();
    if (ended_.load(std::memory_order_acquire)) break;

    const unsigned signals = take_signals();
    if (signals & ContinueSignal) on_continue();
    if (signals & ResizeSignal) on_resize();
    if (signals & InterruptSignal) console.push_key({Key::Break});
    if (signals & CloseSignal) console.request_close();
    show_posted_dialog();
    hand_over_keys(console);

    // Take bytes only while what they decode to can be handed over at once; a dialog
    // takes every key. room_for_key_or_notify, asked here, has the game wake us once it
    // takes a key.
    const bool take_input =
        !input_closed_ && (dialog_shown_ || (keys_waiting_.empty() && console.room_for_key_or_notify()));
    set_interrupt_signal(!take_input && !input_closed_);

    std::array<pollfd, 2> fds = {{{wakeup_fd(), POLLIN, 0}, {take_input ? input_fd_ : -1, POLLIN, 0}}};
    int timeout = -1;  // idle: wait for a byte or a signal, nothing else
    if (const auto deadline = decoder_.deadline()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
      timeout = static_cast<int>(std::max<long long>(0, left.count()));
    }
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
      // Cannot wait on the terminal any more: end the program as if it had hung up.
      input_closed_ = true;
      console.request_close();
      continue;
    }

    decoded.clear();
    if (take_input && fds[1].revents != 0) {
      std::array<char, ReadSize> bytes;
      const ssize_t n = (fds[1].revents & POLLIN) ? read(input_fd_, bytes.data(), bytes.size()) : 0;
      if (n > 0) {
        decoder_.feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), KeyDecoder::Clock::now(), decoded);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // End of input (the terminal hung up, or nothing is left to read): the
        // player is gone, which is the close request. The terminal is not polled
        // again, so this never spins.
        input_closed_ = true;
        console.request_close();
      }
    }
    decoder_.expire(KeyDecoder::Clock::now(), decoded);
    for (const KeyEvent& event : decoded) dispatch(console, event);
  }
  set_interrupt_signal(false);
}

void TerminalPresentation::dispatch(Console& console, const KeyEvent& event) {
  if (event.key == Key::Break) {
    console.push_key(event);  // the interrupt goes ahead of any key that waits
  } else if (dialog_shown_) {
    answer_dialog_key(console, event);
  } else {
    keys_waiting_.push_back(event);
    hand_over_keys(console);
  }
}

void TerminalPresentation::hand_over_keys(Console& console) {
  while (!keys_waiting_.empty() && !dialog_shown_ && console.room_for_key_or_notify()) {
    console.push_key(keys_waiting_.front());
    keys_waiting_.pop_front();
  }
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

void TerminalPresentation::set_interrupt_signal(bool on) {
  if (on == interrupt_signal_on_) return;
  interrupt_signal_on_ = on;
  tcsetattr(input_fd_, TCSANOW, on ? &raw_modes_with_interrupt_ : &raw_modes_);
}

void TerminalPresentation::on_resize() {
  std::lock_guard lock(output_mutex_);
  read_size_locked();
  // The terminal may have moved or dropped anything: draw it all again.
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

// Back from a stop by job control: the shell may have set its own modes meanwhile.
void TerminalPresentation::on_continue() {
  tcsetattr(input_fd_, TCSANOW, interrupt_signal_on_ ? &raw_modes_with_interrupt_ : &raw_modes_);
  std::lock_guard lock(output_mutex_);
  write_locked(EnterSequence);
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

// ---- Display loop thread ----

void TerminalPresentation::show_frame(const Frame& frame) {
  std::lock_guard lock(output_mutex_);
  latest_ = frame;
  redraw_locked();
}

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

void TerminalPresentation::key_room_made() { wake_event_loop(); }

// ---- With output_mutex_ held ----

void TerminalPresentation::redraw_locked() {
  output_.clear();
  if (too_small_) {
    if (!message_shown_) {
      // SGR 0, CUP home, ED - erase the display, then the request on one line.
      output_ = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
      output_ += TooSmallMessage.substr(0, static_cast<std::size_t>(std::max(columns_, 0)));
      message_shown_ = true;
    }
    shown_valid_ = false;
  } else {
    message_shown_ = false;
    Frame target = latest_;
    if (overlay_) draw_dialog_box(target, *overlay_);
    encode_frame(shown_valid_ ? &shown_ : nullptr, target, depth_, output_);
    shown_ = target;
    shown_valid_ = true;
  }
  write_locked(output_);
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

void TerminalPresentation::write_locked(std::string_view bytes) const { write_all(output_fd_, bytes); }

}  // namespace console
