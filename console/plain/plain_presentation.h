// The game as a stream of plain text, for screen readers, scripts and any terminal: what
// is new on the screen each time the game comes to wait is written to the output as
// lines, commands are read from the input a line at a time, the dialogs go to the
// error output. No escape sequence is ever written.
//
// The same on every platform, over the seam of its standard streams (plain_streams.h).
// A read or write that fails (input that is a directory, output closed or full, a
// reader gone) is said in one line on the error output, and ends the game with exit
// status 1; the end of the input is the close request. A signal or a console's control
// event is answered within a second whatever the input and the output do: it is
// looked at each time the game settles, and a write waits for a reader that stopped
// reading only until one comes.
//
// Threads: none of its own. The game thread does all of it, where it settles
// (PlainPacing) and where it posts a dialog; the event loop of the threaded programs
// is never run.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/picture/live_news.h"
#include "console/plain/plain_streams.h"
#include "console/plain/plain_text.h"
#include "console/program/console.h"
#include "console/program/presentation.h"

namespace console {

class PlainPresentation final : public Presentation {
 public:
  // Where the input is not interactive, the lines read are written after their
  // prompts, and the output reads as a transcript.
  explicit PlainPresentation(PlainStreams& streams);

  void attach(Console& console) { console_ = &console; }

  // Game thread, the game waiting for a key with none waiting (none typed ahead either):
  // write the news and the prompt, read the line that answers them, and type it. The
  // end of the input is the close request.
  void settled();
  // Game thread: the end has been asked for; the game halts at its next key poll.
  void stop();

  // Before the game starts: the streams opened (the interrupt is Ctrl+Break, the close
  // the close request). False when their events cannot be caught.
  bool open();
  // Once the game has ended: writes what is left, the end of an open prompt's line,
  // waiting a moment at most for a reader that does not read.
  void close();
  // Whether a read or a write failed, which was said on the error output: the program
  // ends with exit status 1.
  bool failed() const { return failed_; }

  // Game thread: asks on the error output and answers at once.
  void post_dialog(const DialogRequest& request) override;
  // At the end prompt the console drops the rest of a line being typed (its type-ahead);
  // the lines not yet read are answers still to come, each read where the game waits:
  // the next one, if any, is the end prompt's key.
  void restore_now() override;

 private:
  // The next line of input without its line end, or none: the input has ended, or a
  // signal asked for the end.
  std::optional<std::string> next_line();
  // The events that came since last asked, acted on; true where they end the game.
  bool act_on_events();
  void write(const std::string& text) { output_ += text; }
  // Writes what waits: until it is written, the output fails, a signal ends the game,
  // or, where given, `deadline` passes. What is not written then is dropped.
  void flush(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
  // Says a failed read or write (`what`) on the error output, the first one only.
  void report_failure(std::string_view what, const std::string& error);

  PlainStreams& streams_;
  const CharacterSet characters_;
  const bool echo_lines_;
  Console* console_ = nullptr;

  LiveNews news_;
  Transcript transcript_;
  std::string output_;  // written at the next flush
  std::string input_;   // read, not yet taken as lines
  bool input_ended_ = false;
  bool output_lost_ = false;  // failed, or given up on: nothing more is written
  bool failed_ = false;
};

}  // namespace console
