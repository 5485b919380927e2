// The end of the program: the end prompt, the close request and Ctrl+Break wherever the
// game stands, and the two error dialogs.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "console/headless/headless_run.h"
#include "console/text_console.h"
#include "tests/console/program/prompted_line.h"

namespace console {
namespace {

// A run that gets past its place leaves this true, so it must be cleared before each new run, or a
// later check that the game did not go on fails for an earlier run's sake.
std::atomic<bool> went_on{false};  // set by a game routine that got past the place under test

// Lines other than exactly "q" only bring the prompt again. Colours 0 and 10 give attribute 0x20,
// which the end prompt must still use on row 25.
void quit_on_q() {
  set_colors(0, 10);
  clear_screen();
  print_line("first row");
  for (;;) {
    if (read_prompted_line() == "q") end_program();
  }
}

class ProgramEndTest : public testing::Test {
 protected:
  void SetUp() override { went_on = false; }
};

TEST_F(ProgramEndTest, TheEndPromptTakesRow25AndWaitsForAFreshKey) {
  HeadlessRun run(quit_on_q);
  // The carriage return completes the line "q", so a, b and c are still unread when end_program()
  // starts to wait.
  run.type("q\rabc");  // a, b and c are typed ahead of the prompt
  ASSERT_TRUE(run.settle());
  const TextScreen screen = run.screen();
  EXPECT_EQ(run.row(1), "first row");
  EXPECT_EQ(run.row(2), "> q");
  for (int row = 3; row <= 24; ++row) EXPECT_EQ(run.row(row), "") << "row " << row;
  EXPECT_EQ(run.row(25), "Press any key to continue");
  for (int column = 1; column <= Columns; ++column) EXPECT_EQ(screen.at(25, column).attribute, 0x20);
  EXPECT_EQ(screen.cursor_row, 25);
  // The prompt has 25 characters, printed from column 1, so the cursor comes to rest in column 26.
  EXPECT_EQ(screen.cursor_column, 26);

  run.press({Key::Shift, 0, 0, ShiftDown});
  ASSERT_TRUE(run.settle());
  EXPECT_FALSE(run.ended()) << "keys typed ahead and a lone Shift do not end the prompt";

  run.press({Key::Down});
  ASSERT_TRUE(run.wait_for_end());
  EXPECT_EQ(run.exit_code(), 0);
  EXPECT_FALSE(run.exited_at_once());
  EXPECT_TRUE(run.console().program_finished());
  EXPECT_TRUE(run.console().game_thread_halted());
}

TEST_F(ProgramEndTest, ThePromptReplacesWhatStoodOnRow25AndScrollsNothing) {
  // The region 25 to 25 is what lets the text reach the bottom row. Its 50 characters are twice
  // the prompt's 25, so a prompt written over it without blanking the row would leave a tail from
  // column 26 on.
  HeadlessRun run(+[] {
    print_line("above");
    set_scroll_region(25, 25);
    print_text("old text on the bottom row, longer than the prompt");
    // Back to the usual region, so that the scroll_top of 25 found below comes from the end of the
    // program and not from this routine.
    set_scroll_region(1, 24);
    end_program();
  });
  ASSERT_TRUE(run.settle());
  EXPECT_EQ(run.row(1), "above");
  EXPECT_EQ(run.row(25), "Press any key to continue");
  EXPECT_EQ(run.screen().scroll_top, 25) << "the end leaves the region at row 25";
}

// Each place the game can stand when the player closes the window or presses Ctrl+Break.
void waits_for_key() {
  wait_for_key();
  went_on = true;
}
void reads_a_line() {
  // A stopped read returns to its caller, so the routine has to halt here itself; without this
  // went_on would be set during the stop.
  if (read_line(true).stopped) halt_game_thread();
  went_on = true;
}
void stands_at_end_prompt() { end_program(); }

TEST_F(ProgramEndTest, CloseAndBreakEndTheProgramWhereverTheGameWaits) {
  struct Case {
    const char* where;
    GameRoutine routine;
    const char* typed;
  };
  // The "ab" has no carriage return, so the line read is stopped in the middle of a line.
  const Case places[] = {
      {"key wait", waits_for_key, ""}, {"line read", reads_a_line, "ab"}, {"end prompt", stands_at_end_prompt, ""}};
  for (const Case& place : places) {
    for (const bool by_break : {false, true}) {
      // SetUp runs once for the whole test, not for each of these six runs.
      went_on = false;
      HeadlessRun run(place.routine);
      run.type(place.typed);
      // The game must already stand at its wait before the stop is sent, or the run would not test
      // the place it names.
      ASSERT_TRUE(run.settle()) << place.where;
      if (by_break) {
        run.press({Key::Pause, 0, 0, CtrlDown});
      } else {
        run.presentation().send_close();
      }
      ASSERT_TRUE(run.wait_for_end()) << place.where;
      EXPECT_EQ(run.exit_code(), 0) << place.where;
      EXPECT_FALSE(went_on) << place.where << (by_break ? " by Ctrl+Break" : " by close");
    }
  }
}

// Set on the same source line as the failing call, because the dialog quotes that line's number.
// Formatting is switched off there, as a split would make the two numbers differ.
int bad_call_line = 0;
void raises_error_5() {
  set_colors(0, 10);
  clear_screen();
  // clang-format off
  bad_call_line = __LINE__; set_colors(32, 0);
  // clang-format on
  print_line("went on");
  went_on = true;
  // Keeps the routine from returning, so that the run can settle with the game still alive after
  // the answer Yes.
  for (;;) wait_for_key();
}

TEST_F(ProgramEndTest, ErrorFiveAsksWhetherToContinueAndYesGoesOnWithNothingChanged) {
  HeadlessOptions answer_yes;
  answer_yes.run_time_answer = DialogAnswer::Yes;
  HeadlessRun run(raises_error_5, answer_yes);
  ASSERT_TRUE(run.settle());
  const auto dialogs = run.presentation().dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].kind, DialogKind::RunTime);
  EXPECT_EQ(dialogs[0].title, "Unhandled Error #5");
  EXPECT_EQ(dialogs[0].text, "Line:" + std::to_string(bad_call_line) + "\nIllegal function call\nContinue?");
  EXPECT_TRUE(went_on);
  EXPECT_EQ(run.row(1), "went on");
  EXPECT_EQ(run.screen().at(1, 1).attribute, 0x20) << "the refused colours changed nothing";
}

TEST_F(ProgramEndTest, ErrorFiveAnsweredNoEndsTheProgram) {
  HeadlessRun run(raises_error_5);  // the dialog answered No
  ASSERT_TRUE(run.wait_for_end());
  EXPECT_EQ(run.exit_code(), 1) << "an ending forced by a failure is not reported as success";
  EXPECT_FALSE(went_on);
}

TEST_F(ProgramEndTest, ACriticalErrorShowsItsMessageAndEndsTheProcessAtOnce) {
  HeadlessRun run(+[] {
    report_critical_error("Out of memory", "Critical Error #16");
    // Reached only if the report came back to its caller, which the last check rules out.
    went_on = true;
  });
  ASSERT_TRUE(run.wait_for_end());
  const auto dialogs = run.presentation().dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].kind, DialogKind::Critical);
  EXPECT_EQ(dialogs[0].title, "Critical Error #16");
  EXPECT_EQ(dialogs[0].text, "Out of memory");
  EXPECT_TRUE(run.exited_at_once());
  EXPECT_EQ(run.exit_code(), 1) << "an ending forced by a failure is not reported as success";
  EXPECT_FALSE(went_on);
}

}  // namespace
}  // namespace console
