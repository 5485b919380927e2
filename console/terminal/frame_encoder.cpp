#include "console/terminal/frame_encoder.h"

#include <algorithm>
#include <cstring>

#include "console/terminal/cursor_shape.h"
#include "console/text/latin_characters.h"

namespace console {
namespace {

// A gap of unchanged cells this short is cheaper written again than jumped over.
constexpr int LongestRewrittenGap = 4;

void append_cursor_position(std::string& out, int row, int column) {  // CUP
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

class CellWriter {
 public:
  CellWriter(const Frame& frame, ColourDepth depth, CharacterSet characters, std::string& out)
      : frame_(frame), depth_(depth), characters_(characters), out_(out) {}

  void write(int row, int column) {
    if (row != row_ || column != column_) append_cursor_position(out_, row, column);
    const TextCell cell = frame_.at(row, column);
    set_attribute(cell.attribute);
    append_glyph(out_, cell.character, characters_);
    row_ = row;
    // With autowrap off the cursor stays on column 80 after writing there.
    column_ = column < Columns ? column + 1 : 0;
  }

  bool at(int row, int column) const { return row == row_ && column == column_; }
  bool wrote_any() const { return attribute_ >= 0; }

 private:
  // SGR - Select Graphic Rendition, with only the parts that change; the first cell
  // resets everything, since the pen left by earlier output is not known.
  void set_attribute(std::uint8_t attribute) {
    if (attribute == attribute_) return;
    const int foreground = attribute & 0x0F, background = (attribute >> 4) & 0x07;
    const bool blink = (attribute & BlinkBit) != 0;
    const bool fresh = attribute_ < 0;
    out_ += "\x1b[";
    std::size_t parts = 0;
    const auto next_part = [&] {
      if (parts++ > 0) out_ += ';';
    };
    if (fresh) {
      next_part();
      out_ += '0';
    }
    if (fresh || foreground != (attribute_ & 0x0F)) {
      // The Linux console shows the bright colours 90 to 97 as bold, and 30 to 37 keep
      // the bold: take it off by hand (SGR 22, normal intensity).
      if (!fresh && depth_ == ColourDepth::Ansi16 && foreground < 8 && (attribute_ & 0x08) != 0) {
        next_part();
        out_ += "22";
      }
      next_part();
      append_foreground(out_, depth_, static_cast<std::uint8_t>(foreground), CgaPalette[foreground] & 0xFFFFFF);
    }
    if (fresh || background != ((attribute_ >> 4) & 0x07)) {
      next_part();
      append_background(out_, depth_, static_cast<std::uint8_t>(background), CgaPalette[background] & 0xFFFFFF);
    }
    if (fresh ? blink : blink != ((attribute_ & BlinkBit) != 0)) {
      next_part();
      out_ += blink ? "5" : "25";
    }
    out_ += 'm';
    attribute_ = attribute;
  }

  const Frame& frame_;
  const ColourDepth depth_;
  const CharacterSet characters_;
  std::string& out_;
  int attribute_ = -1;        // the pen's attribute, -1 while unknown
  int row_ = 0, column_ = 0;  // where the next character lands, 0 while unknown
};

}  // namespace

void encode_frame(const Frame* previous, const Frame& next, ColourDepth depth, std::string& out,
                  CharacterSet characters, bool cursor_shape) {
  const bool full = previous == nullptr;
  const bool cursor_was_visible = previous != nullptr && previous->cursor_visible;
  const auto changed = [&](int row, int column) { return full || previous->at(row, column) != next.at(row, column); };
  // Most frames change a row or two: the others are passed over whole, not cell by cell.
  const auto row_changed = [&](int row) {
    return full || std::memcmp(&previous->at(row, 1), &next.at(row, 1), Columns * sizeof(TextCell)) != 0;
  };

  std::string cells;
  CellWriter writer(next, depth, characters, cells);
  for (int row = 1; row <= Rows; ++row) {
    if (!row_changed(row)) continue;
    int column = 1;
    while (column <= Columns) {
      if (!changed(row, column)) {
        ++column;
        continue;
      }
      writer.write(row, column);
      // Carry on through changed cells and across short unchanged gaps.
      int last_changed = column;
      for (++column; column <= Columns && column - last_changed <= LongestRewrittenGap; ++column) {
        if (!changed(row, column)) continue;
        for (int between = last_changed + 1; between <= column; ++between) writer.write(row, between);
        last_changed = column;
      }
      column = last_changed + 1;
    }
  }

  const int cursor_row = std::clamp<int>(next.cursor_row, 1, Rows);
  const int cursor_column = std::clamp<int>(next.cursor_column, 1, Columns);
  const bool cursor_moved =
      previous == nullptr || previous->cursor_row != next.cursor_row || previous->cursor_column != next.cursor_column;

  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";  // SGR 0, CUP home, ED - erase the whole display
  }
  // DECTCEM - hide the cursor while cells change under it, so that it never flickers
  // across the screen, and show it again at its place afterwards.
  const bool hide_first = previous == nullptr || (cursor_was_visible && (writer.wrote_any() || !next.cursor_visible));
  const bool show_after = next.cursor_visible && (hide_first || !cursor_was_visible);
  if (hide_first) out += "\x1b[?25l";
  out += cells;
  if (next.cursor_visible && (writer.wrote_any() || cursor_moved || !cursor_was_visible || full) &&
      !writer.at(cursor_row, cursor_column)) {
    append_cursor_position(out, cursor_row, cursor_column);
  }
  if (show_after && cursor_shape) out += BlinkingUnderlineCursor;
  if (show_after) out += "\x1b[?25h";
}

}  // namespace console
