// What may stand where a place file is kept, made alike on every platform, and what the
// platform's place file makes of it: the tests of the POSIX and the Win32 place file
// run these, each with its platform's own oddities beside them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace console {

struct PlaceCase {
  const char* name;
  std::function<void(const std::filesystem::path& place)> make;
  const char* problem;  // empty where the bytes are handed to the game
  std::string record;
};

inline std::function<void(const std::filesystem::path&)> place_holding(const std::string& bytes) {
  return [bytes](const std::filesystem::path& place) { std::ofstream(place, std::ios::binary) << bytes; };
}

// `most_bytes`: the most a place file may hold.
inline std::vector<PlaceCase> common_place_cases(std::size_t most_bytes) {
  const std::string garbage("\xff\0\x1b[2J", 6);
  return {
      {"a record", place_holding("dunmarrow place 1 5\n"), "", "dunmarrow place 1 5\n"},
      {"garbage, for the game to judge", place_holding(garbage), "", garbage},
      {"as large as a place may be", place_holding(std::string(most_bytes, 'x')), "", std::string(most_bytes, 'x')},
      {"empty", place_holding(""), "it is empty", ""},
      {"one byte too large", place_holding(std::string(most_bytes + 1, 'x')), "it is too large", ""},
      // Past 4 GiB, where a size no longer fits in 32 bits.
      {"huge and sparse",
       [](const std::filesystem::path& place) {
         std::ofstream(place) << "x";
         std::filesystem::resize_file(place, (std::uintmax_t{1} << 33) + 1);
       },
       "it is too large", ""},
      {"a directory", [](const std::filesystem::path& place) { std::filesystem::create_directory(place); },
       "it is not a regular file", ""},
  };
}

// Makes each case where the place is kept, in `directory` emptied for it, and expects
// the place file that `open_file()` gives then to read it as the case says.
template <typename OpenFile>
void expect_each_case_read(const std::vector<PlaceCase>& cases, const std::filesystem::path& directory,
                           OpenFile open_file) {
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    c.make(directory / "place");
    auto file = open_file();
    ASSERT_TRUE(file);
    const auto found = file->read();
    EXPECT_EQ(found.problem, c.problem);
    EXPECT_EQ(found.record, c.record);
  }
}

}  // namespace console
