// Standard error held back while a display is tried: what Xlib and SDL print while
// they refuse a display ("Authorization required...", a Wayland library's complaints)
// stays off the player's terminal, where the game then shows itself. Once the window
// is open, what was held is written out after all.
//
// Main thread, while no other thread runs: it swaps the process's file descriptor 2.
#pragma once

namespace console {

class HeldStderr {
 public:
  HeldStderr();   // holds from now on (where it can: else it holds nothing)
  ~HeldStderr();  // drops what was held, unless released
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;

  // Standard error back, and what was held written to it.
  void release();

 private:
  void restore();

  int saved_ = -1;  // the real standard error
  int held_ = -1;   // where it went meanwhile
};

}  // namespace console
