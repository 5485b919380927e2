// The commands as the player types them: how a typed line is read, the screens that
// commands show, the encounters and where they happen, and the two ways to the end.
#include <gtest/gtest.h>

#include "adventure/story_text.h"
#include "game_run.h"
#include "tests/story/story_fixture.h"

namespace adventure_test {
namespace {

const std::vector<std::string> HelpScreen(std::begin(story_fixture::HelpScreen), std::end(story_fixture::HelpScreen));

const std::vector<std::string> ExitsAtTheStart = {"You can move North", "", "Press any key..."};

// Lines typed at location 1, where only North leads on, and what each comes to.
TEST(TypedLine, CaseAndOuterSpacesDoNotMatterButTheWordsMust) {
  struct Case {
    const char* typed;
    LocationId reached;                     // where the command leaves the player
    const std::vector<std::string>* shown;  // the screen it shows first, if any
  };
  const Case cases[] = {
      // case
      {"north", 2, nullptr},
      {"NoRtH", 2, nullptr},
      {"Go NoRtH", 2, nullptr},
      {"n", 2, nullptr},
      // spaces and Tab at the ends; a Tab arrives as spaces
      {"   N   ", 2, nullptr},
      {"\tn", 2, nullptr},
      {"n\t", 2, nullptr},
      {"  go north\t", 2, nullptr},
      {"  l  ", 1, &ExitsAtTheStart},
      {"LoOk", 1, &ExitsAtTheStart},
      {"\tlook", 1, &ExitsAtTheStart},
      {"Help", 1, &HelpScreen},
      {" h", 1, &HelpScreen},
      // the words themselves
      {"", 1, nullptr},
      {"     ", 1, nullptr},
      {"go  north", 1, nullptr},
      {"gonorth", 1, nullptr},
      {"north.", 1, nullptr},
      {"go\tnorth", 1, nullptr},
      {"\x1bn", 1, nullptr},
      {"n\x1b", 1, nullptr},
      {"nn", 1, nullptr},
      {"look north", 1, nullptr},
      // a way that is not there
      {"south", 1, nullptr},
      {"E", 1, nullptr},
      {"go west", 1, nullptr},
  };
  GameRun game;
  game.begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    game.command(c.typed);
    if (c.shown) {
      EXPECT_TRUE(shows_only(game.screen(), *c.shown));
      game.press_any_key();
    }
    EXPECT_TRUE(shows_redraw_of(game.screen(), c.reached));
    if (c.reached == 2) game.command("s");
  }
}

TEST(TypedLine, OneCommandMakesOneStep) {
  GameRun game;
  game.begin();
  game.command("n");
  EXPECT_TRUE(shows_redraw_of(game.screen(), 2));
  game.command("n");
  EXPECT_TRUE(shows_redraw_of(game.screen(), 3));
}

// The encounters, tried in order along the path: each shows its screen only where it
// belongs and is ignored everywhere else.
TEST(Encounters, HappenAtTheirLocationOnlyAndLeaveThePlayerThere) {
  struct Case {
    LocationId at;
    const char* typed;
    std::vector<std::string> shown;  // nothing: ignored
  };
  const auto talk = lines_of(adventure::TalkScreen);
  const auto old_man = lines_of(adventure::OldManScreen);
  const auto body = lines_of(adventure::BodyScreen);
  const Case cases[] = {
      {1, "talk", {}},
      {1, "examine oldman", {}},
      {1, "examine body", {}},
      {1, "punch oldman", {}},
      {20, "examine body", {}},
      {21, "examine body", body},
      {21, "EXAMINE BODY", body},
      {21, "Examine Body", body},
      {21, "talk", {}},
      {21, "examine oldman", {}},
      {21, "punch oldman", {}},
      {22, "examine body", {}},
      {29, "talk", {}},
      {29, "punch oldman", {}},
      {30, "talk", talk},
      {30, "  Talk  ", talk},
      {30, "examine oldman", old_man},
      {30, "examine old man", {}},
      {30, "examine  oldman", {}},
      {30, "examine body", {}},
      {30, "punch", {}},
      {30, "punch old man", {}},
  };
  GameRun game;
  game.begin();
  LocationId location = 1;
  for (const Case& c : cases) {
    game.walk(location, c.at);
    location = c.at;
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\" at " + std::to_string(location));
    game.command(c.typed);
    if (!c.shown.empty()) {
      EXPECT_TRUE(shows_only(game.screen(), c.shown));
      game.press_any_key();
    }
    expect_at(game, location);
  }
}

TEST(Ending, PunchingTheOldManLeadsThroughTheClosingSceneToTheEndInThreeKeys) {
  GameRun game;
  game.begin();
  game.walk(1, 30);
  game.command("Punch OldMan");
  EXPECT_TRUE(shows_only(game.screen(), lines_of(adventure::PunchScreen)));

  game.press(console::key_for_character('x'));
  const auto closing = lines_of(adventure::ClosingScene);
  EXPECT_TRUE(shows_only(game.screen(), closing));

  game.press({console::Key::Enter});
  std::vector<std::string> end_screen = closing;
  end_screen.resize(24);
  end_screen.emplace_back("Press any key to continue");
  const console::TextScreen screen = game.screen();
  EXPECT_EQ(screen_rows(screen), end_screen) << dump(screen);
  EXPECT_TRUE(all_black_on_green(screen));
  EXPECT_FALSE(game.headless().ended());

  game.headless().press({console::Key::Left});
  ASSERT_TRUE(game.headless().wait_for_end());
  EXPECT_EQ(game.headless().exit_code(), 0);
  EXPECT_FALSE(game.headless().exited_at_once());
}

TEST(Ending, EachQuitWordEndsTheGameInAnyCaseWithTheCommandStillOnTheScreen) {
  for (const std::string word : {"end", "End", "QUIT", "qUiT", "exit", "ExIt", "q", "Q", "  quit\t"}) {
    SCOPED_TRACE("typed \"" + word + "\"");
    GameRun game;
    game.begin();
    game.walk(1, 2);
    std::vector<std::string> rows = screen_rows(game.screen());
    game.command(word);

    // The screen as it was, the typed line on the prompt's row, and the end prompt below.
    std::string typed = "> " + word;
    typed.erase(typed.find_last_not_of(" \t") + 1);
    rows[8] = typed;
    rows[24] = "Press any key to continue";
    const console::TextScreen screen = game.screen();
    EXPECT_EQ(screen_rows(screen), rows) << dump(screen);
    EXPECT_TRUE(all_black_on_green(screen));
    EXPECT_FALSE(game.headless().ended());

    game.headless().press({console::Key::Down});
    ASSERT_TRUE(game.headless().wait_for_end());
    EXPECT_EQ(game.headless().exit_code(), 0);
  }
}

}  // namespace
}  // namespace adventure_test
