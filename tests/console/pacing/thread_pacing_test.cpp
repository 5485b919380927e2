// The threaded pacing on a clock the test moves: when the game thread shows its settled
// screen itself, when the display loop's wait returns (a settle the game thread left to
// it, a busy game's frame due, the blink, a poke, the end) and when it does not (an idle
// game with nothing blinking, never).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "console/pacing/thread_pacing.h"
#include "tests/console/pacing/fake_clock.h"

namespace console {
namespace {

using std::chrono::milliseconds;

// Waits for real, ten seconds at most, until `done()` holds.
template <typename Done>
bool eventually(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// A game thread on the pacing: it works (without settling) until the test lets it
// settle, and then settles until the test presses a key.
class Game {
 public:
  explicit Game(ThreadPacing& pacing) : pacing_(pacing), thread_([this] { run(); }) {}
  ~Game() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    may_settle_.notify_all();
    pacing_.wake();
    thread_.join();
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Returns once the game has settled.
  void settle() {
    {
      std::lock_guard lock(mutex_);
      settle_allowed_ = true;
    }
    may_settle_.notify_all();
    ASSERT_TRUE(eventually([&] { return settled(); })) << "the game never settled";
  }
  // Returns once the game works on the key.
  void press() {
    ++presses_;
    pacing_.wake();
    ASSERT_TRUE(eventually([&] { return !settled(); })) << "the game never woke";
  }

 private:
  bool settled() const {
    return pacing_.settled_with([] { return true; });
  }
  void run() {
    int taken = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        may_settle_.wait(lock, [&] { return settle_allowed_ || ending_; });
        settle_allowed_ = false;
        if (ending_) return;
      }
      pacing_.settle_until([&] {
        std::lock_guard lock(mutex_);
        return presses_.load() > taken || ending_;
      });
      ++taken;
    }
  }

  ThreadPacing& pacing_;
  std::mutex mutex_;
  std::condition_variable may_settle_;
  bool settle_allowed_ = false;  // guarded by mutex_
  bool ending_ = false;          // guarded by mutex_
  std::atomic<int> presses_{0};
  std::thread thread_;
};

// One call of wait_for_display on a thread of its own: the display loop's side.
class DisplayWait {
 public:
  DisplayWait(ThreadPacing& pacing, const FakeClock& clock, PacingClock::TimePoint last_frame,
              std::optional<PacingClock::TimePoint> deadline)
      : thread_([&pacing, &clock, last_frame, deadline, this] {
          pacing.wait_for_display(last_frame, deadline);
          returned_at_.store(clock.now());
          returned_.store(true);
        }) {}
  ~DisplayWait() { thread_.join(); }
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;

  bool returned() const { return returned_.load(); }
  PacingClock::TimePoint returned_at() const { return returned_at_.load(); }

