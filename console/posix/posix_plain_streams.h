// Plain text's standard streams on POSIX (console/plain/plain_streams.h): descriptors
// 0, 1 and 2, the output made one that never blocks, and the signals through the
// process's wake pipe (SIGINT the interrupt, SIGTERM and SIGHUP the close, each unless
// ignored at start; SIGTSTP stops the game).
#pragma once

#include "console/plain/plain_streams.h"
#include "console/posix/nonblocking_output.h"

namespace console {

class PosixPlainStreams final : public PlainStreams {
 public:
  PosixPlainStreams(int input_fd, int output_fd, int error_fd);

  bool open() override;
  void close() override;
  bool input_interactive() const override { return interactive_; }
  CharacterSet characters() const override { return characters_; }
  PlainRead read() override;
  PlainWrite write(std::string_view bytes, std::optional<std::chrono::steady_clock::time_point> deadline) override;
  void write_error(std::string_view text) override;
  unsigned take_events() override;

 private:
  const int input_fd_;
  const int output_fd_;
  const int error_fd_;
  const bool interactive_;
  const CharacterSet characters_;
  NonBlockingOutput writer_;  // the output, as written to
};

}  // namespace console
