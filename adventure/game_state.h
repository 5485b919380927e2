// Everything a game carries from one command to the next. Owned by run_game on the
// game thread and touched by no other thread.
#pragma once

#include "adventure/location.h"

namespace adventure {

struct GameState {
  LocationId location = StartLocation;
};

}  // namespace adventure
