// The player's place natively: one small file, `place`, in $XDG_STATE_HOME/dunmarrow
// (~/.local/state/dunmarrow where XDG_STATE_HOME is unset or not an absolute path).
// It is written whole, on a thread of its own so that no command waits for the disk:
// a file beside it, flushed to the disk, renamed over the place, and the directory
// flushed, so that after a crash or a power cut the place is the old one or the new
// one, never a mix. The file comes from outside when it is read: it is taken only when
// it is a small regular file, and what it holds is for the game to judge.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/program/place_writer.h"

namespace console {

// The directory of the place file, from the environment's XDG_STATE_HOME and HOME
// (either may be null); empty where neither names an absolute path.
std::string place_directory(const char* xdg_state_home, const char* home);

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
  // The place file in `directory`, which is made (mode 0700) where it is missing, and
  // must take a new file. Null where it cannot, with `problem` saying why.
  static std::unique_ptr<PlaceFile> open(const std::string& directory, std::string& problem);
  ~PlaceFile() override;  // finishes first
  PlaceFile(const PlaceFile&) = delete;
  PlaceFile& operator=(const PlaceFile&) = delete;

  // The file's path, for what is said to the player.
  const std::string& path() const { return path_; }
  // At the start, before any write: the place kept.
  PlaceFound read() const;

 private:
  void write_now(const std::string& record) override;
  void remove_now() override;
  PlaceFile(int directory_fd, std::string path);

  const int directory_fd_;
  const std::string path_;
  const std::string temporary_name_;
};

}  // namespace console
