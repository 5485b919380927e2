#include "console/win32/control_events.h"

#include <atomic>

namespace console::win32 {
namespace {

// Written by install and remove on the installing thread while no handler runs, read by
// the handler thread.
HANDLE signal_event = nullptr;
HANDLE released_event = nullptr;
HANDLE reading_thread = nullptr;
std::atomic<unsigned> pending{0};

// How long a close waits for the program to give back the console: Windows ends the
// process after 5 s of a close event (less at log-off).
constexpr DWORD CloseWaitMs = 4000;

BOOL WINAPI on_control(DWORD type) {
  const bool close = type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT;
  pending.fetch_or(close ? CloseEvent : InterruptEvent);
  SetEvent(signal_event);
  CancelSynchronousIo(reading_thread);
  if (close) WaitForSingleObject(released_event, CloseWaitMs);
  return TRUE;
}

}  // namespace

bool install_control_events() {
  if (signal_event == nullptr) signal_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (released_event == nullptr) released_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (reading_thread == nullptr) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &reading_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  }
  if (signal_event == nullptr || released_event == nullptr || reading_thread == nullptr) return false;
  return SetConsoleCtrlHandler(on_control, TRUE) != 0;
}

void remove_control_events() { SetConsoleCtrlHandler(on_control, FALSE); }

unsigned take_control_events() {
  ResetEvent(signal_event);
  return pending.exchange(0);
}

HANDLE control_events_signal() { return signal_event; }

void control_events_released() {
  if (released_event != nullptr) SetEvent(released_event);
}

}  // namespace console::win32
