// The frame encoder's bytes replayed into a real terminal emulator: after a full draw
// of frame A and the update from A to B, the terminal shows exactly B.
#include "console/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <random>

#include "console/terminal/cursor_shape.h"
#include "console/text/cp437.h"
#include "virtual_terminal.h"

namespace console {
namespace {

// Autowrap off, as the presentation sets it when it takes the terminal.
constexpr std::string_view TerminalSetUp = "\x1b[?7l";

constexpr ColourDepth AllDepths[] = {ColourDepth::Direct, ColourDepth::Indexed256, ColourDepth::Ansi16};

const char* name(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct: return "direct";
    case ColourDepth::Indexed256: return "256";
    case ColourDepth::Ansi16: return "16";
  }
  return "?";
}

// Compares every cell and the cursor; stops at the first few differences.
void expect_shows(const VirtualTerminal& terminal, const Frame& frame, ColourDepth depth, const std::string& trace) {
  int differences = 0;
  for (int row = 1; row <= Rows && differences < 5; ++row) {
    for (int column = 1; column <= Columns && differences < 5; ++column) {
      const auto want = VirtualTerminal::expected(frame, row, column, depth);
      const auto got = terminal.cell(row, column);
      if (!(got == want)) {
        ++differences;
        ADD_FAILURE() << trace << " depth " << name(depth) << " cell " << row << "," << column << ": got "
                      << describe(got) << ", want " << describe(want);
      }
    }
  }
  EXPECT_EQ(terminal.cursor_visible(), frame.cursor_visible) << trace;
  if (frame.cursor_visible) {
    EXPECT_EQ(terminal.cursor_row(), frame.cursor_row) << trace;
    EXPECT_EQ(terminal.cursor_column(), frame.cursor_column) << trace;
  }
}

std::string encode(const Frame* previous, const Frame& next, ColourDepth depth) {
  std::string out;
  encode_frame(previous, next, depth, out);
  return out;
}

Frame game_screen() {
  Frame frame;
  for (auto& cell : frame.cells) cell = {' ', 0x20};  // black on green
  const std::string_view title = "You stand at the gate of Dunmarrow.";
  for (std::size_t i = 0; i < title.size(); ++i) frame.cells[i].character = static_cast<std::uint8_t>(title[i]);
  frame.cursor_row = 3;
  frame.cursor_column = 3;
  frame.cursor_visible = true;
  return frame;
}

TEST(FrameEncoder, FullDrawShowsEveryCodeAsItsGlyph) {
  Frame frame;
  for (int i = 0; i < CellCount; ++i) {
    frame.cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i / 256) * 0x11 + 0x07)};
  }
  for (const auto depth : AllDepths) {
    VirtualTerminal terminal;
    terminal.write(TerminalSetUp);
    terminal.write(encode(nullptr, frame, depth));
    expect_shows(terminal, frame, depth, "all 256 codes");
  }
}

TEST(FrameEncoder, StoredControlBytesNeverReachTheTerminalRaw) {
  Frame frame = game_screen();
  // Esc, bell, backspace, CR, LF, CSI's 8-bit form: all stored as typed, shown as glyphs.
  const std::uint8_t typed[] = {27, '[', '2', 'J', 7, 8, 13, 10, 0x9B, '1', 'm', 0};
  for (std::size_t i = 0; i < sizeof typed; ++i) frame.cells[Columns + i].character = typed[i];
  const std::string bytes = encode(nullptr, frame, ColourDepth::Direct);
  VirtualTerminal terminal;
  terminal.write(TerminalSetUp);
  terminal.write(bytes);
  expect_shows(terminal, frame, ColourDepth::Direct, "control bytes");
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_FALSE((byte < 0x20 && byte != 0x1B) || byte == 0x7F) << "raw control byte " << int(byte);
  }
}

