#include "console/window/window_presentation.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/window/display_probe.h"
#include "console/window/display_start_watch.h"
#include "console/window/held_stderr.h"
#include "console/window/key_translator.h"
#include "console/window/open_window.h"
#include "console/window/window_signals.h"
#include "console/window/x_errors.h"

namespace console {
namespace {

constexpr const char* WindowTitle = "Untitled";

// Only drivers that give a window on a desktop: on a bare console SDL could take the
// whole screen (kmsdrm), where the terminal presentation belongs.
#ifdef __linux__
constexpr const char* DefaultVideoDrivers = "x11,wayland";
#else
constexpr const char* DefaultVideoDrivers = "x11,wayland,cocoa,windows";
#endif

bool named(const char* value) { return value && *value; }

}  // namespace

WindowPresentation::~WindowPresentation() { close(); }

bool WindowPresentation::open() {
  // NOLINTBEGIN(concurrency-mt-unsafe): no other thread has started
  const char* driver = std::getenv("SDL_VIDEODRIVER");
#ifdef __linux__
  // With no display server named at all, SDL has nothing to find: leave it unstarted,
  // so that a game in the terminal carries none of its start-up time and memory.
  if (!named(std::getenv("DISPLAY")) && !named(std::getenv("WAYLAND_DISPLAY")) && !named(driver)) return false;
#endif
  // NOLINTEND(concurrency-mt-unsafe)
  // From here on SIGINT and SIGTERM are the console's, also while the display is tried.
  if (!install_window_signals()) return false;
  // The whole start is watched, SDL letting go of a display that failed included.
  DisplayStartWatch watch;
  const bool opened = open_window(named(driver) ? driver : DefaultVideoDrivers);
  if (!opened) let_go_of_display();
  watch.finish(opened);
  if (!opened) remove_window_signals();
  return opened;
}

bool WindowPresentation::open_window(const std::string& wanted_drivers) {
  // Only a display that answers in time is given to SDL, whose own connect would wait
  // for one without end. SDL_VIDEODRIVER, where set, still says which drivers to try.
  const DisplayServers answered = probe_display_servers();
  const std::string drivers = usable_video_drivers(wanted_drivers, answered);
  if (drivers.empty()) return false;
  // SDL itself is loaded only now that a window is wanted; without it, the terminal.
  if (!sdl_.load()) return false;
  sdl_.set_hint_with_priority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  sdl_.set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl_.set_hint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The picture is one 640 x 400 copy per frame, which SDL's software renderer does in
  // well under a millisecond. An OpenGL renderer (on a machine without a GPU, Mesa's
  // llvmpipe) would add some 85 MB of memory and 150 ms to the start for nothing, so the
  // software renderer is asked for first, also for the window's own surface.
  sdl_.set_hint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Xlib's handlers before SDL connects, so that SDL keeps them to its very end.
  if (answered.x11 && !end_.watch_x_display()) return false;
  // What Xlib and SDL say while they try the display stays off the terminal, unless
  // the window opens.
  HeldStderr held;
  if (sdl_.init(SDL_INIT_VIDEO) != 0) return false;
  sdl_started_ = true;
  user_event_ = sdl_.register_events(1);
  if (user_event_ == static_cast<Uint32>(-1)) return false;
  window_ = sdl_.create_window(WindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, PictureWidth,
                               PictureHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return false;
  SDL_SysWMinfo system{};
  SDL_VERSION(&system.version);
  if (sdl_.get_window_wm_info(window_, &system) && system.subsystem == SDL_SYSWM_X11) {
    set_own_x_window(system.info.x11.window);
    // Woken by the X connection or by our own pipe, not by SDL's wake-up, which goes
    // through the X server as an event sent to the window.
    if (wake_pipe_.open()) x_connection_fd_ = ConnectionNumber(system.info.x11.display);
  }
  renderer_ = sdl_.create_renderer(window_, -1, SDL_RENDERER_SOFTWARE);
  // SDL's software renderer draws straight into the window's own surface, which keeps
  // what was drawn from one present to the next; any other may not.
  const bool software = renderer_ != nullptr;
  if (!renderer_) renderer_ = sdl_.create_renderer(window_, -1, 0);
  if (!renderer_) return false;
  // The picture goes 1:1 from the top-left; where the platform scales the window (a
  // high-density screen), it is enlarged by whole numbers only, pixel for pixel.
  int width = 0;
  int height = 0;
  const bool unscaled = sdl_.get_renderer_output_size(renderer_, &width, &height) == 0 && width == PictureWidth &&
                        height == PictureHeight;
  if (!unscaled) {
    sdl_.render_set_logical_size(renderer_, PictureWidth, PictureHeight);
    sdl_.render_set_integer_scale(renderer_, SDL_TRUE);
  }
  changed_rows_only_ = software && unscaled;
  if (!create_texture()) return false;
  sdl_.start_text_input();
  present(true);  // black until the first frame
  if (x_request_failed_while_opening()) return false;
  held.release();
  return true;
}

bool WindowPresentation::create_texture() {
  if (texture_) sdl_.destroy_texture(texture_);
  texture_ = sdl_.create_texture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, PictureWidth,
                                 PictureHeight);
  if (!texture_) return false;
  sdl_.set_texture_scale_mode(texture_, SDL_ScaleModeNearest);
  return true;
}

void WindowPresentation::close() {
  let_go_of_display();
  remove_window_signals();
}

void WindowPresentation::let_go_of_display() {
  // The program ends with a message box still up: it goes with the window, or, where
  // it cannot be taken down, the process ends at once, the box and the window with it.
  if (!message_box_.take_down()) end_.end_process_now();
  if (texture_) sdl_.destroy_texture(texture_);
  if (renderer_) sdl_.destroy_renderer(renderer_);
  if (window_) sdl_.destroy_window(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  // A wake-up that SDL sent to the window before it went may still fail as SDL lets
  // go of the display: the error handler knows the window, and takes that for the
  // close it is.
  if (sdl_started_) sdl_.quit();
  sdl_started_ = false;
  end_.detach();
  wake_pipe_.close();
  x_connection_fd_ = -1;
}

void WindowPresentation::push_user_event(UserEventCode code) const {
  SDL_Event event{};
  event.type = user_event_;
  event.user.code = code;
  // Fails only when SDL's queue is full; the main thread is then awake anyway and sees
  // the published state with the next event of this kind.
  sdl_.push_event(&event);
  if (x_connection_fd_ >= 0) wake_pipe_.wake();
}

int WindowPresentation::next_event(SDL_Event& event, int timeout_ms) {
  const auto sdl_wait = [&](int ms) { return ms < 0 ? sdl_.wait_event(&event) : sdl_.wait_event_timeout(&event, ms); };
  if (x_connection_fd_ < 0) return sdl_wait(timeout_ms);
  const Uint32 start = sdl_.get_ticks();
  for (;;) {
    // Every event that Xlib has read is taken here: the connection is polled only once
    // its queue is empty, so none waits unseen.
    if (sdl_.poll_event(&event)) return 1;
    int wait = -1;
    if (timeout_ms >= 0) {
      const Uint32 elapsed = sdl_.get_ticks() - start;
      if (elapsed >= static_cast<Uint32>(timeout_ms)) return 0;
      wait = timeout_ms - static_cast<int>(elapsed);
    }
    std::array<pollfd, 2> fds = {{{x_connection_fd_, POLLIN, 0}, {wake_pipe_.wait_fd(), POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), wait) < 0) {
      if (errno == EINTR) continue;
      return sdl_wait(wait);  // SDL's own wait still works: every push wakes it too
    }
    if (fds[1].revents & POLLIN) wake_pipe_.drain();
  }
}

// ---- The game thread as it settles, or the display loop thread ----

void WindowPresentation::show_frame(const Frame& frame) {
  builder_.build(frame);
  if (published_.publish(builder_, frame)) push_user_event(FrameReady);
}

// ---- Display loop thread ----

void WindowPresentation::end_event_loop() {
  end_.set_ending();
  push_user_event(EndLoop);
}

// ---- Game thread ----

void WindowPresentation::post_dialog(const DialogRequest& request) {
  {
    std::lock_guard lock(dialog_mutex_);
    dialog_ = request;
  }
  push_user_event(DialogPosted);
}

// ---- Main thread ----

void WindowPresentation::run_event_loop(Console& console) {
  end_.attach(console);
  KeyTranslator keys;
  const auto deliver = [&](const std::vector<KeyEvent>& presses) {
    // While a message box is up, the game waits for its answer, not for keys.
    if (message_box_.is_open()) return;
    for (const KeyEvent& press : presses) console.push_key(press);
  };
  while (!end_.ending()) {
    SDL_Event event;
    int got = 0;
    if (const auto deadline = keys.deadline()) {
      // A key waits for its text: wait no longer than its time.
      const Uint32 now = sdl_.get_ticks();
      const int wait = SDL_TICKS_PASSED(now, *deadline) ? 0 : static_cast<int>(*deadline - now);
      got = next_event(event, wait);
      if (!got) {
        deliver(keys.expire(sdl_.get_ticks()));
        continue;
      }
    } else {
      got = next_event(event, -1);
      if (!got) {
        std::fprintf(stderr, "Dunmarrow: waiting for window events failed: %s\n", sdl_.get_error());
        sdl_.delay(8);
        continue;
      }
    }
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_TEXTINPUT: deliver(keys.feed(event)); break;
      case SDL_QUIT: console.request_close(); break;
      case SDL_WINDOWEVENT: handle_window_event(event.window, console); break;
      case SDL_RENDER_TARGETS_RESET: present(true); break;
      case SDL_RENDER_DEVICE_RESET:
        // The texture went with the device.
        if (create_texture()) present(true);
        break;
      default:
        if (event.type == user_event_) {
          if (event.user.code == FrameReady) present(false);
          if (event.user.code == DialogPosted) show_dialog(console);
          if (event.user.code == DialogClosed) present(true);
        }
        break;
    }
  }
}

void WindowPresentation::handle_window_event(const SDL_WindowEvent& event, Console& console) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The window stays until the process ends; the console decides when that is.
      console.request_close();
      break;
    case SDL_WINDOWEVENT_EXPOSED: present(true); break;
    default: break;
  }
}

