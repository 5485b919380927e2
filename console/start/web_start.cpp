// The program start on the page: the console and the game on the page's one thread,
// and the functions the page calls (page.js), each between two of its events. The
// picture's grid, the layout of what the page writes and the codes of what it is
// answered are told to the page from here (page_learn_layout), so that they are
// written down once.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/picture/font_8x16.h"
#include "console/program/console.h"
#include "console/screen/text_screen.h"
#include "console/start/start_program.h"
#include "console/web/page_place.h"
#include "console/web/page_transcript.h"
#include "console/web/web_pacing.h"
#include "console/web/web_presentation.h"

namespace console {
namespace {

WebPresentation* page = nullptr;
WebPacing* pacing = nullptr;

// Where the page writes a keydown's code and key, as UTF-8 ended by a zero byte.
constexpr int CodeAt = 0;
constexpr int CodeSize = 64;
constexpr int KeyAt = CodeAt + CodeSize;
constexpr int KeySize = 64;
char key_buffer[KeyAt + KeySize];

// Where the page writes text of any length (an input's text, a paste): as much room as
// it asks for with web_text_space.
std::vector<char> text_space(1);

// Bits of a keydown's flags.
constexpr int ShiftFlag = 1;
constexpr int CtrlFlag = 2;
constexpr int AltFlag = 4;
constexpr int AltGraphFlag = 8;
constexpr int CapsLockFlag = 16;
constexpr int ComposingFlag = 32;

// A dialog's answers.
constexpr int OkAnswer = 0;
constexpr int YesAnswer = 1;
constexpr int NoAnswer = 2;

// JavaScript, which the formatter would take for C++:
// clang-format off
EM_JS(void, page_learn_layout, (int columns, int rows, int glyph_width, int glyph_height, int code_at, int code_size,
                                int key_at, int key_size, int shift, int ctrl, int alt, int alt_graph, int caps_lock,
                                int composing, int ok, int yes, int no, int to_browser, int kept, int leave_game,
                                int save_transcript, int most_keys), {
  window.dunmarrowPage.learnLayout({
    grid: { columns, rows, glyphWidth: glyph_width, glyphHeight: glyph_height },
    codeAt: code_at, codeSize: code_size, keyAt: key_at, keySize: key_size,
    flags: { shift, ctrl, alt, altGraph: alt_graph, capsLock: caps_lock, composing },
    answers: { ok, yes, no },
    keyActions: { toBrowser: to_browser, kept, leaveGame: leave_game, saveTranscript: save_transcript },
    mostKeys: most_keys,
  });
});
// clang-format on

void tell_page_the_layout() {
  using Action = WebPresentation::KeyAction;
  page_learn_layout(Columns, Rows, GlyphWidth, GlyphHeight, CodeAt, CodeSize, KeyAt, KeySize, ShiftFlag, CtrlFlag,
                    AltFlag, AltGraphFlag, CapsLockFlag, ComposingFlag, OkAnswer, YesAnswer, NoAnswer,
                    static_cast<int>(Action::ToBrowser), static_cast<int>(Action::Kept),
                    static_cast<int>(Action::LeaveGame), static_cast<int>(Action::SaveTranscript),
                    static_cast<int>(Keyboard::TypeAheadLimit));
}

// The text the page wrote into text_space with web_text_space, up to its zero byte.
std::string_view text_written() { return text_space.data(); }

}  // namespace

void start_program(GameRoutine game_routine, const StartOptions& options) {
  static WebPresentation presentation;
  static WebPacing web_pacing([] { page->show_settled_screen(); }, [] { page->stop_game(); });
  // The page is the one presentation, and a visit has no --new: "Start again" is it.
  static PagePlace page_place;
  static KeptPlace kept_place(options.place_is_valid ? &page_place : nullptr,
                              page_place_at_start(options.place_is_valid));
  // A critical error's dialog has been answered: the page's end line, below, is the end.
  static Console console(presentation, web_pacing, ConsoleOptions{.exit_now = [](int) {}, .kept_place = &kept_place});
  page = &presentation;
  pacing = &web_pacing;
  presentation.attach(console);
  tell_page_the_layout();
  console.run_game(game_routine);
  presentation.show_end();
  WebPacing::suspend_for_good();
}

}  // namespace console

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_key_buffer() { return console::key_buffer; }

// Room for `bytes` bytes of text and its zero byte; valid until the next call.
EMSCRIPTEN_KEEPALIVE char* web_text_space(int bytes) {
  console::text_space.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 1, '\0');
  return console::text_space.data();
}

// The keydown written into the key buffer, with its flags and keyCode. Returns a
// WebPresentation::KeyAction.
EMSCRIPTEN_KEEPALIVE int web_key_down(int flags, int key_code) {
  using console::WebPresentation;
  if (!console::page) return static_cast<int>(WebPresentation::KeyAction::ToBrowser);
  console::BrowserKey key{console::key_buffer + console::CodeAt, console::key_buffer + console::KeyAt};
  key.shift = (flags & console::ShiftFlag) != 0;
  key.ctrl = (flags & console::CtrlFlag) != 0;
  key.alt = (flags & console::AltFlag) != 0;
  key.alt_graph = (flags & console::AltGraphFlag) != 0;
  key.caps_lock = (flags & console::CapsLockFlag) != 0;
  key.composing = (flags & console::ComposingFlag) != 0;
  key.key_code = key_code;
  return static_cast<int>(console::page->key_down(key));
}

// The page's input holds the text written into text_space. Returns what it should hold
// instead, as UTF-8 ended by a zero byte, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_input() {
  if (!console::page) return console::text_space.data();
  const std::string shown = console::page->input_changed(console::text_written());
  console::text_space.assign(shown.begin(), shown.end());
  console::text_space.push_back('\0');
  return console::text_space.data();
}

// The text written into text_space is the next piece of a paste, which may still type
// `room` keys. Returns the room left after it, or -1 when keys were left out.
EMSCRIPTEN_KEEPALIVE int web_paste(int room) {
  return console::page ? console::page->paste(console::text_written(), room) : -1;
}

// The story so far as plain text, UTF-8 ended by a zero byte; valid until the game
// next runs.
EMSCRIPTEN_KEEPALIVE const char* web_transcript() { return console::page_transcript().text().c_str(); }

EMSCRIPTEN_KEEPALIVE void web_blink() {
  if (console::page) console::page->blink(console::pacing->settled());
}

// Whether the game waits for a key with none waiting: what it was sent is all handled.
EMSCRIPTEN_KEEPALIVE int web_game_waits() {
  return console::pacing && console::pacing->settled() && console::page->keys_all_taken() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_answer_dialog(int answer) {
  if (!console::page) return;
  console::page->answer_dialog(answer == console::YesAnswer  ? console::DialogAnswer::Yes
                               : answer == console::NoAnswer ? console::DialogAnswer::No
                                                             : console::DialogAnswer::Ok);
}

}  // extern "C"
