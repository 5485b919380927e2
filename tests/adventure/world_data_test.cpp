// The world's tables and the story's texts as data: the shape of every scene, the
// limits on every line, and the map as one walkable path.
#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include <gtest/gtest.h>

#include "adventure/exit_table.h"
#include "adventure/scene_table.h"
#include "adventure/story_text.h"
#include "console/text_console.h"
#include "game_run.h"
#include "story_path.h"

namespace adventure_test {
namespace {

using adventure::exit_for;
using adventure::ExitTable;
using adventure::LocationCount;
using adventure::SceneTable;

// Why a line cannot stand as one row of a screen, or "" when it can.
std::string line_fault(std::string_view line) {
  // The limit leaves the last of the 80 columns free. The checks run in this order and stop at the
  // first fault, so a line with several shows only one.
  if (line.size() > 79) return "longer than 79 characters";
  // A byte above 127 fails whichever way char is signed: it is negative where char is signed and
  // above 126 where it is not.
  if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c <= 126; })) {
    return "not printable ASCII";
  }
  // The test for an empty line must come first, because front and back of an empty view are
  // undefined. An empty line therefore has no fault, and a caller that forbids it must check for
  // that itself.
  if (!line.empty() && (line.front() == ' ' || line.back() == ' ')) return "blank at an end";
  return "";
}

TEST(SceneTable, EachLocationHasItsNumberOfLinesAndItsBlankLine) {
  struct Shape {
    int lines;
    int blank;  // which line is empty, 0 for none
  };
  // clang-format off
  constexpr Shape Shapes[] = {
    {2, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 0},
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {3, 0}, {3, 0}, {2, 0}, {1, 0}, {2, 0}, {2, 0},
    {1, 0}, {1, 0}, {3, 0}, {2, 0}, {2, 0}, {4, 3}, {2, 0}, {3, 0}, {2, 0}, {6, 3},
  };
  // clang-format on
  int total = 0;
  for (LocationId location = 1; location <= LocationCount; ++location) {
    SCOPED_TRACE("location " + std::to_string(location));
    const adventure::Scene& scene = SceneTable[location - 1];
    const Shape shape = Shapes[location - 1];
    ASSERT_EQ(scene.line_count(), shape.lines);
    // The loop covers every slot a scene can hold, not just the used ones, so text left behind the
    // last counted line is found too.
    for (int i = 0; i < adventure::MaxSceneLines; ++i) {
      const std::string_view line = scene.lines[i];
      EXPECT_EQ(line_fault(line), "") << "line " << i + 1 << ": " << line;
      // blank counts from 1 and i from 0. For location 26, {4, 3}, index 2 must be empty and so
      // must every index from 4 on; a blank of 0 never equals i + 1.
      EXPECT_EQ(line.empty(), i + 1 == shape.blank || i >= shape.lines) << "line " << i + 1;
    }
    total += scene.line_count();
  }
  // The three rows of shapes add up to 19, 17 and 26; the two blank lines inside scenes are
  // counted.
  EXPECT_EQ(total, 62);
}

TEST(SceneTable, TheDarkValleyIsOneLineAndTheWindAtTwentyTwoIsTheLongest) {
  // Index 10 is location 11, so 11 to 14 must share the same lines, while the neighbours 10 and
  // 15, checked below, must differ.
  for (LocationId location : {12, 13, 14}) {
    EXPECT_EQ(SceneTable[location - 1].lines, SceneTable[10].lines) << "location " << location;
  }
  EXPECT_NE(SceneTable[9].lines, SceneTable[10].lines);
  EXPECT_NE(SceneTable[14].lines, SceneTable[10].lines);

  EXPECT_EQ(SceneTable[21].lines[0].size(), 79u);
  for (const adventure::Scene& scene : SceneTable) {
    // Location 22 is skipped because it holds the one line that reaches 79. The unused slots of
    // other scenes have length 0 and pass.
    if (scene.location == 22) continue;
    for (const std::string_view line : scene.lines) {
      EXPECT_LT(line.size(), 79u) << "location " << scene.location << ": " << line;
    }
  }
}

