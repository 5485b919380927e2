// What the fuzz targets share: the input read as a stream of bytes that never runs
// dry (past its end it reads zeros), and a check that stops the run on a broken rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  std::uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::uint16_t word() {
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
};

inline void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace fuzz
