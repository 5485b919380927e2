// The Win32 place file against what may be found where it is kept, under Wine: each
// odd thing there refused with a reason, a directory that cannot be had said, what the
// game keeps written whole with nothing left beside it, the files of killed games
// cleared and a live game's left, and where the place lives.
#include "console/win32/place_file.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/console/program/place_cases.h"

namespace console::win32 {
namespace {

namespace fs = std::filesystem;

class Win32PlaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("dunmarrow-place-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    directory_ = root_ / "local" / "Dunmarrow";
  }
  void TearDown() override { fs::remove_all(root_); }

  std::unique_ptr<PlaceFile> open_file() {
    std::string problem;
    auto file = PlaceFile::open(directory_.wstring(), problem);
    EXPECT_TRUE(file) << problem;
    return file;
  }
  std::string place_bytes() const {
    std::ifstream in(directory_ / "place", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::size_t files_beside() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()));
  }

  fs::path root_;
  fs::path directory_;
};

TEST_F(Win32PlaceFileTest, ItsDirectoryIsMadeAndEachWriteReplacesThePlaceWhole) {
  auto file = open_file();
  ASSERT_TRUE(file);
  EXPECT_TRUE(fs::is_directory(directory_));
  EXPECT_EQ(files_beside(), 0U);  // the probe of the directory leaves nothing
  EXPECT_EQ(file->read().record, "");
  EXPECT_EQ(file->read().problem, "");

  file->write("first\n");
  file->write("second, longer than the first\n");
  file->write("third\n");
  file->finish();
  EXPECT_EQ(place_bytes(), "third\n");
  EXPECT_EQ(file->read().record, "third\n");
  EXPECT_EQ(files_beside(), 1U);

  file->remove();
  file->finish();
  EXPECT_FALSE(fs::exists(directory_ / "place"));
  EXPECT_EQ(file->read().record, "");
}

// A link made by Windows' own call, where this Windows makes one: Wine 8 answers the
// call and makes none.
bool made_link(const fs::path& link, const fs::path& target, DWORD flags) {
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST_F(Win32PlaceFileTest, WhatIsNoPlaceThisProgramWroteIsRefusedWithAReason) {
  const std::vector<PlaceCase> cases = common_place_cases(MostPlaceBytes);
  expect_each_case_read(cases, directory_, [this] { return open_file(); });
}

// A symbolic link or a junction where the place is kept: the link is refused, never
// followed, and the next write replaces the link itself, never what it points to.
TEST_F(Win32PlaceFileTest, ALinkIsRefusedAndNeverWrittenThrough) {
  const fs::path elsewhere = root_ / "elsewhere";
  std::ofstream(elsewhere) << "dunmarrow place 1 5\n";
  fs::create_directories(root_ / "a-directory");
  struct Link {
    const char* name;
    fs::path target;
    DWORD flags;
  };
  const Link links[] = {
      {"a symbolic link to a good record", elsewhere, 0},
      {"a dangling symbolic link", root_ / "nothing", 0},
      {"a directory's symbolic link", root_ / "a-directory", SYMBOLIC_LINK_FLAG_DIRECTORY},
  };
  int made = 0;
  for (const Link& link : links) {
    SCOPED_TRACE(link.name);
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    if (!made_link(directory_ / "place", link.target, link.flags)) {
      continue;
    }
    ++made;
    auto file = open_file();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->read().problem, "it is a link");
    EXPECT_EQ(file->read().record, "");
    file->write("dunmarrow place 1 7\n");
    file->finish();
    EXPECT_EQ(place_bytes(), "dunmarrow place 1 7\n");
  }
  std::ifstream in(elsewhere);
  std::string what_it_pointed_to;
  std::getline(in, what_it_pointed_to);
  EXPECT_EQ(what_it_pointed_to, "dunmarrow place 1 5");
  if (made == 0) GTEST_SKIP() << "no symbolic link could be made here";
}

TEST_F(Win32PlaceFileTest, ADirectoryThatCannotBeMadeOrWrittenKeepsNothingAndSaysWhy) {
  std::ofstream(root_ / "a-file") << "not a directory";
  for (const fs::path& where :
       {root_ / "a-file" / "Dunmarrow", root_ / "a-file", fs::path(L"Q:\\nowhere\\Dunmarrow")}) {
    SCOPED_TRACE(where.string());
    std::string problem;
    EXPECT_FALSE(PlaceFile::open(where.wstring(), problem));
    EXPECT_EQ(problem.find(where.string() + ": "), 0U) << problem;
    EXPECT_GT(problem.size(), where.string().size() + 2) << problem;
  }
  std::string problem;
  EXPECT_FALSE(PlaceFile::open(L"", problem));
  EXPECT_FALSE(problem.empty());
}

// A process of this test's own, started suspended: alive until it is ended.
PROCESS_INFORMATION start_suspended() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(path) + L"\" --gtest_list_tests";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &process));
  return process;
}

// A game killed as it wrote leaves the file it was writing; the next game clears it
// away, but never the file of a game that still runs.
TEST_F(Win32PlaceFileTest, AFileLeftByAKilledGameIsClearedAndALiveGamesIsNot) {
  fs::create_directories(directory_);
  const PROCESS_INFORMATION dead = start_suspended();
  TerminateProcess(dead.hProcess, 1);
  WaitForSingleObject(dead.hProcess, INFINITE);
  const PROCESS_INFORMATION live = start_suspended();
  const fs::path abandoned = directory_ / ("place." + std::to_string(dead.dwProcessId) + ".tmp");
  const fs::path alive = directory_ / ("place." + std::to_string(live.dwProcessId) + ".tmp");
  const fs::path other = directory_ / "place.notanumber.tmp";
  for (const fs::path& path : {abandoned, alive, other}) std::ofstream(path) << "partial";
  auto file = open_file();
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(other));
  TerminateProcess(live.hProcess, 1);
  for (const PROCESS_INFORMATION& process : {dead, live}) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

TEST(Win32PlaceDirectory, TheVariableWhereItIsAWholePathElseTheKnownFolder) {
  const std::wstring known = L"C:\\users\\player\\AppData\\Local";
  struct Case {
    const wchar_t* variable;
    std::wstring known;
    std::wstring directory;
  };
  const Case cases[] = {
      {L"D:\\state", known, L"D:\\state\\Dunmarrow"},
      {L"D:\\state\\\\", known, L"D:\\state\\Dunmarrow"},
      {L"d:/state", known, L"d:/state\\Dunmarrow"},
      {L"D:\\", known, L"D:\\Dunmarrow"},
      {L"\\\\server\\share", known, L"\\\\server\\share\\Dunmarrow"},
      // Not whole: on the drive or in the directory the program started in.
      {L"state", known, known + L"\\Dunmarrow"},
      {L"D:state", known, known + L"\\Dunmarrow"},
      {L"\\state", known, known + L"\\Dunmarrow"},
      {L"", known, known + L"\\Dunmarrow"},
      {nullptr, known, known + L"\\Dunmarrow"},
      {nullptr, L"", L""},
      {L"state", L"state", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable == nullptr ? "(unset)" : fs::path(c.variable).string());
    EXPECT_EQ(place_directory(c.variable, c.known), c.directory);
  }
}

}  // namespace
}  // namespace console::win32
