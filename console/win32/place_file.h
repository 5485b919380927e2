// The player's place on Windows: one small file, `place`, in %LOCALAPPDATA%\Dunmarrow
// (the variable where it names a whole path, else the known folder Local AppData). It
// is written whole, on a thread of its own so that no command waits for the disk: a
// file beside it, flushed to the disk, moved over the place with the move written
// through, so that after a crash or a power cut the place is the old one or the new
// one, never a mix. The file comes from outside when it is read: it is taken only when
// it is a small plain file, no directory and no link, and what it holds is for the game
// to judge.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/program/place_writer.h"

namespace console::win32 {

// The directory of the place file: under `local_app_data` (the variable; may be null)
// where it names a whole path (a drive's or a share's), else under `known_folder` (may
// be empty); empty where neither will do.
std::wstring place_directory(const wchar_t* local_app_data, const std::wstring& known_folder);

class PlaceFile;

// The place at the program's start: the file, where places can be kept, and the record
// in it where the game takes it up (else empty).
struct PlaceAtStart {
  std::unique_ptr<PlaceFile> file;
  std::string record;
};

// Opens this user's place file and reads it, unless `new_story`, which drops it unread.
// What stands in the way is said on standard error, a line each, and the game then
// starts anew (a place refused) or plays on without keeping (a place that cannot be
// kept). `accepts` says whether the game can take up a record. Main thread, before the
// screen is taken and before any other thread starts.
PlaceAtStart open_place_at_start(bool new_story, bool (*accepts)(std::string_view record));

class PlaceFile final : public PlaceWriter {
 public:
  // The place file in `directory`, which is made where it is missing, and must take a
  // new file. Null where it cannot, with `problem` (UTF-8) saying why.
  static std::unique_ptr<PlaceFile> open(const std::wstring& directory, std::string& problem);
  ~PlaceFile() override;  // finishes first
  PlaceFile(const PlaceFile&) = delete;
  PlaceFile& operator=(const PlaceFile&) = delete;

  // The file's path, for what is said to the player.
  const std::wstring& path() const { return path_; }
  // At the start, before any write: the place kept.
  PlaceFound read() const;

 private:
  void write_now(const std::string& record) override;
  void remove_now() override;
  explicit PlaceFile(const std::wstring& directory);

  const std::wstring path_;
  const std::wstring temporary_path_;
};

}  // namespace console::win32
