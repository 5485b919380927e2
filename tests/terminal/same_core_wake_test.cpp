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

class SameCoreWakeTest : public testing::Test {
 protected:
  void SetUp() override {
    all_ = cores_of(0);
    if (CPU_COUNT(&all_) < 2) GTEST_SKIP() << "one core: nothing to choose between";
  }
  void TearDown() override { sched_setaffinity(0, sizeof all_, &all_); }
  cpu_set_t all_{};
};

TEST_F(SameCoreWakeTest, TheGameThreadIsHeldToTheWakersCoreOnlyWhileItIsWoken) {
  SameCoreWake wake;
  GameThread game(wake, false);
  const cpu_set_t before = cores_of(game.id());
  int here = -1;
  cpu_set_t during;
  wake.wake_here([&] {
    here = sched_getcpu();
    during = cores_of(game.id());
    game.wake();
  });
  const cpu_set_t held_to_here = only(here);
  EXPECT_TRUE(CPU_EQUAL(&during, &held_to_here));
  const cpu_set_t after = cores_of(game.id());
  EXPECT_TRUE(CPU_EQUAL(&after, &before));
}

TEST_F(SameCoreWakeTest, AGameThreadThatMayNotUseTheWakersCoreKeepsItsOwn) {
  // The waker on the first core, the game thread kept off it.
  const int first = [&] {
    for (int core = 0;; ++core) {
      if (CPU_ISSET(core, &all_)) return core;
    }
  }();
  cpu_set_t others = all_;
  CPU_CLR(first, &others);
  const cpu_set_t waker = only(first);
  ASSERT_EQ(sched_setaffinity(0, sizeof waker, &waker), 0);
  SameCoreWake wake;
  GameThread game(wake, false);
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
