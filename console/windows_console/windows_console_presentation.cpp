/*
 * Shows the game in a Windows console by switching to a second screen buffer and back. The main
 * thread waits on console input, a wake event and the control signal, and turns what it finds into
 * calls on the console object; other threads hand it work by storing it and setting the wake
 * event. Drawing uses the last frame received and a copy of the rows already written, both behind
 * output_mutex_, so a resize can repaint without a new frame. The flag taken_ marks the time
 * between open and giving back; outside it nothing is drawn.
 */
#include "console/windows_console/windows_console_presentation.h"

#include <array>
#include <string_view>

#include "console/program/console.h"
#include "console/text/dialog_text.h"
#include "console/win32/control_events.h"
#include "console/win32/wide_text.h"
#include "console/win32/windows_keys.h"

namespace console {
namespace {

constexpr std::wstring_view TooSmallMessage = L"Please make this console at least 80 x 25.";
constexpr std::string_view NoConsoleMessage =
    "Dunmarrow cannot play in a console here: its standard input and output must both be "
    "a console. Try --window or --plain.";

// The console's input modes while the game runs: window size events and nothing of its
// own handling: no line editing, no echo, Ctrl+C as a key, no mouse selection.
constexpr DWORD GameInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// Every cell of `buffer` a space in `attribute`, whatever the buffer's size.
void blank(HANDLE buffer, WORD attribute) {
  // Zeroed so that a failed query gives 0 cells and the fills below do nothing.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(buffer, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(buffer, attribute, cells, {0, 0}, &done);
}

}  // namespace

WindowsConsolePresentation::~WindowsConsolePresentation() {
  // Destroying a std::thread that is still joinable would end the process through std::terminate.
  if (dialog_thread_.joinable()) dialog_thread_.detach();
  if (buffer_ != nullptr) CloseHandle(buffer_);
  if (wake_ != nullptr) CloseHandle(wake_);
}

bool WindowsConsolePresentation::open() {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  players_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  // GetConsoleMode fails on a handle that is no console, so this both detects redirected input or
  // output and saves the modes for give_back().
  if (!GetConsoleMode(input_, &saved_input_mode_) || !GetConsoleMode(players_output_, &saved_output_mode_)) {
    refusal_ = NoConsoleMessage;
    return false;
  }
  saved_code_page_ = GetConsoleCP();
  saved_output_code_page_ = GetConsoleOutputCP();
  buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  // Auto-reset and at first unset: a SetEvent made while the loop is busy is kept until its next
  // wait, which then clears it.
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (buffer_ == INVALID_HANDLE_VALUE || wake_ == nullptr || !win32::install_control_events()) {
    // A failed buffer is reported as INVALID_HANDLE_VALUE, but the destructor takes null to mean
    // there is none to close.
    if (buffer_ == INVALID_HANDLE_VALUE) buffer_ = nullptr;
    refusal_ = "Dunmarrow cannot take this console: it gave no screen buffer. Try --window or --plain.";
    return false;
  }
  SetConsoleMode(input_, GameInputMode);
  CONSOLE_CURSOR_INFO hidden{1, FALSE};
  SetConsoleCursorInfo(buffer_, &hidden);
  SetConsoleActiveScreenBuffer(buffer_);
  taken_.store(true);
  const std::lock_guard lock(output_mutex_);
  latest_ = std::make_unique<Frame>();
  read_size_locked();
  return true;
}

void WindowsConsolePresentation::give_back() {
  // The exchange lets a single caller through, so close() and restore_now() may both come here,
  // from different threads, and the console is restored once.
  if (!taken_.exchange(false)) return;
  SetConsoleActiveScreenBuffer(players_output_);
  SetConsoleMode(input_, saved_input_mode_);
  SetConsoleMode(players_output_, saved_output_mode_);
  SetConsoleCP(saved_code_page_);
  SetConsoleOutputCP(saved_output_code_page_);
  // Keys typed into the game are not the shell's.
  FlushConsoleInputBuffer(input_);
}

void WindowsConsolePresentation::close() {
  give_back();
  // A close waiting in the handler is released by the program's start, once the place
  // is kept.
  win32::remove_control_events();
  // A box still up cannot be taken down from here; the process ends under it.
  if (dialog_thread_.joinable()) dialog_thread_.detach();
}

void WindowsConsolePresentation::end_event_loop() {
  // Set before the event, so that the loop finds the flag when it wakes.
  ending_.store(true);
  if (wake_ != nullptr) SetEvent(wake_);
}

void WindowsConsolePresentation::run_event_loop(Console& console) {
  const std::array<HANDLE, 3> handles = {input_, wake_, win32::control_events_signal()};
  while (!ending_.load()) {
    // Which handle woke the loop is not looked at: each pass checks the control events, the dialog
    // and the input in turn, and finding nothing in one of them is normal.
    WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (ending_.load()) break;
    const unsigned events = win32::take_control_events();
    // The console closed, log-off or shut-down: the story is cut off, not ended by the
    // player, and the place kept stays for the next run.
    if ((events & win32::CloseEvent) != 0) console.cut_off();
    if ((events & win32::InterruptEvent) != 0) console.push_key({Key::Break});
    std::optional<DialogRequest> dialog;
    {
      const std::lock_guard lock(dialog_mutex_);
      dialog.swap(dialog_);
    }
    if (dialog) show_dialog(console, std::move(*dialog));
    read_input(console);
  }
}

void WindowsConsolePresentation::read_input(Console& console) {
  DWORD waiting = 0;
  // ReadConsoleInputW blocks while there is no input, and the loop also comes here when woken for
  // a dialog or a control event.
  if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return;
  // At most 64 records are taken in a pass. Any left over keep the input handle signalled, so the
  // next wait returns at once.
  std::array<INPUT_RECORD, 64> records;
  DWORD count = 0;
  if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count)) return;
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == KEY_EVENT) {
      for (const KeyEvent& key : key_events_of(record.Event.KeyEvent)) console.type_key(key);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      const std::lock_guard lock(output_mutex_);
      read_size_locked();
      draw_locked();
    }
  }
}

