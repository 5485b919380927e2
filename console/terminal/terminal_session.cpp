#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <system_error>

#include "console/posix/descriptors.h"
#include "console/program/program_end.h"
#include "console/terminal/colour_depth.h"
#include "console/terminal/cursor_shape.h"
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
// when a dying thread may have left a sequence open.
constexpr char Cancel = '\x18';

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

TerminalSession::~TerminalSession() {
  if (opened_) close();
}

bool TerminalSession::open() {
  // Started in the background, the game touches nothing until it is in front: the
  // modes it keeps are the ones the shell gives the job it brings forward.
  wait_until_in_front(input_fd_);
  const auto failed = [this] {
    open_error_ = errno;
    return false;
  };
  if (tcgetattr(input_fd_, &saved_modes_) != 0) return failed();
  const ColourDepth depth = depth_from_environment();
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
  interrupt_ = saved_modes_.c_cc[VINTR];
  if (interrupt_ == _POSIX_VDISABLE) interrupt_ = 3;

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

  // The player's cursor shape back first, where the game asks for its own. A process
  // that dies of a signal gives back the shape known at open.
  const CursorFamily family = cursor_family({.term = environment("TERM"),
                                             .in_tmux = !environment("TMUX").empty(),
                                             .xterm = !environment("XTERM_VERSION").empty(),
                                             .vte = !environment("VTE_VERSION").empty(),
                                             .konsole = !environment("KONSOLE_VERSION").empty()});
  output_.set_up({.fd = write_fd_, .depth = depth, .characters = characters_, .cursor_family = family});
  const std::string emergency_restore = Cancel + CursorShape(family).giving_back() + std::string(RestoreSequence);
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

void TerminalSession::close() {
  give_back();
  if (own_write_fd_) ::close(write_fd_);
  if (saved_output_flags_ >= 0) fcntl(output_fd_, F_SETFL, saved_output_flags_);
  own_write_fd_ = false;
  saved_output_flags_ = -1;
  write_fd_ = -1;
  output_.set_up({});
  if (opened_) remove_terminal_signals();
  pthread_sigmask(SIG_SETMASK, &saved_signal_mask_, nullptr);
  opened_ = false;
}

void TerminalSession::give_back() {
  if (output_.give_back(RestoreSequence)) tcsetattr(input_fd_, TCSANOW, &saved_modes_);
}

void TerminalSession::take_back() {
  tcsetattr(input_fd_, TCSANOW, &raw_modes_);
  output_.take(EnterSequence, size());
}

bool TerminalSession::in_foreground() const {
  const pid_t group = tcgetpgrp(input_fd_);
  return group < 0 || group == getpgrp();
}

std::optional<TerminalSize> TerminalSession::size() const {
  winsize size{};
  if (ioctl(output_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return TerminalSize{size.ws_row, size.ws_col};
}

}  // namespace console
