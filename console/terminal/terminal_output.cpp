#include "console/terminal/terminal_output.h"

#include <algorithm>
#include <chrono>

#include "console/posix/descriptors.h"
#include "console/terminal/dialog_box.h"
#include "console/terminal/frame_encoder.h"
#include "console/terminal/terminal_signals.h"

namespace console {
namespace {

constexpr std::string_view TooSmallMessage = "Please make this terminal at least 80 x 25.";

// CAN, which cancels a sequence that was cut off half written.
constexpr char Cancel = '\x18';

// How long the restore at the end or at a suspend may wait for a terminal that does
// not read; what it cannot write by then is dropped.
constexpr auto GiveBackWait = std::chrono::milliseconds(200);

}  // namespace

void TerminalOutput::set_up(const TerminalOutputSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  cursor_shape_ = CursorShape(settings.cursor_family);
}

bool TerminalOutput::show_frame(const Frame& frame) {
  std::lock_guard lock(mutex_);
  latest_ = frame;
  frame_came_ = true;
  redraw_locked();
  return waiting_locked();
}

void TerminalOutput::show_dialog(std::optional<DialogRequest> dialog) {
  std::lock_guard lock(mutex_);
  overlay_ = std::move(dialog);
  redraw_locked();
}

void TerminalOutput::resized(std::optional<TerminalSize> size) {
  std::lock_guard lock(mutex_);
  set_size_locked(size);
  // The terminal may have moved or dropped anything: draw it all again.
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

void TerminalOutput::take(std::string_view enter, std::optional<TerminalSize> size) {
  std::lock_guard lock(mutex_);
  given_back_ = false;
  set_terminal_taken(true);
  set_size_locked(size);
  send_locked(enter);
  // Asked before the first frame, so that the answer is the player's shape.
  send_locked(cursor_shape_.query(CursorShape::Clock::now()));
  // The terminal may show anything by now: draw it all again.
  shown_valid_ = false;
  message_shown_ = false;
  redraw_locked();
}

bool TerminalOutput::give_back(std::string_view restore) {
  std::lock_guard lock(mutex_);
  if (given_back_ || settings_.fd < 0) return false;
  given_back_ = true;
  set_terminal_taken(false);
  std::string bytes;
  if (waiting_locked()) bytes.push_back(Cancel);  // the rest of a frame is dropped
  unsent_.clear();
  unsent_from_ = 0;
  frame_owed_ = false;
  bytes += cursor_shape_.giving_back();
  bytes += restore;
  // A terminal gone is nobody left to see it.
  if (!lost_) write_all(settings_.fd, bytes, {.deadline = std::chrono::steady_clock::now() + GiveBackWait});
  return true;
}

void TerminalOutput::take_cursor_shape_answer(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  if (!cursor_shape_.listening()) return;
  if (!cursor_shape_.feed(bytes, CursorShape::Clock::now()) || given_back_) return;
  if (shown_valid_ && shown_.cursor_visible && cursor_shape_.asks_underline()) send_locked(BlinkingUnderlineCursor);
}

bool TerminalOutput::given_back() const {
  std::lock_guard lock(mutex_);
  return given_back_;
}

int TerminalOutput::fd() const {
  std::lock_guard lock(mutex_);
  return settings_.fd;
}

bool TerminalOutput::waiting() const {
  std::lock_guard lock(mutex_);
  return !given_back_ && !lost_ && waiting_locked();
}

void TerminalOutput::flush() {
  std::lock_guard lock(mutex_);
  flush_locked();
}

void TerminalOutput::redraw_locked() {
  if (given_back_) return;  // drawn whole when the terminal is taken back
  if (waiting_locked()) {
    // The terminal has not taken the last frame yet: this one replaces any that waited,
    // and is drawn, against what the terminal will then show, once it has.
    frame_owed_ = true;
    return;
  }
  frame_owed_ = false;
  output_.clear();
  if (too_small_) {
    if (!message_shown_) {
      // SGR 0, CUP home, ED - erase the display, then the request on one line.
      output_ = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
      output_ += TooSmallMessage.substr(0, static_cast<std::size_t>(std::max(columns_, 0)));
      message_shown_ = true;
    }
    shown_valid_ = false;
  } else if (!frame_came_ && !overlay_) {
    // Nothing of the game's to show yet: the first thing drawn is its first screen,
    // not the console's blank one from before the game began.
    message_shown_ = false;
  } else {
    message_shown_ = false;
    target_ = latest_;
    if (overlay_) draw_dialog_box(target_, *overlay_);
    encode_frame(shown_valid_ ? &shown_ : nullptr, target_, settings_.depth, output_, settings_.characters,
                 cursor_shape_.asks_underline());
    shown_ = target_;
    shown_valid_ = true;
  }
  send_locked(output_);
}

// A terminal that does not know its size is taken to be large enough.
void TerminalOutput::set_size_locked(std::optional<TerminalSize> size) {
  if (!size) {
    too_small_ = false;
    return;
  }
  columns_ = size->columns;
  too_small_ = size->rows < Rows || size->columns < Columns;
}

void TerminalOutput::send_locked(std::string_view bytes) {
  if (lost_ || bytes.empty()) return;
  if (unsent_from_ == unsent_.size()) {
    unsent_.clear();
    unsent_from_ = 0;
  }
  unsent_.append(bytes);
  flush_locked();
}

void TerminalOutput::flush_locked() {
  if (waiting_locked() && !lost_) {
    const WriteResult result = write_now(settings_.fd, std::string_view(unsent_).substr(unsent_from_));
    unsent_from_ += result.written;
    // WouldBlock: the rest when the terminal is writable again. Failed: the terminal is
    // gone, and the hang-up ends the game.
    if (result.end == WriteEnd::WouldBlock) return;
    if (result.end == WriteEnd::Failed) lost_ = true;
  }
  unsent_.clear();
  unsent_from_ = 0;
  if (frame_owed_ && !lost_) redraw_locked();
}

}  // namespace console