TEST(FrameEncoder, OutsideUtf8EveryCodeShowsAsAnAsciiStandIn) {
  Frame frame;
  for (int i = 0; i < CellCount; ++i) frame.cells[i] = {static_cast<std::uint8_t>(i % 256), 0x07};
  std::string bytes;
  encode_frame(nullptr, frame, ColourDepth::Ansi16, bytes, CharacterSet::Ascii);
  for (const char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a byte beyond ASCII";
  VirtualTerminal terminal;
  terminal.write(TerminalSetUp);
  terminal.write(bytes);
  for (int i = 0; i < 256; ++i) {
    const auto shown = terminal.cell(i / Columns + 1, i % Columns + 1).character;
    const char stand_in = ascii_stand_in(static_cast<std::uint8_t>(i));
    EXPECT_EQ(shown, static_cast<char32_t>(stand_in)) << "code " << i;
    EXPECT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "code " << i << " stands in as a control byte";
  }
  // A few that must keep their sense: the frame of a dialog, a letter with its accent.
  const struct {
    std::uint8_t code;
    char stand_in;
  } kept[] = {{201, '+'}, {205, '='}, {186, '|'}, {196, '-'}, {130, 'e'}, {153, 'O'}, {219, '#'}, {'A', 'A'}};
  for (const auto& k : kept) EXPECT_EQ(ascii_stand_in(k.code), k.stand_in) << int(k.code);
}

// The code page 437 glyphs that ISO 8859-1 holds, with their bytes there. ISO 8859-15
// holds them all but the two fractions, whose bytes it gave to OE and oe.
struct LatinTwin {
  std::uint8_t code;
  std::uint8_t byte;
  bool in_latin9;
};
// clang-format off
constexpr LatinTwin LatinTwins[] = {
    {0x14, 0xB6, true},  {0x15, 0xA7, true},                                            // pilcrow, section
    {0x80, 0xC7, true},  {0x81, 0xFC, true},  {0x82, 0xE9, true},  {0x83, 0xE2, true},  // C cedilla, u e a
    {0x84, 0xE4, true},  {0x85, 0xE0, true},  {0x86, 0xE5, true},  {0x87, 0xE7, true},
    {0x88, 0xEA, true},  {0x89, 0xEB, true},  {0x8A, 0xE8, true},  {0x8B, 0xEF, true},
    {0x8C, 0xEE, true},  {0x8D, 0xEC, true},  {0x8E, 0xC4, true},  {0x8F, 0xC5, true},
    {0x90, 0xC9, true},  {0x91, 0xE6, true},  {0x92, 0xC6, true},  {0x93, 0xF4, true},
    {0x94, 0xF6, true},  {0x95, 0xF2, true},  {0x96, 0xFB, true},  {0x97, 0xF9, true},
    {0x98, 0xFF, true},  {0x99, 0xD6, true},  {0x9A, 0xDC, true},  {0x9B, 0xA2, true},  // ... cent
    {0x9C, 0xA3, true},  {0x9D, 0xA5, true},                                            // pound, yen
    {0xA0, 0xE1, true},  {0xA1, 0xED, true},  {0xA2, 0xF3, true},  {0xA3, 0xFA, true},  // a i o u acute
    {0xA4, 0xF1, true},  {0xA5, 0xD1, true},  {0xA6, 0xAA, true},  {0xA7, 0xBA, true},  // n N ordinals
    {0xA8, 0xBF, true},  {0xAA, 0xAC, true},  {0xAB, 0xBD, false}, {0xAC, 0xBC, false}, // inverted ?, not, 1/2 1/4
    {0xAD, 0xA1, true},  {0xAE, 0xAB, true},  {0xAF, 0xBB, true},                       // inverted !, guillemets
    {0xE1, 0xDF, true},  {0xE6, 0xB5, true},  {0xF1, 0xB1, true},  {0xF6, 0xF7, true},  // sharp s, micro, +-, div
    {0xF8, 0xB0, true},  {0xFA, 0xB7, true},  {0xFD, 0xB2, true},  {0xFF, 0xA0, true},  // degree, dot, 2, nbsp
};
// clang-format on

// The characters among an encoder's bytes, its control sequences (ESC [ up to the final
// byte) left out.
std::string characters_written(std::string_view bytes) {
  std::string characters;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\x1b') {
      characters.push_back(bytes[at]);
      continue;
    }
    at += 2;  // ESC [
    while (at < bytes.size() && (bytes[at] < '@' || bytes[at] > '~')) ++at;
  }
  return characters;
}

// Every code page 437 code drawn in Latin-1 and in Latin-9: the set's own byte where it
// holds the glyph, the ASCII stand-in elsewhere.
TEST(FrameEncoder, InLatin1AndLatin9EachGlyphTheSetHoldsIsItsOwnByte) {
  Frame frame;
  for (int i = 0; i < 256; ++i) frame.cells[i] = {static_cast<std::uint8_t>(i), 0x07};
  for (const CharacterSet characters : {CharacterSet::Latin1, CharacterSet::Latin9}) {
    const bool latin9 = characters == CharacterSet::Latin9;
    std::string bytes;
    encode_frame(nullptr, frame, ColourDepth::Ansi16, bytes, characters);
    const std::string written = characters_written(bytes);
    ASSERT_GE(written.size(), 256U);
    for (int code = 0; code < 256; ++code) {
      char expected = ascii_stand_in(static_cast<std::uint8_t>(code));
      for (const LatinTwin& twin : LatinTwins) {
        if (twin.code == code && (twin.in_latin9 || !latin9)) expected = static_cast<char>(twin.byte);
      }
      EXPECT_EQ(written[code], expected) << (latin9 ? "Latin-9" : "Latin-1") << ", code " << code;
    }
  }
}

