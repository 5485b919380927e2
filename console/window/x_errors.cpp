/*
 * Loads Xlib at run time and installs two handlers that sort its errors and pass them to the
 * caller's callbacks. The sorting turns on one shared value, the X id of the program's own window:
 * while it is zero, a failed request just sets a flag for the opener to read afterwards; later,
 * the error's code and resource choose between a close request and a failure. Callbacks and text
 * lookup are stored before the handlers go in, because an error may arrive on another thread.
 */
#include "console/window/x_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace console {
namespace {

using SetIoErrorHandler = decltype(&XSetIOErrorHandler);
using SetErrorHandler = decltype(&XSetErrorHandler);
using GetErrorText = decltype(&XGetErrorText);

// Set on the main thread before the handlers are installed; read by them on any thread.
XErrorHandlers handlers;
GetErrorText get_error_text = nullptr;
std::atomic<unsigned long> own_window{0};
std::atomic<bool> failed_while_opening{false};

int on_io_error(Display* /*display*/) {
  handlers.lost();
  return 0;  // not reached: Xlib would end the process
}

int on_error(Display* display, XErrorEvent* error) {
  switch (x_error_meaning(error->error_code, error->resourceid, own_window.load())) {
    case XErrorMeaning::WhileOpening: failed_while_opening.store(true); break;
    case XErrorMeaning::WindowGone: handlers.window_gone(); break;
    case XErrorMeaning::Failure: {
      char text[256] = "unknown error";
      get_error_text(display, error->error_code, text, sizeof text);
      char description[512];
      std::snprintf(description, sizeof description, "X error: %s (request %d.%d, resource 0x%lx, error code %d)", text,
                    error->request_code, error->minor_code, error->resourceid, error->error_code);
      handlers.failure(description);
      break;
    }
  }
  // Xlib ignores this value; returning at all is what lets the program go on after an error while
  // opening or about a window already gone.
  return 0;
}

}  // namespace

XErrorMeaning x_error_meaning(int error_code, unsigned long resource, unsigned long own_window) {
  // Tested first: with no window yet, a bad window error about resource 0 would otherwise equal
  // own_window and pass for WindowGone.
  if (own_window == 0) return XErrorMeaning::WhileOpening;
  if ((error_code == XBadWindow || error_code == XBadDrawable) && resource == own_window) {
    return XErrorMeaning::WindowGone;
  }
  return XErrorMeaning::Failure;
}

bool watch_x_errors(const XErrorHandlers& wanted) {
  // The library SDL's X driver loads by this same name; kept loaded for good, as SDL
  // keeps it.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  const auto set_io_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  const auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  get_error_text = reinterpret_cast<GetErrorText>(dlsym(x11, "XGetErrorText"));
  // Nothing is installed unless all three functions are found, so a false return leaves Xlib's
  // handlers as they were.
  if (!set_io_handler || !set_handler || !get_error_text) return false;
  handlers = wanted;
  own_window.store(0);
  failed_while_opening.store(false);
  set_io_handler(on_io_error);
  set_handler(on_error);
  return true;
}

void set_own_x_window(unsigned long window) { own_window.store(window); }

bool x_request_failed_while_opening() { return failed_while_opening.load(); }

}  // namespace console
