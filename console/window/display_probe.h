// Which display servers the window may be opened on, found before SDL is loaded: a
// server counts only when it is named and answers the opening of a connection within
// DisplayAnswerDeadline. One that accepts and stays silent, is stopped, or hangs up is
// no display, and SDL (whose own connect waits without end) is never given it.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace console {

// A server on this machine answers the opening handshake in well under a millisecond,
// and one reached over a slow network in a few hundred; after a second the player
// would take the game for hung. A second is also the longest a broken display can
// delay the terminal.
inline constexpr std::chrono::milliseconds DisplayAnswerDeadline{1000};

struct DisplayServers {
  bool x11 = false;      // DISPLAY names an X server that answered
  bool wayland = false;  // WAYLAND_DISPLAY names a compositor that answered
};

// Main thread, before any other thread starts (it reads the environment): the named
// servers that answer, both asked at once within one DisplayAnswerDeadline. Prints
// nothing, and loads no library.
DisplayServers probe_display_servers();

// SDL's video drivers in `wanted` (its names, comma-separated) that may be tried:
// "x11" and "wayland" only where their server answered, any other as it is.
std::string usable_video_drivers(const std::string& wanted, DisplayServers answered);

// What the first bytes a server sent back say, so far (pure, for the probe, the tests
// and the fuzzing): not enough yet, a display server's answer, or none.
enum class DisplayVerdict { Waiting, Answered, Silent };
// To X's connection setup: an answer's 8-byte header that says Failed, Success or
// Authenticate.
DisplayVerdict judge_x_answer(std::span<const std::uint8_t> answer);
// To wl_display.get_registry (new id 2) and wl_display.sync (new id 3): events up to the
// callback's done; a wl_display.error, or bytes that are no Wayland message, are none.
DisplayVerdict judge_wayland_answer(std::span<const std::uint8_t> answer);

// Where the X server that DISPLAY names listens: a local socket (tried in the
// abstract namespace first, then as a file) or a TCP host and port. Empty `host` and
// `socket_path` when DISPLAY is not one this program can reach.
struct XServerAddress {
  std::string socket_path;  // a local socket: "/tmp/.X11-unix/X0"
  std::string host;         // over TCP: the host name or address
  int port = 0;
};
XServerAddress x_server_address(const std::string& display);

}  // namespace console
