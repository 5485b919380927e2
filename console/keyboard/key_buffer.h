// The ring of 16 key entries between the keyboard's writers (keyboard.h: one at a time,
// under its lock) and the game thread (the only reader). Each index has one writer at a
// time, and a slot is filled before its index is published (release) and read after
// the index is seen (acquire), so that empty() and a pop need no lock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "console/keyboard/key_table.h"

namespace console {

class KeyBuffer {
 public:
  static constexpr std::uint8_t SlotCount = 16;

  // Writer. False, storing nothing, when 15 entries already wait.
  bool push(KeyEntry entry) {
    const auto write = write_index_.load(std::memory_order_relaxed);
    const auto next = static_cast<std::uint8_t>((write + 1) % SlotCount);
    if (next == read_index_.load(std::memory_order_acquire)) return false;
    slots_[write] = entry;
    write_index_.store(next, std::memory_order_release);
    return true;
  }

  // Reader. The oldest entry, or none when the buffer is empty.
  std::optional<KeyEntry> pop() {
    const auto read = read_index_.load(std::memory_order_relaxed);
    if (read == write_index_.load(std::memory_order_acquire)) return std::nullopt;
    const KeyEntry entry = slots_[read];
    read_index_.store(static_cast<std::uint8_t>((read + 1) % SlotCount), std::memory_order_release);
    return entry;
  }

  // Either side, as a hint: the other side may change the answer at any moment.
  bool empty() const {
    return read_index_.load(std::memory_order_acquire) == write_index_.load(std::memory_order_acquire);
  }
  bool full() const {
    const auto next = static_cast<std::uint8_t>((write_index_.load(std::memory_order_acquire) + 1) % SlotCount);
    return next == read_index_.load(std::memory_order_acquire);
  }

 private:
  std::array<KeyEntry, SlotCount> slots_{};
  std::atomic<std::uint8_t> read_index_{0};
  std::atomic<std::uint8_t> write_index_{0};
};

}  // namespace console
