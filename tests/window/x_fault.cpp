// Faults from outside for the window's X error handling, as another X client can cause
// them:
//   x_fault destroy WINDOW_ID     destroys the game's window under it (any client may):
//                                 what the game then asks about it fails, about its own
//                                 window, which is gone
//   x_fault drop-offer WINDOW_ID  offers the window a drop (XdndEnter) from a window no
//                                 longer there, with more types than the message holds,
//                                 so that the game asks about the source window and gets
//                                 an error about a window not its own
// on $DISPLAY.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void offer_drop(Display* display, Window target) {
  // A window made and destroyed at once: its id names no window now.
  const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, source);
  XSync(display, False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(display, "XdndEnter", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(source);
  event.xclient.data.l[1] = (5L << 24) | 1;  // protocol version 5; the types are in XdndTypeList
  XSendEvent(display, target, False, NoEventMask, &event);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string fault = argc == 3 ? argv[1] : "";
  if (fault != "destroy" && fault != "drop-offer") {
    std::fprintf(stderr, "usage: x_fault destroy|drop-offer WINDOW_ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_fault: no display\n");
    return 1;
  }
  const Window target = std::strtoul(argv[2], nullptr, 0);
  if (fault == "destroy") {
    XDestroyWindow(display, target);
  } else {
    offer_drop(display, target);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
