// The console's picture, pixel for pixel against the glyph table, and the redrawing of
// changed cells only against a full build.
#include "console/picture/frame_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace console {
namespace {

TextCell& cell(Frame& frame, int row, int column) { return frame.cells[(row - 1) * Columns + (column - 1)]; }

// What one pixel must show, worked out alone from the glyph table and the frame.
std::uint32_t expected_pixel(const Frame& frame, int x, int y) {
  const int row = y / GlyphHeight + 1;
  const int column = x / GlyphWidth + 1;
  const int line = y % GlyphHeight;
  const TextCell cell = frame.at(row, column);
  const std::uint32_t foreground = CgaPalette[cell.attribute & 15];
  const std::uint32_t background = CgaPalette[(cell.attribute >> 4) & 7];
  if (frame.blink_on && frame.cursor_visible && frame.cursor_row == row && frame.cursor_column == column &&
      line == CursorPixelRow) {
    return foreground;
  }
  if (frame.blink_on && (cell.attribute & 0x80)) return background;
  const bool set = (Font8x16[cell.character][line] >> (7 - x % GlyphWidth)) & 1;
  return set ? foreground : background;
}

// The first pixel that differs from what the frame must show, as text; empty if none.
std::string first_wrong_pixel(const FrameBuilder& builder, const Frame& frame) {
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const std::uint32_t got = builder.pixels()[y * PictureWidth + x];
      const std::uint32_t want = expected_pixel(frame, x, y);
      if (got != want) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d): %08X, want %08X", x, y, got, want);
        return text;
      }
    }
  }
  return {};
}

// Every code (cells 0 to 255 hold codes 0 to 255, and so on round), every pair of
// foreground and background (the attribute runs through 0 to 127 with the cell),
// blinking cells and a visible cursor on a blinking cell.
Frame every_code_and_colour() {
  Frame frame;
  for (int i = 0; i < CellCount; ++i) {
    frame.cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 128)};
  }
  cell(frame, 10, 5) = {0xDB, 0x80 | 0x1E};  // a full block, yellow on blue, blinking
  cell(frame, 10, 6) = {'A', 0x80 | 0x2F};
  cell(frame, 12, 40) = {'_', 0x80 | 0x07};  // the cursor's cell blinks too
  frame.cursor_visible = true;
  frame.cursor_row = 12;
  frame.cursor_column = 40;
  return frame;
}

TEST(FrameBuilder, DrawsEveryCodeAndColourPairInBothBlinkPhases) {
  for (const bool blink_on : {false, true}) {
    SCOPED_TRACE(blink_on ? "blink on" : "blink off");
    Frame frame = every_code_and_colour();
    frame.blink_on = blink_on;
    FrameBuilder builder;
    EXPECT_EQ(builder.build(frame), CellCount);  // the first build draws everything
    EXPECT_EQ(first_wrong_pixel(builder, frame), "");
  }
}

// A few pixels worked out by hand, so that the reference above cannot share a mistake.
TEST(FrameBuilder, HandCheckedPixels) {
  Frame frame;
  cell(frame, 1, 1) = {0xDB, 0x1E};  // full block: yellow on blue
  cell(frame, 1, 2) = {0xDB, 0x80 | 0x1E};
  cell(frame, 25, 80) = {' ', 0x07};
  frame.cursor_visible = true;
  frame.cursor_row = 25;
  frame.cursor_column = 80;
  FrameBuilder builder;
  const auto pixel = [&](int x, int y) { return builder.pixels()[y * PictureWidth + x]; };

  frame.blink_on = false;  // phase clear: blinking cells show, no cursor
  builder.build(frame);
  EXPECT_EQ(pixel(0, 0), 0xFFFFFF55u);
  EXPECT_EQ(pixel(15, 15), 0xFFFFFF55u);         // the blinking block, showing
  EXPECT_EQ(pixel(639, 384 + 14), 0xFF000000u);  // no cursor yet
  EXPECT_EQ(pixel(16, 0), 0xFF000000u);          // the next cell: a space, grey on black

  frame.blink_on = true;  // phase set: the blinking block shows its background, the cursor shows
  builder.build(frame);
  EXPECT_EQ(pixel(0, 0), 0xFFFFFF55u);
  EXPECT_EQ(pixel(8, 0), 0xFF0000AAu);
  EXPECT_EQ(pixel(15, 15), 0xFF0000AAu);
  for (int x = 632; x < 640; ++x) EXPECT_EQ(pixel(x, 384 + 14), 0xFFAAAAAAu) << x;
  EXPECT_EQ(pixel(632, 384 + 13), 0xFF000000u);
  EXPECT_EQ(pixel(632, 384 + 15), 0xFF000000u);
}