void WindowsConsolePresentation::show_dialog(Console& console, DialogRequest request) {
  if (dialog_thread_.joinable()) dialog_thread_.join();  // the game asks one question at a time
  // The request is moved into the thread, because this function returns while the box is still up.
  dialog_thread_ = std::thread([&console, request = std::move(request)] {
    const bool critical = request.kind == DialogKind::Critical;
    const std::wstring title = win32::wide_of_utf8(utf8_from_cp437(request.title));
    const std::wstring text = win32::wide_of_utf8(utf8_from_cp437(request.text));
    const UINT style = critical ? (MB_OK | MB_ICONERROR) : (MB_YESNO | MB_ICONWARNING);
    const int answer = MessageBoxW(nullptr, text.c_str(), title.c_str(), style | MB_SYSTEMMODAL | MB_SETFOREGROUND);
    if (critical) {
      console.answer_dialog(DialogAnswer::Ok);
    } else {
      console.answer_dialog(answer == IDYES ? DialogAnswer::Yes : DialogAnswer::No);
    }
  });
}

void WindowsConsolePresentation::post_dialog(const DialogRequest& request) {
  {
    const std::lock_guard lock(dialog_mutex_);
    // There is one slot: a request the loop has not yet taken is replaced by a later one.
    dialog_ = request;
  }
  SetEvent(wake_);
}

// Needs a successful open(), which creates the frame copied into here. A frame that comes while
// the console is too small is kept and drawn once a resize makes room.
void WindowsConsolePresentation::show_frame(const Frame& frame) {
  const std::lock_guard lock(output_mutex_);
  *latest_ = frame;
  frame_came_ = true;
  draw_locked();
}

void WindowsConsolePresentation::read_size_locked() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer_, &info)) return;
  window_ = info.srWindow;
  // The edges of srWindow are inclusive: Left 0 and Right 79 make 80 columns.
  const int columns = window_.Right - window_.Left + 1;
  const int rows = window_.Bottom - window_.Top + 1;
  too_small_ = columns < Columns || rows < Rows;
  // After a resize what the buffer shows is no longer known, so the next draw blanks it and writes
  // all the rows, or puts the message up again.
  shown_valid_ = false;
  message_shown_ = false;
}

void WindowsConsolePresentation::draw_locked() {
  if (!taken_.load()) return;
  if (too_small_) {
    if (message_shown_) return;
    // The request alone, on a blank buffer, where the player looks.
    blank(buffer_, 7);
    DWORD done = 0;
    const int width = window_.Right - window_.Left + 1;
    // Cut to the window's width, as the text would otherwise run on past its right edge: of the 42
    // characters a window 30 columns wide gets the first 30.
    const auto length = static_cast<DWORD>(std::min<int>(static_cast<int>(TooSmallMessage.size()), width));
    WriteConsoleOutputCharacterW(buffer_, TooSmallMessage.data(), length, {window_.Left, window_.Top}, &done);
    CONSOLE_CURSOR_INFO hidden{1, FALSE};
    SetConsoleCursorInfo(buffer_, &hidden);
    message_shown_ = true;
    return;
  }
  if (!frame_came_) return;  // the first thing drawn is the game's first screen
  if (!shown_valid_) {
    // The buffer beyond the game's 80 x 25 is blank.
    blank(buffer_, 0);
  }
  const Frame& frame = *latest_;
  for (int row = 1; row <= Rows; ++row) {
    const ConsoleRow cells = console_row(frame, row);
    ConsoleRow& shown = shown_[static_cast<std::size_t>(row - 1)];
    if (shown_valid_ && same_row(shown, cells)) continue;
    // Frame rows count from 1 and buffer rows from 0: with window_.Top at 0, row 25 goes to buffer
    // row 24.
    const auto top = static_cast<SHORT>(window_.Top + row - 1);
    // Built afresh for each row, since WriteConsoleOutputW overwrites it with the area it really
    // wrote.
    SMALL_RECT target{window_.Left, top, static_cast<SHORT>(window_.Left + Columns - 1), top};
    WriteConsoleOutputW(buffer_, cells.data(), {Columns, 1}, {0, 0}, &target);
    shown = cells;
  }
  shown_valid_ = true;
  CONSOLE_CURSOR_INFO cursor{25, frame.cursor_visible ? TRUE : FALSE};
  SetConsoleCursorInfo(buffer_, &cursor);
  if (frame.cursor_visible) {
    SetConsoleCursorPosition(buffer_, {static_cast<SHORT>(window_.Left + frame.cursor_column - 1),
                                       static_cast<SHORT>(window_.Top + frame.cursor_row - 1)});
  }
}

}  // namespace console
