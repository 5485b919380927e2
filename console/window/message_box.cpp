#include "console/window/message_box.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "console/text/dialog_text.h"
#include "console/window/child_processes.h"

namespace console {

void MessageBox::show(const SdlLibrary& sdl, DialogRequest request, std::function<void(DialogAnswer)> answered) {
  if (thread_.joinable()) thread_.join();
  open_.store(true, std::memory_order_release);
  thread_ = std::thread([this, &sdl, request = std::move(request), answered = std::move(answered)] {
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
    if (sdl.show_message_box(&box, &button) != 0) {
      std::fprintf(stderr, "%s: %s\n(the message box could not be shown: %s)\n", title.c_str(), text.c_str(),
                   sdl.get_error());
      button = -1;
    }
    // SDL keeps data for each thread that calls it; a thread it did not start must
    // give it back itself.
    sdl.tls_cleanup();
    open_.store(false, std::memory_order_release);
    if (critical) {
      answered(DialogAnswer::Ok);
    } else {
      answered(button == 1 ? DialogAnswer::Yes : DialogAnswer::No);
    }
  });
}

bool MessageBox::take_down() {
  if (is_open()) {
    end_child_processes();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (is_open() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (is_open()) return false;
  }
  if (thread_.joinable()) thread_.join();
  return true;
}

}  // namespace console
