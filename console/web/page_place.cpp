#include "console/web/page_place.h"

#include <emscripten.h>

#include <cstddef>
#include <string>

namespace console {
namespace {

// The most a place may hold; anything longer is no place this game wrote.
constexpr int MostPlaceBytes = 256;

// The record's UTF-8 bytes into `into` (room for `room` bytes and a zero); its length in
// bytes, -1 when none is kept.
// JavaScript, which the formatter would take for C++:
// clang-format off
EM_JS(int, page_read_place, (char* into, int room), {
  const record = window.dunmarrowPage.readPlace();
  if (record === null || record === undefined) return -1;
  const length = lengthBytesUTF8(record);
  if (length < room) stringToUTF8(record, into, room);
  return length;
});
EM_JS(void, page_keep_place, (const char* record), { window.dunmarrowPage.keepPlace(UTF8ToString(record)); });
EM_JS(void, page_forget_place, (), { window.dunmarrowPage.forgetPlace(); });
// clang-format on

}  // namespace

void PagePlace::write(std::string_view record) { page_keep_place(std::string(record).c_str()); }

void PagePlace::remove() { page_forget_place(); }

std::string page_place_at_start(bool (*accepts)(std::string_view record)) {
  if (accepts == nullptr) return {};
  std::string record(MostPlaceBytes + 1, '\0');
  const int length = page_read_place(record.data(), static_cast<int>(record.size()));
  if (length <= 0 || length > MostPlaceBytes) return {};
  record.resize(static_cast<std::size_t>(length));
  return accepts(record) ? record : std::string();
}

}  // namespace console
