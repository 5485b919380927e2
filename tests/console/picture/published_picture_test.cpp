// The picture handed from the display loop to the window's main thread: the rows told
// to the upload are every row that changed since the main thread last took it, so a
// texture that keeps the other rows ends up as the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "console/picture/published_picture.h"

namespace console {
namespace {

struct Taken {
  int first_row;
  int last_row;
  std::vector<std::uint32_t> pixels;
};

Taken take(PublishedPicture& published, bool always, Frame& shown) {
  Taken taken{Rows, -1, {}};
  const bool took = published.take(
      always,
      [&](const std::uint32_t* pixels, int first_row, int last_row) {
        taken = {first_row, last_row,
                 std::vector<std::uint32_t>(pixels, pixels + static_cast<std::size_t>(PictureWidth) * PictureHeight)};
      },
      shown);
  EXPECT_EQ(took, always || !taken.pixels.empty());
  return taken;
}

// A texture that keeps what it was given: only the rows told are copied into it.
void upload_rows(std::vector<std::uint32_t>& texture, const Taken& taken) {
  for (int row = taken.first_row; row <= taken.last_row; ++row) {
    const std::size_t begin = static_cast<std::size_t>(row) * GlyphHeight * PictureWidth;
    std::copy_n(taken.pixels.begin() + static_cast<std::ptrdiff_t>(begin), GlyphHeight * PictureWidth,
                texture.begin() + static_cast<std::ptrdiff_t>(begin));
  }
}

TEST(PublishedPicture, TellsTheRowsChangedSinceTheLastTake) {
  FrameBuilder builder;
  PublishedPicture published;
  Frame shown;
  std::vector<std::uint32_t> texture(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0);

  Frame frame;
  builder.build(frame);
  EXPECT_TRUE(published.publish(builder, frame)) << "the first picture wakes the main thread";
  Taken taken = take(published, false, shown);
  EXPECT_EQ(taken.first_row, 0) << "the first build changes every row";
  EXPECT_EQ(taken.last_row, Rows - 1);
  upload_rows(texture, taken);

  // Two pictures before the main thread looks: the second replaces the first, and the
  // rows of both are told.
  frame.cells[3 * Columns + 5].character = 'a';
  builder.build(frame);
  EXPECT_TRUE(published.publish(builder, frame));
  frame.cells[10 * Columns + 70].character = 'b';
  builder.build(frame);
  EXPECT_FALSE(published.publish(builder, frame)) << "the main thread is woken once for both";
  taken = take(published, false, shown);
  EXPECT_EQ(taken.first_row, 3);
  EXPECT_EQ(taken.last_row, 10);
  upload_rows(texture, taken);
  EXPECT_EQ(shown.at(11, 71).character, 'b');
  EXPECT_EQ(texture, std::vector<std::uint32_t>(builder.pixels(), builder.pixels() + texture.size()))
      << "the texture of the rows told is the whole picture";

  // Nothing waits: only a take that must show the picture anyway calls the upload, with
  // every row, as a texture that lost its content needs.
  taken = take(published, false, shown);
  EXPECT_TRUE(taken.pixels.empty());
  taken = take(published, true, shown);
  EXPECT_EQ(taken.first_row, 0);
  EXPECT_EQ(taken.last_row, Rows - 1);
}

}  // namespace
}  // namespace console
