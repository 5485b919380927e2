// What the native place files share: the limit on what a place file may hold, how the
// bytes read from one are judged, and the writer thread, so that no command waits for
// the disk. Each platform's file (console/posix/place_file.h, console/win32/place_file.h)
// says only how a record is written whole and how the file is removed.
//
// Threads: write, remove and finish on any thread, one change at a time under mutex_
// (KeptPlace orders them); write_now and remove_now on the writer thread, or on the
// caller's where no thread could be had.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "console/program/kept_place.h"

namespace console {

// The most a place file may hold: anything larger is no place this program wrote.
inline constexpr std::size_t MostPlaceBytes = 256;

// What the start found in the place file.
struct PlaceFound {
  std::string record;   // the file's bytes; empty where there is no file, or it was refused
  std::string problem;  // why it was refused, for the player; empty where it was not
};

// The bytes read from a place file, up to MostPlaceBytes + 1 of them, judged: too large,
// empty, or its record.
PlaceFound judged_place(std::string bytes);

class PlaceWriter : public PlaceStore {
 public:
  void write(std::string_view record) final;
  void remove() final;
  void finish() final;

 protected:
  PlaceWriter() = default;
  // A platform's file finishes in its own destructor, while write_now still has it.
  ~PlaceWriter() override;
  PlaceWriter(const PlaceWriter&) = delete;
  PlaceWriter& operator=(const PlaceWriter&) = delete;

  // Starts the writer thread, which takes the signal mask of the thread that starts it.
  // Where no thread can be had, each change is made on the thread that asks for it.
  void start_writer();
  // The record written whole over the place, or the place removed; a failure leaves
  // the place as it was, and the game plays on.
  virtual void write_now(const std::string& record) = 0;
  virtual void remove_now() = 0;

 private:
  void ask(std::optional<std::string> record);
  void run_writer();

  // The latest change asked for (a record to write, or nullopt to remove) replaces any
  // not yet begun.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::optional<std::string>> asked_;
  bool finishing_ = false;
  std::thread writer_;
};

}  // namespace console
