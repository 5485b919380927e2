#include "console/window/lost_display.h"

#include <dlfcn.h>

#include <atomic>

namespace console {
namespace {

// Xlib's types, as far as this file needs them: a display and an error event are only
// passed along.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
using ErrorHandler = int (*)(void* display, void* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);

std::atomic<void (*)()> lost_handler{nullptr};
std::atomic<void (*)()> error_handler{nullptr};

int on_io_error(void* /*display*/) {
  if (auto* handler = lost_handler.load()) handler();
  return 0;
}

int on_error(void* /*display*/, void* /*error*/) {
  if (auto* handler = error_handler.load()) handler();
  return 0;
}

}  // namespace

void watch_for_lost_display(void (*on_lost)(), void (*on_error_met)()) {
  // The library SDL loaded for its X11 driver, if it did: never loaded here ourselves.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!x11) return;
  const auto set_io_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  const auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  if (set_io_handler && set_handler) {
    lost_handler.store(on_lost);
    error_handler.store(on_error_met);
    set_io_handler(on_io_error);
    set_handler(on_error);
  }
  dlclose(x11);  // only drops the count this call added; SDL keeps the library loaded
}

}  // namespace console
