// The screen model: colours, clearing, printing with its wrap and fit rules, scrolling.
#include "console/screen/text_screen.h"
#include "console/picture/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// A screen whose cells all hold '.', so that a stray or a missing write shows.
TextScreen dotted_screen() {
  TextScreen screen;
  // Only the characters change: attributes stay 7, the cursor stays home and the region stays rows
  // 1 to 24.
  for (auto& cell : screen.cells) cell.character = '.';
  return screen;
}

// The pending wrap is part of the position: in column 80 it tells a row just filled, whose next
// character belongs to the next row, from a cursor merely placed there.
struct Cursor {
  int row, column;
  bool wrap_pending;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};
Cursor cursor_of(const TextScreen& screen) { return {screen.cursor_row, screen.cursor_column, screen.wrap_pending}; }

TEST(TextScreen, StartsBlackWithTheCursorHomeAndTheRegionAboveTheBottomRow) {
  const TextScreen screen;
  for (const TextCell cell : screen.cells) EXPECT_EQ(cell, (TextCell{32, 7}));
  EXPECT_EQ(cursor_of(screen), (Cursor{1, 1, false}));
  EXPECT_FALSE(screen.cursor_visible);
  EXPECT_EQ(screen.scroll_top, 1);
  EXPECT_EQ(screen.scroll_bottom, 24);
}

TEST(TextScreen, ThePaletteIsTheStandardCgaTextPalette) {
  // The values are alpha, red, green, blue from the top byte down. Entry 6 is brown, with green at
  // 55 where the regular pattern would give AA.
  EXPECT_EQ(CgaPalette[0], 0xFF000000u);
  EXPECT_EQ(CgaPalette[2], 0xFF00AA00u);
  EXPECT_EQ(CgaPalette[6], 0xFFAA5500u);
  EXPECT_EQ(CgaPalette[7], 0xFFAAAAAAu);
  EXPECT_EQ(CgaPalette[15], 0xFFFFFFFFu);
}

TEST(TextScreen, BlackOnGreenClearsEveryCellToSpaceWithAttribute20) {
  TextScreen screen = dotted_screen();
  screen.cursor_row = 12;
  screen.cursor_column = 40;
  ASSERT_TRUE(set_colors(screen, 0, 10));
  clear_screen(screen);
  // The three low bits of background 10 are 2, which in the high half of the attribute gives 0x20.
  // All 25 rows are covered because the clear takes the region, rows 1 to 24, and the bottom row
  // as well.
  for (const TextCell cell : screen.cells) EXPECT_EQ(cell, (TextCell{32, 0x20}));
  EXPECT_EQ(cursor_of(screen), (Cursor{1, 1, false}));
}

TEST(TextScreen, CurrentAttributeTakesBlinkFromForegroundBit4AndThreeBitsOfBackground) {
  struct Case {
    long long foreground, background;
    std::uint8_t attribute;
  };
  // Take the last case: foreground 20 is 16 + 4, so blink gives 0x80 and the colour 4; background
  // 9 loses its bit 3 and leaves 1, which gives 0x10. Together they make 0x94.
  for (const Case c : {Case{0, 10, 0x20}, Case{7, 0, 0x07}, Case{15, 7, 0x7F}, Case{16, 0, 0x80}, Case{31, 15, 0xFF},
                       Case{20, 9, 0x94}}) {
    TextScreen screen;
    ASSERT_TRUE(set_colors(screen, c.foreground, c.background));
    EXPECT_EQ(current_attribute(screen), c.attribute) << c.foreground << "," << c.background;
  }
}

