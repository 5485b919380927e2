// The page as a presentation of the console: the picture drawn on its canvas by the
// picture library's frame builder, the screen's text beside it for reading, what is new
// said in its live region, its dialogs, and the page's keys, typing and pastes into the
// key buffer. Keys wait in the keyboard's type-ahead (keyboard.h) while the key buffer
// is full, and go on at the game's pace: a long paste goes in whole.
//
// Page thread only. The page has its own event loop and no display loop: the game
// calls show_settled_screen through the pacing when it comes to wait, and the blink's
// timer calls blink; when to draw a frame and when the blink turns is the display
// loop's policy (FrameDrawing). The page calls the key and dialog functions between
// its events, while the game is suspended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/pacing/frame_drawing.h"
#include "console/picture/frame_builder.h"
#include "console/picture/live_news.h"
#include "console/program/console.h"
#include "console/program/presentation.h"
#include "console/web/browser_keys.h"
#include "console/web/input_typing.h"

namespace console {

class WebPresentation final : public Presentation {
 public:
  WebPresentation();

  // The console this page shows; before the game starts.
  void attach(Console& console) { console_ = &console; }

  // The game waits: show the whole screen, its text and what is new.
  void show_settled_screen();
  // The blink's timer: the cursor's phase has turned. Draws only while the game waits.
  void blink(bool game_waits);
  // The program's end has been asked for: the game stops at its next key poll or line
  // read, which the stop request wakes it for.
  void stop_game();
  // The game has ended: the page's end line; nothing more runs.
  void show_end();

  // What the page does with a keydown, after key_down.
  enum class KeyAction {
    ToBrowser,       // not the game's: the browser acts on it (paste, zoom), or its input event follows
    Kept,            // the game's: kept from the browser
    LeaveGame,       // the keyboard's way out: the page moves the focus on
    SaveTranscript,  // the page downloads the story so far (page_transcript.h)
  };

  // The page's events.
  KeyAction key_down(const BrowserKey& key);
  // The page's input now holds `utf8`; returns what it should hold (input_typing.h).
  std::string input_changed(std::string_view utf8);
  // Types the keys of `utf8`, at most `room` of them and only while the keyboard's
  // type-ahead has room. Returns the room left for the rest of the same paste, or -1 when keys were
  // left out: the page writes a long paste in pieces, and stops at the first -1.
  int paste(std::string_view utf8, int room);
  void answer_dialog(DialogAnswer answer);
  // Whether every key sent has reached the game: none waits in the page or the buffer.
  bool keys_all_taken() const { return console_->key_buffer_empty(); }

  void post_dialog(const DialogRequest& request) override;

 private:
  Frame frame_now() const;
  void draw(const Frame& frame);
  void schedule_blink() const;
  void say_news(const std::vector<Paragraph>& news, Cue cue);
  // False when the key was lost, the type-ahead full.
  bool send(const KeyEvent& press);

  Console* console_ = nullptr;
  FrameBuilder builder_;
  std::vector<std::uint32_t> rgba_;  // the picture as the canvas takes it
  FrameDrawing drawing_{steady_pacing_clock().now()};
  std::optional<ScreenText> text_;
  LiveNews news_;
  InputTyping typing_;
  int enters_taken_ = 0;  // Enter presses handed to the game since it last waited
  bool ended_ = false;
};

}  // namespace console
