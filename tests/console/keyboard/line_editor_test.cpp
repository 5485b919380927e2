// The line editor on a running console: what each key does to the line and to the
// screen, the 255-byte limit, Tab, Backspace across a wrap and a scroll, the stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "console/headless/headless_run.h"
#include "console/text_console.h"

namespace console {
namespace {

// What the game thread read, for the test thread.
std::mutex lines_mutex;
// Written by the game thread and read by the test thread, so each access holds lines_mutex.
std::vector<std::string> lines;
std::atomic<bool> saw_stop{false};
std::atomic<int> rows_before_prompt{0};

// Returns a copy made under the lock, so a test can examine it while the game thread goes on
// adding lines.
std::vector<std::string> lines_read() {
  std::lock_guard lock(lines_mutex);
  return lines;
}

// Prints rows_before_prompt numbered lines, then reads lines after a "> " prompt.
void read_lines() {
  set_colors(0, 10);
  clear_screen();
  // Each numbered line moves the prompt down one row, so 23 of them put it on row 24.
  for (int i = 1; i <= rows_before_prompt; ++i) print_line("line " + std::to_string(i));
  for (;;) {
    print_text("> ");
    LineRead read = read_line(true);
    // A stopped read must not reach the push_back below, and the flag has to be set before the
    // thread halts.
    if (read.stopped) {
      saw_stop = true;
      halt_game_thread();
    }
    // The lock is taken only once a line is complete. Held during the read, it would block
    // lines_read for as long as the game waits for keys.
    std::lock_guard lock(lines_mutex);
    lines.push_back(std::move(read.line));
  }
}

class LineEditorTest : public testing::Test {
 protected:
  // The shared state is global and outlives each test, so the lines and the stop flag of the test
  // before are cleared here.
  void SetUp() override {
    std::lock_guard lock(lines_mutex);
    lines.clear();
    saw_stop = false;
  }
  // Reset after the test rather than in SetUp; a test that needs rows sets the number in its own
  // body, before it starts its run.
  void TearDown() override { rows_before_prompt = 0; }
};

struct Keys {
  std::vector<KeyEvent> events;
  // The text ends at its first zero byte, so a key with character 0 can only be given through the
  // list of events.
  Keys(const char* text) {  // NOLINT: a table of cases reads best with plain strings
    for (const char* c = text; *c != '\0'; ++c) events.push_back(key_for_character(*c));
  }
  Keys(std::initializer_list<KeyEvent> list) : events(list) {}
};

TEST_F(LineEditorTest, EachKeyEditsTheLineAsTheEditorsRulesSay) {
  const KeyEvent enter{Key::Enter};
  struct Case {
    const char* what;
    Keys keys;
    std::string line;
  };
  // Each case ends with one Enter and so yields exactly one line. A Tab fills up to the next
  // multiple of 8 in the line's own length, without the prompt: length 5 gives 3 spaces, length 8
  // gives 8.
  const Case cases[] = {
      {"the line comes back exactly as typed", "Go North, \"Now\"\r", "Go North, \"Now\""},
      {"an empty line", "\r", ""},
      {"Backspace removes the last byte", "ab\b\bc\r", "c"},
      {"Backspace on an empty line does nothing", "\b\bx\r", "x"},
      {"Tab at length 0 owes 8 spaces", "\tx\r", "        x"},
      {"Tab at length 5 owes 3", "abcde\tx\r", "abcde   x"},
      {"Tab at length 8 owes 8", "abcdefgh\tx\r", "abcdefgh        x"},
      {"Backspace after a Tab removes one of its spaces", "a\t\bx\r", "a      x"},
      {"Esc is stored like a character", "\x1blook\r", "\x1blook"},
      {"Ctrl+A is stored as byte 1", {{Key::Character, 'a', 0, CtrlDown}, enter}, "\x01"},
      {"a code above 127 is stored", {{Key::Character, 0xE9}, enter}, "\xe9"},
      {"Ctrl+Enter, Ctrl+\\, Ctrl+], Ctrl+6 and Ctrl+- are ignored",
       {{Key::Enter, 0, 0, CtrlDown},
        {Key::Character, '\\', 0, CtrlDown},
        {Key::Character, ']', 0, CtrlDown},
        {Key::Character, '6', 0, CtrlDown},
        {Key::Character, '-', 0, CtrlDown},
        {Key::Character, 11},
        {Key::Character, 12},
        {Key::Character, 0},
        enter},
       ""},
      {"keys without a character do nothing",
       {{Key::Character, 'a'},
        {Key::Left},
        {Key::Home},
        {Key::Delete},
        {Key::F1},
        {Key::Up},
        {Key::Insert},
        {Key::Character, 'b'},
        enter},
       "ab"},
  };
  // One run serves all the cases, so a key or byte left over from one would show up in the line of
  // the next.
  HeadlessRun run(read_lines, quick_typing());
  std::size_t expected_count = 0;
  for (const Case& c : cases) {
    for (const KeyEvent& event : c.keys.events) run.press(event);
    ASSERT_TRUE(run.settle()) << c.what;
    const auto read = lines_read();
    // The count rises by one per case, which exposes a missing or extra line. As an ASSERT it also
    // keeps back() from being called on an empty vector.
    ASSERT_EQ(read.size(), ++expected_count) << c.what;
    EXPECT_EQ(read.back(), c.line) << c.what;
  }
}

TEST_F(LineEditorTest, EchoesAtTheCursorShowsTheCursorAndEndsWithANewLine) {
  HeadlessRun run(read_lines, quick_typing());
  run.type("look");
  ASSERT_TRUE(run.settle());
  TextScreen screen = run.screen();
  EXPECT_EQ(run.row(1), "> look");
  EXPECT_EQ(screen.at(1, 3).attribute, 0x20) << "echo takes the current colours";
  EXPECT_TRUE(screen.cursor_visible);
  // Columns count from 1: the prompt and the word take six cells, so the cursor stands in the
  // seventh.
  EXPECT_EQ(screen.cursor_column, 7);
  run.type("\b\r");
  ASSERT_TRUE(run.settle());
  screen = run.screen();
  EXPECT_EQ(run.row(1), "> loo");
  // The expected text lacks the prompt's trailing space; the cursor in column 3 below shows that
  // it was printed.
  EXPECT_EQ(run.row(2), ">");
  EXPECT_EQ(screen.cursor_row, 2);
  EXPECT_EQ(screen.cursor_column, 3);
}

TEST_F(LineEditorTest, TheLineStopsAt255BytesWhileBackspaceAndEnterStillWork) {
  HeadlessRun run(read_lines, quick_typing());
  // Of the 300 x, 255 are kept and 45 dropped. Backspace then leaves 254, and y brings the line
  // back to 255.
  run.type(std::string(300, 'x') + "\b" + "y\r");
  // At length 253 a Tab owes 3 spaces, since 256 is the next multiple of 8, but only two fit.
  run.type(std::string(253, 'a') + "\t\r");
  ASSERT_TRUE(run.settle(std::chrono::seconds(30)));
  const auto read = lines_read();
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], std::string(254, 'x') + "y");
  EXPECT_EQ(read[1], std::string(253, 'a') + "  ") << "the Tab's third space falls past the limit";
  // "> " and 255 echoed bytes take rows 1 to 4; the 256th byte was never echoed.
  EXPECT_EQ(run.row(4), std::string(16, 'x') + "y");
}

