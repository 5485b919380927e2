// Writing to and closing file descriptors, with every case a caller would otherwise
// handle by hand: a write cut short by a signal (EINTR) or by a full pipe (a partial
// write, EAGAIN), and a pair of descriptors closed at the end.
//
// Threads: any thread, on descriptors it owns for the call; none of them keeps state.
// The Windows twin of this file takes HANDLEs in place of descriptors.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace console {

// How a write ended.
enum class WriteEnd {
  Written,     // every byte
  WouldBlock,  // write_now only: the descriptor takes no more just now
  Woken,       // write_all only: the wake descriptor became readable first
  TimedOut,    // write_all only: the deadline came first
  Failed,      // the write failed for good: `error` says why (EPIPE, ENOSPC, EBADF...)
};

struct WriteResult {
  WriteEnd end = WriteEnd::Written;
  std::size_t written = 0;  // the bytes that went, from the start of those given
  int error = 0;            // errno where the write failed
};

// What write_all waits on besides the descriptor, where it would block.
struct WriteWait {
  int wake_fd = -1;  // readable: stop waiting (the caller drains it)
  std::optional<std::chrono::steady_clock::time_point> deadline;
};

// Writes what `fd` takes without waiting for it: a signal's EINTR is written through,
// and a non-blocking descriptor's EAGAIN ends the call with WouldBlock.
WriteResult write_now(int fd, std::string_view bytes);

// Writes all of `bytes`. Where `fd` is non-blocking and full, waits until it takes more,
// or until `wait.wake_fd` is readable (Woken) or `wait.deadline` passes (TimedOut). A
// blocking descriptor blocks in the write itself, as long as its reader lets it: give
// a non-blocking one (nonblocking_output.h) where a signal must be able to end the wait.
WriteResult write_all(int fd, std::string_view bytes, const WriteWait& wait = {});

// Which of the standard streams were closed when the process started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on each standard stream (0, 1, 2) that is closed, so that no
// descriptor opened later (the place file, a pipe) takes a standard one's place and is
// read or written as if it were one. Call it first, before anything opens a descriptor.
ClosedStreams open_closed_standard_streams();

// Closes each open descriptor of `fds` and sets it to -1. Not retried on EINTR: on
// Linux the descriptor is gone whatever close says, and a retry could close one that
// another thread has just been given.
void close_all(std::span<int> fds);

}  // namespace console
