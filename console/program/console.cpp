#include "console/program/console.h"

#include <chrono>
#include <memory>
#include <new>

#include "console/keyboard/line_editor.h"

namespace console {
namespace {

constexpr auto BellPause = std::chrono::milliseconds(250);

thread_local Console* this_game_console = nullptr;
}  // namespace

Console* game_console() { return this_game_console; }

Console::Console(Presentation& presentation, Pacing& pacing, ConsoleOptions options)
    : presentation_(presentation), pacing_(pacing), options_(std::move(options)) {}

void Console::run_game(GameRoutine routine) {
  this_game_console = this;
  try {
    routine();
  } catch (const GameThreadHalted&) {
    // halt_game_thread unwound the game; it never gets control back.
  }
  this_game_console = nullptr;
  end_.record_game_thread_halted();
}

void Console::set_colors(long long foreground, long long background, int line) {
  bool ok = false;
  {
    std::lock_guard lock(screen_mutex_);
    ok = console::set_colors(screen_, foreground, background);
  }
  if (!ok) raise_error(IllegalFunctionCall, line);
}

void Console::set_scroll_region(long long top, long long bottom, int line) {
  bool ok = false;
  {
    std::lock_guard lock(screen_mutex_);
    ok = console::set_scroll_region(screen_, top, bottom);
  }
  if (!ok) raise_error(IllegalFunctionCall, line);
}

void Console::clear_screen() {
  std::lock_guard lock(screen_mutex_);
  console::clear_screen(screen_);
}

void Console::new_line() {
  std::lock_guard lock(screen_mutex_);
  console::new_line(screen_);
}

void Console::print_text(std::string_view text) {
  if (text.empty()) return;
  std::unique_lock lock(screen_mutex_);
  begin_text(screen_);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 7) {
      // The bell: a quarter-second pause of this thread alone, the screen left free.
      lock.unlock();
      pacing_.pause_until(pacing_.now() + BellPause);
      lock.lock();
    } else {
      put_byte(screen_, byte, i + 1 == text.size());
    }
  }
}

void Console::print_line(std::string_view text) {
  {
    std::lock_guard lock(screen_mutex_);
    fit_line(screen_, text);
  }
  print_text(text);
  new_line();
}

Frame Console::frame(bool blink_on) const {
  std::lock_guard lock(screen_mutex_);
  return frame_of(screen_, blink_on);
}

void Console::frame(bool blink_on, Frame& into) const {
  std::lock_guard lock(screen_mutex_);
  copy_to_frame(screen_, blink_on, into);
}

TextScreen Console::screen() const {
  std::lock_guard lock(screen_mutex_);
  return screen_;
}

// ---- The keyboard (keyboard.h, line_editor.h): presses in on the event loop thread,
// keys and lines out on the game thread ----

void Console::push_key(const KeyEvent& event) { pressed(keyboard_.press(event)); }

bool Console::type_key(const KeyEvent& event) {
  const Keyboard::Pressed result = keyboard_.type(event);
  pressed(result);
  return result != Keyboard::Pressed::Lost;
}

void Console::pressed(Keyboard::Pressed result) {
  switch (result) {
    case Keyboard::Pressed::Nothing:
    case Keyboard::Pressed::TypedAhead:
    case Keyboard::Pressed::Lost: return;
    case Keyboard::Pressed::Stored: pacing_.wake(); return;
    case Keyboard::Pressed::Break:
      forget_place();
      finish_program();
      return;
  }
}

std::string Console::poll_key() {
  if (stop_requested()) halt_game_thread();
  pacing_.give_way();
  const auto entry = keyboard_.take();
  return entry ? key_bytes(*entry) : std::string();
}

// A loop around poll_key, as a key wait has always been; it settles instead of spinning
// when the buffer is empty, and push_key or the stop request wakes it.
void Console::wait_for_key() {
  pacing_.settle_until([this] { return !poll_key().empty(); });
}