TEST(StoryText, EveryScreenHasItsLinesAndEachFitsARow) {
  const struct {
    const char* name;
    std::span<const std::string_view> lines;
    std::size_t count;
  } Screens[] = {
      {"introduction", adventure::IntroductionStory, 4},
      {"talk", adventure::TalkScreen, 2},
      {"old man", adventure::OldManScreen, 3},
      {"body", adventure::BodyScreen, 3},
      {"punch", adventure::PunchScreen, 3},
      {"closing scene", adventure::ClosingScene, 4},
  };
  for (const auto& screen : Screens) {
    SCOPED_TRACE(screen.name);
    EXPECT_EQ(screen.lines.size(), screen.count);
    for (const std::string_view line : screen.lines) {
      // line_fault accepts an empty line, so this check is needed beside it.
      EXPECT_FALSE(line.empty());
      EXPECT_EQ(line_fault(line), "") << line;
    }
  }
}

TEST(ExitTable, EveryLocationLeadsOnlyToItsNeighboursAndEveryStepWalksBack) {
  std::map<Direction, int> exits_by_direction;
  for (LocationId location = 1; location <= LocationCount; ++location) {
    SCOPED_TRACE("location " + std::to_string(location));
    for (const Direction direction : Directions) {
      const auto destination = exit_for(location, direction);
      if (!destination) continue;
      ++exits_by_direction[direction];
      EXPECT_TRUE(*destination == location - 1 || *destination == location + 1) << "leads to " << *destination;
      // From location 1 the neighbour test alone would let 0 pass, and from location 30 it would
      // let 31 pass.
      EXPECT_TRUE(*destination >= 1 && *destination <= LocationCount) << "leads to " << *destination;
      // The range is tested again because a failed EXPECT does not stop the test, and the way back
      // can only be looked up from a real location.
      if (*destination >= 1 && *destination <= LocationCount) {
        EXPECT_EQ(exit_for(*destination, opposite(direction)), location) << "no way back from " << *destination;
      }
    }
    const auto message = ExitTable[location - 1].exits_message;
    EXPECT_GE(message.size(), 18u);
    EXPECT_LE(message.size(), 27u);
  }
  // The 29 steps each give one exit forward and one back, 58 in all. Each step north is a step
  // south on the way back, so those two totals match, as do east and west.
  EXPECT_EQ(exits_by_direction[Direction::North], 16);
  EXPECT_EQ(exits_by_direction[Direction::East], 13);
  EXPECT_EQ(exits_by_direction[Direction::South], 16);
  EXPECT_EQ(exits_by_direction[Direction::West], 13);
}

TEST(ExitTable, TheTwentyNineStepsLeadFromOneToThirtyAndBack) {
  LocationId location = adventure::StartLocation;
  for (const char step : Walk) {
    const auto next = exit_for(location, direction_of(step));
    // This has to be an ASSERT: the next line dereferences the optional, which must not be empty.
    ASSERT_EQ(next, location + 1) << "step " << step << " from " << location;
    location = *next;
  }
  EXPECT_EQ(location, adventure::OldManLocation);
  // Counting down to 1 and indexing with step - 1 keeps the unsigned counter from wrapping below
  // zero. With step at 29 the last letter of the walk is reversed, which leads from 30 to 29.
  for (auto step = Walk.size(); step > 0; --step) {
    const auto next = exit_for(location, opposite(direction_of(Walk[step - 1])));
    ASSERT_EQ(next, location - 1) << "back from " << location;
    location = *next;
  }
  EXPECT_EQ(location, adventure::StartLocation);
}

TEST(ExitTable, NumbersOutsideThePathHaveNoExits) {
  for (const LocationId location : {0, 31, -1, 255}) {
    for (const Direction direction : Directions) EXPECT_EQ(exit_for(location, direction), std::nullopt);
  }
}

// A routine for the console: the lookups for numbers that are no location, then a mark.
void show_what_is_outside_the_path() {
  console::set_colors(0, 10);
  console::clear_screen();
  for (const LocationId location : {0, 31, -1}) {
    adventure::show_scene(location);
    adventure::show_exits_message(location);
  }
  // The mark proves that the routine got past all the lookups; a blank screen alone could also
  // mean that it had not run.
  console::print_line("mark");
  // The test presses no key, so the routine rests here while its screen is read.
  console::wait_for_key();
  console::end_program();
}

TEST(ExitTable, NumbersOutsideThePathPrintNothing) {
  console::HeadlessRun run(show_what_is_outside_the_path);
  ASSERT_TRUE(run.settle());
  EXPECT_TRUE(shows_only(run.screen(), {"mark"}));
}

}  // namespace
}  // namespace adventure_test
