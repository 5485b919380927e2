// Draws the game's icon at one size as a PNG: the prompt and its cursor, "> _" in two
// cells of the console's own 8 x 16 font, black on the game's green, each font pixel
// a square of SIZE / 16 pixels. Runs at build time.
//   draw_icon SIZE FILE    (SIZE a multiple of 16)
//   draw_icon ico FILE     (a Windows icon holding 16, 32, 48 and 256)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "adventure/colours.h"
#include "console/picture/font_8x16.h"
#include "console/screen/text_screen.h"
#include "desktop/ico_image.h"
#include "desktop/png_image.h"

namespace {

constexpr unsigned char Cells[] = {'>', '_'};
constexpr int PictureSize = 16;  // two cells of 8 x 16
static_assert(std::size(Cells) * console::GlyphWidth == PictureSize);
static_assert(console::GlyphHeight == PictureSize);

desktop::Rgb rgb_of(int colour) {
  const std::uint32_t argb = console::CgaPalette[colour];
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb)};
}

bool ink_at(int x, int y) {
  const auto& glyph = console::Font8x16[Cells[x / console::GlyphWidth]];
  return (glyph[y] & (0x80U >> (x % console::GlyphWidth))) != 0;
}

desktop::TwoColourImage draw(int size) {
  // The game's colour pair as the screen shows it: its attribute keeps three bits of
  // the background.
  console::TextScreen screen;
  console::set_colors(screen, adventure::TextColour, adventure::BackgroundColour);
  const std::uint8_t attribute = console::current_attribute(screen);
  const int ink = attribute & 15;
  const int paper = (attribute >> 4) & 7;

  const int scale = size / PictureSize;
  desktop::TwoColourImage image{size, size, {rgb_of(paper), rgb_of(ink)}, {}};
  image.pixels.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      image.pixels[static_cast<std::size_t>(y) * size + x] = ink_at(x / scale, y / scale);
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ico = argc == 3 && std::string(argv[1]) == "ico";
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (!ico && (size < PictureSize || size % PictureSize != 0 || size > 1024)) {
    std::fprintf(stderr, "usage: draw_icon SIZE FILE (SIZE a multiple of 16, at most 1024)\n"
                         "       draw_icon ico FILE\n");
    return 2;
  }
  const std::string bytes = ico ? desktop::encode_ico({draw(16), draw(32), draw(48), draw(256)})
                                : desktop::encode_png(draw(size));
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "draw_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