TEST(TextScreen, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
  struct Case {
    const char* call;
    bool (*apply)(TextScreen&);
  };
  // The cases step outside each limit: foreground 0 to 31, background 0 to 15, rows 1 to 25, and a
  // top row not below the bottom one.
  const Case cases[] = {
      {"set_colors(32, 0)", [](TextScreen& s) { return set_colors(s, 32, 0); }},
      {"set_colors(0, 16)", [](TextScreen& s) { return set_colors(s, 0, 16); }},
      {"set_colors(-1, 0)", [](TextScreen& s) { return set_colors(s, -1, 0); }},
      {"set_colors(0, -1)", [](TextScreen& s) { return set_colors(s, 0, -1); }},
      {"set_scroll_region(0, 5)", [](TextScreen& s) { return set_scroll_region(s, 0, 5); }},
      {"set_scroll_region(5, 4)", [](TextScreen& s) { return set_scroll_region(s, 5, 4); }},
      {"set_scroll_region(1, 26)", [](TextScreen& s) { return set_scroll_region(s, 1, 26); }},
      {"set_scroll_region(-3, 2)", [](TextScreen& s) { return set_scroll_region(s, -3, 2); }},
  };
  for (const Case& c : cases) {
    TextScreen screen = dotted_screen();
    // None of these is a starting value. A region change that is accepted sends the cursor to the
    // region's first row and drops the pending wrap, so a refused call that did even part of this
    // would show in the comparison.
    screen.cursor_row = 7;
    screen.cursor_column = 80;
    screen.wrap_pending = true;
    const TextScreen before = screen;
    EXPECT_FALSE(c.apply(screen)) << c.call;
    EXPECT_TRUE(screen == before) << c.call;
  }
}

TEST(TextScreen, PrintingWrapsAtColumn80AsTheWrapRulesSay) {
  const std::string eighty(80, 'x');
  struct Case {
    const char* what;
    void (*print)(TextScreen&);
    Cursor cursor;
  };
  // Filling column 80 does not move to the next row at once; the move waits for the next
  // character. That is why 80 characters end at row 1, column 80, while the 81st lands in row 2,
  // column 1, and leaves the cursor in column 2.
  const Case cases[] = {
      {"print_text of 80 waits in column 80",
       [](TextScreen& s) { print_text(s, std::string(80, 'x')); },
       {1, 80, true}},
      {"the next text starts the next row",
       [](TextScreen& s) {
         print_text(s, std::string(80, 'x'));
         print_text(s, "y");
       },
       {2, 2, false}},
      {"new_line after a pending wrap moves one row",
       [](TextScreen& s) {
         // The new line uses up the waiting wrap. If both took effect, the cursor would end in row
         // 3 and a full row would be followed by an empty one.
         print_text(s, std::string(80, 'x'));
         new_line(s);
       },
       {2, 1, false}},
      {"an empty text keeps the pending wrap",
       [](TextScreen& s) {
         // An empty text has no character to set off the waiting wrap, so the state must come
         // through unchanged.
         print_text(s, std::string(80, 'x'));
         print_text(s, "");
       },
       {1, 80, true}},
      {"print_text of 81 puts the last in the next row",
       [](TextScreen& s) { print_text(s, std::string(81, 'x')); },
       {2, 2, false}},
      {"10 and 13 advance a row each", [](TextScreen& s) { print_text(s, "ab\ncd\re"); }, {3, 2, false}},
  };
  for (const Case& c : cases) {
    TextScreen screen = dotted_screen();
    c.print(screen);
    EXPECT_EQ(cursor_of(screen), c.cursor) << c.what;
  }

  // The cases above compare the cursor alone; this one looks at the cells, where the 79 dots after
  // the "y" prove that the wrap blanks nothing in the row it enters.
  TextScreen screen = dotted_screen();
  print_text(screen, eighty + "y");
  EXPECT_EQ(row_text(screen, 1), eighty);
  EXPECT_EQ(row_text(screen, 2), "y" + std::string(79, '.'));
}

