// Plain text's standard streams on Windows (console/plain/plain_streams.h): the
// standard handles as UTF-8 (standard_streams.h), and the console's control events
// (control_events.h: Ctrl+C and Ctrl+Break the interrupt; the console closed, log-off
// and shut-down the close). Writes block: a pipe's reader that stops reading holds
// the game up until a control event.
#pragma once

#include "console/plain/plain_streams.h"

namespace console {

class Win32PlainStreams final : public PlainStreams {
 public:
  bool open() override;
  void close() override;
  bool input_interactive() const override;
  CharacterSet characters() const override { return CharacterSet::Utf8; }
  PlainRead read() override;
  PlainWrite write(std::string_view bytes, std::optional<std::chrono::steady_clock::time_point> deadline) override;
  void write_error(std::string_view text) override;
  unsigned take_events() override;

 private:
  unsigned pending_ = 0;  // events taken by a read, not yet asked for
};

}  // namespace console
