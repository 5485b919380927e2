// The display loop: whole screens shown when the game settles, a frame only when
// something visible changed, and the blink by the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/picture/frame.h"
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
      {"the blink phase with nothing that blinks", [](Frame& f) { f.blink_on = true; }, false},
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
  blinked.blink_on = true;
  EXPECT_TRUE(looks_different(cursor_shown, blinked)) << "the blink phase of a shown cursor";

  Frame blinking;
  blinking.cells[77].attribute = 0x87;
  Frame blinking_later = blinking;
  blinking_later.blink_on = true;
  EXPECT_TRUE(looks_different(blinking, blinking_later)) << "the blink phase of a blinking cell";
}

TEST(Blink, ThePhaseTurnsEveryPhaseLengthByTheClock) {
  using std::chrono::milliseconds;
  EXPECT_FALSE(blink_on_at(milliseconds(0)));
  EXPECT_FALSE(blink_on_at(milliseconds(255)));
  EXPECT_TRUE(blink_on_at(milliseconds(256)));
  EXPECT_FALSE(blink_on_at(milliseconds(512)));
  EXPECT_EQ(until_blink_turn(milliseconds(0)), milliseconds(256));
  EXPECT_EQ(until_blink_turn(milliseconds(255)), milliseconds(1));
  EXPECT_EQ(until_blink_turn(milliseconds(256)), milliseconds(256));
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

// A game that clears, prints a first row, works a little without waiting, prints a
// last row and waits for a key: every screen it settles on has both rows.
void redraw_with_a_pause_inside() {
  set_colors(0, 10);
  for (int screen = 0;; ++screen) {
    clear_screen();
    print_line("top " + std::to_string(screen));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int row = 2; row < 24; ++row) print_line("");
    print_text("bottom " + std::to_string(screen));
    wait_for_key();
  }
}

TEST(DisplayLoop, ShowsTheScreenWholeWhenTheGameSettles) {
  std::mutex mutex;
  int torn = 0;
  int last_settled = -1;
  HeadlessOptions options;
  options.on_frame = [&](const Frame& frame) {
    std::lock_guard lock(mutex);
    const std::string top = row_text(frame, 1);
    const std::string bottom = row_text(frame, 24);
    if (top.starts_with("top ") && bottom.starts_with("bottom ")) {
      last_settled = std::stoi(bottom.substr(7));
    } else if (top.starts_with("top ")) {
      ++torn;
    }
  };
  HeadlessRun run(redraw_with_a_pause_inside, options);
  constexpr int Screens = 20;
  for (int screen = 0; screen < Screens; ++screen) {
    ASSERT_TRUE(run.settle());
    // The frame of the settled screen is shown without waiting for a frame period;
    // a generous bound keeps a loaded machine from failing the test.
    const auto deadline = HeadlessRun::Clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (last_settled == screen) break;
      }
      ASSERT_LT(HeadlessRun::Clock::now(), deadline) << "no frame of screen " << screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.press({Key::Down});
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(torn, 0) << "frames showed a screen half drawn";
}

TEST(DisplayLoop, AShownCursorBlinksEveryQuarterSecondByTheClock) {
  HeadlessRun run(+[] {
    for (;;) {
      if (read_line(true).stopped) halt_game_thread();
    }
  });
  ASSERT_TRUE(run.settle());
  // Watch the phase of the frames shown for a little over a second.
  std::vector<HeadlessRun::Clock::time_point> turns;
  bool phase = run.presentation().last_frame().blink_on;
  const auto end = HeadlessRun::Clock::now() + std::chrono::milliseconds(1300);
  while (HeadlessRun::Clock::now() < end) {
    const Frame frame = run.presentation().last_frame();
    if (frame.blink_on != phase) {
      phase = frame.blink_on;
      turns.push_back(HeadlessRun::Clock::now());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A phase of about 256 ms turns four or five times in 1.3 s; one of a second would
  // turn once or twice, one of 32 ms forty times.
  EXPECT_GE(turns.size(), 4u);
  EXPECT_LE(turns.size(), 6u);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    EXPECT_GE(turns[i] - turns[i - 1], std::chrono::milliseconds(200)) << "turn " << i;
  }
  EXPECT_TRUE(run.presentation().last_frame().cursor_visible);
}

}  // namespace
}  // namespace console
