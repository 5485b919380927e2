// The game in a Win32 window of its own, titled "Untitled": a 640 x 400 client area at
// 1:1 whatever the desktop's scale (the program declares itself DPI aware in its
// manifest), drawn from the frame builder's pixels through a DIB section, only the rows
// that changed; keys from WM_KEYDOWN and WM_SYSKEYDOWN by their scan codes, Alt+Enter
// taken and ignored; the close button as the close request; the dialogs as message
// boxes owned by the window.
//
// Threads: the main thread creates the window, runs its message loop and destroys it.
// Frames come from the game thread or the display loop: they are built there and
// handed over through a PublishedPicture, with a posted message to wake the loop.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "console/picture/frame_builder.h"
#include "console/picture/published_picture.h"
#include "console/program/threaded_presentation.h"

namespace console {

class WindowsWindowPresentation final : public ThreadedPresentation {
 public:
  WindowsWindowPresentation() = default;
  ~WindowsWindowPresentation() override;
  WindowsWindowPresentation(const WindowsWindowPresentation&) = delete;
  WindowsWindowPresentation& operator=(const WindowsWindowPresentation&) = delete;

  bool open() override;
  void run_event_loop(Console& console) override;
  void end_event_loop() override;
  void show_frame(const Frame& frame) override;
  void close() override;
  void post_dialog(const DialogRequest& request) override;

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  // Main thread: copies the newest picture into the DIB section and asks for the rows
  // that changed to be painted.
  void take_picture();
  void key_down(const MSG& message);

  HWND window_ = nullptr;
  HDC memory_dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;  // the DIB section's pixels, top row first
  Console* console_ = nullptr;     // while the event loop runs

  // The thread that shows frames owns the builder.
  FrameBuilder builder_;
  PublishedPicture published_;
  Frame shown_;  // main thread: the frame of the picture taken last

  std::mutex dialog_mutex_;
  std::optional<DialogRequest> dialog_;  // posted, not yet shown
  std::atomic<bool> ending_{false};
};

}  // namespace console