TEST_F(LineEditorTest, BackspaceAcrossTheWrapPutsTheCursorBackInColumn80) {
  // What each step leaves: the first cell of row 2, the cursor and the pending wrap.
  struct Step {
    const char* what;
    std::string typed;
    char row_2_first;
    int cursor_row;
    int cursor_column;
    bool wrap_pending;
  };
  // The steps build on one another within a single open line, so their order matters. Filling
  // column 80 does not move the cursor to row 2 yet; it only marks the wrap as pending, and
  // Backspace has to restore that mark as well as the position.
  const Step steps[] = {
      {"\"> \" and 78 x fill row 1", std::string(78, 'x'), ' ', 1, 80, true},
      {"the next character wraps", "z", 'z', 2, 2, false},
      {"Backspace goes back across the wrap", "\b", ' ', 1, 80, true},
      {"and the next character wraps again", "w", 'w', 2, 2, false},
  };
  HeadlessRun run(read_lines, quick_typing());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    run.type(step.typed);
    ASSERT_TRUE(run.settle());
    const TextScreen screen = run.screen();
    EXPECT_EQ(screen.at(2, 1).character, step.row_2_first);
    EXPECT_EQ(screen.cursor_row, step.cursor_row);
    EXPECT_EQ(screen.cursor_column, step.cursor_column);
    EXPECT_EQ(screen.wrap_pending, step.wrap_pending);
  }
}

