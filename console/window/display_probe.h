// Which display servers the window may be opened on, found before SDL is loaded, so
// that a program with none stays in the terminal without loading SDL at all.
#pragma once

namespace console {

struct DisplayServers {
  bool x11 = false;           // DISPLAY names an X server
  bool wayland = false;       // a Wayland compositor's socket is there
  bool named_driver = false;  // SDL_VIDEODRIVER names SDL's video driver itself

  bool any() const { return x11 || wayland || named_driver; }
};

// Main thread, before any other thread starts (it reads the environment).
DisplayServers find_display_servers();

}  // namespace console
