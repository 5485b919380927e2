// Random sequences of SDL key-down, key-up and text events, with random keys,
// modifiers, times and text (valid UTF-8 or not), through the window's key translator
// and on into a console's key buffer. Checks: every press is a key the console knows,
// no event makes more presses than it could stand for, and no more than 15 keys wait.
#include <SDL_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/headless/headless_presentation.h"
#include "console/pacing/thread_pacing.h"
#include "console/program/console.h"
#include "console/window/key_translator.h"
#include "fuzz/fuzz_input.h"

namespace {

using fuzz::check;
using fuzz::Input;

// Mostly the keys a keyboard has, sometimes any number at all.
SDL_Keycode keycode(Input& input) {
  const std::uint8_t kind = input.byte();
  if (kind < 128) return static_cast<SDL_Keycode>(input.byte() & 0x7F);
  if (kind < 250) return static_cast<SDL_Keycode>(SDL_SCANCODE_TO_KEYCODE(input.byte()));
  return static_cast<SDL_Keycode>(input.word() | (input.word() << 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{data, size};
  console::KeyTranslator translator;
  console::HeadlessPresentation presentation;
  console::ThreadPacing pacing;
  console::Console console(presentation, pacing);
  std::uint32_t now = 1;
  int waiting = 0;

  auto deliver = [&](const std::vector<console::KeyEvent>& presses, std::size_t most) {
    check(presses.size() <= most);
    for (const console::KeyEvent& press : presses) {
      check(press.key <= console::Key::NumLock);
      console.push_key(press);
    }
  };

  while (input.size > 0) {
    now += input.byte();
    SDL_Event event{};
    switch (input.byte() % 5) {
      case 0:
      case 1:
        event.type = input.byte() % 4 == 0 ? SDL_KEYUP : SDL_KEYDOWN;
        event.key.timestamp = now;
        event.key.repeat = input.byte() % 2;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(input.byte());
        event.key.keysym.sym = keycode(input);
        event.key.keysym.mod = input.word();
        // A press may resolve the one that waited for its text, and be itself.
        deliver(translator.feed(event), 2);
        break;
      case 2: {
        event.type = SDL_TEXTINPUT;
        event.text.timestamp = now;
        const std::size_t length = input.byte() % (sizeof event.text.text);
        for (std::size_t i = 0; i < length; ++i) event.text.text[i] = static_cast<char>(input.byte());
        event.text.text[length] = '\0';
        // At most one press for each byte of text, and one for a key that waited.
        deliver(translator.feed(event), std::strlen(event.text.text) + 1);
        break;
      }
      case 3:
        if (const auto deadline = translator.deadline()) now = *deadline + 1;
        deliver(translator.expire(now), 1);
        break;
      case 4:
        // The game takes a few keys.
        for (int taken = input.byte() % 4; taken > 0; --taken) console.poll_key();
        break;
    }
  }
  for (waiting = 0; !console.poll_key().empty() || waiting == 0; ++waiting) {
    if (console.key_buffer_empty()) break;
  }
  check(waiting <= 15);
  return 0;
}
