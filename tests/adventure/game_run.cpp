/*
 * Plays the real game through a headless console and compares its screen, cell by cell, with what
 * a place should show. Every input method sends its keys and then settles, so a screen read
 * afterwards belongs to a game that is waiting again. The checks build the expected rows from the
 * scene table and hand them to one comparison of rows, cursor and colours. They return assertion
 * results, so a failing test prints the numbered screen.
 */
#include "game_run.h"

#include <algorithm>

#include "adventure/game.h"
#include "adventure/scene_table.h"
#include "story_path.h"

namespace adventure_test {
namespace {

// The high four bits are the background, 2 for green, and the low four the text colour, 0 for
// black.
constexpr std::uint8_t BlackOnGreen = 0x20;

}  // namespace

// The game's tests type as fast as the line editor takes keys; its pacing has a test
// of its own.
GameRun::GameRun() : run_(adventure::run_game, console::quick_typing()) {}

namespace {
// The options hold only a pointer, so the kept place must outlive the run that uses them.
console::HeadlessOptions keeping_in(console::KeptPlace& kept_place) {
  console::HeadlessOptions options = console::quick_typing();
  options.kept_place = &kept_place;
  return options;
}
}  // namespace

GameRun::GameRun(console::KeptPlace& kept_place) : run_(adventure::run_game, keeping_in(kept_place)) {}

void GameRun::settle() {
  if (!run_.settle()) throw GameDidNotSettle();
}

void GameRun::begin() {
  settle();
  press_any_key();
}

void GameRun::type(std::string_view keys) {
  run_.type(keys);
  settle();
}

// There is no settling between the line and Enter, so a caller sees only the screen the whole
// command leads to.
void GameRun::command(std::string_view line) {
  run_.type(line);
  run_.type("\r");
  settle();
}

void GameRun::press_any_key() { press({console::Key::Down}); }

void GameRun::press(const console::KeyEvent& key) {
  run_.press(key);
  settle();
}

void GameRun::walk(LocationId from, LocationId to) {
  for (LocationId location = from; location < to; ++location) {
    // Walk[location - 1] is the step from that location to the next: walk(1, 4) sends Walk[0],
    // Walk[1] and Walk[2]. Equal ends send nothing.
    command(letter_for(direction_of(Walk[location - 1])));
  }
}

std::vector<std::string> screen_rows(const console::TextScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console::Rows; ++row) rows.push_back(console::row_text(screen, row));
  return rows;
}

std::string dump(const console::TextScreen& screen) {
  std::string text = "\n";
  const auto rows = screen_rows(screen);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Pads rows 1 to 9 so that the bars line up with those of two-digit rows.
    if (i + 1 < 10) text += ' ';
    text += std::to_string(i + 1);
    text += '|';
    text += rows[i];
    text += '\n';
  }
  text +=
      "cursor at row " + std::to_string(screen.cursor_row) + ", column " + std::to_string(screen.cursor_column) + "\n";
  return text;
}

std::vector<std::string> title_box_rows() {
  const std::string frame(65, '=');
  auto framed = [](std::string_view text, int column) {
    std::string row(65, ' ');
    row.front() = 'I';
    row.back() = 'I';
    // Columns count from 1. The text overwrites as many blanks as it has characters, which keeps
    // the row 65 wide: "Dunmarrow" at column 23 fills indexes 22 to 30.
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
  };
  return {frame, framed("Dunmarrow", 23), framed("Written by: Quenholt", 21), frame};
}

::testing::AssertionResult all_black_on_green(const console::TextScreen& screen) {
  for (int row = 1; row <= console::Rows; ++row) {
    for (int column = 1; column <= console::Columns; ++column) {
      if (screen.at(row, column).attribute != BlackOnGreen) {
        return ::testing::AssertionFailure() << "the cell at row " << row << ", column " << column << " has attribute "
                                             << int{screen.at(row, column).attribute};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

namespace {

::testing::AssertionResult screen_is(const console::TextScreen& screen, const std::vector<std::string>& expected,
                                     int cursor_row, int cursor_column) {
  const auto rows = screen_rows(screen);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows past the end of the expected ones must be empty, so leftovers of an earlier screen fail
    // the check.
    const std::string& want = i < expected.size() ? expected[i] : std::string();
    if (rows[i] != want) {
      return ::testing::AssertionFailure()
             << "row " << i + 1 << " is \"" << rows[i] << "\", expected \"" << want << "\"" << dump(screen);
    }
  }
  if (screen.cursor_row != cursor_row || screen.cursor_column != cursor_column) {
    return ::testing::AssertionFailure() << "the cursor should be at row " << cursor_row << ", column " << cursor_column
                                         << dump(screen);
  }
  return all_black_on_green(screen);
}

}  // namespace

::testing::AssertionResult shows_redraw_of(const console::TextScreen& screen, LocationId location) {
  const adventure::Scene& scene = adventure::SceneTable[location - 1];
  const int n = scene.line_count();
  std::vector<std::string> expected = title_box_rows();
  // Adds the two empty rows under the four of the box, so the scene starts on row 7. A scene of 5
  // lines ends on row 11, and the prompt is on row 13, which is 8 + n.
  expected.resize(6);
  for (int i = 0; i < n; ++i) expected.emplace_back(scene.lines[i]);
  expected.emplace_back();
  expected.emplace_back(">");  // "> ", its blank trimmed like every row's
  // Trimmed rows cannot show the blank after ">", so its cell is read directly.
  if (screen.at(8 + n, 2).character != ' ') {
    return ::testing::AssertionFailure() << "the prompt is not \"> \"" << dump(screen);
  }
  auto result = screen_is(screen, expected, 8 + n, 3);
  if (!result) result << "(the redraw of location " << location << ")";
  return result;
}

::testing::AssertionResult shows_only(const console::TextScreen& screen, const std::vector<std::string>& lines) {
  // Three lines put the cursor on row 4, column 1.
  return screen_is(screen, lines, static_cast<int>(lines.size()) + 1, 1);
}

bool scene_is_shared(LocationId location) {
  const auto& lines = adventure::SceneTable[location - 1].lines;
  // The count includes the location's own entry, so only a count above 1 means another shares the
  // scene.
  return std::count_if(std::begin(adventure::SceneTable), std::end(adventure::SceneTable),
                       [&](const adventure::Scene& scene) { return scene.lines == lines; }) > 1;
}

void expect_look_at(GameRun& game, LocationId location) {
  game.command("look");
  EXPECT_TRUE(shows_only(game.screen(), {std::string(ExitsMessages[location - 1]), "", "Press any key..."}))
      << "LOOK at location " << location;
  // LOOK leaves the game in a key wait; this key brings it back to the prompt, ready for the
  // caller's next command.
  game.press_any_key();
  EXPECT_TRUE(shows_redraw_of(game.screen(), location));
}

void expect_at(GameRun& game, LocationId location) {
  EXPECT_TRUE(shows_redraw_of(game.screen(), location));
  if (scene_is_shared(location)) expect_look_at(game, location);
}

}  // namespace adventure_test