TEST(FrameEncoder, UnchangedFrameWritesNothing) {
  const Frame frame = game_screen();
  EXPECT_EQ(encode(&frame, frame, ColourDepth::Direct), "");
}

TEST(FrameEncoder, UpdateOfOneCellWritesOnlyThatCell) {
  const Frame before = game_screen();
  Frame after = before;
  after.cells[2 * Columns + 2].character = 'x';
  after.cursor_column = 4;
  const std::string bytes = encode(&before, after, ColourDepth::Direct);
  EXPECT_EQ(bytes.find('x'), bytes.rfind('x'));
  EXPECT_LT(bytes.size(), 80u) << bytes;
  VirtualTerminal terminal;
  terminal.write(TerminalSetUp);
  terminal.write(encode(nullptr, before, ColourDepth::Direct));
  terminal.write(bytes);
  expect_shows(terminal, after, ColourDepth::Direct, "one cell");
}

// The cursor is asked to be a blinking underline (DECSCUSR 3) each time it is shown,
// just before it is, and only of a terminal that takes the request.
TEST(FrameEncoder, AShownCursorIsABlinkingUnderlineWhereTheTerminalTakesIt) {
  const Frame shown = game_screen();
  Frame hidden = shown;
  hidden.cursor_visible = false;
  Frame moved = shown;
  moved.cursor_column = 9;
  struct Case {
    const char* what;
    const Frame* previous;
    const Frame& next;
    bool asked;
  };
  const Case cases[] = {
      {"full draw with the cursor", nullptr, shown, true},      {"cursor shown again", &hidden, shown, true},
      {"cursor moved, still shown", &shown, moved, false},      {"cursor hidden", &shown, hidden, false},
      {"full draw without the cursor", nullptr, hidden, false},
  };
  for (const auto& c : cases) {
    std::string with_shape, without_shape;
    encode_frame(c.previous, c.next, ColourDepth::Direct, with_shape, CharacterSet::Utf8, true);
    encode_frame(c.previous, c.next, ColourDepth::Direct, without_shape, CharacterSet::Utf8, false);
    EXPECT_EQ(with_shape.find("\x1b[3 q\x1b[?25h") != std::string::npos, c.asked) << c.what;
    EXPECT_EQ(with_shape.find(" q"), with_shape.rfind(" q")) << c.what << ": asked once at most";
    EXPECT_EQ(without_shape.find(" q"), std::string::npos) << c.what;
  }
}

// The Linux console takes 90 to 97 as bold too, and 30 to 37 leave the bold on.
TEST(FrameEncoder, DarkAfterBrightIn16ColoursTakesTheBoldOff) {
  Frame frame;
  frame.cells[0] = {'A', 0x1F};  // white on blue
  frame.cells[1] = {'b', 0x17};  // light grey on blue
  const std::string bytes = encode(nullptr, frame, ColourDepth::Ansi16);
  EXPECT_NE(bytes.find("\x1b[0;97;44mA\x1b[22;37mb"), std::string::npos) << bytes;
}

// A frame B that differs from A in a few scattered cells, a few runs, and at times in
// the cursor.
Frame change(const Frame& a, std::mt19937& random) {
  Frame b = a;
  std::uniform_int_distribution<int> byte(0, 255), cell(0, CellCount - 1), count(0, 40), coin(0, 3);
  const int scattered = count(random);
  for (int i = 0; i < scattered; ++i) {
    b.cells[cell(random)] = {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))};
  }
  if (coin(random) == 0) {  // a whole row, as a scroll or a new line moves it
    const int row = cell(random) % Rows;
    const std::uint8_t attribute = static_cast<std::uint8_t>(byte(random));
    for (int column = 0; column < Columns; ++column) {
      b.cells[row * Columns + column] = {static_cast<std::uint8_t>(byte(random)), attribute};
    }
  }
  if (coin(random) == 0) {
    b.cursor_row = static_cast<std::int16_t>(1 + cell(random) % Rows);
    b.cursor_column = static_cast<std::int16_t>(1 + cell(random) % Columns);
  }
  if (coin(random) == 0) b.cursor_visible = !b.cursor_visible;
  return b;
}

TEST(FrameEncoder, RandomUpdatesLeaveExactlyTheNextFrame) {
  for (const auto depth : AllDepths) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> byte(0, 255);
    Frame a;
    for (auto& cell : a.cells)
      cell = {static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))};
    VirtualTerminal incremental;
    incremental.write(TerminalSetUp);
    incremental.write(encode(nullptr, a, depth));
    for (int step = 0; step < 150 && !testing::Test::HasFailure(); ++step) {
      const Frame b = change(a, random);
      incremental.write(encode(&a, b, depth));
      expect_shows(incremental, b, depth, "step " + std::to_string(step));
      a = b;
    }
  }
}

}  // namespace
}  // namespace console
