// The cursor's shape as the console draws it, an underline that blinks, asked of the
// terminals that take DECSCUSR (Set Cursor Style), and the player's own shape given
// back when the game leaves the terminal: learned from the terminal where it answers
// DECRQSS (Request Status String), else the reset that the terminal's family reads as
// its default, and where a family has none, the shape never changed at all.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// DECSCUSR 3: a blinking underline. DECSCUSR 0: the user's own shape, in the families
// that read it so (in xterm and urxvt it is a blinking block).
inline constexpr std::string_view BlinkingUnderlineCursor = "\x1b[3 q";
inline constexpr std::string_view DefaultCursorShape = "\x1b[0 q";
// DECRQSS for DECSCUSR; a terminal that knows it answers DCS 1 $ r Ps SP q ST.
inline constexpr std::string_view CursorShapeQuery = "\x1bP$q q\x1b\\";

// How a terminal reads DECSCUSR.
enum class CursorFamily : std::uint8_t {
  NoShapes,        // takes none: the Linux console would print its last byte, a dumb
                   // terminal, GNU screen, which keeps it from the terminal it runs in
  ResetToDefault,  // DECSCUSR 0 is the user's shape: VTE, konsole, kitty, alacritty, st, tmux
  NoDefault,       // xterm and urxvt: 0 is a blinking block, and no shape is the user's
};

// What names the terminal: TERM, and the variables that the terminals whose TERM says
// "xterm" set of their own.
struct TerminalNames {
  std::string_view term;
  bool in_tmux = false;  // TMUX set: TERM=screen there is tmux, which passes shapes on
  bool xterm = false;    // XTERM_VERSION set
  bool vte = false;      // VTE_VERSION set
  bool konsole = false;  // KONSOLE_VERSION set
};

// The family of the terminal that `names` name. A TERM of xterm's that no variable
// places is taken as xterm itself: the family where a wrong reset would show.
CursorFamily cursor_family(const TerminalNames& names);

// The cursor's shape over one run in one terminal: whether to ask for the underline,
// what gives the player's shape back, and the terminal's answer to the query, picked
// out of the bytes it sends. The answer is taken for AnswerWait after each query and
// never waited for: until it comes, a family with no default is left its shape.
// Guarded as the terminal's output is; `listening` alone only on the thread that reads
// the terminal, which also asks.
class CursorShape {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto AnswerWait = std::chrono::seconds(2);

  explicit CursorShape(CursorFamily family = CursorFamily::NoShapes) : family_(family) {}

  // What to send to ask the terminal its shape, before the first frame is drawn (the
  // terminal answers in order, so with the shape it had before the game's): empty for
  // a terminal that takes no DECSCUSR.
  std::string_view query(Clock::time_point now);
  // Bytes the terminal sent at `now`. Returns true when they finished an answer that
  // taught the player's shape.
  bool feed(std::string_view bytes, Clock::time_point now);

  // Whether an answer is still taken: bytes need not be fed otherwise.
  bool listening() const { return listening_; }
  // Whether the game's frames ask for the blinking underline.
  bool asks_underline() const;
  // What gives the player's shape back: the shape learned, else the family's reset,
  // else nothing.
  std::string giving_back() const;
  // The shape learned, DECSCUSR's number; -1 while none is.
  int learned() const { return learned_; }

 private:
  CursorFamily family_;
  int learned_ = -1;
  Clock::time_point listen_until_{};
  bool listening_ = false;
  std::string held_;  // the start of an answer still coming, never longer than one
};

}  // namespace console
