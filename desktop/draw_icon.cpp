// Draws the game's icon at one size as a PNG: the prompt and its cursor, "> _" in two
// cells of the console's own 8 x 16 font, black on the game's green, each font pixel
// a square of SIZE / 16 pixels. Runs at build time.
//   draw_icon SIZE FILE            (SIZE a multiple of 16)
//   draw_icon maskable SIZE FILE   (the picture inside the middle circle of 80 % that a
//                                   phone's mask keeps, on green to the edges)
//   draw_icon ico FILE             (a Windows icon holding 16, 32, 48 and 256)
//   draw_icon colours              (prints the paper's and the ink's, "#rrggbb #rrggbb")
#include <cmath>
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
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
}

bool ink_at(int x, int y) {
  const auto& glyph = console::Font8x16[Cells[x / console::GlyphWidth]];
  return (glyph[y] & (0x80U >> (x % console::GlyphWidth))) != 0;
}

struct Colours {
  desktop::Rgb paper;
  desktop::Rgb ink;
};

// The game's colour pair as the screen shows it: its attribute keeps three bits of the
// background.
Colours game_colours() {
  console::TextScreen screen;
  console::set_colors(screen, adventure::TextColour, adventure::BackgroundColour);
  const std::uint8_t attribute = console::current_attribute(screen);
  return {rgb_of((attribute >> 4) & 7), rgb_of(attribute & 15)};
}

// The picture at `scale` pixels a font pixel, in the middle of a square of `size`.
desktop::TwoColourImage draw(int size, int scale) {
  const Colours colours = game_colours();
  const int margin = (size - scale * PictureSize) / 2;
  desktop::TwoColourImage image{size, size, {colours.paper, colours.ink}, {}};
  image.pixels.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int px = x - margin;
      const int py = y - margin;
      const bool inside = px >= 0 && py >= 0 && px < scale * PictureSize && py < scale * PictureSize;
      image.pixels[static_cast<std::size_t>(y) * size + x] = inside && ink_at(px / scale, py / scale);
    }
  }
  return image;
}

desktop::TwoColourImage draw(int size) { return draw(size, size / PictureSize); }

// A maskable icon: the whole picture inside the circle of 80 % of the size, which every
// mask keeps, at the largest whole scale whose square fits in it.
desktop::TwoColourImage draw_maskable(int size) {
  const int scale = static_cast<int>(std::floor(0.8 * size / std::sqrt(2.0) / PictureSize));
  return draw(size, scale);
}

std::string hex_of(desktop::Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (argc == 2 && first == "colours") {
    const Colours colours = game_colours();
    std::printf("%s %s\n", hex_of(colours.paper).c_str(), hex_of(colours.ink).c_str());
    return 0;
  }
  const bool ico = argc == 3 && first == "ico";
  const bool maskable = argc == 4 && first == "maskable";
  const int size = argc == 3 ? std::atoi(argv[1]) : maskable ? std::atoi(argv[2]) : 0;
  if (!ico && (size < PictureSize || size % PictureSize != 0 || size > 1024)) {
    std::fprintf(stderr,
                 "usage: draw_icon SIZE FILE (SIZE a multiple of 16, at most 1024)\n"
                 "       draw_icon maskable SIZE FILE\n"
                 "       draw_icon ico FILE\n"
                 "       draw_icon colours\n");
    return 2;
  }
  const std::string bytes = ico        ? desktop::encode_ico({draw(16), draw(32), draw(48), draw(256)})
                            : maskable ? desktop::encode_png(draw_maskable(size))
                                       : desktop::encode_png(draw(size));
  const char* path = argv[argc - 1];
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "draw_icon: cannot write %s\n", path);
    return 1;
  }
  return 0;
}
