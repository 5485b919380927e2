// The console in an SDL2 window: 640 x 400 pixels titled "Untitled", the keyboard, the
// close button and the two dialogs as message boxes. SDL is loaded when the window opens
// (SdlLibrary), never by a program that stays in the terminal.
//
// Threads: the main thread opens and closes the window and runs its event loop; every
// SDL call but SDL_PushEvent is made there. The display loop thread builds each frame's
// picture (FrameBuilder) and publishes it; one pushed event per new frame wakes the
// main thread, which uploads it to the window's texture and presents it. The game
// thread posts dialogs the same way; each is shown by a thread of its own, so that the
// window still takes close requests and SIGTERM while its message box is up.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "console/picture/frame_builder.h"
#include "console/program/console.h"
#include "console/program/presentation.h"
#include "console/window/sdl_library.h"

namespace console::window {

class WindowPresentation final : public Presentation {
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

  void push_user_event(UserEventCode code) const;
  void handle_window_event(const SDL_WindowEvent& event, Console& console);
  bool create_texture();
  // Uploads the newest published picture when there is one (or `always`) and presents.
  void present(bool always);
  void show_dialog(Console& console);
  // The thread that found the X connection gone: end as a close request does, and
  // never return.
  [[noreturn]] void end_for_lost_display();
  static void on_display_lost();
  // Any thread that met an error of an X request, the window gone under it: the end.
  static void on_display_error();
  // Ends the process at once, with the exit code the console has come to.
  [[noreturn]] void end_process_now() const;

  // Filled by open on the main thread before the other threads start; read-only after.
  SdlLibrary sdl_;

  // Main thread.
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool sdl_started_ = false;
  Uint32 user_event_ = 0;
  std::function<void(const Frame&)> present_observer_;
  Frame presented_;  // the frame the texture shows

  // Display loop thread.
  FrameBuilder builder_;

  // Shared between the display loop (writer) and the main thread (reader).
  std::mutex published_mutex_;
  std::vector<std::uint32_t> published_ = std::vector<std::uint32_t>(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0xFF000000);
  Frame published_frame_;
  bool frame_waiting_ = false;  // a published picture the main thread has not uploaded

  // Shared between the game thread (writer) and the main thread (reader).
  std::mutex dialog_mutex_;
  std::optional<DialogRequest> dialog_;

  // The thread of the message box, started and joined by the main thread; the flag is
  // set while its box is up.
  std::thread dialog_thread_;
  std::atomic<bool> dialog_open_{false};

  std::atomic<Console*> console_{nullptr};  // set by the event loop, for a lost display
  std::atomic<bool> display_failed_{false};  // an X request failed: the window is gone
  std::atomic<bool> ending_{false};
};

}  // namespace console::window
