// What the news of each screen is, as the page's live region says it and plain text
// writes it, with the real game played through the headless console: each screen it
// waits on is read as text, as the presentations read it.
#include "console/picture/live_news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "adventure/scene_table.h"
#include "adventure/story_text.h"
#include "tests/adventure/game_run.h"
#include "tests/story/story_fixture.h"

namespace console {
namespace {

using Lines = std::vector<std::string>;

template <std::size_t N>
Lines lines_of(const std::string_view (&lines)[N]) {
  return {std::begin(lines), std::end(lines)};
}

Lines scene_of(adventure::LocationId location) {
  const auto& scene = adventure::SceneTable[location - 1];
  return {scene.lines.begin(), scene.lines.begin() + scene.line_count()};
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LiveNewsOfTheGame : public ::testing::Test {
 protected:
  // The news of the screen the game now waits on.
  Lines news() { return console::lines_of(live_.next(text_of(game_.headless().console().frame(false)))); }

  adventure_test::GameRun game_;
  LiveNews live_;
};

TEST_F(LiveNewsOfTheGame, SpeaksEachNewSceneAndNeverTheTitleBox) {
  game_.settle();
  EXPECT_EQ(news(), lines_of(adventure::IntroductionStory) + Lines{std::string(adventure::IntroductionQuestion)});
  game_.begin();
  EXPECT_EQ(news(), scene_of(1));

  // The typed line is the player's own: their keys echo it, the region does not.
  game_.type("nort");
  EXPECT_EQ(news(), Lines{});
  game_.type("h\r");
  EXPECT_EQ(news(), scene_of(2));
  game_.command("north");
  EXPECT_EQ(news(), scene_of(3));

  // A command that changes nothing says nothing.
  game_.command("dance");
  EXPECT_EQ(news(), Lines{});
}

TEST_F(LiveNewsOfTheGame, SpeaksTheExitsAndTheHelpAndNothingOnTheWayBack) {
  game_.begin();
  news();
  game_.command("north");
  news();
  game_.command("look");
  EXPECT_EQ(news(), (Lines{"You can move North or South", "Press any key..."}));
  game_.press_any_key();
  EXPECT_EQ(news(), Lines{});
  game_.command("look");
  EXPECT_EQ(news(), (Lines{"You can move North or South", "Press any key..."}));
  game_.press_any_key();
  news();

  game_.command("help");
  Lines help;
  for (const std::string_view row : story_fixture::HelpScreen) {
    if (!row.empty()) help.emplace_back(row);
  }
  EXPECT_EQ(news(), help);
  game_.press_any_key();
  EXPECT_EQ(news(), Lines{});
  game_.command("south");
  EXPECT_EQ(news(), scene_of(1));
}

TEST_F(LiveNewsOfTheGame, SpeaksTheClosingSceneAndTheEndPrompt) {
  game_.begin();
  game_.walk(1, 30);
  news();
  game_.command("punch oldman");
  EXPECT_EQ(news(), lines_of(adventure::PunchScreen));
  game_.press_any_key();
  EXPECT_EQ(news(), lines_of(adventure::ClosingScene));
  game_.press_any_key();
  EXPECT_EQ(news(), Lines{"Press any key to continue"});
}

// The cue beside the news, with the news itself: what the eye sees that the screen's
// new words alone would not tell, and no claim past it. Each case plays a fresh game,
// every screen it waits on told as the page tells it, and looks at the last.
struct Step {
  std::function<void(adventure_test::GameRun&)> act;
  bool command_entered = false;
};
Step settle() {
  return {[](adventure_test::GameRun& game) { game.settle(); }};
}
Step begin() {
  return {[](adventure_test::GameRun& game) { game.begin(); }};
}
Step any_key() {
  return {[](adventure_test::GameRun& game) { game.press_any_key(); }};
}
Step backspace() {
  return {[](adventure_test::GameRun& game) { game.press({Key::Backspace}); }};
}
Step typed(const std::string& keys) {
  return {[keys](adventure_test::GameRun& game) { game.type(keys); }};
}
Step command(const std::string& line) {
  return {[line](adventure_test::GameRun& game) { game.command(line); }, true};
}
Step walk(adventure::LocationId from, adventure::LocationId to) {
  return {[=](adventure_test::GameRun& game) { game.walk(from, to); }, true};
}

struct CueCase {
  const char* name;
  std::vector<Step> before;
  Step last;
  Lines news;
  Cue cue;
};

TEST(LiveNewsCues, TellWhatTheScreenShowsAndNoMore) {
  const Lines introduction =
      lines_of(adventure::IntroductionStory) + Lines{std::string(adventure::IntroductionQuestion)};
  // clang-format off
  const CueCase cases[] = {
      {"the introduction, which waits for a key without a word of one", {}, settle(), introduction, Cue::KeyAwaited},
      {"a command that leaves the screen as it was", {begin()}, command("dance"), {}, Cue::SameScreen},
      {"a move to a place that shows the same scene", {begin(), walk(1, 11)}, command("east"), {}, Cue::SameScreen},
      {"a move to a new scene", {begin()}, command("north"), scene_of(2), Cue::None},
      {"a line being typed", {begin()}, typed("dance"), {}, Cue::None},
      {"a line typed and rubbed out, never entered", {begin(), typed("x")}, backspace(), {}, Cue::None},
      {"a key wait that says nothing of a key", {begin(), walk(1, 30)}, command("punch oldman"),
       lines_of(adventure::PunchScreen), Cue::KeyAwaited},
      {"the next one", {begin(), walk(1, 30), command("punch oldman")}, any_key(), lines_of(adventure::ClosingScene),
       Cue::KeyAwaited},
      {"a key wait that asks for a key", {begin()}, command("look"), {"You can move North", "Press any key..."},
       Cue::None},
      {"back at the prompt after a key wait", {begin(), command("look")}, any_key(), {}, Cue::BackAtPrompt},
      {"back at the prompt after the help", {begin(), command("help")}, any_key(), {}, Cue::BackAtPrompt},
      {"a command that changes nothing, back from a key wait", {begin(), command("look"), any_key()},
       command("dance"), {}, Cue::SameScreen},
      {"the end prompt, which asks for a key", {begin()}, command("quit"), {"Press any key to continue"}, Cue::None},
  };
  // clang-format on
  for (const CueCase& c : cases) {
    SCOPED_TRACE(c.name);
    adventure_test::GameRun game;
    LiveNews live;
    const auto tell = [&](const Step& step) {
      step.act(game);
      return live.next(text_of(game.headless().console().frame(false)), step.command_entered);
    };
    for (const Step& step : c.before) tell(step);
    EXPECT_EQ(console::lines_of(tell(c.last)), c.news);
    EXPECT_EQ(live.cue(), c.cue);
  }
}

// The text copy stops at the last row that holds text; a blank row between stays.
TEST(LiveNews, TheTextCopyEndsAtItsLastText) {
  ScreenText text;
  EXPECT_EQ(text_copy_of(text), "");
  text.rows[0] = "I  Dunmarrow  I";
  text.rows[2] = "The scene.";
  text.rows[4] = "> ";
  EXPECT_EQ(text_copy_of(text), "I  Dunmarrow  I\n\nThe scene.\n\n> ");
  text.rows[Rows - 1] = "Press any key to continue";
  const std::string whole = text_copy_of(text);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), Rows - 1);
}

// Plain text reads the screen only when the game waits again, the typed line whole.
TEST_F(LiveNewsOfTheGame, ALineTypedWholeIsNotNewsUnderTheEndPrompt) {
  game_.begin();
  news();
  game_.command("quit");
  EXPECT_EQ(news(), Lines{"Press any key to continue"});
}

// Each paragraph apart, so that plain text writes a blank line between them.
TEST_F(LiveNewsOfTheGame, TellsTheParagraphsApart) {
  game_.begin();
  live_.next(text_of(game_.headless().console().frame(false)));
  game_.command("look");
  EXPECT_EQ(live_.next(text_of(game_.headless().console().frame(false))),
            (std::vector<Paragraph>{{"You can move North"}, {"Press any key..."}}));
}

TEST_F(LiveNewsOfTheGame, AQuitSpeaksTheEndPromptAndNotTheCommandAgain) {
  game_.begin();
  news();
  game_.type("quit");
  EXPECT_EQ(news(), Lines{});
  game_.type("\r");
  EXPECT_EQ(news(), Lines{"Press any key to continue"});
}

// A typed line that wraps is still the player's own, on every row it takes.
TEST(LiveNews, ALongTypedLineIsNeverNews) {
  ScreenText prompt;
  prompt.rows[8] = "> ";
  prompt.cursor_row = 9;
  prompt.cursor_visible = true;
  LiveNews live;
  live.next(prompt);
  ScreenText typed = prompt;
  typed.rows[8] = "> " + std::string(78, 'x');
  typed.rows[9] = "xx";
  typed.cursor_row = 10;
  EXPECT_TRUE(live.next(typed).empty());
}

// Code page 437's glyphs reach the text copy as Unicode; trailing blanks do not.
TEST(LiveNews, ScreenTextReadsTheGlyphs) {
  Frame frame;
  frame.cells[0] = {0x01, 0x20};
  frame.cells[1] = {'A', 0x20};
  frame.cells[2] = {0xC9, 0x20};
  frame.cells[2 * Columns + 4] = {'>', 0x20};
  frame.cursor_row = 3;
  frame.cursor_visible = true;
  const ScreenText text = text_of(frame);
  EXPECT_EQ(text.rows[0],
            "\xe2\x98\xba"
            "A\xe2\x95\x94");
  EXPECT_EQ(text.rows[1], "");
  EXPECT_EQ(text.rows[2], "    >");
  EXPECT_EQ(text.cursor_row, 3);
  EXPECT_TRUE(text.cursor_visible);
  // Where only ASCII can be shown, the stand-ins.
  EXPECT_EQ(text_of(frame, CharacterSet::Ascii).rows[0], "oA+");
  // In Latin-1, the glyphs it holds as its own bytes.
  frame.cells[1] = {0x82, 0x20};
  EXPECT_EQ(text_of(frame, CharacterSet::Latin1).rows[0], "o\xe9+");
}

}  // namespace
}  // namespace console