// The line editor (line_editor.h) with the keys it takes and the screen it echoes on.
LineRead Console::read_line(bool new_line_after) {
  // The two copies live for this read only. Without memory for them the game cannot go on.
  std::unique_ptr<TextScreen> snapshot(new (std::nothrow) TextScreen);
  if (!snapshot) report_critical_error("Out of memory", "Critical Error #16");
  std::unique_ptr<TextScreen> scratch(new (std::nothrow) TextScreen);
  if (!scratch) report_critical_error("Out of memory", "Critical Error #17");

  std::optional<LineEditor> editor;
  bool cursor_was_visible = false;
  {
    std::lock_guard lock(screen_mutex_);
    editor.emplace(screen_, *snapshot, *scratch);
    cursor_was_visible = screen_.cursor_visible;
    screen_.cursor_visible = true;
  }

  auto next_poll = pacing_.now();
  for (bool entered = false; !entered;) {
    std::optional<KeyEntry> key = editor->owed_key();
    if (!key) {
      // With nothing typed the game settles, and its screen, the echo included, is
      // shown at once. Polls are at least a cadence apart: about a hundred keys a
      // second at most, faster typing waits in the buffer; a key after a pause is
      // taken at once.
      settle_until_key_or_stop();
      if (pacing_.now() < next_poll) pacing_.pause_until(next_poll);
      key = keyboard_.take();
      next_poll = pacing_.now() + options_.line_read_cadence;
    }
    if (stop_requested()) return {std::string(), true};
    if (!key) continue;

    switch (editor->edit(*key)) {
      case LineEditor::Edit::Nothing: break;
      case LineEditor::Edit::Typed: print_text(editor->typed()); break;
      case LineEditor::Edit::Erased: {
        editor->redraw();
        std::lock_guard lock(screen_mutex_);
        editor->show_redrawn(screen_);
        break;
      }
      case LineEditor::Edit::Bell: print_text("\a"); break;
      case LineEditor::Edit::Entered: entered = true; break;
    }
  }

  if (new_line_after) new_line();
  {
    std::lock_guard lock(screen_mutex_);
    screen_.cursor_visible = cursor_was_visible;
  }
  return {editor->take_line(), false};
}

void Console::settle_until_key_or_stop() {
  pacing_.settle_until([this] { return !keyboard_.empty() || stop_requested(); });
}

// ---- The program's end (program_end.h): the close request and the dialog's answer
// from the event loop thread, the stop from the display, and on the game thread the end
// prompt, the halt and the two dialogs with which the console reports failures ----

void Console::request_close() {
  forget_place();
  cut_off();
}

void Console::cut_off() {
  end_.request_close();
  pacing_.end_requested();
}

void Console::finish_program() {
  end_.finish();
  pacing_.end_requested();
}

void Console::request_stop() {
  end_.request_stop();
  pacing_.wake();
}

// ---- The player's place between runs (kept_place.h) ----

const std::string& Console::kept_place() const {
  static const std::string none;
  return options_.kept_place ? options_.kept_place->at_start() : none;
}

// Not const: they change the place kept, which the console's options point to.
// NOLINTNEXTLINE(readability-make-member-function-const)
void Console::keep_place(std::string_view record) {
  if (options_.kept_place) options_.kept_place->keep(record);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void Console::forget_place() {
  if (options_.kept_place) options_.kept_place->forget();
}

void Console::end_program() {
  // Whether by a quit or by the story's end, the player ended it.
  forget_place();
  set_scroll_region(Rows, Rows, 0);
  new_line();
  print_text(EndPrompt);
  // Keys typed before the prompt was shown do not end the program: the input the
  // presentation has not read yet, the type-ahead, then the key buffer.
  presentation_.drop_unread_input();
  keyboard_.drop_typed_ahead();
  while (!poll_key().empty()) {
  }
  wait_for_key();
  finish_program();
  halt_game_thread();
}

void Console::halt_game_thread() { throw GameThreadHalted{}; }

DialogAnswer Console::ask(const DialogRequest& request) {
  end_.dialog_posted();
  presentation_.post_dialog(request);
  std::optional<DialogAnswer> answer;
  pacing_.settle_until([&] {
    answer = end_.dialog_answer();
    return answer || stop_requested();
  });
  end_.dialog_closed();
  // A stop while the dialog is up (the window closed) ends the program like No.
  return answer.value_or(DialogAnswer::No);
}

void Console::answer_dialog(DialogAnswer answer) {
  end_.answer_dialog(answer);
  pacing_.wake();
}

void Console::raise_error(int number, int line) {
  if (ask(run_time_error_dialog(number, line)) == DialogAnswer::Yes) return;
  // The program ends as the end prompt ends it, but it did not end well.
  end_.set_exit_code(ExitFailed);
  finish_program();
  halt_game_thread();
}

void Console::report_critical_error(std::string_view text, std::string_view title) {
  ask(critical_error_dialog(text, title));
  end_process_now(ExitFailed);
}

void Console::end_process_now(int code) {
  presentation_.restore_now();
  options_.exit_now(code);
  // A test's exit_now returns: then the game thread halts as at any other end.
  end_.set_exit_code(code);
  finish_program();
  halt_game_thread();
}

}  // namespace console
