// Lines of any bytes typed at places along the path: none moves the player, none
// disturbs the screen. The bytes come from a fixed seed, so a failure repeats.
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "adventure/scene_table.h"
#include "game_run.h"

namespace adventure_test {
namespace {

// Any byte but Enter, which would end the line early.
std::string random_line(std::mt19937& random, std::size_t length) {
  std::string line;
  while (line.size() < length) {
    const char byte = static_cast<char>(random() & 0xFF);
    if (byte != '\r') line.push_back(byte);
  }
  return line;
}

std::string hex(std::string_view line) {
  std::string text;
  for (const char c : line) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(c));
    text += byte;
  }
  return text;
}

class BadInput : public ::testing::TestWithParam<LocationId> {};

TEST_P(BadInput, RandomLinesLeaveThePlayerWhereTheyStandAndTheScreenWhole) {
  constexpr int ShortLines = 24;
  constexpr std::size_t LongestTyped = 300;  // past the 255 bytes the editor keeps
  const LocationId location = GetParam();
  std::mt19937 random(1214u + static_cast<unsigned>(location));

  GameRun game;
  game.begin();
  game.walk(1, location);
  const auto redraw = screen_rows(game.screen());
  const int prompt_row = 8 + adventure::SceneTable[location - 1].line_count();

  std::vector<std::size_t> lengths;
  lengths.reserve(ShortLines + 2);
  for (int i = 0; i < ShortLines; ++i) lengths.push_back(random() % 24);
  lengths.push_back(LongestTyped);
  lengths.push_back(100 + random() % 156);

  for (const std::size_t length : lengths) {
    const std::string line = random_line(random, length);
    SCOPED_TRACE("typed " + hex(line));
    game.type(line);
    // The typed line stays below the scene and never scrolls it.
    const auto rows = screen_rows(game.screen());
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + prompt_row - 1, redraw.begin())) << dump(game.screen());
    EXPECT_LT(game.screen().cursor_row, 24);
    game.type("\r");
    EXPECT_TRUE(shows_redraw_of(game.screen(), location));
  }
  expect_look_at(game, location);
}

INSTANTIATE_TEST_SUITE_P(AlongThePath, BadInput, ::testing::Values(1, 12, 21, 30));

}  // namespace
}  // namespace adventure_test
