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

unsigned long write_all(StandardStream stream, std::string_view bytes) {
  const HANDLE handle = handle_of(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  if (is_console(handle)) {
    const std::wstring wide = wide_of_utf8(bytes);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      DWORD written = 0;
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 16384));
      if (!WriteConsoleW(handle, rest.data(), size, &written, nullptr)) return GetLastError();
      if (written == 0) return ERROR_WRITE_FAULT;
      rest.remove_prefix(written);
    }
    return 0;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return 0;
}

StreamRead read_some(StandardStream stream) {
  const HANDLE handle = handle_of(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  if (is_console(handle)) {
    std::array<wchar_t, 1024> wide;
    DWORD count = 0;
    // A read broken off by Ctrl+C fails, or gives nothing: no fault of the input.
    if (!ReadConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &count, nullptr) || count == 0) {
      return {};
    }
    std::string bytes = utf8_of_wide({wide.data(), count});
    // Ctrl+Z at the start of a line is the console's end of input, as in every
    // Windows program that reads lines.
    if (bytes.starts_with('\x1a')) return {};
    return {.bytes = std::move(bytes)};
  }
  std::array<char, 4096> bytes;
  DWORD count = 0;
  if (!ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writer is gone has ended; a read broken off is for the caller to tell.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_OPERATION_ABORTED) return {};
    // A handle that is no stream any more (input closed) has nothing to give either.
    if (error == ERROR_INVALID_HANDLE) return {};
    return {.error = error};
  }
  return {.bytes = std::string(bytes.data(), count)};
}

std::string error_text(unsigned long error) {
  wchar_t* words = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text = length > 0 ? utf8_of_wide({words, length}) : "error " + std::to_string(error);
  if (words != nullptr) LocalFree(words);
  // Said inside a line of ours: without Windows' line end and full stop.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

}  // namespace console::win32
