// The display loop: a frame only when something visible changed, and the blink phase.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/frame.h"
#include "console/headless/headless_run.h"
#include "console/text_console.h"

namespace console {
namespace {

TEST(LooksDifferent, OnlyWhatTheScreenShowsCounts) {
  struct Case {
    const char* what;
    void (*change)(Frame&);
    bool different;
  };
  const Case cases[] = {
      {"nothing", [](Frame&) {}, false},
      {"a character", [](Frame& f) { f.cells[1999].character = 'x'; }, true},
      {"an attribute", [](Frame& f) { f.cells[0].attribute = 0x21; }, true},
      {"the palette", [](Frame& f) { f.palette[3] = 0xFF123456; }, true},
      {"a hidden cursor's place", [](Frame& f) { f.cursor_row = 5; }, false},
      {"the cursor shown", [](Frame& f) { f.cursor_visible = true; }, true},
      {"the blink phase with nothing that blinks", [](Frame& f) { f.frame_count = 8; }, false},
      {"a frame count within one phase", [](Frame& f) { f.frame_count = 7; }, false},
  };
  for (const Case& c : cases) {
    Frame previous;
    Frame next = previous;
    c.change(next);
    EXPECT_EQ(looks_different(previous, next), c.different) << c.what;
  }

  Frame cursor_shown;
  cursor_shown.cursor_visible = true;
  Frame moved = cursor_shown;
  moved.cursor_column = 2;
  EXPECT_TRUE(looks_different(cursor_shown, moved)) << "a shown cursor's move";
  Frame blinked = cursor_shown;
  blinked.frame_count = 8;
  EXPECT_TRUE(looks_different(cursor_shown, blinked)) << "the blink phase of a shown cursor";

  Frame blinking;
  blinking.cells[77].attribute = 0x87;
  Frame blinking_later = blinking;
  blinking_later.frame_count = 8;
  EXPECT_TRUE(looks_different(blinking, blinking_later)) << "the blink phase of a blinking cell";
}

TEST(DisplayLoop, ShowsWhatTheGameWroteAndNoFramesWhileNothingChanges) {
  HeadlessRun run(+[] {
    set_colors(0, 10);
    clear_screen();
    print_line("still");
    for (;;) wait_for_key();
  });
  ASSERT_TRUE(run.settle());
  const auto deadline = HeadlessRun::Clock::now() + std::chrono::seconds(5);
  while (run.presentation().last_frame().at(1, 1).character != 's' && HeadlessRun::Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const Frame frame = run.presentation().last_frame();
  EXPECT_EQ(frame.at(1, 5).character, 'l');
  EXPECT_EQ(frame.at(1, 5).attribute, 0x20);
  const auto frames = run.presentation().frames_shown();
  // Ten frame times with a still screen and a hidden cursor.
  std::this_thread::sleep_for(std::chrono::milliseconds(330));
  EXPECT_EQ(run.presentation().frames_shown(), frames);
}

TEST(DisplayLoop, AShownCursorBlinksAboutFourTimesASecond) {
  HeadlessRun run(+[] {
    for (;;) {
      if (read_line(true).stopped) halt_game_thread();
    }
  });
  ASSERT_TRUE(run.settle());
  const auto frames = run.presentation().frames_shown();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  const auto blinks = run.presentation().frames_shown() - frames;
  // A phase lasts 8 frames of about 32 ms; allow a slow machine half the rate.
  EXPECT_GE(blinks, 1u);
  EXPECT_LE(blinks, 6u);
  EXPECT_TRUE(run.presentation().last_frame().cursor_visible);
}

}  // namespace
}  // namespace console
