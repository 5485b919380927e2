#include "console/win32/standard_streams.h"

#include <windows.h>

#include <array>

#include "console/win32/wide_text.h"

namespace console::win32 {
namespace {

HANDLE handle_of(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input: return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::Output: return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::Error: return GetStdHandle(STD_ERROR_HANDLE);
  }
  return nullptr;
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

StreamKind stream_kind(StandardStream stream) {
  const HANDLE handle = handle_of(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return StreamKind::None;
  if (is_console(handle)) return StreamKind::Console;
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_CHAR: return StreamKind::File;
    case FILE_TYPE_PIPE: return StreamKind::Pipe;
    default: return StreamKind::None;
  }
}

bool write_all(StandardStream stream, std::string_view bytes) {
  const HANDLE handle = handle_of(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  if (is_console(handle)) {
    const std::wstring wide = wide_of_utf8(bytes);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
      if (!WriteConsoleW(handle, rest.data(), size, &written, nullptr) || written == 0) return false;
      rest.remove_prefix(written);
    }
    return true;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::optional<std::string> read_some(StandardStream stream) {
  const HANDLE handle = handle_of(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::nullopt;
  if (is_console(handle)) {
    std::array<wchar_t, 1024> wide;
    DWORD count = 0;
    if (!ReadConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &count, nullptr) || count == 0) {
      return std::nullopt;
    }
    std::string bytes = utf8_of_wide({wide.data(), count});
    // Ctrl+Z at the start of a line is the console's end of input, as in every
    // Windows program that reads lines.
    if (bytes.starts_with('\x1a')) return std::nullopt;
    return bytes;
  }
  std::array<char, 4096> bytes;
  DWORD count = 0;
  if (!ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) || count == 0) {
    return std::nullopt;  // the end of a file or pipe, or a read broken off
  }
  return std::string(bytes.data(), count);
}

}  // namespace console::win32
