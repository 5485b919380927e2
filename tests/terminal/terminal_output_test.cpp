// The terminal presentation's output replayed into a real terminal emulator through a
// pipe, as the terminal would read it: frames, a dialog over them, the request for a
// larger terminal, a terminal given back, and one that takes its bytes slowly.
#include "console/terminal/terminal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "console/terminal/dialog_box.h"
#include "virtual_terminal.h"

namespace console {
namespace {

// Autowrap off, as the session sends it when it takes the terminal.
constexpr std::string_view Enter = "\x1b[?7l";
constexpr ColourDepth Depth = ColourDepth::Direct;
constexpr TerminalSize Large{25, 80};

// Every other cell in the colours reversed, so that a whole frame is many times what the
// pipe holds, and the terminal is busy while frames come.
Frame screen_of(std::string_view first_row, std::uint8_t attribute) {
  Frame frame;
  const auto reversed = static_cast<std::uint8_t>((attribute >> 4) | ((attribute & 0x0F) << 4));
  for (std::size_t i = 0; i < frame.cells.size(); ++i) frame.cells[i] = {'.', i % 2 == 0 ? attribute : reversed};
  for (std::size_t i = 0; i < first_row.size(); ++i) frame.cells[i].character = static_cast<std::uint8_t>(first_row[i]);
  frame.cursor_visible = true;
  frame.cursor_row = 2;
  frame.cursor_column = 3;
  return frame;
}

std::string row_text(const VirtualTerminal& terminal, int row) {
  std::string text;
  for (int column = 1; column <= Columns; ++column) {
    const char32_t c = terminal.cell(row, column).character;
    text.push_back(c == 0 ? ' ' : static_cast<char>(c));
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The output over a pipe that holds only a page, and the emulator that reads it.
class PipedTerminal {
 public:
  PipedTerminal() {
    EXPECT_EQ(pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC), 0);
    fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    output.set_up(
        {.fd = fds_[1], .depth = Depth, .characters = CharacterSet::Utf8, .cursor_family = CursorFamily::NoShapes});
  }
  ~PipedTerminal() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  PipedTerminal(const PipedTerminal&) = delete;
  PipedTerminal& operator=(const PipedTerminal&) = delete;

  // Everything the output wrote, read by the emulator; the output writes the rest of
  // what waits each time the pipe has room again, as the event loop does.
  void read_all() {
    std::array<char, 4096> bytes;
    for (;;) {
      const ssize_t n = ::read(fds_[0], bytes.data(), bytes.size());
      if (n <= 0 && !output.waiting()) return;
      if (n > 0) terminal.write(std::string_view(bytes.data(), static_cast<std::size_t>(n)));
      output.flush();
    }
  }

  void expect_shows(const Frame& frame, const std::string& what) const {
    int differences = 0;
    for (int row = 1; row <= Rows && differences < 3; ++row) {
      for (int column = 1; column <= Columns && differences < 3; ++column) {
        const auto want = VirtualTerminal::expected(frame, row, column, Depth);
        const auto got = terminal.cell(row, column);
        if (!(got == want)) {
          ++differences;
          ADD_FAILURE() << what << ": cell " << row << "," << column << " is " << describe(got) << ", not "
                        << describe(want);
        }
      }
    }
    EXPECT_EQ(terminal.cursor_visible(), frame.cursor_visible) << what;
  }

  TerminalOutput output;
  VirtualTerminal terminal;

 private:
  std::array<int, 2> fds_{-1, -1};
};

TEST(TerminalOutput, TheTerminalShowsWhatWasLastAskedFor) {
  const Frame first = screen_of("You stand at the gate of Dunmarrow.", 0x20);
  const Frame second = screen_of("The valley is quiet.", 0x1E);
  Frame with_dialog = second;
  const DialogRequest dialog{DialogKind::RunTime, "Run-time Error", "Illegal function call\nContinue?"};
  draw_dialog_box(with_dialog, dialog);
  struct Case {
    const char* what;
    std::function<void(TerminalOutput&)> steps;
    Frame shown;
  };
  const Case cases[] = {
      {"one frame, drawn whole", [&](TerminalOutput& out) { out.show_frame(first); }, first},
      {"a frame drawn over another",
       [&](TerminalOutput& out) {
         out.show_frame(first);
         out.show_frame(second);
       },
       second},
      {"frames that come while the terminal is busy: the newest",
       [&](TerminalOutput& out) {
         out.show_frame(first);
         out.show_frame(second);
         out.show_frame(first);
         out.show_frame(second);
       },
       second},
      {"a dialog over the frame",
       [&](TerminalOutput& out) {
         out.show_frame(second);
         out.show_dialog(dialog);
       },
       with_dialog},
      {"a dialog answered",
       [&](TerminalOutput& out) {
         out.show_frame(second);
         out.show_dialog(dialog);
         out.show_dialog(std::nullopt);
       },
       second},
      {"a frame while the terminal was too small, drawn when it is large enough",
       [&](TerminalOutput& out) {
         out.resized(TerminalSize{24, 80});
         out.show_frame(first);
         out.resized(Large);
       },
       first},
      {"a frame while the terminal was the shell's, drawn when it is taken again",
       [&](TerminalOutput& out) {
         out.show_frame(first);
         out.give_back("");
         out.show_frame(second);
         out.take(Enter, Large);
       },
       second},
  };
  for (const Case& c : cases) {
    PipedTerminal piped;
    piped.output.take(Enter, Large);
    c.steps(piped.output);
    piped.read_all();
    piped.expect_shows(c.shown, c.what);
  }
}

TEST(TerminalOutput, ATerminalTooSmallIsAskedToGrowAndAGivenBackOneIsLeftAlone) {
  PipedTerminal piped;
  piped.output.take(Enter, TerminalSize{24, 100});
  piped.output.show_frame(screen_of("You stand at the gate of Dunmarrow.", 0x20));
  piped.read_all();
  EXPECT_EQ(row_text(piped.terminal, 1), "Please make this terminal at least 80 x 25.");

  EXPECT_TRUE(piped.output.give_back("\x1b[H\x1b[2Jgiven back"));
  EXPECT_FALSE(piped.output.give_back("again")) << "given back once";
  piped.output.show_frame(screen_of("Not drawn.", 0x20));
  piped.read_all();
  EXPECT_EQ(row_text(piped.terminal, 1), "given back");
}

}  // namespace
}  // namespace console
