/*
 * Hands changes from their callers to one writer thread through the single slot asked_, so of
 * several quick writes only the last may be made. Before start_writer, or after finish has joined
 * the thread, ask makes the change itself.
 */
#include "console/program/place_writer.h"

#include <system_error>
#include <utility>

namespace console {

PlaceFound judged_place(std::string bytes) {
  PlaceFound found;
  if (bytes.size() > MostPlaceBytes) {
    found.problem = "it is too large";
  } else if (bytes.empty()) {
    found.problem = "it is empty";
  } else {
    found.record = std::move(bytes);
  }
  return found;
}

PlaceWriter::~PlaceWriter() { finish(); }

void PlaceWriter::start_writer() {
  try {
    writer_ = std::thread([this] { run_writer(); });
  } catch (const std::system_error&) {
    // No thread to be had: each change is made on the thread that asks for it.
  }
}

void PlaceWriter::write(std::string_view record) { ask(std::string(record)); }

void PlaceWriter::remove() { ask(std::nullopt); }

void PlaceWriter::ask(std::optional<std::string> record) {
  if (!writer_.joinable()) {
    if (record) {
      write_now(*record);
    } else {
      remove_now();
    }
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // A nullopt record still fills the slot: the outer optional says a change waits, the inner one
    // whether it writes or removes.
    asked_ = std::move(record);
  }
  changed_.notify_all();
}

void PlaceWriter::finish() {
  // The destructor's call after an earlier finish returns here, the thread being joined already.
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void PlaceWriter::run_writer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return asked_.has_value() || finishing_; });
    if (!asked_) return;  // finishing, with nothing left to do
    const std::optional<std::string> record = std::move(*asked_);
    asked_.reset();
    // Unlocked while the change is made, so ask never waits for it; a change asked for meanwhile
    // is found by the next wait.
    lock.unlock();
    if (record) {
      write_now(*record);
    } else {
      remove_now();
    }
    lock.lock();
  }
}

}  // namespace console
