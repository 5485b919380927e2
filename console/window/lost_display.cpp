#include "console/window/lost_display.h"

#include <dlfcn.h>

#include <atomic>

namespace console::window {
namespace {

// Xlib's types, as far as this file needs them: a display is only passed along.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

std::atomic<void (*)()> lost_handler{nullptr};

int on_io_error(void* /*display*/) {
  if (auto* handler = lost_handler.load()) handler();
  return 0;
}

}  // namespace

void watch_for_lost_display(void (*on_lost)()) {
  // The library SDL loaded for its X11 driver, if it did: never loaded here ourselves.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!x11) return;
  const auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (set_handler) {
    lost_handler.store(on_lost);
    set_handler(on_io_error);
  }
  dlclose(x11);  // only drops the count this call added; SDL keeps the library loaded
}

}  // namespace console::window
