// What the console calls on whoever shows it to the player: the dialogs, the input not
// yet read at the end prompt, and the display put back before a critical end.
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

  // Game thread, at the end prompt before its key wait: drop the input typed before now
  // that the presentation has not read yet (the bytes a terminal holds), Ctrl+Break
  // among it still acted on. Returns once it is gone; the console then empties its
  // type-ahead and key buffer, so that only a key typed after the prompt ends it.
  // Nothing to do for a presentation whose input is read as it comes.
  virtual void drop_unread_input() {}

  // Any thread, just before a critical error ends the process at once: put back what
  // the player's display needs (a terminal's modes), with nothing else running. Nothing
  // to do for a presentation that changed nothing outside the process.
  virtual void restore_now() {}
};

}  // namespace console
