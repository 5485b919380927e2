// The cursor's shape per terminal family: which family a terminal's names place it in,
// what the game asks and gives back in each, held to the meanings that xterm's control
// sequences and urxvt's documentation give DECSCUSR (0 and 1 are both a blinking block
// there: no number means "the user's shape"), and the answer to DECRQSS picked out of
// what the terminal sends, however it is cut up, and only while it is waited for.
#include "console/terminal/cursor_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Clock = CursorShape::Clock;

TEST(CursorShape, EachTerminalIsPlacedInItsFamily) {
  struct Case {
    const char* what;
    TerminalNames names;
    CursorFamily family;
  };
  const Case cases[] = {
      {"xterm", {.term = "xterm-256color", .xterm = true}, CursorFamily::NoDefault},
      {"a TERM of xterm's that nothing places", {.term = "xterm-256color"}, CursorFamily::NoDefault},
      {"urxvt", {.term = "rxvt-unicode-256color"}, CursorFamily::NoDefault},
      {"VTE (xfce4-terminal, GNOME Terminal)", {.term = "xterm-256color", .vte = true}, CursorFamily::ResetToDefault},
      {"konsole", {.term = "xterm-256color", .konsole = true}, CursorFamily::ResetToDefault},
      {"kitty", {.term = "xterm-kitty"}, CursorFamily::ResetToDefault},
      {"alacritty", {.term = "alacritty"}, CursorFamily::ResetToDefault},
      {"st", {.term = "st-256color"}, CursorFamily::ResetToDefault},
      {"tmux", {.term = "tmux-256color", .in_tmux = true}, CursorFamily::ResetToDefault},
      {"tmux as TERM=screen", {.term = "screen-256color", .in_tmux = true}, CursorFamily::ResetToDefault},
      {"tmux inside xterm", {.term = "xterm-256color", .in_tmux = true, .xterm = true}, CursorFamily::ResetToDefault},
      {"GNU screen", {.term = "screen"}, CursorFamily::NoShapes},
      {"GNU screen in xterm", {.term = "screen.xterm-256color", .xterm = true}, CursorFamily::NoShapes},
      {"the Linux console", {.term = "linux"}, CursorFamily::NoShapes},
      {"the Linux console, 16 colours", {.term = "linux-16color"}, CursorFamily::NoShapes},
      {"a dumb terminal", {.term = "dumb"}, CursorFamily::NoShapes},
      {"no TERM", {.term = ""}, CursorFamily::NoShapes},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_family(c.names), c.family) << c.what;
}

// What each family is sent: the query, the underline, and what gives the shape back,
// before and after the terminal told its shape.
TEST(CursorShape, EachFamilyIsSentWhatItReadsAsThePlayersShape) {
  struct Case {
    const char* what;
    CursorFamily family;
    std::string answer;  // what the terminal answers the query; empty: nothing
    std::string query;
    bool underline;
    std::string giving_back;
  };
  const std::string query(CursorShapeQuery);
  const Case cases[] = {
      // xterm and urxvt: 0 would be a blinking block, whatever the player had.
      {"xterm, no answer", CursorFamily::NoDefault, "", query, false, ""},
      {"xterm, a steady block", CursorFamily::NoDefault, "\x1bP1$r2 q\x1b\\", query, true, "\x1b[2 q"},
      {"urxvt, a steady underline", CursorFamily::NoDefault, "\x1bP1$r4 q\x1b\\", query, true, "\x1b[4 q"},
      {"xterm, a blinking block", CursorFamily::NoDefault, "\x1bP1$r1 q\x1b\\", query, true, "\x1b[1 q"},
      {"xterm, the request refused", CursorFamily::NoDefault, "\x1bP0$r\x1b\\", query, false, ""},
      // The others: 0 is the player's own shape, which an answer makes exact.
      {"VTE, no answer", CursorFamily::ResetToDefault, "", query, true, "\x1b[0 q"},
      {"kitty, a steady bar", CursorFamily::ResetToDefault, "\x1bP1$r6 q\x1b\\", query, true, "\x1b[6 q"},
      {"the Linux console", CursorFamily::NoShapes, "\x1bP1$r2 q\x1b\\", "", false, ""},
  };
  for (const Case& c : cases) {
    CursorShape shape(c.family);
    const auto now = Clock::now();
    EXPECT_EQ(std::string(shape.query(now)), c.query) << c.what;
    shape.feed(c.answer, now);
    EXPECT_EQ(shape.asks_underline(), c.underline) << c.what;
    EXPECT_EQ(shape.giving_back(), c.giving_back) << c.what;
  }
}

TEST(CursorShape, TheAnswerIsFoundHoweverItComes) {
  struct Case {
    const char* what;
    std::vector<std::string> reads;
    int learned;
  };
  const Case cases[] = {
      {"whole", {"\x1bP1$r4 q\x1b\\"}, 4},
      {"a byte at a time", {"\x1b", "P", "1", "$", "r", "4", " ", "q", "\x1b", "\\"}, 4},
      {"among keys and other answers", {"ab\x1b[2;1R\x1bP1$r0;1m\x1b\\", "\x1bP1$r2 q\x1b\\cd"}, 2},
      {"after a lone Esc", {"\x1b\x1bP1$r5 q\x1b\\"}, 5},
      {"no number", {"\x1bP1$r q\x1b\\"}, 0},
      {"past DECSCUSR's shapes", {"\x1bP1$r9 q\x1b\\"}, -1},
      {"a number too long", {"\x1bP1$r0002 q\x1b\\"}, -1},
      {"another setting's answer", {"\x1bP1$r2 p\x1b\\"}, -1},
      {"typed, not answered", {"P1$r2 q"}, -1},
      {"cut off", {"\x1bP1$r2 "}, -1},
  };
  for (const Case& c : cases) {
    CursorShape shape(CursorFamily::NoDefault);
    const auto now = Clock::now();
    shape.query(now);
    for (const std::string& bytes : c.reads) shape.feed(bytes, now);
    EXPECT_EQ(shape.learned(), c.learned) << c.what;
  }
}

// An answer is taken only for a while after the query, and only after one: no one
// waits for it, and bytes that come long after are no terminal's answer to it.
TEST(CursorShape, TheAnswerIsTakenOnlyWhileItIsWaitedFor) {
  const auto now = Clock::now();
  const std::string answer = "\x1bP1$r2 q\x1b\\";

  CursorShape unasked(CursorFamily::NoDefault);
  EXPECT_FALSE(unasked.feed(answer, now));
  EXPECT_EQ(unasked.learned(), -1);

  CursorShape in_time(CursorFamily::NoDefault);
  in_time.query(now);
  EXPECT_TRUE(in_time.listening());
  EXPECT_TRUE(in_time.feed(answer, now + CursorShape::AnswerWait));
  EXPECT_EQ(in_time.learned(), 2);

  CursorShape too_late(CursorFamily::NoDefault);
  too_late.query(now);
  EXPECT_FALSE(too_late.feed(answer, now + CursorShape::AnswerWait + std::chrono::milliseconds(1)));
  EXPECT_FALSE(too_late.listening());
  EXPECT_EQ(too_late.learned(), -1);
  EXPECT_EQ(too_late.giving_back(), "");

  // Asked again (the game brought back with fg), a new answer is the shape now.
  in_time.query(now + std::chrono::seconds(10));
  in_time.feed("\x1bP1$r3 q\x1b\\", now + std::chrono::seconds(10));
  EXPECT_EQ(in_time.giving_back(), "\x1b[3 q");
}

}  // namespace
}  // namespace console
