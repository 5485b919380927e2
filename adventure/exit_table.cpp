/*
 * Both functions find a location's row by position, k - 1, which the header's compile-time order
 * check makes valid.
 */
#include "adventure/exit_table.h"

#include "console/text_console.h"

namespace adventure {

std::optional<LocationId> exit_for(LocationId location, Direction direction) {
  // Guards the index: 0 or 31 would read outside the 30 rows.
  if (!is_location(location)) return std::nullopt;
  const ExitRow& row = ExitTable[location - 1];
  LocationId destination = NoExit;
  switch (direction) {
    case Direction::North: destination = row.north; break;
    case Direction::East: destination = row.east; break;
    case Direction::South: destination = row.south; break;
    case Direction::West: destination = row.west; break;
  }
  // Turns the table's zero into an empty result, so callers never store it as a location.
  if (destination == NoExit) return std::nullopt;
  return destination;
}

void show_exits_message(LocationId location) {
  if (!is_location(location)) return;
  console::print_line(ExitTable[location - 1].exits_message);
}

}  // namespace adventure
