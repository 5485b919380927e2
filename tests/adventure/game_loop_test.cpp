// The game from its first screen: the introduction, the keys that end it, and the
// redraw that follows every command.
#include <gtest/gtest.h>

#include "adventure/story_text.h"
#include "game_run.h"

namespace adventure_test {
namespace {

TEST(Introduction, ShowsTheStoryAndTheQuestionAndWaitsUnderThem) {
  GameRun game;
  game.settle();
  std::vector<std::string> lines = lines_of(adventure::IntroductionStory);
  lines.emplace_back();
  lines.emplace_back("Will you continue....");
  EXPECT_TRUE(shows_only(game.screen(), lines));
}

TEST(Introduction, AnyKeyGoesOnToTheFirstLocation) {
  GameRun game;
  game.begin();
  EXPECT_TRUE(shows_redraw_of(game.screen(), 1));
}

// Keys typed at the introduction before the game reads its first line: the first ends
// the wait, the rest are the start of the first command. "N" moves; anything more or
// less does not.
TEST(Introduction, TheKeyThatEndsItIsTakenAndTheKeysAfterItStartTheFirstCommand) {
  struct Case {
    const char* name;
    std::vector<console::KeyEvent> keys;
    LocationId reached;
  };
  const console::KeyEvent up{console::Key::Up};
  const console::KeyEvent enter{console::Key::Enter};
  const auto letter = [](char c) { return console::key_for_character(c); };
  const Case cases[] = {
      {"an arrow ends the wait, the letter is the command", {up, letter('n'), enter}, 2},
      {"the first letter ends the wait, the second is the command", {letter('q'), letter('n'), enter}, 2},
      {"the letter ends the wait, the arrow does not reach the line", {letter('n'), up, enter}, 1},
      {"a third letter joins the command", {letter('x'), letter('n'), letter('n'), enter}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    for (const console::KeyEvent& key : c.keys) game.headless().press(key);
    game.settle();
    EXPECT_TRUE(shows_redraw_of(game.screen(), c.reached));
  }
}

TEST(Redraw, FollowsEveryCommandThatChangesNothing) {
  GameRun game;
  game.begin();
  game.walk(1, 30);
  for (const char* line : {"", "   ", "xyzzy", "south south", "GO", "examine"}) {
    SCOPED_TRACE(std::string("typed \"") + line + "\"");
    game.command(line);
    EXPECT_TRUE(shows_redraw_of(game.screen(), 30));
  }
}

}  // namespace
}  // namespace adventure_test
