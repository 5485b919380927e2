#include "console/web/web_presentation.h"

#include <emscripten.h>

#include <chrono>
#include <string>

#include "console/text/dialog_text.h"
#include "console/web/page_shortcuts.h"
#include "console/web/page_transcript.h"

namespace console {
namespace {

// JavaScript, which the formatter would take for C++:
// clang-format off
EM_JS(void, page_draw, (const std::uint32_t* pixels, int first_row, int last_row), {
  window.dunmarrowPage.draw(pixels, first_row, last_row);
});
EM_JS(void, page_show_text, (const char* text), { window.dunmarrowPage.showText(UTF8ToString(text)); });
EM_JS(void, page_say, (const char* text), { window.dunmarrowPage.say(UTF8ToString(text)); });
EM_JS(void, page_blink_at, (int delay), { window.dunmarrowPage.blinkAt(delay); });
EM_JS(void, page_show_dialog, (bool critical, const char* title, const char* text), {
  window.dunmarrowPage.showDialog(critical, UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, page_end, (), { window.dunmarrowPage.end(); });
EM_JS(void, page_clear_input, (), { window.dunmarrowPage.clearInput(); });
// clang-format on

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text.push_back('\n');
    text += line;
  }
  return text;
}

}  // namespace

WebPresentation::WebPresentation() : rgba_(static_cast<std::size_t>(PictureWidth) * PictureHeight, 0xFF000000) {}

Frame WebPresentation::frame_now() const { return console_->frame(drawing_.blink_on_at(steady_pacing_clock().now())); }

// The next turn of the blink, while something drawn blinks; else no timer.
void WebPresentation::schedule_blink() const {
  const auto now = steady_pacing_clock().now();
  const auto turn = drawing_.next_blink_turn(now);
  if (!turn) {
    page_blink_at(-1);
    return;
  }
  page_blink_at(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*turn - now).count()));
}

void WebPresentation::draw(const Frame& frame) {
  if (!drawing_.to_draw(frame)) return;
  builder_.build(frame);
  const int first = builder_.first_changed_row();
  const int last = builder_.last_changed_row();
  if (first > last) return;
  // ARGB to the canvas's byte order, R G B A.
  const std::uint32_t* from = builder_.pixels();
  const std::size_t begin = static_cast<std::size_t>(first) * GlyphHeight * PictureWidth;
  const std::size_t end = static_cast<std::size_t>(last + 1) * GlyphHeight * PictureWidth;
  for (std::size_t i = begin; i < end; ++i) {
    const std::uint32_t p = from[i];
    rgba_[i] = (p & 0xFF00FF00) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
  }
  page_draw(rgba_.data(), first, last);
}

void WebPresentation::show_settled_screen() {
  if (ended_) return;
  const Frame frame = frame_now();
  draw(frame);

  ScreenText text = text_of(frame);
  if (!text_ || text_->rows != text.rows) page_show_text(text_copy_of(text).c_str());
  // A command was entered at a line read: the screen it leaves is told even when it
  // is the same as before.
  const bool command_entered = text_ && text_->cursor_visible && enters_taken_ > 0;
  enters_taken_ = 0;
  std::vector<Paragraph> news;
  if (!text_ || *text_ != text || command_entered) {
    news = news_.next(text, command_entered);
    say_news(news, news_.cue());
  }
  // The transcript takes the news the live region is told, not the page's own words.
  page_transcript().settled(news, text.cursor_visible);
  // A key wait takes single keys: what the input held is no longer a line of the game.
  if (!text.cursor_visible) {
    typing_.clear();
    page_clear_input();
  }
  text_ = std::move(text);
  schedule_blink();
}

// The news, and after it the cue in the page's own words; nothing when there is neither.
void WebPresentation::say_news(const std::vector<Paragraph>& news, Cue cue) {
  std::vector<std::string> lines = lines_of(news);
  if (cue != Cue::None) lines.emplace_back(words_of(cue));
  if (!lines.empty()) page_say(joined(lines).c_str());
}

void WebPresentation::blink(bool game_waits) {
  // While the game works, its next wait shows the screen and sets the next blink.
  if (ended_ || !game_waits) return;
  draw(frame_now());
  schedule_blink();
}

void WebPresentation::show_end() {
  ended_ = true;
  page_blink_at(-1);
  page_end();
}

void WebPresentation::stop_game() {
  if (!console_->stop_requested()) console_->request_stop();
}

WebPresentation::KeyAction WebPresentation::key_down(const BrowserKey& key) {
  if (ended_) return KeyAction::ToBrowser;
  switch (page_shortcut(key)) {
    case PageShortcut::LeaveGame: return KeyAction::LeaveGame;
    case PageShortcut::SaveTranscript: return KeyAction::SaveTranscript;
    case PageShortcut::Paste:
    case PageShortcut::Zoom: return KeyAction::ToBrowser;
    case PageShortcut::None: break;
  }
  const auto press = key_from_browser(key);
  if (!press) return KeyAction::ToBrowser;
  send(*press);
  return page_keeps(*press) ? KeyAction::Kept : KeyAction::ToBrowser;
}

std::string WebPresentation::input_changed(std::string_view utf8) {
  if (ended_) return std::string(utf8);
  for (const KeyEvent& press : typing_.follow(utf8)) send(press);
  return typing_.shown();
}

int WebPresentation::paste(std::string_view utf8, int room) {
  if (ended_) return -1;
  for (const KeyEvent& press : presses_for_text(utf8)) {
    if (room <= 0 || !send(press)) return -1;
    --room;
  }
  return room;
}

// Keys join the type-ahead behind those already waiting; the interrupt goes ahead. The
// game waits next only once it has taken every key that waits, so an Enter typed is one
// taken by then.
bool WebPresentation::send(const KeyEvent& press) {
  if (!console_->type_key(press)) return false;
  if (press.key == Key::Enter && (press.modifiers & (CtrlDown | AltDown)) == 0) ++enters_taken_;
  page_transcript().key_taken(press);
  return true;
}

void WebPresentation::post_dialog(const DialogRequest& request) {
  page_show_dialog(request.kind == DialogKind::Critical, utf8_from_cp437(request.title).c_str(),
                   utf8_from_cp437(request.text).c_str());
}

void WebPresentation::answer_dialog(DialogAnswer answer) { console_->answer_dialog(answer); }

}  // namespace console
