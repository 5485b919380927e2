// The standard handles of a Windows process as streams of UTF-8 bytes, whatever they are:
// a console is written and read in UTF-16 (its own code page never enters), a file or
// a pipe takes and gives the bytes as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console::win32 {

enum class StreamKind {
  None,     // no handle: closed, or a program with no console started without one
  Console,  // a console's input or screen buffer
  File,     // a disk file, or a character device that is no console (NUL)
  Pipe,
};

enum class StandardStream { Input, Output, Error };

// What the standard handle is now.
StreamKind stream_kind(StandardStream stream);

// Writes all of `bytes` to the standard stream; false when it cannot take them (none is
// there, or its reader is gone).
bool write_all(StandardStream stream, std::string_view bytes);

// Waits for input and returns what came, at least one byte; none at the end of the input,
// on an error, or when the wait was broken off (see control_events.h).
std::optional<std::string> read_some(StandardStream stream);

}  // namespace console::win32
