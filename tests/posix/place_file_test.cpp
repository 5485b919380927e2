// The native place file against what may be found where it is kept: it comes from
// outside, so each odd thing there is refused with a reason, never trusted, never
// waited on; and what the game keeps is written whole, by one game or by two at once.
#include "console/posix/place_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/console/program/place_cases.h"

namespace console {
namespace {

namespace fs = std::filesystem;

class PlaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dunmarrow-place-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    directory_ = root_ / "state" / "dunmarrow";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<PlaceFile> open_file() {
    std::string problem;
    auto file = PlaceFile::open(directory_.string(), problem);
    EXPECT_TRUE(file) << problem;
    return file;
  }
  std::string place_bytes() const {
    std::ifstream in(directory_ / "place", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  fs::path root_;
  fs::path directory_;
};

TEST_F(PlaceFileTest, ItsDirectoryIsMadeForTheUserAloneAndEachWriteReplacesThePlaceWhole) {
  auto file = open_file();
  ASSERT_TRUE(file);
  EXPECT_EQ(fs::status(directory_).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(file->read().record, "");
  EXPECT_EQ(file->read().problem, "");

  file->write("first\n");
  file->write("second, longer than the first\n");
  file->write("third\n");
  file->finish();
  EXPECT_EQ(place_bytes(), "third\n");
  EXPECT_EQ(fs::status(directory_ / "place").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(file->read().record, "third\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);

  file->remove();
  EXPECT_FALSE(fs::exists(directory_ / "place"));
  EXPECT_EQ(file->read().record, "");
}

// Each thing that may stand where the place is kept, and what the start makes of it.
TEST_F(PlaceFileTest, WhatIsNoPlaceThisProgramWroteIsRefusedWithAReason) {
  std::vector<PlaceCase> cases = common_place_cases(MostPlaceBytes);
  const PlaceCase posix_cases[] = {
      {"a FIFO, which no writer will ever fill",
       [](const fs::path& place) { ASSERT_EQ(mkfifo(place.c_str(), 0600), 0); }, "it is not a regular file", ""},
      {"a symbolic link to a good record",
       [](const fs::path& place) {
         std::ofstream(place.parent_path() / "elsewhere") << "dunmarrow place 1 5\n";
         fs::create_symlink(place.parent_path() / "elsewhere", place);
       },
       "it is a symbolic link", ""},
      {"a dangling symbolic link", [](const fs::path& place) { fs::create_symlink("/nonexistent/place", place); },
       "it is a symbolic link", ""},
  };
  cases.insert(cases.end(), std::begin(posix_cases), std::end(posix_cases));
  expect_each_case_read(cases, directory_, [this] { return open_file(); });
}

TEST_F(PlaceFileTest, ADirectoryThatCannotBeMadeOrWrittenKeepsNothingAndSaysWhy) {
  std::ofstream(root_ / "a-file") << "not a directory";
  for (const fs::path& where :
       {root_ / "a-file" / "dunmarrow", fs::path("/proc/self/dunmarrow"), fs::path("/proc/self/fd/dunmarrow")}) {
    SCOPED_TRACE(where);
    std::string problem;
    EXPECT_FALSE(PlaceFile::open(where.string(), problem));
    EXPECT_NE(problem.find(where.string() + ": "), std::string::npos) << problem;
  }
  std::string problem;
  EXPECT_FALSE(PlaceFile::open("", problem));
  EXPECT_FALSE(problem.empty());
}

TEST(PlaceDirectory, XdgStateHomeWhenAbsoluteElseTheHomesLocalState) {
  EXPECT_EQ(place_directory("/s", "/h"), "/s/dunmarrow");
  EXPECT_EQ(place_directory("relative", "/h"), "/h/.local/state/dunmarrow");
  EXPECT_EQ(place_directory("", "/h"), "/h/.local/state/dunmarrow");
  EXPECT_EQ(place_directory(nullptr, "/h"), "/h/.local/state/dunmarrow");
  EXPECT_EQ(place_directory(nullptr, "h"), "");
  EXPECT_EQ(place_directory(nullptr, nullptr), "");
}

// Two games at once, each writing its own record many times: the place is always one
// of their records whole, and the last written wins.
TEST_F(PlaceFileTest, TwoGamesAtOnceNeverLeaveAMix) {
  fs::create_directories(directory_);
  const std::string records[] = {"dunmarrow place 1 7\n", std::string(200, 'b') + "\n"};
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      std::string problem;
      auto file = PlaceFile::open(directory_.string(), problem);
      if (!file) _exit(1);
      for (int i = 0; i < 200; ++i) {
        file->write(records[child]);
        if (i % 10 == 0) file->finish();  // from here on each write is made at once
      }
      file->finish();
      _exit(0);
    }
  }
  bool torn = false;
  for (int looks = 0; looks < 2000; ++looks) {
    const std::string bytes = place_bytes();
    if (!bytes.empty() && bytes != records[0] && bytes != records[1]) torn = true;
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_FALSE(torn);
  const std::string last = place_bytes();
  EXPECT_TRUE(last == records[0] || last == records[1]) << last;
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

// A game killed as it wrote leaves the file it was writing; the next game clears it
// away, but never the file of a game that still runs.
TEST_F(PlaceFileTest, AFileLeftByAKilledGameIsClearedAndALiveGamesIsNot) {
  fs::create_directories(directory_);
  pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const fs::path abandoned = directory_ / ("place." + std::to_string(dead) + ".tmp");
  const fs::path live = directory_ / ("place." + std::to_string(getppid()) + ".tmp");
  const fs::path other = directory_ / "place.notanumber.tmp";
  for (const fs::path& path : {abandoned, live, other}) std::ofstream(path) << "partial";
  auto file = open_file();
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace
}  // namespace console
