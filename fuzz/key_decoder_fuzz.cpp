// libFuzzer target for the terminal key decoder: any bytes, cut into chunks fed at
// times the input chooses, must decode without a fault, never hold more than one
// sequence's bytes, and always be resolved by the timeouts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using console::KeyDecoder;
  if (size < 2) return 0;
  // The first byte is the interrupt character; after it, each chunk is led by a byte
  // giving its length (clamped to 1..16) and the milliseconds since the last (0..127).
  KeyDecoder decoder(data[0]);
  auto now = KeyDecoder::Clock::time_point{};
  std::vector<console::KeyEvent> out;
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t lead = data[at++];
    const std::size_t length = std::min<std::size_t>(1 + (lead & 0x0F), size - at);
    now += std::chrono::milliseconds((lead >> 4) * 8);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now, out);
    at += length;
    if (const auto deadline = decoder.deadline(); deadline && *deadline < now) std::abort();
    if (decoder.held_bytes() > 64) std::abort();  // strings and long sequences are not kept
  }
  decoder.expire(now + KeyDecoder::StringTimeout, out);
  if (decoder.deadline()) std::abort();  // the timeout resolves whatever was pending
  for (const auto& event : out) {
    if (event.key > console::Key::NumLock) std::abort();
  }
  return 0;
}
