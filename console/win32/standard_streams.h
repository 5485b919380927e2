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

// Writes all of `bytes` to the standard stream: 0, or the system's error code where it
// cannot take them (ERROR_INVALID_HANDLE where none is there, its reader gone, a disk
// full).
unsigned long write_all(StandardStream stream, std::string_view bytes);

// What a read gave: at least one byte; or none, with the system's error code where the
// read failed, or 0 at the end of the input (a stream that is not there or closed, a pipe whose
// writer is gone, Ctrl+Z on a console) or where the read was broken off (see
// control_events.h).
struct StreamRead {
  std::string bytes{};
  unsigned long error = 0;
};
// Waits for input and returns what came.
StreamRead read_some(StandardStream stream);

// The system's words for an error code, on one line and without a full stop, to be said
// inside a line of the game's.
std::string error_text(unsigned long error);

}  // namespace console::win32
