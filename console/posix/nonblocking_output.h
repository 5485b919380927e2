// An output descriptor that never blocks the thread that writes to it, so that a reader
// who stops reading cannot keep a signal from ending the program: write_all
// (descriptors.h) then waits in poll, beside the signals' wake pipe, not in write.
//
// Main thread: opened before the writes, closed after them; the descriptor is written
// by one thread at a time. The Windows twin writes with a timeout in place of poll.
#pragma once

namespace console {

class NonBlockingOutput {
 public:
  NonBlockingOutput() = default;
  ~NonBlockingOutput() { close(); }
  NonBlockingOutput(const NonBlockingOutput&) = delete;
  NonBlockingOutput& operator=(const NonBlockingOutput&) = delete;

  // `fd` as a descriptor that does not block. A pipe or a terminal gets an open file
  // description of its own, so that what the shell and the other programs sharing it
  // see stays as it was; anything else that a reader can hold up (a socket) is made
  // non-blocking until close. A regular file or another device, which no reader holds
  // up, is written as it is. Where neither can be had, `fd` is written as it is too.
  void open(int fd);
  // The descriptor to write to; `fd` itself until open.
  int fd() const { return fd_; }
  // Back as it was: the description of our own closed, or the flags put back.
  void close();

 private:
  int fd_ = -1;
  bool own_ = false;      // fd_ is a description of our own
  int shared_ = -1;       // the shared descriptor whose flags were changed
  int saved_flags_ = -1;  // its flags before
};

}  // namespace console