TEST_F(LineEditorTest, BackspaceUndoesTheScrollThatTheRemovedCharacterCaused) {
  // Set before the run is created, because the game thread reads it as it starts.
  rows_before_prompt = 23;  // the prompt stands on row 24, the region's last row
  HeadlessRun run(read_lines, quick_typing());
  // With the prompt this fills row 24 exactly and leaves the wrap pending, so nothing has scrolled
  // yet.
  run.type(std::string(78, 'x'));
  ASSERT_TRUE(run.settle());
  const TextScreen before = run.screen();
  run.type("y");
  ASSERT_TRUE(run.settle());
  EXPECT_EQ(run.row(1), "line 2") << "the echo of y scrolled the region";
  EXPECT_EQ(run.row(24), "y");
  run.type("\b");
  ASSERT_TRUE(run.settle());
  EXPECT_TRUE(run.screen() == before);
}

TEST_F(LineEditorTest, CtrlGPausesAQuarterSecondAndAddsNothing) {
  HeadlessRun run(read_lines, quick_typing());
  // Settling first keeps the start of the run out of the measured time.
  ASSERT_TRUE(run.settle());
  const auto start = HeadlessRun::Clock::now();
  run.press({Key::Character, 'a'});
  run.press({Key::Character, 'g', 0, CtrlDown});
  run.type("b\r");
  ASSERT_TRUE(run.settle());
  // Only a lower bound is checked, so a slow machine cannot fail the test.
  EXPECT_GE(HeadlessRun::Clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(lines_read(), std::vector<std::string>{"ab"});
  EXPECT_EQ(run.row(1), "> ab");
}

TEST_F(LineEditorTest, KeysTypedFasterThanAHundredASecondWaitTheirTurn) {
  HeadlessRun run(read_lines);  // the real cadence
  ASSERT_TRUE(run.settle());
  const auto start = HeadlessRun::Clock::now();
  run.type(std::string(50, 'k') + "\r");
  ASSERT_TRUE(run.settle());
  // Fifty letters and Enter are 51 keys with 50 gaps between them; at 10 ms a gap that makes at
  // least 500 ms.
  EXPECT_GE(HeadlessRun::Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(lines_read(), std::vector<std::string>{std::string(50, 'k')});
}

TEST_F(LineEditorTest, AStopDuringAReadReturnsStoppedAndTheLineIsNotRead) {
  HeadlessRun run(read_lines, quick_typing());
  // There is no Enter, so the read is still open when the close arrives.
  run.type("quit");
  ASSERT_TRUE(run.settle());
  run.presentation().send_close();
  // The run must have ended before the exit code and the flag are looked at.
  ASSERT_TRUE(run.wait_for_end());
  EXPECT_EQ(run.exit_code(), 0);
  EXPECT_TRUE(saw_stop);
  EXPECT_TRUE(lines_read().empty());
}

// Keys typed before a read begins wait in the buffer and start the line.
void wait_then_read() {
  // This wait takes the x, so only the keys behind it are left for the read.
  wait_for_key();
  LineRead read = read_line(false);
  {
    std::lock_guard lock(lines_mutex);
    lines.push_back(read.line);
  }
  for (;;) wait_for_key();
}

TEST_F(LineEditorTest, KeysTypedBeforeTheReadStartTheLine) {
  HeadlessRun run(wait_then_read, quick_typing());
  run.type("xab\r");
  ASSERT_TRUE(run.settle());
  EXPECT_EQ(lines_read(), std::vector<std::string>{"ab"});
  // No prompt is printed here, so a and b stand in columns 1 and 2.
  EXPECT_EQ(run.screen().cursor_column, 3) << "without new_line_after the cursor stays after the line";
}

}  // namespace
}  // namespace console
