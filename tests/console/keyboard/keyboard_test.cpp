// Key presses into the key buffer and keys out of it: push_key's own rules, poll_key's
// byte strings, the buffer's limit, the type-ahead behind it, and the key wait on a
// running console.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"
#include "console/text_console.h"

namespace console {
namespace {

// The test thread stands for both the event loop thread and the game thread here.
class KeyboardTest : public testing::Test {
 protected:
  std::vector<std::string> polled() {
    std::vector<std::string> keys;
    for (std::string key = console_.poll_key(); !key.empty(); key = console_.poll_key()) keys.push_back(key);
    return keys;
  }

  HeadlessPresentation presentation_;
  ThreadPacing pacing_;
  Console console_{presentation_, pacing_};
};

using Keys = std::vector<std::string>;

TEST_F(KeyboardTest, PollKeyYieldsTheCharacterOrZeroAndTheCode) {
  struct Case {
    const char* what;
    KeyEvent event;
    std::string expected;
  };
  const Case cases[] = {
      {"F1", {Key::F1}, std::string("\0;", 2)},
      {"Enter", {Key::Enter}, "\r"},
      {"Ctrl+2", {Key::Character, '2', 0, CtrlDown}, std::string("\0\3", 2)},
      {"the character 0", {Key::Character, 0}, std::string(1, '\0')},
      {"Shift+a", {Key::Character, 'A', 30, ShiftDown}, "A"},
      {"Alt+x", {Key::Character, 'x', 45, AltDown}, std::string("\0-", 2)},
  };
  for (const Case& c : cases) {
    console_.push_key(c.event);
    EXPECT_EQ(polled(), Keys{c.expected}) << c.what;
  }
  EXPECT_EQ(console_.poll_key(), "") << "an empty buffer yields the empty string";
}

TEST_F(KeyboardTest, FifteenKeysWaitAndTheSixteenthIsLost) {
  for (char c = 'a'; c < 'a' + 16; ++c) console_.push_key({Key::Character, static_cast<std::uint8_t>(c)});
  Keys expected;
  for (char c = 'a'; c < 'a' + 15; ++c) expected.emplace_back(1, c);
  EXPECT_EQ(polled(), expected);
  // The ring goes on working across its wrap.
  for (int round = 0; round < 40; ++round) {
    console_.push_key({Key::Character, static_cast<std::uint8_t>('A' + round % 26)});
    EXPECT_EQ(console_.poll_key(), std::string(1, static_cast<char>('A' + round % 26)));
  }
}

// Keys typed ahead (type_key) as a terminal, a paste or a line of plain text delivers
// them: behind the fifteen in the buffer they wait, in order, up to the type-ahead's
// limit; Ctrl+Break does not wait behind them.
TEST_F(KeyboardTest, KeysTypedPastTheBufferWaitTheirTurnUpToTheLimit) {
  const auto letters = [](std::size_t count) {
    std::vector<KeyEvent> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back({Key::Character, static_cast<std::uint8_t>('a' + i % 26)});
    return keys;
  };
  const auto polled_of = [](std::size_t count) {
    Keys keys;
    for (std::size_t i = 0; i < count; ++i) keys.emplace_back(1, static_cast<char>('a' + i % 26));
    return keys;
  };
  const auto then = [](std::vector<KeyEvent> keys, std::initializer_list<KeyEvent> more) {
    keys.insert(keys.end(), more);
    return keys;
  };
  const auto then_key = [](Keys keys, const std::string& more) {
    keys.push_back(more);
    return keys;
  };
  const std::size_t held = 15 + Keyboard::TypeAheadLimit;  // the buffer and the type-ahead
  const KeyEvent pause{Key::Pause};
  const KeyEvent z{Key::Character, 'z'};
  const KeyEvent ctrl_break{Key::Pause, 0, 0, CtrlDown};
  struct Case {
    const char* what;
    std::vector<KeyEvent> typed;
    Keys expected;
    std::size_t lost;
    bool finished;  // Ctrl+Break came through while the keys still waited
  };
  const Case cases[] = {
      {"fewer than the buffer holds", letters(5), polled_of(5), 0, false},
      {"past the buffer, in order", letters(40), polled_of(40), 0, false},
      {"a Pause that waits eats the press behind it", then(letters(15), {pause, z, z}), then_key(polled_of(15), "z"), 0,
       false},
      {"as many as the buffer and the type-ahead hold", letters(held), polled_of(held), 0, false},
      {"past the type-ahead, lost", then(letters(held), {z, z}), polled_of(held), 2, false},
      {"Ctrl+Break behind the keys that wait", then(letters(40), {ctrl_break}), polled_of(40), 0, true},
  };
  for (const Case& c : cases) {
    HeadlessPresentation presentation;
    ThreadPacing pacing;
    Console console(presentation, pacing);
    std::size_t lost = 0;
    for (const KeyEvent& key : c.typed) lost += console.type_key(key) ? 0 : 1;
    EXPECT_EQ(console.program_finished(), c.finished) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
    Keys keys;
    for (std::string key = console.poll_key(); !key.empty(); key = console.poll_key()) keys.push_back(key);
    EXPECT_EQ(keys, c.expected) << c.what;
  }
}

TEST_F(KeyboardTest, ThePressAfterPauseOnlyEndsThePause) {
  const KeyEvent x{Key::Character, 'x'};
  for (const KeyEvent ender : {KeyEvent{Key::Character, 'y'}, KeyEvent{Key::Shift, 0, 0, ShiftDown}, KeyEvent{Key::F1},
                               KeyEvent{Key::Pause}}) {
    console_.push_key({Key::Pause});
    console_.push_key(ender);
    console_.push_key(x);
    EXPECT_EQ(polled(), Keys{"x"});
  }
}

TEST_F(KeyboardTest, BreakFinishesTheProgramWithoutAnEntryEvenDuringPause) {
  for (const KeyEvent brk :
       {KeyEvent{Key::Pause, 0, 0, CtrlDown}, KeyEvent{Key::ScrollLock, 0, 0, CtrlDown}, KeyEvent{Key::Break}}) {
    HeadlessPresentation presentation;
    ThreadPacing pacing;
    Console console(presentation, pacing);
    console.push_key({Key::Pause});
    console.push_key(brk);
    EXPECT_TRUE(console.program_finished());
    console.push_key({Key::Character, 'x'});
    EXPECT_EQ(console.poll_key(), "") << "the pause still swallows the next press";
  }
}

TEST_F(KeyboardTest, AltEnterAndLoneModifiersGiveNoEntry) {
  for (const KeyEvent event :
       {KeyEvent{Key::Enter, 0, 0, AltDown}, KeyEvent{Key::Shift, 0, 0, ShiftDown}, KeyEvent{Key::Ctrl, 0, 0, CtrlDown},
        KeyEvent{Key::Alt, 0, 0, AltDown}, KeyEvent{Key::CapsLock}, KeyEvent{Key::NumLock}, KeyEvent{Key::ScrollLock},
        KeyEvent{Key::Character, '1', 0, CtrlDown}}) {
    console_.push_key(event);
  }
  EXPECT_EQ(polled(), Keys{});
  EXPECT_FALSE(console_.program_finished());
}

// A key wait on a running console: what ends it and what does not.
std::atomic<int> waits_done{0};
void count_key_waits() {
  for (;;) {
    wait_for_key();
    ++waits_done;
  }
}

TEST(KeyWait, EndsOnAnyKeyWithAnEntryAndOnNothingElse) {
  waits_done = 0;
  HeadlessRun run(count_key_waits);
  ASSERT_TRUE(run.settle());
  for (const KeyEvent nothing : {KeyEvent{Key::Shift, 0, 0, ShiftDown}, KeyEvent{Key::Ctrl, 0, 0, CtrlDown},
                                 KeyEvent{Key::Alt, 0, 0, AltDown}, KeyEvent{Key::Character, '1', 0, CtrlDown}}) {
    run.press(nothing);
  }
  ASSERT_TRUE(run.settle());
  EXPECT_EQ(waits_done, 0);
  run.press({Key::Up});
  run.press({Key::Character, 'q'});
  run.press({Key::Enter});
  ASSERT_TRUE(run.settle());
  EXPECT_EQ(waits_done, 3);
}

// Sixty keys typed ahead at once, as a paste arrives, all reach the game in order while
// the game takes them slowly.
std::string received;  // game thread; read by the test once the run has ended
std::atomic<std::size_t> received_count{0};
void poll_slowly() {
  for (;;) {
    const std::string key = poll_key();
    if (key.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    received += key;
    ++received_count;
  }
}

TEST(KeyWait, AFlowControlledPresentationLosesNoKey) {
  received.clear();
  received_count = 0;
  std::string typed;
  for (int i = 0; i < 60; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  HeadlessRun run(poll_slowly);
  run.type(typed);
  const auto deadline = HeadlessRun::Clock::now() + HeadlessRun::DefaultTimeout;
  while (received_count < typed.size() && HeadlessRun::Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.presentation().send_close();
  ASSERT_TRUE(run.wait_for_end());
  EXPECT_EQ(received, typed);
}

}  // namespace
}  // namespace console
