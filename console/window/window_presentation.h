// The console in an SDL2 window: 640 x 400 pixels titled "Untitled", the keyboard, the
// close button and the two dialogs as message boxes (message_box.h). SDL is loaded when
// the window opens (SdlLibrary), never by a program that stays in the terminal.
//
// Threads: the main thread opens and closes the window and runs its event loop; every
// SDL call but SDL_PushEvent is made there. Whichever thread shows a frame (the game
// thread as it settles, or the display loop thread; one at a time, display_frames.h)
// builds its picture (FrameBuilder) and publishes it (PublishedPicture); one pushed
// event per new picture wakes the main thread, which uploads the rows that changed to
// the window's texture and presents it. The game thread posts dialogs the same way. On
// X the main thread waits on the X connection and a pipe of its own, which the pusher
// writes to: SDL's own wake-up would be an event sent through the X server to the
// window. The end watch thread (WindowEnd) takes SIGINT and SIGTERM, and ends the
// process where the main thread, held up by the X server, cannot.
//
// The display is tried only once it has answered in time (display_probe.h), with what
// Xlib and SDL say meanwhile held back (HeldStderr); the whole start, SDL's own
// included, is bounded by the start's watch thread (DisplayStartWatch).
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "console/picture/frame_builder.h"
#include "console/picture/published_picture.h"
#include "console/posix/wake_pipe.h"
#include "console/program/console.h"
#include "console/program/threaded_presentation.h"
#include "console/window/message_box.h"
#include "console/window/sdl_library.h"
#include "console/window/window_end.h"

namespace console {

class WindowPresentation final : public ThreadedPresentation {
 public:
  WindowPresentation() = default;
  ~WindowPresentation() override;
  WindowPresentation(const WindowPresentation&) = delete;
  WindowPresentation& operator=(const WindowPresentation&) = delete;

  bool open() override;
  void run_event_loop(Console& console) override;
  void end_event_loop() override;
  void show_frame(const Frame& frame) override;
  void post_dialog(const DialogRequest& request) override;
  void close() override;

  // Main thread, before the event loop: called with each frame just after it reached
  // the screen. For measurements; nothing in the program uses it.
  void set_present_observer(std::function<void(const Frame&)> observer) { present_observer_ = std::move(observer); }

 private:
  enum UserEventCode : Sint32 { FrameReady, DialogPosted, DialogClosed, EndLoop };

  // open's work once the signals are the console's; false leaves for close to undo.
  bool open_window(const std::string& wanted_drivers);
  // close's work but the signals: the window, SDL and the end watch let go of.
  void let_go_of_display();
  void push_user_event(UserEventCode code) const;
  // Main thread: the next event, as SDL_WaitEventTimeout gives it (no timeout below 0).
  int next_event(SDL_Event& event, int timeout_ms);
  void handle_window_event(const SDL_WindowEvent& event, Console& console);
  bool create_texture();
  // Uploads the newest published picture when there is one (or `always`) and presents.
  void present(bool always);
  void show_dialog(Console& console);

  // Filled by open on the main thread before the other threads start; read-only after.
  SdlLibrary sdl_;

  // Main thread.
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool sdl_started_ = false;
  // The X connection the event loop polls, with wake_pipe_'s; -1 where the
  // display is not X (SDL's own wait is used then).
  int x_connection_fd_ = -1;
  // Only the changed rows need drawing: the renderer keeps the rest (software, unscaled).
  bool changed_rows_only_ = false;
  Uint32 user_event_ = 0;
  std::function<void(const Frame&)> present_observer_;
  Frame presented_;  // the frame the texture shows
  MessageBox message_box_;

  // The thread that shows frames (show_frame's callers, one at a time).
  FrameBuilder builder_;

  // From show_frame's thread to the main thread.
  PublishedPicture published_;

  // Shared between the game thread (writer) and the main thread (reader).
  std::mutex dialog_mutex_;
  std::optional<DialogRequest> dialog_;

  WindowEnd end_;

  // Any thread wakes the event loop through it for an event it pushed; the main thread
  // waits on it and drains it. Made and closed by the main thread.
  WakePipe wake_pipe_;
};

}  // namespace console
