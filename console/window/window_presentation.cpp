#include "console/window/window_presentation.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture/dialog_text.h"
#include "console/window/key_translator.h"
#include "console/window/lost_display.h"
#include "console/window/open_window.h"

namespace console::window {
namespace {

constexpr const char* WindowTitle = "Untitled";

// A Wayland compositor runs where its socket is: WAYLAND_DISPLAY names it in
// XDG_RUNTIME_DIR, or is a path of its own.
bool wayland_socket_exists(const char* display, const char* runtime_dir) {
  if (!display || !*display) return false;
  std::string path = display;
  if (path[0] != '/') {
    if (!runtime_dir || !*runtime_dir) return false;
    path = std::string(runtime_dir) + "/" + path;
  }
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Ends every child process of this one (the children of each of its threads, as the
// kernel lists them), and waits a little until they are gone: the thread that started
// each one collects it.
void end_child_processes() {
  std::vector<pid_t> ended;
  std::error_code error;
  for (std::filesystem::directory_iterator task("/proc/self/task", error), end; !error && task != end;
       task.increment(error)) {
    std::ifstream children(task->path() / "children");
    for (long pid = 0; children >> pid;) {
      if (pid > 0 && kill(static_cast<pid_t>(pid), SIGKILL) == 0) ended.push_back(static_cast<pid_t>(pid));
    }
  }
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  for (const pid_t pid : ended) {
    const std::string path = "/proc/" + std::to_string(pid);
    struct stat status {};
    while (stat(path.c_str(), &status) == 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

// The presentation whose display a lost X connection ends: one window per process.
std::atomic<WindowPresentation*> window_on_display{nullptr};

}  // namespace

WindowPresentation::~WindowPresentation() { close(); }

bool WindowPresentation::open() {
  // Only drivers that give a window on a desktop: on a bare console SDL could take the
  // whole screen (kmsdrm), where the terminal presentation belongs. Wayland only where
  // a compositor's socket is there: elsewhere its library complains on standard error,
  // and the terminal must take over quietly. SDL_VIDEODRIVER, where set, still wins.
  // The environment is read here, on the main thread before any other thread starts.
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");  // NOLINT(concurrency-mt-unsafe)
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");      // NOLINT(concurrency-mt-unsafe)
  const bool wayland = wayland_socket_exists(wayland_display, runtime_dir);
#ifdef __linux__
  // With no display server named at all, SDL has nothing to find: leave it unstarted,
  // so that a game in the terminal carries none of its start-up time and memory.
  const char* x11 = std::getenv("DISPLAY");                 // NOLINT(concurrency-mt-unsafe)
  const char* driver = std::getenv("SDL_VIDEODRIVER");      // NOLINT(concurrency-mt-unsafe)
  if (!(x11 && *x11) && !wayland && !(driver && *driver)) return false;
#endif
  // SDL itself is loaded only now that a window is wanted; without it, the terminal.
  if (!sdl_.load()) return false;
  sdl_.set_hint(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,cocoa,windows" : "x11,cocoa,windows");
  sdl_.set_hint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The picture is one 640 x 400 copy per frame, which SDL's software renderer does in
  // well under a millisecond. An OpenGL renderer (on a machine without a GPU, Mesa's
  // llvmpipe) would add some 85 MB of memory and 150 ms to the start for nothing, so the
  // software renderer is asked for first, also for the window's own surface.
  sdl_.set_hint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl_.init(SDL_INIT_VIDEO) != 0) return false;
  sdl_started_ = true;
  user_event_ = sdl_.register_events(1);
  window_ = sdl_.create_window(WindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, PictureWidth,
                             PictureHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  if (user_event_ == static_cast<Uint32>(-1) || !window_) {
    close();
    return false;
  }
  window_on_display.store(this);
  watch_for_lost_display(&WindowPresentation::on_display_lost, &WindowPresentation::on_display_error);
  renderer_ = sdl_.create_renderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = sdl_.create_renderer(window_, -1, 0);
  if (!renderer_) {
    close();
    return false;
  }
  // The picture goes 1:1 from the top-left; where the platform scales the window (a
  // high-density screen), it is enlarged by whole numbers only, pixel for pixel.
  int width = 0;
  int height = 0;
  if (sdl_.get_renderer_output_size(renderer_, &width, &height) == 0 &&
      (width != PictureWidth || height != PictureHeight)) {
    sdl_.render_set_logical_size(renderer_, PictureWidth, PictureHeight);
    sdl_.render_set_integer_scale(renderer_, SDL_TRUE);
  }
  if (!create_texture()) {
    close();
    return false;
  }
  sdl_.start_text_input();
  present(true);  // black until the first frame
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
  if (dialog_open_.load()) {
    // The program ends with a message box still up. SDL shows it from a child process of
    // its own and returns once that is gone; a box shown any other way cannot be taken
    // down from here, and the process ends at once, the box and the window with it.
    end_child_processes();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (dialog_open_.load() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (dialog_open_.load()) end_process_now();
  }
  if (dialog_thread_.joinable()) dialog_thread_.join();
  window_on_display.store(nullptr);
  if (texture_) sdl_.destroy_texture(texture_);
  if (renderer_) sdl_.destroy_renderer(renderer_);
  if (window_) sdl_.destroy_window(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (sdl_started_) sdl_.quit();
  sdl_started_ = false;
}

void WindowPresentation::push_user_event(UserEventCode code) const {
  SDL_Event event{};
  event.type = user_event_;
  event.user.code = code;
  // Fails only when SDL's queue is full; the main thread is then awake anyway and sees
  // the published state with the next event of this kind.
  sdl_.push_event(&event);
}

// ---- Display loop thread ----

void WindowPresentation::show_frame(const Frame& frame) {
  builder_.build(frame);
  bool wake = false;
  {
    std::lock_guard lock(published_mutex_);
    const int first = builder_.first_changed_row();
    const int last = builder_.last_changed_row();
    if (first <= last) {
      const std::size_t begin = static_cast<std::size_t>(first) * GlyphHeight * PictureWidth;
      const std::size_t end = static_cast<std::size_t>(last + 1) * GlyphHeight * PictureWidth;
      std::memcpy(published_.data() + begin, builder_.pixels() + begin, (end - begin) * sizeof(std::uint32_t));
    }
    published_frame_ = frame;
    wake = !frame_waiting_;
    frame_waiting_ = true;
  }
  if (wake) push_user_event(FrameReady);
}

void WindowPresentation::end_event_loop() {
  ending_.store(true, std::memory_order_release);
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
  console_.store(&console);
  if (display_failed_.load()) console.request_close();  // an error met before the loop began
  KeyTranslator keys;
  const auto deliver = [&](const std::vector<KeyEvent>& presses) {
    // While a message box is up, the game waits for its answer, not for keys.
    if (dialog_open_.load()) return;
    for (const KeyEvent& press : presses) console.push_key(press);
  };
  while (!ending_.load(std::memory_order_acquire)) {
    SDL_Event event;
    int got = 0;
    if (const auto deadline = keys.deadline()) {
      // A key waits for its text: wait no longer than its time.
      const Uint32 now = sdl_.get_ticks();
      const int wait = SDL_TICKS_PASSED(now, *deadline) ? 0 : static_cast<int>(*deadline - now);
      got = sdl_.wait_event_timeout(&event, wait);
      if (!got) {
        deliver(keys.expire(sdl_.get_ticks()));
        continue;
      }
    } else {
      got = sdl_.wait_event(&event);
      if (!got) {
        std::fprintf(stderr, "Dunmarrow: waiting for window events failed: %s\n", sdl_.get_error());
        sdl_.delay(8);
        continue;
      }
    }
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_TEXTINPUT:
        deliver(keys.feed(event));
        break;
      case SDL_QUIT:
        console.request_close();
        break;
      case SDL_WINDOWEVENT:
        handle_window_event(event.window, console);
        break;
      case SDL_RENDER_TARGETS_RESET:
        present(true);
        break;
      case SDL_RENDER_DEVICE_RESET:
        // The texture went with the device.
        if (create_texture()) present(true);
        break;
      default:
        if (event.type == user_event_) {
          if (event.user.code == FrameReady) present(false);
          if (event.user.code == DialogPosted) show_dialog(console);
          if (event.user.code == DialogClosed) present(true);  // the box may have covered the picture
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
    case SDL_WINDOWEVENT_EXPOSED:
      present(true);
      break;
    default:
      break;
  }
}

void WindowPresentation::present(bool always) {
  if (!texture_) return;
  {
    std::lock_guard lock(published_mutex_);
    if (frame_waiting_ || always) {
      sdl_.update_texture(texture_, nullptr, published_.data(), PictureWidth * static_cast<int>(sizeof(std::uint32_t)));
      if (frame_waiting_) presented_ = published_frame_;
      frame_waiting_ = false;
    } else {
      return;
    }
  }
  sdl_.set_render_draw_color(renderer_, 0, 0, 0, 255);
  sdl_.render_clear(renderer_);
  sdl_.render_copy(renderer_, texture_, nullptr, nullptr);
  sdl_.render_present(renderer_);
  if (present_observer_) present_observer_(presented_);
}

void WindowPresentation::show_dialog(Console& console) {
  std::optional<DialogRequest> request;
  {
    std::lock_guard lock(dialog_mutex_);
    request.swap(dialog_);
  }
  if (!request) return;
  // The game asks one question at a time: a box shown before has been answered.
  if (dialog_thread_.joinable()) dialog_thread_.join();
  dialog_open_.store(true);
  dialog_thread_ = std::thread([this, &console, request = std::move(*request)] {
    const bool critical = request.kind == DialogKind::Critical;
    // Return takes the first button, Escape the safe one: OK ends, No ends.
    const SDL_MessageBoxButtonData ok_button{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxButtonData yes_no_buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
    };
    const std::string title = utf8_from_cp437(request.title);
    const std::string text = utf8_from_cp437(request.text);
    SDL_MessageBoxData box{};
    box.flags = critical ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    // No parent: SDL wants a box with a parent on the parent's thread, and this thread
    // is not the window's.
    box.window = nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = critical ? 1 : 2;
    box.buttons = critical ? &ok_button : yes_no_buttons;
    int button = -1;
    if (sdl_.show_message_box(&box, &button) != 0) {
      std::fprintf(stderr, "%s: %s\n(the message box could not be shown: %s)\n", title.c_str(), text.c_str(),
                   sdl_.get_error());
      button = -1;
    }
    // SDL keeps data for each thread that calls it; a thread it did not start must
    // give it back itself.
    sdl_.tls_cleanup();
    dialog_open_.store(false);
    // A box closed without a button, or not shown at all, takes the safe answer.
    if (critical) {
      console.answer_dialog(DialogAnswer::Ok);
    } else {
      console.answer_dialog(button == 1 ? DialogAnswer::Yes : DialogAnswer::No);
    }
    push_user_event(DialogClosed);
  });
}

void WindowPresentation::on_display_lost() {
  if (auto* window = window_on_display.load()) window->end_for_lost_display();
  std::_Exit(0);
}

void WindowPresentation::on_display_error() {
  auto* window = window_on_display.load();
  if (!window) return;
  window->display_failed_.store(true);
  if (auto* console = window->console_.load()) console->request_close();
}

void WindowPresentation::end_for_lost_display() {
  // The window is gone, which is the close request. The display loop stops the game
  // and then ends the event loop; that end is this process's end, since the event loop
  // cannot go on without its display. A game that never halts is not waited for long.
  if (auto* console = console_.load()) console->request_close();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!ending_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  end_process_now();
}

void WindowPresentation::end_process_now() const {
  std::fflush(nullptr);
  const Console* console = console_.load();
  std::_Exit(console ? console->exit_code() : 0);
}

}  // namespace console::window

namespace console {

std::unique_ptr<Presentation> open_window_presentation() {
  auto window = std::make_unique<window::WindowPresentation>();
  if (!window->open()) return nullptr;
  return window;
}

}  // namespace console
