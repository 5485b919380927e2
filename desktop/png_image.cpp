#include "desktop/png_image.h"

#include <algorithm>
#include <string_view>

namespace desktop {
namespace {

// The checksums PNG asks for: CRC-32 over each chunk, Adler-32 over the zlib data.
std::uint32_t crc32(const std::string& bytes, std::size_t begin, std::size_t end) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = begin; i < end; ++i) {
    crc ^= static_cast<std::uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

std::uint32_t adler32(const std::string& bytes) {
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521U;
    b = (b + a) % 65521U;
  }
  return (b << 16) | a;
}

void put_u32(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

// Length, type, data and the CRC of type and data.
void put_chunk(std::string& out, std::string_view type, const std::string& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t begin = out.size();
  out += type;
  out += data;
  put_u32(out, crc32(out, begin, out.size()));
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

// A zlib stream of stored blocks, at most 65535 bytes each: deflate without compression,
// which every PNG reader takes.
std::string zlib_stored(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  put_u32(out, adler32(raw));
  return out;
}

}  // namespace

std::string encode_png(const TwoColourImage& image) {
  std::string header;
  put_u32(header, static_cast<std::uint32_t>(image.width));
  put_u32(header, static_cast<std::uint32_t>(image.height));
  header += '\x01';  // bit depth
  header += '\x03';  // colour type: palette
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
  put_chunk(out, "IDAT", zlib_stored(scanlines(image)));
  put_chunk(out, "IEND", "");
  return out;
}

}  // namespace desktop
