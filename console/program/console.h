// The one console of a run: the text screen, the keyboard (keyboard.h, line_editor.h)
// and the program's end (program_end.h), shared by the three threads of the program. Which thread calls what is said
// per section.
//
// The screen: the game thread is its only writer. Every operation holds screen_mutex_
// while it changes the screen, and the display holds it while it makes a frame of the
// screen, so a frame never shows a cell half written. Frames are made when the game
// settles (waits for a key with none waiting), so they show whole screens; a game that
// works without waiting is shown a frame at least every 32 ms (thread_pacing.h). The
// game thread's waits and pauses go through the Pacing it is given (pacing.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard/key_buffer.h"
#include "console/keyboard/key_event.h"
#include "console/keyboard/keyboard.h"
#include "console/pacing/pacing.h"
#include "console/picture/frame.h"
#include "console/program/kept_place.h"
#include "console/program/presentation.h"
#include "console/program/program_end.h"
#include "console/screen/text_screen.h"
#include "console/text_console.h"

namespace console {

// The least time between two of the line editor's polls: typing is taken at about a
// hundred keys a second at most, and faster typing waits in the key buffer.
inline constexpr std::chrono::milliseconds LineReadCadence{10};

// What may differ between the console of the program and one made by a test or a
// fuzzer. Given when the console is made and fixed for its life.
struct ConsoleOptions {
  // How a critical error ends the process: at once, with the given exit code. A test
  // gives a function that records the code and returns; the game thread then halts.
  std::function<void(int)> exit_now = [](int code) { std::_Exit(code); };
  std::chrono::milliseconds line_read_cadence = LineReadCadence;
  // The player's place between runs, which outlives the console; none is kept without it.
  KeptPlace* kept_place = nullptr;
};

class Console {
 public:
  Console(Presentation& presentation, Pacing& pacing, ConsoleOptions options = {});
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Game thread ----

  // Runs the game routine on the calling thread, which becomes the game thread.
  // Returns once the game thread has halted (or the routine returned).
  void run_game(GameRoutine routine);

  // `line` names the place in the game, for the run-time error dialog.
  void set_colors(long long foreground, long long background, int line);
  void set_scroll_region(long long top, long long bottom, int line);
  void clear_screen();
  void new_line();
  void print_text(std::string_view text);
  void print_line(std::string_view text);

  std::string poll_key();
  void wait_for_key();
  LineRead read_line(bool new_line_after);

  // The place the story was cut off at in an earlier run, as keep_place kept it; empty
  // for a new story. keep_place replaces it for the next run.
  const std::string& kept_place() const;
  void keep_place(std::string_view record);

  [[noreturn]] void end_program();
  [[noreturn]] void halt_game_thread();
  [[noreturn]] void report_critical_error(std::string_view text, std::string_view title);

  // ---- Event loop thread (the presentation's main thread) ----

  // A key pressed as a PC keyboard presses it: lost when the key buffer is full (the
  // window's keys).
  void push_key(const KeyEvent& event);
  // A key read ahead of the game (a terminal's, a paste's, a line of plain text): it
  // waits behind the key buffer in the keyboard's type-ahead. False when it was lost,
  // the type-ahead full. Ctrl+Break goes ahead of every key that waits.
  bool type_key(const KeyEvent& event);
  // The player closed the window: the player's own ending, which forgets the place kept.
  void request_close();
  // The player was cut off (the terminal hung up, a signal to end, the display lost):
  // the program ends as at a close, and the place kept stays for the next run.
  void cut_off();
  void answer_dialog(DialogAnswer answer);

  // ---- Display (the display loop thread, or the game thread where it settles) ----

  // A frame of the screen as it is now, made under the screen lock.
  Frame frame(bool blink_on) const;
  void frame(bool blink_on, Frame& into) const;
  void request_stop();

  // ---- Any thread ----

  TextScreen screen() const;
  bool close_requested() const { return end_.close_requested(); }
  bool program_finished() const { return end_.program_finished(); }
  bool stop_requested() const { return end_.stop_requested(); }
  bool game_thread_halted() const { return end_.game_thread_halted(); }
  // The code the process ends with once the game thread has halted.
  int exit_code() const { return end_.exit_code(); }
  bool key_buffer_empty() const { return keyboard_.empty(); }
  // Whether the game thread has a dialog up and waits for its answer.
  bool dialog_up() const { return end_.dialog_up(); }

 private:
  // Event loop thread: wakes the game for a stored key, ends the program at Ctrl+Break.
  void pressed(Keyboard::Pressed result);
  // Game thread: blocks, settled, until a key waits in the buffer or the stop comes.
  void settle_until_key_or_stop();
  void finish_program();
  void forget_place();
  void raise_error(int number, int line);
  DialogAnswer ask(const DialogRequest& request);
  [[noreturn]] void end_process_now(int code);

  Presentation& presentation_;
  Pacing& pacing_;
  const ConsoleOptions options_;

  mutable std::mutex screen_mutex_;
  TextScreen screen_;

  Keyboard keyboard_;
  ProgramEnd end_;
};

// The console of the calling game thread, or null on any other thread.
Console* game_console();

}  // namespace console
