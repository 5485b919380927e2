#include "console/win32/win32_plain_streams.h"

#include <windows.h>

#include "console/win32/control_events.h"
#include "console/win32/standard_streams.h"

namespace console {
namespace {

using win32::StandardStream;

// How long a read broken off by Ctrl+C waits for the control handler, which Windows runs
// on a thread of its own, to raise its flag.
constexpr DWORD ControlHandlerWaitMs = 500;

bool input_is_console() { return win32::stream_kind(StandardStream::Input) == win32::StreamKind::Console; }

}  // namespace

std::unique_ptr<PlainStreams> standard_plain_streams() { return std::make_unique<Win32PlainStreams>(); }

bool Win32PlainStreams::open() { return win32::install_control_events(); }

void Win32PlainStreams::close() { win32::control_events_released(); }

// Lines typed into a console are echoed by the console itself.
bool Win32PlainStreams::input_interactive() const { return input_is_console(); }

PlainRead Win32PlainStreams::read() {
  win32::StreamRead read = win32::read_some(StandardStream::Input);
  if (!read.bytes.empty()) return {.end = PlainRead::End::Data, .bytes = std::move(read.bytes)};
  if (read.error != 0) return {.end = PlainRead::End::Failed, .error = win32::error_text(read.error)};
  // A read that gives nothing is the end of the input, unless Ctrl+C broke it off: its
  // handler may still be on its way.
  if (input_is_console()) WaitForSingleObject(win32::control_events_signal(), ControlHandlerWaitMs);
  pending_ |= win32::take_control_events();
  return {.end = pending_ != 0 ? PlainRead::End::Woken : PlainRead::End::Ended};
}

PlainWrite Win32PlainStreams::write(std::string_view bytes,
                                    std::optional<std::chrono::steady_clock::time_point> /*deadline*/) {
  if (const unsigned long error = win32::write_all(StandardStream::Output, bytes); error != 0) {
    return {.end = PlainWrite::End::Failed, .error = win32::error_text(error)};
  }
  return {.end = PlainWrite::End::Written, .written = bytes.size()};
}

void Win32PlainStreams::write_error(std::string_view text) { win32::write_all(StandardStream::Error, text); }

unsigned Win32PlainStreams::take_events() {
  const unsigned events = pending_ | win32::take_control_events();
  pending_ = 0;
  unsigned taken = 0;
  if ((events & win32::InterruptEvent) != 0) taken |= PlainInterrupt;
  if ((events & win32::CloseEvent) != 0) taken |= PlainClose;
  return taken;
}

}  // namespace console