void WindowPresentation::present(bool always) {
  if (!texture_) return;
  // Only the rows that changed go to the texture, which keeps the others.
  SDL_Rect rows{0, 0, PictureWidth, 0};
  const auto upload = [this, &rows](const std::uint32_t* pixels, int first_row, int last_row) {
    if (first_row > last_row) return;
    rows = {0, first_row * GlyphHeight, PictureWidth, (last_row - first_row + 1) * GlyphHeight};
    sdl_.update_texture(texture_, &rows, pixels + static_cast<std::size_t>(rows.y) * PictureWidth,
                        PictureWidth * static_cast<int>(sizeof(std::uint32_t)));
  };
  if (!published_.take(always, upload, presented_)) return;
  if (always || !changed_rows_only_) {
    sdl_.set_render_draw_color(renderer_, 0, 0, 0, 255);
    sdl_.render_clear(renderer_);
    sdl_.render_copy(renderer_, texture_, nullptr, nullptr);
    sdl_.render_present(renderer_);
  } else if (rows.h > 0) {
    // The window's surface keeps the other rows, and the picture covers it whole: the
    // changed rows are drawn into it and only they are sent to the display.
    sdl_.render_copy(renderer_, texture_, &rows, &rows);
    sdl_.render_flush(renderer_);
    sdl_.update_window_surface_rects(window_, &rows, 1);
  }
  if (present_observer_) present_observer_(presented_);
}

void WindowPresentation::show_dialog(Console& console) {
  std::optional<DialogRequest> request;
  {
    std::lock_guard lock(dialog_mutex_);
    request.swap(dialog_);
  }
  if (!request) return;
  message_box_.show(sdl_, std::move(*request), [this, &console](DialogAnswer answer) {
    console.answer_dialog(answer);
    push_user_event(DialogClosed);  // the box may have covered the picture
  });
}

}  // namespace console

namespace console {

std::unique_ptr<ThreadedPresentation> open_window_presentation() {
  auto window = std::make_unique<WindowPresentation>();
  if (!window->open()) return nullptr;
  return window;
}

}  // namespace console
