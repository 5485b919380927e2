#include "adventure/place_record.h"

namespace adventure {
namespace {

// A later version of the game writes another number here, and this one starts anew.
constexpr std::string_view RecordStart = "dunmarrow place 1 ";

}  // namespace

std::string place_record(const GameState& state) {
  return std::string(RecordStart) + std::to_string(state.location) + "\n";
}

std::optional<GameState> state_from_place(std::string_view record) {
  if (!record.starts_with(RecordStart) || !record.ends_with('\n')) return std::nullopt;
  const std::string_view digits = record.substr(RecordStart.size(), record.size() - RecordStart.size() - 1);
  // One or two digits, no leading zero: the one way place_record writes a location.
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return std::nullopt;
  LocationId location = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    location = location * 10 + (c - '0');
  }
  if (!is_location(location)) return std::nullopt;
  return GameState{location};
}

bool place_is_valid(std::string_view record) { return state_from_place(record).has_value(); }

}  // namespace adventure
