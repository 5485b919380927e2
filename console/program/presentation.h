// What the console calls on whoever shows it to the player: the dialogs, the key
// buffer's room, the keys typed ahead, and the display put back before a critical end.
// Every presentation implements it: the threaded ones (threaded_presentation.h), and
// the page and plain text, which run the game on one thread and have no event loop or
// display loop of ours. Only presentations make platform calls.
//
// Threads: the game thread calls all of these but restore_now, which any thread may
// call. (On the page and in plain text the game's thread is the only one.)
#pragma once

#include <string>

namespace console {

enum class DialogKind {
  Critical,  // one OK button; the process ends when it is dismissed
  RunTime,   // Yes and No: go on, or end the program
};

enum class DialogAnswer { Ok, Yes, No };

struct DialogRequest {
  DialogKind kind = DialogKind::Critical;
  std::string title;
  std::string text;  // lines separated by '\n'
};

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Game thread: show a dialog and answer it with Console::answer_dialog, on the thread
  // that owns the display. Returns at once; the console waits for the answer.
  virtual void post_dialog(const DialogRequest& request) = 0;

  // Game thread: a key was taken from a full key buffer, after the presentation asked
  // Console::room_for_key_or_notify. A presentation that stops taking input while the
  // buffer is full resumes here; one that never asks is never called.
  virtual void key_room_made() {}

  // Game thread, at the end prompt before its key wait: drop every key typed before
  // now that the presentation still holds back from the key buffer (a terminal's
  // type-ahead, a page's paste queue). Returns once they are gone; the console then
  // empties the key buffer, so that only a key typed after the prompt ends it. Nothing
  // to do for a presentation that holds no keys back.
  virtual void drop_keys_typed_ahead() {}

  // Any thread, just before a critical error ends the process at once: put back what
  // the player's display needs (a terminal's modes), with nothing else running. Nothing
  // to do for a presentation that changed nothing outside the process.
  virtual void restore_now() {}
};

}  // namespace console
