// The player's place as the game keeps it between runs (console::keep_place): one line
// that names the game, the record's version and the location, "dunmarrow place 1 17".
// A record comes back from outside, so it is taken only when it is exactly that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "adventure/game_state.h"

namespace adventure {

std::string place_record(const GameState& state);
// The game a record resumes, or nullopt for anything but a record of this version with
// a location of the story.
std::optional<GameState> state_from_place(std::string_view record);
bool place_is_valid(std::string_view record);

}  // namespace adventure
