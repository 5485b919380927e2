// The player's place between runs, as the game keeps it through the real console and
// the real place file: kept after each move and after nothing else, taken up again as
// the redraw of that place, dropped by the player's own endings and kept through a
// cut-off.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "adventure/place_record.h"
#include "console/posix/place_file.h"
#include "game_run.h"
#include "story_path.h"

namespace adventure_test {
namespace {

class KeptPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dunmarrow-kept-place-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::remove((directory_ + "/place").c_str());
    rmdir(directory_.c_str());
  }

  // The place file as a run before this one left it.
  void kept_before(const std::string& record) { std::ofstream(directory_ + "/place") << record; }

  // A game that keeps its place in the test's directory, taking up what was kept there
  // as the native start does.
  GameRun& start() {
    std::string problem;
    file_ = console::PlaceFile::open(directory_, problem);
    EXPECT_TRUE(file_) << problem;
    const console::PlaceFound found = file_->read();
    kept_ = std::make_unique<console::KeptPlace>(
        file_.get(), adventure::place_is_valid(found.record) ? found.record : std::string());
    game_ = std::make_unique<GameRun>(*kept_);
    game_->settle();
    return *game_;
  }

  // The place file once the game has ended and every write is done.
  std::optional<std::string> kept_after_end() {
    EXPECT_TRUE(game_->headless().wait_for_end());
    game_.reset();
    kept_->finish();
    std::ifstream in(directory_ + "/place");
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  void step_forward_from(LocationId location) { game_->command(std::string(1, Walk[location - 1])); }

  std::string directory_;
  std::unique_ptr<console::PlaceFile> file_;
  std::unique_ptr<console::KeptPlace> kept_;
  std::unique_ptr<GameRun> game_;
};

TEST_F(KeptPlaceTest, EachMoveIsKeptAndTheLastOneOutlivesACutOff) {
  GameRun& game = start();
  game.begin();
  game.walk(1, 4);
  game.command("xyzzy");
  game.headless().console().cut_off();
  EXPECT_EQ(kept_after_end(), "dunmarrow place 1 4\n");
}

TEST_F(KeptPlaceTest, ACommandThatMovesNobodyKeepsNothing) {
  kept_before("dunmarrow place 1 12\n");
  GameRun& game = start();
  // Gone from under the game: only a move would write it again.
  std::remove((directory_ + "/place").c_str());
  for (const char* line : {"", "xyzzy", "help"}) game.command(line);
  game.press_any_key();
  game.command("look");
  game.press_any_key();
  game.headless().console().cut_off();
  EXPECT_EQ(kept_after_end(), std::nullopt);
}

TEST_F(KeptPlaceTest, APlaceKeptIsTakenUpAsItsRedrawWithNoIntroduction) {
  for (const LocationId location : {1, 2, 17, 30}) {
    SCOPED_TRACE(location);
    kept_before(adventure::place_record({location}));
    GameRun& game = start();
    EXPECT_TRUE(shows_redraw_of(game.screen(), location));
    game.headless().console().cut_off();
    EXPECT_EQ(kept_after_end(), adventure::place_record({location}));
  }
}

TEST_F(KeptPlaceTest, ARecordTheGameDoesNotKnowStartsTheStoryAnew) {
  kept_before("dunmarrow place 1 31\n");
  file_ = nullptr;
  kept_ = std::make_unique<console::KeptPlace>(nullptr, "dunmarrow place 1 31\n");
  game_ = std::make_unique<GameRun>(*kept_);
  game_->settle();
  EXPECT_EQ(game_->row(6), "Will you continue....");
}

// Each screen up to the end prompt's and that one too waits for a key.
void press_keys_until_the_end(GameRun& game) {
  for (int key = 0; key < 10 && !game.headless().ended(); ++key) {
    game.headless().press({console::Key::Down});
    game.headless().settle();
  }
}

// The player's own endings forget the place; whatever cuts the story off keeps it.
TEST_F(KeptPlaceTest, ThePlayersEndingsForgetThePlaceAndACutOffKeepsIt) {
  struct Case {
    const char* name;
    void (*end)(GameRun&);
    bool kept;
  };
  const Case cases[] = {
      {"a quit command",
       [](GameRun& game) {
         game.command("quit");
         press_keys_until_the_end(game);
       },
       false},
      {"the closing scene",
       [](GameRun& game) {
         game.walk(21, 30);
         game.command("punch oldman");
         press_keys_until_the_end(game);
       },
       false},
      {"Ctrl+Break", [](GameRun& game) { game.headless().press({console::Key::Break}); }, false},
      {"the close button", [](GameRun& game) { game.headless().presentation().send_close(); }, false},
      {"a hang-up", [](GameRun& game) { game.headless().console().cut_off(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kept_before(adventure::place_record({20}));
    GameRun& game = start();
    step_forward_from(20);
    c.end(game);
    const auto kept = kept_after_end();
    if (c.kept) {
      EXPECT_EQ(kept, adventure::place_record({21}));
    } else {
      EXPECT_EQ(kept, std::nullopt);
    }
  }
}

// What comes back from outside is taken only when it is exactly a record this game writes.
TEST(PlaceRecord, OnlyARecordOfThisVersionWithALocationOfTheStoryIsTaken) {
  for (LocationId location = 1; location <= adventure::LocationCount; ++location) {
    EXPECT_EQ(adventure::state_from_place(adventure::place_record({location}))->location, location);
  }
  for (const std::string_view refused :
       {std::string_view(""), std::string_view("dunmarrow place 1 0\n"), std::string_view("dunmarrow place 1 31\n"),
        std::string_view("dunmarrow place 2 5\n"), std::string_view("dunmarrow place 1 05\n"),
        std::string_view("dunmarrow place 1 5"), std::string_view("dunmarrow place 1 5\n\n"),
        std::string_view("dunmarrow place 1 -5\n"), std::string_view("dunmarrow place 1 +5\n"),
        std::string_view("dunmarrow place 1 5 \n"), std::string_view("dunmarrow place 1 999999999999\n"),
        std::string_view("Dunmarrow place 1 5\n"), std::string_view("dunmarrow place 1 5\0\n", 21),
        std::string_view("dunmarrow place 1 \n")}) {
    EXPECT_FALSE(adventure::place_is_valid(refused)) << '"' << refused << '"';
  }
}

}  // namespace
}  // namespace adventure_test
