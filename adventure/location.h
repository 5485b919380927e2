// The places of the story and the four ways out of them: the numbers every other part
// of the game speaks in.
#pragma once

namespace adventure {

// A location's number on the story's single path: 1 is where the player wakes, 30 the
// street corner where the old man waits. Every location is one step on from the one
// before it.
using LocationId = int;

inline constexpr LocationId StartLocation = 1;
inline constexpr LocationId LocationCount = 30;
inline constexpr LocationId OldManLocation = 30;
inline constexpr LocationId BodyLocation = 21;

constexpr bool is_location(LocationId location) { return location >= 1 && location <= LocationCount; }

enum class Direction { North, East, South, West };

}  // namespace adventure
