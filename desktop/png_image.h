// A two-colour picture written as a PNG file: one bit a pixel, the image data
// compressed by zlib.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct Rgb {
  std::uint8_t red, green, blue;
};

// `pixels` holds width * height entries, row by row from the top: false takes the
// first colour, true the second.
struct TwoColourImage {
  int width = 0;
  int height = 0;
  std::array<Rgb, 2> colours{};
  std::vector<bool> pixels;
};

// The PNG file's bytes.
std::string encode_png(const TwoColourImage& image);

}  // namespace desktop