TEST(FrameBuilder, RedrawsOnlyCellsWhoseLookChanged) {
  Frame frame = every_code_and_colour();
  FrameBuilder builder;
  builder.build(frame);
  EXPECT_EQ(builder.build(frame), 0);

  cell(frame, 3, 7).character ^= 1;
  EXPECT_EQ(builder.build(frame), 1);
  EXPECT_EQ(builder.first_changed_row(), 2);
  EXPECT_EQ(builder.last_changed_row(), 2);

  frame.blink_on = true;  // phase set: three blinking cells and the cursor's cell
  EXPECT_EQ(builder.build(frame), 3);
  frame.cursor_column = 41;  // the cursor leaves a cell and reaches another
  EXPECT_EQ(builder.build(frame), 2);

  Frame calm;  // nothing blinks, no cursor: the phase changes nothing
  builder.build(calm);
  calm.blink_on = true;
  EXPECT_EQ(builder.build(calm), 0);
  EXPECT_GT(builder.first_changed_row(), builder.last_changed_row());
}

// Drawing only what changed leaves the picture exactly as a full build would.
TEST(FrameBuilder, IncrementalBuildsMatchAFullBuild) {
  std::mt19937 random(20261214);
  Frame frame = every_code_and_colour();
  FrameBuilder incremental;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int changes = static_cast<int>(random() % 40);
    for (int i = 0; i < changes; ++i) {
      frame.cells[random() % CellCount] = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    }
    if (random() % 3 == 0) {
      frame.cursor_row = static_cast<std::int16_t>(1 + random() % Rows);
      frame.cursor_column = static_cast<std::int16_t>(1 + random() % Columns);
    }
    if (random() % 5 == 0) frame.cursor_visible = !frame.cursor_visible;
    if (random() % 4 == 0) frame.blink_on = !frame.blink_on;
    incremental.build(frame);
    FrameBuilder full;
    full.build(frame);
    ASSERT_EQ(0,
              std::memcmp(incremental.pixels(), full.pixels(), sizeof(std::uint32_t) * PictureWidth * PictureHeight));
  }
  incremental.forget();
  EXPECT_EQ(incremental.build(frame), CellCount);
}

// The glyphs of the generated font are code page 437's: a few with certain shapes.
TEST(Font8x16, KnownGlyphs) {
  EXPECT_EQ(Font8x16[' '], Glyph{});
  EXPECT_EQ(Font8x16[0], Glyph{});
  Glyph full;
  full.fill(0xFF);
  EXPECT_EQ(Font8x16[0xDB], full);                         // full block
  EXPECT_EQ(Font8x16[0xB0][0] | Font8x16[0xB0][1], 0x55);  // light shade: a sparse dot grid
  EXPECT_EQ(Font8x16[0xC9][15], 0x36);                     // double top-left corner: two strokes down
  EXPECT_EQ(Font8x16[0x01][4], 0xA5);                      // smiley's eyes
  EXPECT_EQ(Font8x16['A'][0], 0);
  EXPECT_NE(Font8x16['A'], Font8x16['a']);
}

}  // namespace
}  // namespace console
