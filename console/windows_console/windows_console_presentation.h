// The game in the Windows console it was started from (cmd, PowerShell, Windows
// Terminal): a screen buffer of its own while the game runs, drawn as cells with
// attributes, only the rows that changed; keys from the console's input events; the
// player's console given back as it was, its buffer, modes, code pages and cursor, at
// every end (the game's, Ctrl+C, Ctrl+Break, the console closed, log-off, shut-down).
// A console smaller than 80 x 25 shows a request to make it larger instead.
//
// Threads: the main thread opens, runs the event loop (input, control events, dialogs)
// and closes. Frames come from the game thread or the display loop; they and the
// redraw after a resize write under output_mutex_. Dialogs are message boxes, each on
// a thread of its own, so that the event loop goes on while one is up.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/picture/frame.h"
#include "console/program/threaded_presentation.h"
#include "console/windows_console/console_cells.h"

namespace console {

class WindowsConsolePresentation final : public ThreadedPresentation {
 public:
  WindowsConsolePresentation() = default;
  ~WindowsConsolePresentation() override;
  WindowsConsolePresentation(const WindowsConsolePresentation&) = delete;
  WindowsConsolePresentation& operator=(const WindowsConsolePresentation&) = delete;

  // Why open() failed, for the player.
  const std::string& refusal() const { return refusal_; }

  bool open() override;
  void run_event_loop(Console& console) override;
  void end_event_loop() override;
  void show_frame(const Frame& frame) override;
  void close() override;
  void post_dialog(const DialogRequest& request) override;
  void restore_now() override { give_back(); }

 private:
  // With output_mutex_ held.
  void read_size_locked();
  void draw_locked();

  void read_input(Console& console);
  void show_dialog(Console& console, DialogRequest request);
  // Any thread, once: the player's console as it was.
  void give_back();

  std::string refusal_;
  HANDLE input_ = nullptr;
  HANDLE players_output_ = nullptr;  // the player's screen buffer, given back at the end
  HANDLE buffer_ = nullptr;          // the game's own
  HANDLE wake_ = nullptr;            // set to wake the event loop
  DWORD saved_input_mode_ = 0;
  DWORD saved_output_mode_ = 0;
  UINT saved_code_page_ = 0;
  UINT saved_output_code_page_ = 0;
  std::atomic<bool> taken_{false};  // the console is ours until given back
  std::atomic<bool> ending_{false};

  std::mutex output_mutex_;
  std::unique_ptr<Frame> latest_;  // the last frame that came, off the threads' stacks
  bool frame_came_ = false;
  std::array<ConsoleRow, Rows> shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  bool message_shown_ = false;
  SMALL_RECT window_{};  // the buffer's part in view

  std::mutex dialog_mutex_;
  std::optional<DialogRequest> dialog_;  // posted, not yet shown
  std::thread dialog_thread_;            // main thread only
};

}  // namespace console
