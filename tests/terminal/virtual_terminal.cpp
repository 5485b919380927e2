/*
 * Replays terminal output through libvterm and reduces each resulting cell to a character, a
 * width, two colour strings and a blink flag. The expected cell is built from a frame in the same
 * form, so both sides meet in one equality test and one printable description.
 */
#include "virtual_terminal.h"

#include "console/text/cp437.h"

namespace console {
namespace {

// The default flags are tested first because libvterm sets them beside the RGB or index type,
// which would otherwise hide them.
std::string describe_colour(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return "default";
  if (VTERM_COLOR_IS_RGB(&colour)) {
    return "rgb:" + std::to_string(colour.rgb.red) + "," + std::to_string(colour.rgb.green) + "," +
           std::to_string(colour.rgb.blue);
  }
  return "index:" + std::to_string(colour.indexed.idx);
}

// With direct colour, 0xAA5500 becomes "rgb:170,85,0".
std::string expected_colour(int index, ColourDepth depth) {
  const std::uint32_t rgb = CgaPalette[index] & 0xFFFFFF;
  switch (depth) {
    case ColourDepth::Direct:
      return "rgb:" + std::to_string(rgb >> 16) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
             std::to_string(rgb & 0xFF);
    case ColourDepth::Indexed256: return "index:" + std::to_string(nearest_256_colour(rgb));
    case ColourDepth::Ansi16:
      // Bit 3 of the index adds 8: index 12 gives ansi_colour(12) + 8, index 4 adds nothing.
      return "index:" + std::to_string(ansi_colour(static_cast<std::uint8_t>(index)) + (index & 8));
  }
  return {};
}

}  // namespace

VirtualTerminal::VirtualTerminal() : vterm_(vterm_new(Rows, Columns)) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps the pointer to callbacks_, so the struct must live as long as the terminal. It
  // is registered before the reset, which reports the initial cursor visibility.
  callbacks_.settermprop = &VirtualTerminal::on_settermprop;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vterm_); }

int VirtualTerminal::on_settermprop(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<VirtualTerminal*>(user)->cursor_visible_ = value->boolean != 0;
  // Returning 0 would make libvterm reject the property change.
  return 1;
}

void VirtualTerminal::write(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

VirtualTerminal::Cell VirtualTerminal::cell(int row, int column) const {
  VTermScreenCell raw{};
  // libvterm counts from 0, so cell 1,1 is read at 0,0.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
  return {raw.chars[0], raw.width, describe_colour(raw.fg), describe_colour(raw.bg), raw.attrs.blink != 0};
}

int VirtualTerminal::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int VirtualTerminal::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

VirtualTerminal::Cell VirtualTerminal::expected(const Frame& frame, int row, int column, ColourDepth depth) {
  const TextCell cell = frame.at(row, column);
  // Attribute 0xE1 gives foreground 1 and background 6, as the background mask drops the top bit.
  return {Cp437ToUnicode[cell.character], 1, expected_colour(cell.attribute & 0x0F, depth),
          expected_colour((cell.attribute >> 4) & 0x07, depth), (cell.attribute & BlinkBit) != 0};
}

// Colours compare as text, so "default" never equals an RGB value of the same shade.
bool operator==(const VirtualTerminal::Cell& a, const VirtualTerminal::Cell& b) {
  return a.character == b.character && a.width == b.width && a.foreground == b.foreground &&
         a.background == b.background && a.blink == b.blink;
}

std::string describe(const VirtualTerminal::Cell& cell) {
  return "U+" + std::to_string(static_cast<unsigned>(cell.character)) + " w" + std::to_string(cell.width) + " fg " +
         cell.foreground + " bg " + cell.background + (cell.blink ? " blink" : "");
}

}  // namespace console
