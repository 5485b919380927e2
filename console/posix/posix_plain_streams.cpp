/*
 * Carries plain text over the three descriptors given at construction, polling the signal pipe
 * beside them so that a signal cuts a wait short. open has to come before the reads and writes: it
 * catches the signals first and then takes the output, and close undoes both in reverse. read and
 * write only empty the pipe and answer Woken; which signals came stays in the pending bits until
 * take_events collects them.
 */
#include "console/posix/posix_plain_streams.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/posix/descriptors.h"
#include "console/posix/process_signals.h"

namespace console {
namespace {

const char* environment(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): the program's one thread
  return value ? value : "";
}

std::string error_text(int error) {
  return std::strerror(error);  // NOLINT(concurrency-mt-unsafe): the program's one thread
}

}  // namespace

std::unique_ptr<PlainStreams> standard_plain_streams() {
  return std::make_unique<PosixPlainStreams>(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}

PosixPlainStreams::PosixPlainStreams(int input_fd, int output_fd, int error_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      error_fd_(error_fd),
      interactive_(isatty(input_fd) != 0),
      characters_(character_set_from_locale(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG"))) {}

bool PosixPlainStreams::open() {
  if (!catch_process_signals(CloseSignal | InterruptSignal | SuspendSignal)) return false;
  writer_.open(output_fd_);
  return true;
}

void PosixPlainStreams::close() {
  writer_.close();
  release_process_signals();
}

PlainRead PosixPlainStreams::read() {
  for (;;) {
    std::array<pollfd, 2> fds = {pollfd{input_fd_, POLLIN, 0}, pollfd{process_signal_pipe().wait_fd(), POLLIN, 0}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return {.end = PlainRead::End::Ended};
    // Looked at before the input, so a signal is not held back by waiting text, which stays unread
    // for the next call. The pipe is drained before take_events takes the bits: a signal in
    // between leaves a byte behind, and so wakes the next wait.
    if (fds[1].revents != 0) {
      process_signal_pipe().drain();
      return {.end = PlainRead::End::Woken};
    }
    // Hang-ups and errors go on to the read too, which tells them apart: a closed pipe gives 0 and
    // Ended, a bad descriptor EBADF and Failed.
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;

    std::array<char, 4096> bytes;
    const ssize_t n = ::read(input_fd_, bytes.data(), bytes.size());
    if (n > 0) return {.end = PlainRead::End::Data, .bytes = std::string(bytes.data(), static_cast<std::size_t>(n))};
    if (n == 0) return {.end = PlainRead::End::Ended};
    if (errno != EINTR && errno != EAGAIN) return {.end = PlainRead::End::Failed, .error = error_text(errno)};
  }
}

PlainWrite PosixPlainStreams::write(std::string_view bytes,
                                    std::optional<std::chrono::steady_clock::time_point> deadline) {
  const WriteResult result =
      write_all(writer_.fd(), bytes, {.wake_fd = process_signal_pipe().wait_fd(), .deadline = deadline});
  switch (result.end) {
    case WriteEnd::Written:
    // Both give the same `end`, so `written` is what tells the caller whether bytes are left.
    case WriteEnd::WouldBlock: return {.end = PlainWrite::End::Written, .written = result.written};
    case WriteEnd::Woken:
      process_signal_pipe().drain();
      return {.end = PlainWrite::End::Woken, .written = result.written};
    case WriteEnd::TimedOut: return {.end = PlainWrite::End::TimedOut, .written = result.written};
    case WriteEnd::Failed:
      return {.end = PlainWrite::End::Failed, .written = result.written, .error = error_text(result.error)};
  }
  return {.end = PlainWrite::End::Failed, .written = result.written};
}

void PosixPlainStreams::write_error(std::string_view text) { write_all(error_fd_, text); }

unsigned PosixPlainStreams::take_events() {
  const unsigned signals = take_process_signals();
  // Returns once the process is continued, so bits taken along with the suspend are still
  // reported: 16 | 2 stops first, then gives PlainClose.
  if ((signals & SuspendSignal) != 0) stop_process();
  unsigned events = 0;
  if ((signals & InterruptSignal) != 0) events |= PlainInterrupt;
  if ((signals & CloseSignal) != 0) events |= PlainClose;
  return events;
}

}  // namespace console
