// The display loop: whole screens shown when the game settles, a frame only when
// something visible changed, and the blink by the clock, here one the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "console/headless/headless_run.h"
#include "console/picture/frame.h"
#include "console/text_console.h"
#include "tests/console/pacing/fake_clock.h"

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

// Waits for real, ten seconds at most, until `done()` holds.
template <typename Done>
bool eventually(Done done) {
  const auto limit = HeadlessRun::Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (HeadlessRun::Clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A run whose pacing goes by a clock the test moves: the display loop is its only
// thread that waits in the clock.
HeadlessOptions on_clock(FakeClock& clock) {
  HeadlessOptions options = quick_typing();
  options.clock = &clock;
  return options;
}

// The display loop has seen the present time and waits again.
void display_waits(FakeClock& clock) {
  clock.advance(PacingClock::Duration::zero());
  ASSERT_TRUE(clock.wait_until_waiting(1)) << "the display loop never came back to wait";
}

TEST(DisplayLoop, ShowsWhatTheGameWroteAndNoFramesWhileNothingChanges) {
  FakeClock clock;
  HeadlessRun run(
      +[] {
        set_colors(0, 10);
        clear_screen();
        print_line("still");
        for (;;) wait_for_key();
      },
      on_clock(clock));
  ASSERT_TRUE(run.settle());
  // Shown for the settle alone: the clock has not moved.
  ASSERT_TRUE(eventually([&] { return run.presentation().last_frame().at(1, 1).character == 's'; }));
  const Frame frame = run.presentation().last_frame();
  EXPECT_EQ(frame.at(1, 5).character, 'l');
  EXPECT_EQ(frame.at(1, 5).attribute, 0x20);
  display_waits(clock);
  const auto frames = run.presentation().frames_shown();
  // A still screen with a hidden cursor: an hour goes by without a frame.
  clock.advance(std::chrono::hours(1));
  display_waits(clock);
  EXPECT_EQ(run.presentation().frames_shown(), frames);
}

// The thread that runs the game routine of the test below.
std::atomic<std::thread::id> redrawing_thread;

// A game that clears, prints a first row, works a little without waiting, prints a
// last row and waits for a key: every screen it settles on has both rows.
void redraw_with_a_pause_inside() {
  redrawing_thread = std::this_thread::get_id();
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

TEST(DisplayLoop, ShowsTheScreenWholeWhenTheGameSettlesOnTheGameThread) {
  std::mutex mutex;
  int torn = 0;
  int last_settled = -1;
  int shown_elsewhere = 0;
  HeadlessOptions options;
  options.on_frame = [&](const Frame& frame) {
    std::lock_guard lock(mutex);
    // With no frame of the display loop's to wait for, the game thread shows its
    // screen itself the moment it settles: no other thread is woken for it.
    if (std::this_thread::get_id() != redrawing_thread.load()) ++shown_elsewhere;
    const std::string top = row_text(frame, 1);
    const std::string bottom = row_text(frame, 24);
    if (top.starts_with("top ") && bottom.starts_with("bottom ")) {
      last_settled = std::stoi(bottom.substr(7));
    } else if (top.starts_with("top ")) {
      ++torn;
    }
  };
  // The clock never moves: every frame comes of a settle, none of a frame period.
  FakeClock clock;
  options.clock = &clock;
  HeadlessRun run(redraw_with_a_pause_inside, options);
  constexpr int Screens = 20;
  for (int screen = 0; screen < Screens; ++screen) {
    ASSERT_TRUE(run.settle());
    ASSERT_TRUE(eventually([&] {
      std::lock_guard lock(mutex);
      return last_settled == screen;
    })) << "no frame of screen "
        << screen;
    run.press({Key::Down});
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(torn, 0) << "frames showed a screen half drawn";
  EXPECT_EQ(shown_elsewhere, 0) << "settled screens shown by a thread other than the game's";
}

TEST(DisplayLoop, AShownCursorBlinksEveryQuarterSecondByTheClock) {
  FakeClock clock;
  HeadlessRun run(
      +[] {
        for (;;) {
          if (read_line(true).stopped) halt_game_thread();
        }
      },
      on_clock(clock));
  ASSERT_TRUE(run.settle());
  ASSERT_TRUE(eventually([&] { return run.presentation().frames_shown() > 0; }));
  display_waits(clock);
  EXPECT_TRUE(run.presentation().last_frame().cursor_visible);
  bool phase = run.presentation().last_frame().blink_on;
  EXPECT_FALSE(phase) << "the phase at the start";
  // The display began when the clock read its start: the phase turns at each multiple
  // of a quarter second from there, and only then.
  for (int turn = 1; turn <= 4; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const auto frames = run.presentation().frames_shown();
    clock.advance_to(FakeClock::Start + turn * BlinkPhaseLength - std::chrono::milliseconds(1));
    display_waits(clock);
    EXPECT_EQ(run.presentation().frames_shown(), frames) << "a frame before the turn";
    clock.advance(std::chrono::milliseconds(1));
    display_waits(clock);
    EXPECT_EQ(run.presentation().frames_shown(), frames + 1);
    EXPECT_NE(run.presentation().last_frame().blink_on, phase);
    phase = run.presentation().last_frame().blink_on;
  }
}

}  // namespace
}  // namespace console