 private:
  std::atomic<bool> returned_{false};
  std::atomic<PacingClock::TimePoint> returned_at_{};
  std::thread thread_;
};

enum class Before {
  Busy,        // the game has worked since the start and never settled
  NewSettle,   // the game has settled since the display last looked (or showed it)
  SeenSettle,  // the game waits, and the display has shown it
};

enum class Event { Settle, Press, Poke, End };

// How the game thread shows its screen as it settles.
enum class Show {
  Unset,     // it has no way to: every settle is the display loop's
  ByGame,    // it shows the screen itself
  Declined,  // it cannot: the display loop is making a frame this moment
};

// The game thread's way to show its settled screen, for the test: records when it was
// asked, and answers as the case says.
class SettleShows {
 public:
  SettleShows(ThreadPacing& pacing, Show show) {
    if (show == Show::Unset) return;
    pacing.show_settles_with([this, show](PacingClock::TimePoint now) {
      std::lock_guard lock(mutex_);
      asked_at_.push_back(now);
      return show == Show::ByGame;
    });
  }
  std::vector<PacingClock::TimePoint> asked_at() const {
    std::lock_guard lock(mutex_);
    return asked_at_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<PacingClock::TimePoint> asked_at_;
};

struct Step {
  int at;  // ms from the start
  Event event;
};

TEST(ThreadPacing, TheGameShowsItsSettleAndTheDisplayWaitReturnsForTheRest) {
  constexpr int Never = -1;
  struct Case {
    const char* what;
    Show show;
    Before before;
    int last_frame;  // ms from the start
    std::optional<int> deadline;
    std::vector<Step> steps;
    int returns_at;          // ms from the start, or Never within ten seconds
    std::vector<int> asked;  // when the game thread was asked to show, ms from the start
  };
  // clang-format off
  const Case cases[] = {
      // The game settles: its screen is whole, shown at once by the display loop where
      // the game thread cannot show it.
      {"a settle not yet shown", Show::Unset, Before::NewSettle, 0, {}, {}, 0, {0}},
      {"a settle left to the display", Show::Declined, Before::NewSettle, 0, {}, {}, 0, {0}},
      {"a busy game settles before its frame is due", Show::Unset, Before::Busy, 0, {}, {{5, Event::Settle}}, 5, {5}},
      {"a busy game's settle left to the display", Show::Declined, Before::Busy, 0, {}, {{5, Event::Settle}}, 5,
       {5}},
      {"a key, then a settle", Show::Unset, Before::SeenSettle, 0, {}, {{100, Event::Press}, {120, Event::Settle}},
       120, {0, 120}},
      // ... and by the game thread itself where it can: the display loop sleeps on.
      {"a settle the game showed", Show::ByGame, Before::NewSettle, 0, {}, {}, Never, {0}},
      {"a busy game settles and shows it", Show::ByGame, Before::Busy, 0, {}, {{5, Event::Settle}}, Never, {5}},
      {"a key, then a settle the game showed", Show::ByGame, Before::NewSettle, 0, {},
       {{100, Event::Press}, {120, Event::Settle}}, Never, {0, 120}},
      // Idle stays idle.
      {"a shown settle, nothing blinking", Show::Unset, Before::SeenSettle, 0, {}, {}, Never, {0}},
      // A busy game: a frame period after it began to work or after the last frame,
      // whichever is later; never at once; also after a settle that the game showed.
      {"busy since the start", Show::Unset, Before::Busy, 0, {}, {}, 32, {}},
      {"busy, the last frame long ago", Show::Unset, Before::Busy, -500, {}, {}, 32, {}},
      {"busy, a frame made since", Show::Unset, Before::Busy, 20, {}, {}, 52, {}},
      {"a key wakes the game", Show::Unset, Before::SeenSettle, 0, {}, {{100, Event::Press}}, 132, {0}},
      {"a key wakes the game after a settle it showed", Show::ByGame, Before::NewSettle, 0, {},
       {{100, Event::Press}}, 132, {0}},
      // The blink's turn, the earlier of two deadlines.
      {"the blink of a settled game", Show::Unset, Before::SeenSettle, 0, 256, {}, 256, {0}},
      {"the blink of a game that showed its settle", Show::ByGame, Before::NewSettle, 0, 256, {}, 256, {0}},
      {"the blink before a busy frame", Show::Unset, Before::Busy, 0, 10, {}, 10, {}},
      {"a busy frame before the blink", Show::Unset, Before::Busy, 0, 256, {}, 32, {}},
      // Whatever ends the program looks now.
      {"a poke", Show::Unset, Before::SeenSettle, 0, {}, {{500, Event::Poke}}, 500, {0}},
      {"a poke after a settle the game showed", Show::ByGame, Before::NewSettle, 0, {}, {{500, Event::Poke}}, 500,
       {0}},
      {"the end asked for", Show::Unset, Before::SeenSettle, 0, {}, {{700, Event::End}}, 700, {0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    ThreadPacing pacing(clock);
    SettleShows shows(pacing, c.show);
    Game game(pacing);
    const auto at = [](int ms) { return FakeClock::Start + milliseconds(ms); };
    if (c.before != Before::Busy) game.settle();
    if (c.before == Before::SeenSettle) pacing.wait_for_display(at(0), std::nullopt);

    std::optional<PacingClock::TimePoint> deadline;
    if (c.deadline) deadline = at(*c.deadline);
    DisplayWait display(pacing, clock, at(c.last_frame), deadline);
    // The display has seen the present time and waits again, or has returned.
    const auto still = [&] {
      clock.advance(PacingClock::Duration::zero());
      ASSERT_TRUE(clock.wait_until_waiting(1, [&] { return display.returned(); }));
    };

    // The clock moves to each time that matters and to the moment before it, so that a
    // return too early shows at its own time.
    std::set<int> times{10000};
    for (const Step& step : c.steps) times.insert({step.at - 1, step.at});
    if (c.returns_at != Never) times.insert({c.returns_at - 1, c.returns_at});
    still();
    for (const int time : times) {
      if (display.returned() || time < 0) continue;
      clock.advance_to(at(time));
      still();
      for (const Step& step : c.steps) {
        if (step.at != time || display.returned()) continue;
        switch (step.event) {
          case Event::Settle: game.settle(); break;
          case Event::Press: game.press(); break;
          case Event::Poke: pacing.poke_display(); break;
          case Event::End: pacing.end_requested(); break;
        }
        still();
      }
    }
    if (c.returns_at == Never) {
      EXPECT_FALSE(display.returned()) << "returned at " << (display.returned_at() - FakeClock::Start) / milliseconds(1)
                                       << " ms";
      pacing.poke_display();
    } else {
      ASSERT_TRUE(eventually([&] { return display.returned(); }));
      EXPECT_EQ(display.returned_at(), at(c.returns_at));
    }
    if (c.show != Show::Unset) {
      std::vector<PacingClock::TimePoint> asked;
      for (const int ms : c.asked) asked.push_back(at(ms));
      EXPECT_EQ(shows.asked_at(), asked) << "when the game thread was asked to show its screen";
    }
  }
}

}  // namespace
}  // namespace console
