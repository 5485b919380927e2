#include "desktop/ico_image.h"

#include <cstdint>

namespace desktop {
namespace {

void put16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// A bitmap entry: the header, the pixels as BGRA from the bottom row up, and the
// transparency mask, all opaque.
std::string bitmap_entry(const TwoColourImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t mask_row = (width + 31) / 32 * 4;
  const std::uint32_t pixels_size = width * height * 4 + mask_row * height;
  std::string out;
  put32(out, 40);  // the header's size
  put32(out, width);
  put32(out, height * 2);  // the pixels and the mask, one above the other
  put16(out, 1);           // planes
  put16(out, 32);          // bits a pixel
  put32(out, 0);           // no compression
  put32(out, pixels_size);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: none
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Rgb colour = image.colours[image.pixels[row * width + x] ? 1 : 0];
      out.push_back(static_cast<char>(colour.blue));
      out.push_back(static_cast<char>(colour.green));
      out.push_back(static_cast<char>(colour.red));
      out.push_back(static_cast<char>(0xff));
    }
  }
  out.append(static_cast<std::size_t>(mask_row) * height, '\0');
  return out;
}

}  // namespace

std::string encode_ico(const std::vector<TwoColourImage>& images) {
  std::vector<std::string> entries;
  entries.reserve(images.size());
  for (const TwoColourImage& image : images) {
    entries.push_back(image.width >= 256 ? encode_png(image) : bitmap_entry(image));
  }
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<unsigned>(images.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto side = static_cast<unsigned>(images[i].width);
    out.push_back(static_cast<char>(side >= 256 ? 0 : side));  // 0 stands for 256
    out.push_back(static_cast<char>(side >= 256 ? 0 : side));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(entries[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(entries[i].size());
  }
  for (const std::string& entry : entries) out += entry;
  return out;
}

}  // namespace desktop
