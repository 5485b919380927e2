#include "desktop/png_image.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace desktop {
namespace {

void put_u32(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

const Bytef* bytes_of(std::string_view text) { return reinterpret_cast<const Bytef*>(text.data()); }

// Length, type, data and the CRC-32 of type and data.
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, bytes_of(type), static_cast<uInt>(type.size()));
  crc = crc32(crc, bytes_of(data), static_cast<uInt>(data.size()));
  out += type;
  out += data;
  put_u32(out, static_cast<std::uint32_t>(crc));
}

// Each row: filter type 0 (none), then the pixels eight to a byte, the leftmost in bit 7.
std::string scanlines(const TwoColourImage& image) {
  std::string raw;
  const int row_bytes = (image.width + 7) / 8;
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    for (int byte = 0; byte < row_bytes; ++byte) {
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        const bool set = x < image.width && image.pixels[static_cast<std::size_t>(y) * image.width + x];
        bits |= (set ? 0x80U : 0U) >> bit;
      }
      raw += static_cast<char>(bits);
    }
  }
  return raw;
}

// The zlib stream PNG's image data is: deflate at its best compression.
std::string zlib_deflated(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes_of(raw), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the image data");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string encode_png(const TwoColourImage& image) {
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(image.width));
  put_u32(header, static_cast<std::uint32_t>(image.height));
  header += '\x01';                // bit depth
  header += '\x03';                // colour type: palette
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace

  std::string palette;
  for (const Rgb colour : image.colours) {
    palette += static_cast<char>(colour.red);
    palette += static_cast<char>(colour.green);
    palette += static_cast<char>(colour.blue);
  }

  std::string out = "\x89PNG\r\n\x1A\n";
  put_chunk(out, "IHDR", header);
  put_chunk(out, "PLTE", palette);
  put_chunk(out, "IDAT", zlib_deflated(scanlines(image)));
  put_chunk(out, "IEND", "");
  return out;
}

}  // namespace desktop
