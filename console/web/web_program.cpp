// The program start on the page: the console and the game on the page's one thread,
// and the functions the page calls (page.js), each between two of its events.
#include <emscripten.h>

#include <string_view>

#include "console/program/start_program.h"
#include "console/web/web_pacing.h"
#include "console/web/web_presentation.h"

namespace console {
namespace {

web::WebPresentation* page = nullptr;
web::WebPacing* pacing = nullptr;

// Where the page writes a key's code and name (64 bytes each) and typed text, as
// UTF-8 ended by a zero byte.
constexpr int CodeAt = 0;
constexpr int KeyAt = 64;
constexpr int TextAt = 128;
char text_buffer[384];

}  // namespace

void start_program(GameRoutine game_routine) {
  static web::WebPresentation presentation;
  static web::WebPacing web_pacing([] { page->show_settled_screen(); }, [] { page->stop_game(); });
  // A critical error's dialog has been answered: the page's end line, below, is the end.
  static Console console(presentation, web_pacing, ConsoleOptions{[](int) {}});
  page = &presentation;
  pacing = &web_pacing;
  presentation.attach(console);
  console.run_game(game_routine);
  presentation.show_end();
  web::WebPacing::suspend_for_good();
}

}  // namespace console

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_text_buffer() { return console::text_buffer; }

// Bits of `flags`: 1 Shift, 2 Ctrl, 4 Alt, 8 AltGr, 16 Caps Lock. Returns whether the
// page keeps the key from the browser.
EMSCRIPTEN_KEEPALIVE int web_key_down(int flags) {
  if (!console::page) return 0;
  console::web::BrowserKey key{console::text_buffer + console::CodeAt, console::text_buffer + console::KeyAt};
  key.shift = (flags & 1) != 0;
  key.ctrl = (flags & 2) != 0;
  key.alt = (flags & 4) != 0;
  key.alt_graph = (flags & 8) != 0;
  key.caps_lock = (flags & 16) != 0;
  return console::page->key_down(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_text() {
  if (console::page) console::page->type_text(console::text_buffer + console::TextAt);
}

EMSCRIPTEN_KEEPALIVE void web_blink() {
  if (console::page) console::page->blink(console::pacing->settled());
}

// Whether the game waits for a key with none waiting: what it was sent is all handled.
EMSCRIPTEN_KEEPALIVE int web_game_waits() {
  return console::pacing && console::pacing->settled() && console::page->key_buffer_empty() ? 1 : 0;
}

// 0 OK, 1 Yes, 2 No.
EMSCRIPTEN_KEEPALIVE void web_answer_dialog(int answer) {
  if (!console::page) return;
  console::page->answer_dialog(answer == 1 ? console::DialogAnswer::Yes
                               : answer == 2 ? console::DialogAnswer::No
                                             : console::DialogAnswer::Ok);
}

}  // extern "C"
