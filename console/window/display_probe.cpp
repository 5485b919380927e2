#include "console/window/display_probe.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace console {
namespace {

bool named(const char* value) { return value && *value; }

// A Wayland compositor runs where its socket is: WAYLAND_DISPLAY names it in
// XDG_RUNTIME_DIR, or is a path of its own.
bool wayland_socket_exists(const char* display, const char* runtime_dir) {
  if (!named(display)) return false;
  std::string path = display;
  if (path[0] != '/') {
    if (!named(runtime_dir)) return false;
    path = std::string(runtime_dir) + "/" + path;
  }
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

DisplayServers find_display_servers() {
  DisplayServers servers;
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  servers.x11 = named(std::getenv("DISPLAY"));
  servers.wayland = wayland_socket_exists(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
  servers.named_driver = named(std::getenv("SDL_VIDEODRIVER"));
  // NOLINTEND(concurrency-mt-unsafe)
  return servers;
}

}  // namespace console
