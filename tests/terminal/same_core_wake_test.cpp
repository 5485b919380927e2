#include "console/terminal/same_core_wake.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace console {
namespace {

cpu_set_t cores_of(pid_t thread) {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  EXPECT_EQ(sched_getaffinity(thread, sizeof cores, &cores), 0);
  return cores;
}

cpu_set_t only(int core) {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  CPU_SET(core, &cores);
  return cores;
}

// A stand-in for the game thread: started and registered, then waiting for a wake, as
// the game thread waits for a key, and once woken, for the end; `ended` withdraws it
// before it waits.
class GameThread {
 public:
  GameThread(SameCoreWake& wake, bool ended) {
    thread_ = std::thread([this, &wake, ended] {
      wake.game_thread_started();
      if (ended) wake.game_thread_ending();
      std::unique_lock lock(mutex_);
      id_ = gettid();
      changed_.notify_all();
      changed_.wait(lock, [this] { return woken_; });
      changed_.wait(lock, [this] { return ending_; });
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return id_ != 0; });
  }
  ~GameThread() {
    {
      std::lock_guard lock(mutex_);
      woken_ = ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    changed_.notify_all();
  }
  pid_t id() const { return id_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  pid_t id_ = 0;
  bool woken_ = false;
  bool ending_ = false;
  std::thread thread_;
};

// The waker (the test's thread) is kept on the first of its cores, so that the core it
// wakes from is known; a thread started after inherits that.
class SameCoreWakeTest : public testing::Test {
 protected:
  void SetUp() override {
    all_ = cores_of(0);
    if (CPU_COUNT(&all_) < 2) GTEST_SKIP() << "one core: nothing to choose between";
    while (!CPU_ISSET(first_, &all_)) ++first_;
  }
  void TearDown() override { sched_setaffinity(0, sizeof all_, &all_); }
  void keep_waker_on_first_core() const {
    const cpu_set_t first = only(first_);
    ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
  }
  cpu_set_t all_{};
  int first_ = 0;
};

TEST_F(SameCoreWakeTest, TheGameThreadIsHeldToTheWakersCoreOnlyWhileItIsWoken) {
  SameCoreWake wake;
  GameThread game(wake, false);
  keep_waker_on_first_core();
  const cpu_set_t before = cores_of(game.id());
  cpu_set_t during;
  wake.wake_here([&] {
    during = cores_of(game.id());
    game.wake();
  });
  const cpu_set_t held_to_waker = only(first_);
  EXPECT_TRUE(CPU_EQUAL(&during, &held_to_waker));
  const cpu_set_t after = cores_of(game.id());
  EXPECT_TRUE(CPU_EQUAL(&after, &before));
}

TEST_F(SameCoreWakeTest, AGameThreadThatMayNotUseTheWakersCoreKeepsItsOwn) {
  keep_waker_on_first_core();
  SameCoreWake wake;
  GameThread game(wake, false);
  cpu_set_t others = all_;
  CPU_CLR(first_, &others);
  ASSERT_EQ(sched_setaffinity(game.id(), sizeof others, &others), 0);
  cpu_set_t during;
  wake.wake_here([&] { during = cores_of(game.id()); });
  EXPECT_TRUE(CPU_EQUAL(&during, &others));
}

TEST_F(SameCoreWakeTest, AGameThreadThatHasEndedIsNotTouched) {
  SameCoreWake wake;
  GameThread game(wake, true);
  bool woke = false;
  cpu_set_t during;
  wake.wake_here([&] {
    woke = true;
    during = cores_of(game.id());
  });
  EXPECT_TRUE(woke);
  EXPECT_TRUE(CPU_EQUAL(&during, &all_));
}

}  // namespace
}  // namespace console
