// What the tests know of the path independently of the game's tables: the walk from
// the first location to the last, and the exits message each location must show, both
// from the story's fixture (tests/story).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "adventure/location.h"
#include "tests/story/story_fixture.h"

namespace adventure_test {

using adventure::Direction;
using adventure::LocationId;

// The 29 steps from location 1 to location 30; step k leads from k to k + 1.
inline constexpr std::string_view Walk = story_fixture::WalkSteps;
static_assert(Walk.size() == adventure::LocationCount - 1);

inline constexpr std::array<Direction, 4> Directions = {Direction::North, Direction::East, Direction::South,
                                                        Direction::West};

constexpr Direction direction_of(char letter) {
  switch (letter) {
    case 'N': return Direction::North;
    case 'E': return Direction::East;
    case 'S': return Direction::South;
    default: return Direction::West;
  }
}

constexpr Direction opposite(Direction direction) {
  switch (direction) {
    case Direction::North: return Direction::South;
    case Direction::East: return Direction::West;
    case Direction::South: return Direction::North;
    default: return Direction::East;
  }
}

// What a player types for a direction.
constexpr std::string_view word_for(Direction direction) {
  switch (direction) {
    case Direction::North: return "north";
    case Direction::East: return "east";
    case Direction::South: return "south";
    default: return "west";
  }
}

// The shortest command for a direction.
constexpr std::string_view letter_for(Direction direction) { return word_for(direction).substr(0, 1); }

// Where `direction` leads from `location` on the walk: forward, back, or nowhere.
constexpr std::optional<LocationId> walk_exit(LocationId location, Direction direction) {
  if (location < adventure::LocationCount && direction_of(Walk[location - 1]) == direction) {
    return location + 1;
  }
  if (location > 1 && opposite(direction_of(Walk[location - 2])) == direction) return location - 1;
  return std::nullopt;
}

using story_fixture::ExitsMessages;
static_assert(std::size(ExitsMessages) == adventure::LocationCount);

}  // namespace adventure_test
