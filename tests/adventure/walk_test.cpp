// The path as the player walks it: every scene and exits message on the way from the
// first location to the last and back, and every way out of every location tried.
#include <gtest/gtest.h>

#include "game_run.h"
#include "story_path.h"

namespace adventure_test {
namespace {

// The three ways of naming a direction, in turn, in any case.
std::string step_command(Direction direction, std::size_t step) {
  std::string word(word_for(direction));  // not const: returned, it is moved
  switch (step % 3) {
    case 0: return word;
    case 1: return "GO " + word;
    default: return std::string(1, static_cast<char>(word[0] - 'a' + 'A'));
  }
}

TEST(Walk, FromTheFirstLocationToTheLastAndBackShowsEverySceneAndExitsMessage) {
  GameRun game;
  game.begin();
  expect_at(game, 1);
  expect_look_at(game, 1);
  for (std::size_t step = 0; step < Walk.size(); ++step) {
    const LocationId to = static_cast<LocationId>(step) + 2;
    SCOPED_TRACE("step " + std::to_string(step + 1) + " to " + std::to_string(to));
    game.command(step_command(direction_of(Walk[step]), step));
    expect_at(game, to);
    expect_look_at(game, to);
  }
  for (std::size_t step = Walk.size(); step-- > 0;) {
    const LocationId to = static_cast<LocationId>(step) + 1;
    SCOPED_TRACE("back to " + std::to_string(to));
    game.command(step_command(opposite(direction_of(Walk[step])), step));
    expect_at(game, to);
  }
}

TEST(Walk, EveryDirectionAtEveryLocationLeadsWhereTheMapSays) {
  GameRun game;
  game.begin();
  for (LocationId location = 1; location <= adventure::LocationCount; ++location) {
    expect_at(game, location);
    for (const Direction direction : Directions) {
      const auto destination = walk_exit(location, direction);
      SCOPED_TRACE("at " + std::to_string(location) + ", " + std::string(word_for(direction)));
      game.command(letter_for(direction));
      expect_at(game, destination.value_or(location));
      if (destination) {
        game.command(letter_for(opposite(direction)));
        expect_at(game, location);
      }
    }
    if (location < adventure::LocationCount) game.command(letter_for(direction_of(Walk[location - 1])));
  }
}

}  // namespace
}  // namespace adventure_test
