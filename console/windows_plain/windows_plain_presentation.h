// The game as a stream of plain text on Windows, as on other systems: what is new on the
// screen each time the game comes to wait is written to standard output as UTF-8 lines
// (to a console as its own characters), commands are read from standard input a line at
// a time, the dialogs go to the error output.
//
// Threads: none of its own. The game thread does all of it, where it settles
// (PlainPacing) and where it posts a dialog. The console's control handler runs on a
// thread of Windows' and only raises flags (console/win32/control_events.h).
#pragma once

#include <optional>
#include <string>

#include "console/picture/live_news.h"
#include "console/plain/plain_text.h"
#include "console/program/console.h"
#include "console/program/presentation.h"

namespace console {

class WindowsPlainPresentation final : public Presentation {
 public:
  // `echo_lines`: the input is no console, so the lines read are written after their
  // prompts, and the output reads as a transcript.
  explicit WindowsPlainPresentation(bool echo_lines);

  void attach(Console& console) { console_ = &console; }

  // Game thread, the game waiting for a key with none waiting (none typed ahead either):
  // write the news and the prompt, read the line that answers them, and type it. The
  // end of the input is the close request.
  void settled();
  // Game thread: the end has been asked for; the game halts at its next key poll.
  void stop();

  // Before the game starts: takes the console's control events. False when it cannot.
  bool open();
  // Once the game has ended: writes what is left, the end of an open prompt's line.
  void close();

  void post_dialog(const DialogRequest& request) override;
  void restore_now() override;

 private:
  // The next line of input without its line end, or none: the input has ended, or a
  // control event asked for the end.
  std::optional<std::string> next_line();
  // True when a control event came and was passed to the console.
  bool took_control_events();
  void write(const std::string& text) { output_ += text; }
  void flush();

  const bool echo_lines_;
  Console* console_ = nullptr;

  LiveNews news_;
  Transcript transcript_;
  std::string output_;  // written at the next flush
  std::string input_;   // read, not yet taken as lines
  bool input_ended_ = false;
  bool output_lost_ = false;
};

}  // namespace console
