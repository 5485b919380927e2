// The ways out of each location, and the line that LOOK shows for it. The line is
// written text, not made from the exits: its word order differs from place to place,
// and location 14 has always read "Wast".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "adventure/location.h"

namespace adventure {

inline constexpr LocationId NoExit = 0;

struct ExitRow {
  LocationId location;
  LocationId north;
  LocationId east;
  LocationId south;
  LocationId west;
  std::string_view exits_message;
};

// clang-format off
inline constexpr ExitRow ExitTable[] = {
//  loc  north   east    south   west
  {  1,      2, NoExit, NoExit, NoExit, "You can move North"},
  {  2,      3, NoExit,      1, NoExit, "You can move North or South"},
  {  3, NoExit, NoExit,      2,      4, "You can move West or South"},
  {  4, NoExit,      3, NoExit,      5, "You can move West or East"},
  {  5,      6,      4, NoExit, NoExit, "You can move North or East"},
  {  6,      7, NoExit,      5, NoExit, "You can move North or South"},
  {  7, NoExit,      8,      6, NoExit, "You can move East or South"},
  {  8,      9, NoExit, NoExit,      7, "You can move North or West"},
  {  9,     10, NoExit,      8, NoExit, "You can move North or South"},
  { 10,     11, NoExit,      9, NoExit, "You can move North or South"},
  { 11, NoExit,     12,     10, NoExit, "You can move East or South"},
  { 12, NoExit,     13, NoExit,     11, "You can move East or West"},
  { 13, NoExit, NoExit,     14,     12, "You can move South or West"},
  { 14,     13,     15, NoExit, NoExit, "You can move Wast or North"},
  { 15, NoExit,     16, NoExit,     14, "You can move East or West"},
  { 16,     17, NoExit, NoExit,     15, "You can move North or West"},
  { 17,     18, NoExit,     16, NoExit, "You can move North or South"},
  { 18,     19, NoExit,     17, NoExit, "You can move North or South"},
  { 19, NoExit, NoExit,     18,     20, "You can move West or South"},
  { 20, NoExit,     19, NoExit,     21, "You can move West or East"},
  { 21,     22,     20, NoExit, NoExit, "You can move North or East"},
  { 22,     23, NoExit,     21, NoExit, "You can move North or South"},
  { 23, NoExit, NoExit,     22,     24, "You can move West or South"},
  { 24, NoExit,     23, NoExit,     25, "You can move West or East"},
  { 25,     26,     24, NoExit, NoExit, "You can move North or East"},
  { 26,     27, NoExit,     25, NoExit, "You can move North or South"},
  { 27, NoExit,     28,     26, NoExit, "You can move East or South"},
  { 28, NoExit,     29, NoExit,     27, "You can move East or West"},
  { 29,     30, NoExit, NoExit,     28, "You can move North or West"},
  { 30, NoExit, NoExit,     29, NoExit, "You can move South"},
};
// clang-format on

static_assert(std::size(ExitTable) == LocationCount, "one row of exits for every location");

constexpr bool exit_rows_in_order() {
  for (std::size_t i = 0; i < std::size(ExitTable); ++i) {
    if (ExitTable[i].location != static_cast<LocationId>(i + 1)) return false;
  }
  return true;
}
static_assert(exit_rows_in_order(), "the exits of location k are row k");

// Where `direction` leads from `location`; nothing where there is no way, or for a
// number that is not a location.
std::optional<LocationId> exit_for(LocationId location, Direction direction);

// Prints the location's exits message as a line; nothing for a number that is not a
// location.
void show_exits_message(LocationId location);

}  // namespace adventure
