// The real game played through the headless console, and the checks on what its screen
// shows. The game's location is private to its thread, so the tests tell it from the
// screen: the scene under the title box, and LOOK where scenes look alike.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "adventure/location.h"
#include "console/headless/headless_run.h"

namespace adventure_test {

using adventure::LocationId;

// Thrown when the game does not come to rest waiting for a key: the test cannot go on.
struct GameDidNotSettle : std::runtime_error {
  GameDidNotSettle() : std::runtime_error("the game did not come to wait for a key") {}
};

class GameRun {
 public:
  GameRun();
  // A game whose player's place is kept in `kept_place`.
  explicit GameRun(console::KeptPlace& kept_place);

  // Leaves the introduction with one key and waits for the first redraw.
  void begin();
  // Types `keys` as they come (no Enter added) and waits until the game waits again.
  void type(std::string_view keys);
  // Types `line` and Enter, and waits until the game waits again.
  void command(std::string_view line);
  // Presses a key without a character, which ends a key wait and edits no line.
  void press_any_key();
  void press(const console::KeyEvent& key);
  // Walks the path forward from `from` to `to` (from <= to), a command per step.
  void walk(LocationId from, LocationId to);

  void settle();
  console::TextScreen screen() const { return run_.screen(); }
  std::string row(int row) const { return run_.row(row); }
  console::HeadlessRun& headless() { return run_; }

 private:
  console::HeadlessRun run_;
};

// Every row of the screen, trailing blanks removed.
std::vector<std::string> screen_rows(const console::TextScreen& screen);
// The rows as text, numbered, for failure messages.
std::string dump(const console::TextScreen& screen);

// The four rows of the title box as the player sees them.
std::vector<std::string> title_box_rows();

// The whole screen of a redraw at `location`: title box, two empty rows, the scene, an
// empty row and the prompt with the cursor after it; nothing else, all black on green.
::testing::AssertionResult shows_redraw_of(const console::TextScreen& screen, LocationId location);
// A cleared screen holding `lines` from row 1 and nothing else, the cursor on the row
// below them, all black on green.
::testing::AssertionResult shows_only(const console::TextScreen& screen, const std::vector<std::string>& lines);
// Every cell black on green.
::testing::AssertionResult all_black_on_green(const console::TextScreen& screen);

// Whether another location shows the same scene, so that only LOOK tells them apart.
bool scene_is_shared(LocationId location);

// The game stands at `location`, waiting for a command: its redraw is on the screen
// and, where the scene is shared with other locations, LOOK shows that location's
// exits message.
void expect_at(GameRun& game, LocationId location);
// LOOK shows the exits message of `location`; the key that ends it redraws the scene.
void expect_look_at(GameRun& game, LocationId location);

template <std::size_t N>
std::vector<std::string> lines_of(const std::string_view (&lines)[N]) {
  return {std::begin(lines), std::end(lines)};
}

}  // namespace adventure_test
