#include "console/terminal/colour_depth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace console {

ColourDepth choose_colour_depth(std::string_view term, std::string_view colorterm,
                                std::optional<int> terminfo_colours) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::Direct;
  if (term.ends_with("-direct")) return ColourDepth::Direct;
  if (terminfo_colours) return *terminfo_colours >= 256 ? ColourDepth::Indexed256 : ColourDepth::Ansi16;
  if (term.find("256color") != std::string_view::npos) return ColourDepth::Indexed256;
  return ColourDepth::Ansi16;
}

// A compiled entry: a header of six little-endian 16-bit numbers (magic, sizes of the
// names, booleans, numbers, strings and string table), the names, one byte per
// boolean, padding to an even offset, then the numbers: 16-bit in the legacy format
// (magic 0432), 32-bit in the extended one (magic 01036). `colors` is number 13.
std::optional<int> terminfo_colours(std::string_view entry) {
  constexpr int ColorsIndex = 13;
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(entry[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(entry[at + 1])) << 8;
  };
  if (entry.size() < 12) return std::nullopt;
  const unsigned magic = u16(0);
  const std::size_t number_size = magic == 0432 ? 2 : magic == 01036 ? 4 : 0;
  if (number_size == 0) return std::nullopt;
  const std::size_t names = u16(2), booleans = u16(4), numbers = u16(6);
  if (numbers <= ColorsIndex) return std::nullopt;
  std::size_t at = 12 + names + booleans;
  at += at % 2;
  at += ColorsIndex * number_size;
  if (at + number_size > entry.size()) return std::nullopt;
  long value = static_cast<long>(u16(at));
  if (number_size == 4) {
    value |= static_cast<long>(u16(at + 2)) << 16;
    if (value > 0x7FFFFFFFL) return std::nullopt;  // negative: absent
  } else if (value >= 0x8000) {
    return std::nullopt;  // -1 absent, -2 cancelled
  }
  return static_cast<int>(value);
}

namespace {

// The most bytes a compiled entry may have: the extended format's limit (the legacy
// format's is 4,096).
constexpr off_t LongestEntry = 32768;

// The file's bytes when it is a regular file of at most LongestEntry bytes. Opened
// without blocking, so that a FIFO or a device named there holds nothing up.
std::optional<std::string> read_entry_file(const std::string& path, bool& exists) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  exists = fd >= 0 || (errno != ENOENT && errno != ENOTDIR);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> entry;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= LongestEntry) {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (done == bytes.size()) entry = std::move(bytes);
  }
  ::close(fd);
  return entry;
}

}  // namespace

std::optional<std::string> read_terminfo_entry(std::string_view term) {
  if (term.empty() || term.find('/') != std::string_view::npos) return std::nullopt;
  std::array<std::string, 6> directories;
  // The presentation opens before any other thread of the program starts.
  // NOLINTBEGIN(concurrency-mt-unsafe)
  if (const char* own = std::getenv("TERMINFO")) directories[0] = own;
  if (const char* home = std::getenv("HOME")) directories[1] = std::string(home) + "/.terminfo";
  // NOLINTEND(concurrency-mt-unsafe)
  directories[2] = "/etc/terminfo";
  directories[3] = "/lib/terminfo";
  directories[4] = "/usr/share/terminfo";
  directories[5] = "/usr/lib/terminfo";
  for (const auto& directory : directories) {
    if (directory.empty()) continue;
    bool exists = false;
    auto entry = read_entry_file(directory + "/" + term.front() + "/" + std::string(term), exists);
    // The first entry found is the terminal's description, whatever it holds: one
    // that is no regular file or too long makes the terminal an unknown one.
    if (exists) return entry;
  }
  return std::nullopt;
}

std::uint8_t nearest_256_colour(std::uint32_t rgb) {
  constexpr std::array<int, 6> Levels = {0, 95, 135, 175, 215, 255};
  const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  const auto distance = [&](int r, int g, int b) {
    return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
  };
  const auto nearest_level = [&](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(Levels[i] - value) < std::abs(Levels[best] - value)) best = i;
    }
    return best;
  };
  const int r = nearest_level(red), g = nearest_level(green), b = nearest_level(blue);
  int best_index = 16 + 36 * r + 6 * g + b;
  int best_distance = distance(Levels[r], Levels[g], Levels[b]);
  for (int i = 0; i < 24; ++i) {  // the grey ramp: 8, 18, ... 238
    const int grey = 8 + 10 * i;
    if (const int d = distance(grey, grey, grey); d < best_distance) {
      best_distance = d;
      best_index = 232 + i;
    }
  }
  return static_cast<std::uint8_t>(best_index);
}

std::uint8_t ansi_colour(std::uint8_t palette_index) {
  constexpr std::array<std::uint8_t, 8> Ansi = {0, 4, 2, 6, 1, 5, 3, 7};
  return Ansi[palette_index & 7];
}

namespace {

void append_rgb(std::string& out, std::uint32_t rgb) {
  out += std::to_string((rgb >> 16) & 0xFF);
  out += ';';
  out += std::to_string((rgb >> 8) & 0xFF);
  out += ';';
  out += std::to_string(rgb & 0xFF);
}

// The one colour's parameters: the foreground's (30s, 38) or the background's (40s, 48).
void append_colour(std::string& out, ColourDepth depth, std::uint8_t index, std::uint32_t rgb, bool background) {
  switch (depth) {
    case ColourDepth::Direct:
      out += background ? "48;2;" : "38;2;";
      append_rgb(out, rgb);
      return;
    case ColourDepth::Indexed256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(nearest_256_colour(rgb));
      return;
    case ColourDepth::Ansi16:
      out += std::to_string((background ? 40 : 30) + (index < 8 ? 0 : 60) + ansi_colour(index));
      return;
  }
}

}  // namespace

void append_foreground(std::string& out, ColourDepth depth, std::uint8_t index, std::uint32_t rgb) {
  append_colour(out, depth, index, rgb, false);
}

void append_background(std::string& out, ColourDepth depth, std::uint8_t index, std::uint32_t rgb) {
  append_colour(out, depth, index, rgb, true);
}

}  // namespace console