TEST(TextScreen, PrintLineStartsATextThatWouldNotFitOnTheNextRow) {
  struct Case {
    int column;
    int length;
    int first_row;
    Cursor after;
  };
  // A text fits if column + length - 1 is at most 80. From column 71, ten characters end exactly
  // in column 80 and stay in row 1; from column 75 they would end in 84, so they start in row 2
  // and the new line leaves the cursor in row 3.
  for (const Case c : {Case{75, 10, 2, {3, 1, false}}, Case{71, 10, 1, {2, 1, false}}, Case{1, 80, 1, {2, 1, false}},
                       Case{2, 80, 2, {3, 1, false}}}) {
    TextScreen screen = dotted_screen();
    screen.cursor_column = static_cast<std::int16_t>(c.column);
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    // This must come before the printing, since it moves the cursor while nothing of the text is
    // on the screen yet.
    fit_line(screen, text);
    print_text(screen, text);
    new_line(screen);
    EXPECT_EQ(cursor_of(screen), c.after) << "from column " << c.column;
    const int start = c.first_row == 1 ? c.column : 1;
    EXPECT_EQ(screen.at(c.first_row, start).character, 'x') << "from column " << c.column;
    // The cell to the left must be untouched, which shows that the text did not start too early. A
    // text starting in column 1 has no such cell.
    if (start > 1) {
      EXPECT_EQ(screen.at(c.first_row, start - 1).character, '.') << "from column " << c.column;
    }
  }
}

TEST(TextScreen, AdvanceFromTheRegionsLastRowScrollsOnlyTheRegion) {
  TextScreen screen;
  // Rows 1 to 25 are marked A to Y, so each row's letter tells where it came from. After the
  // scroll row 1 holds B and row 23 holds X, while row 25, outside the region, keeps its Y.
  for (int row = 1; row <= Rows; ++row) screen.at(row, 1).character = static_cast<std::uint8_t>('A' + row - 1);
  ASSERT_TRUE(set_colors(screen, 0, 10));
  screen.cursor_row = 24;
  screen.cursor_column = 33;
  advance_row(screen);
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.at(row, 1).character, 'A' + row) << "row " << row;
  EXPECT_EQ(row_text(screen, 24), "");
  // The row that scrolls in is blanked in the current colours, not in those of the row it
  // replaces.
  EXPECT_EQ(screen.at(24, 80).attribute, 0x20);
  EXPECT_EQ(screen.at(25, 1).character, 'Y');
  EXPECT_EQ(cursor_of(screen), (Cursor{24, 1, false}));
}

TEST(TextScreen, AOneRowRegionAtTheBottomBlanksOnlyThatRow) {
  TextScreen screen = dotted_screen();
  screen.wrap_pending = true;
  // Setting the region also moves the cursor to its first row and cancels the wrap left pending
  // above.
  ASSERT_TRUE(set_scroll_region(screen, 25, 25));
  EXPECT_EQ(cursor_of(screen), (Cursor{25, 1, false}));
  // The region's only row is also its last, so there is nothing to move up and the scroll comes
  // down to blanking row 25.
  new_line(screen);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(row_text(screen, row), std::string(80, '.'));
  EXPECT_EQ(row_text(screen, 25), "");
  EXPECT_EQ(cursor_of(screen), (Cursor{25, 1, false}));
}

TEST(TextScreen, ClearScreenBlanksTheRegionAndTheBottomRowOnly) {
  TextScreen screen = dotted_screen();
  ASSERT_TRUE(set_scroll_region(screen, 5, 10));
  // Fills row 5, the region's first, and leaves the cursor waiting in column 80, so the clear has
  // both text and a pending wrap to remove.
  print_text(screen, std::string(80, 'x'));
  ASSERT_TRUE(screen.wrap_pending);
  clear_screen(screen);
  for (int row = 1; row <= Rows; ++row) {
    const bool blank = (row >= 5 && row <= 10) || row == 25;
    EXPECT_EQ(row_text(screen, row), blank ? "" : std::string(80, '.')) << "row " << row;
  }
  EXPECT_EQ(cursor_of(screen), (Cursor{5, 1, false})) << "the clear cancels a pending wrap";
}

TEST(TextScreen, ControlBytesOtherThanLineEndsAreStoredAsCharacters) {
  TextScreen screen = dotted_screen();
  // The length is given because a string built from the literal alone would end before the zero
  // byte. Five bytes fill five columns, so the cursor ends in column 6.
  print_text(screen, std::string("\x01\x1b\x7f\xff\x00", 5));
  const std::string expected("\x01\x1b\x7f\xff\x00", 5);
  EXPECT_EQ(row_text(screen, 1).substr(0, 5), expected);
  EXPECT_EQ(cursor_of(screen), (Cursor{1, 6, false}));
}

}  // namespace
}  // namespace console
