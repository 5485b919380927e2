#include "console/terminal/cursor_shape.h"

namespace console {
namespace {

// DECRPSS, the answer to the query, as xterm documents it: DCS 1 $ r (a valid request),
// the shape's number, SP q, ST. DCS 0 $ r says that the request was not understood.
constexpr std::string_view AnswerStart = "\x1bP1$r";
constexpr std::string_view AnswerEnd = " q\x1b\\";
constexpr std::size_t MostDigits = 2;
constexpr int MostShape = 6;  // DECSCUSR's shapes, 0 to 6

enum class Match : std::uint8_t { No, Partial, Whole };

Match match_answer(std::string_view s) {
  if (s.size() <= AnswerStart.size()) return AnswerStart.starts_with(s) ? Match::Partial : Match::No;
  if (!s.starts_with(AnswerStart)) return Match::No;
  s.remove_prefix(AnswerStart.size());
  std::size_t digits = 0;
  while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') ++digits;
  if (digits > MostDigits) return Match::No;
  s.remove_prefix(digits);
  if (s.empty()) return Match::Partial;
  if (s == AnswerEnd) return Match::Whole;
  return s.size() < AnswerEnd.size() && AnswerEnd.starts_with(s) ? Match::Partial : Match::No;
}

// The shape in a whole answer; none past DECSCUSR's numbers. No number is 0, as a
// parameter left out is.
int shape_of_answer(std::string_view answer) {
  answer.remove_prefix(AnswerStart.size());
  int shape = 0;
  for (const char c : answer) {
    if (c < '0' || c > '9') break;
    shape = shape * 10 + (c - '0');
  }
  return shape <= MostShape ? shape : -1;
}

}  // namespace

CursorFamily cursor_family(const TerminalNames& names) {
  const std::string_view term = names.term;
  if (term.empty() || term == "dumb" || term.starts_with("linux")) return CursorFamily::NoShapes;
  if (names.in_tmux) return CursorFamily::ResetToDefault;
  if (term.starts_with("screen")) return CursorFamily::NoShapes;
  if (term.starts_with("rxvt")) return CursorFamily::NoDefault;
  if (term.starts_with("xterm")) {
    if (term.starts_with("xterm-kitty") || names.vte || names.konsole) return CursorFamily::ResetToDefault;
    return CursorFamily::NoDefault;
  }
  return CursorFamily::ResetToDefault;
}

std::string_view CursorShape::query(Clock::time_point now) {
  if (family_ == CursorFamily::NoShapes) return {};
  listening_ = true;
  listen_until_ = now + AnswerWait;
  held_.clear();
  return CursorShapeQuery;
}

bool CursorShape::feed(std::string_view bytes, Clock::time_point now) {
  if (!listening_) return false;
  if (now > listen_until_) {
    listening_ = false;
    held_.clear();
    return false;
  }
  bool learned = false;
  for (const char c : bytes) {
    if (held_.empty() && c != '\x1b') continue;
    held_.push_back(c);
    const Match match = match_answer(held_);
    if (match == Match::Partial) continue;
    if (match == Match::Whole) {
      const int shape = shape_of_answer(held_);
      if (shape >= 0) {
        learned_ = shape;
        learned = true;
      }
    }
    held_.clear();
    // The byte that broke a would-be answer may begin the real one.
    if (match == Match::No && c == '\x1b') held_.push_back(c);
  }
  return learned;
}

bool CursorShape::asks_underline() const {
  switch (family_) {
    case CursorFamily::ResetToDefault: return true;
    case CursorFamily::NoDefault: return learned() >= 0;
    case CursorFamily::NoShapes: break;
  }
  return false;
}

std::string CursorShape::giving_back() const {
  if (family_ == CursorFamily::NoShapes) return {};
  if (const int shape = learned(); shape >= 0) return "\x1b[" + std::to_string(shape) + " q";
  return family_ == CursorFamily::ResetToDefault ? std::string(DefaultCursorShape) : std::string();
}

}  // namespace console
