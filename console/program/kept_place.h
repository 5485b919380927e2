// The player's place between runs of the program: read once as the program starts,
// kept after each move of the game, and forgotten when the player ends the story. Where
// it lives is the platform's business (a PlaceStore): a file natively, the page's
// storage in a browser.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace console {

// Where places are kept. KeptPlace makes every call, one at a time and in order.
class PlaceStore {
 public:
  virtual ~PlaceStore() = default;
  // Replaces the place kept with `record`; it need not be done on return. A write that
  // fails, or is cut off, leaves the place kept before it, never a mix of the two.
  virtual void write(std::string_view record) = 0;
  // Drops the place kept; it need not be done on return.
  virtual void remove() = 0;
  // Returns once every write and removal asked for is done.
  virtual void finish() {}
};

// The console's side of it. The game thread keeps; whichever thread sees the player end
// the story (the game thread at a quit, the event loop at Ctrl+Break or the close
// button) forgets; the program's start reads and its end finishes. One lock orders
// them, so that a place kept as the player ends the story never outlives the end.
class KeptPlace {
 public:
  // With no store, nothing is kept. `at_start`: the place read as the program started
  // and taken by the game, or empty for a new story.
  KeptPlace(PlaceStore* store, std::string at_start);

  const std::string& at_start() const { return at_start_; }
  void keep(std::string_view record);
  // The player ended the story: the place kept is dropped, and no more are kept.
  void forget();
  // Main thread, as the program ends: returns once the store has done all it was asked.
  void finish();

 private:
  std::mutex mutex_;
  PlaceStore* const store_;
  const std::string at_start_;
  bool forgotten_ = false;
};

}  // namespace console
