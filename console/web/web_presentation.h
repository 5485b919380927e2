// The page as a presentation of the console: the picture drawn on its canvas by the
// window's frame builder, the screen's text beside it for reading, what is new said in
// its live region, its dialogs, and the page's keys and typing into the key buffer.
//
// Page thread only. The game calls show_settled_screen through the pacing when it
// comes to wait; the page calls the key and dialog functions between its events, while
// the game is suspended.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/picture/frame_builder.h"
#include "console/program/console.h"
#include "console/program/presentation.h"
#include "console/web/browser_keys.h"
#include "console/picture/live_news.h"

namespace console::web {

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

  // The page's events. key_down says whether the page keeps the key from the browser.
  bool key_down(const BrowserKey& key);
  void type_text(std::string_view utf8);
  void answer_dialog(DialogAnswer answer);
  bool key_buffer_empty() const { return console_->key_buffer_empty(); }

  bool open() override { return true; }
  void run_event_loop(Console&) override {}  // the page's own event loop runs
  void end_event_loop() override {}
  void show_frame(const Frame& frame) override { draw(frame); }
  void post_dialog(const DialogRequest& request) override;
  void close() override {}

 private:
  Frame frame_now() const;
  void draw(const Frame& frame);
  void schedule_blink(const Frame& frame) const;

  Console* console_ = nullptr;
  FrameBuilder builder_;
  std::vector<std::uint32_t> rgba_;  // the picture as the canvas takes it
  std::optional<Frame> shown_;
  std::optional<ScreenText> text_;
  LiveNews news_;
  bool ended_ = false;
  const Pacing::Clock::time_point started_ = Pacing::Clock::now();
};

}  // namespace console::web
