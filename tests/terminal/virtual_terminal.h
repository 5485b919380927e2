// An in-process terminal emulator (libvterm) of 25 x 80 cells that output bytes are
// replayed into, read back as code page 437 frames so tests can compare them.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/picture/frame.h"
#include "console/terminal/colour_depth.h"

namespace console {

class VirtualTerminal {
 public:
  VirtualTerminal();
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void write(std::string_view bytes);

  // One cell as the emulator holds it.
  struct Cell {
    char32_t character = 0;
    int width = 0;
    std::string foreground;  // "rgb:r,g,b", "index:n" or "default"
    std::string background;
    bool blink = false;
  };
  Cell cell(int row, int column) const;  // rows and columns from 1
  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const { return cursor_visible_; }

  // What the cell of `frame` must look like in the emulator with colours of `depth`.
  static Cell expected(const Frame& frame, int row, int column, ColourDepth depth);

 private:
  static int on_settermprop(VTermProp prop, VTermValue* value, void* user);

  VTerm* vterm_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

bool operator==(const VirtualTerminal::Cell& a, const VirtualTerminal::Cell& b);
std::string describe(const VirtualTerminal::Cell& cell);

}  // namespace console
