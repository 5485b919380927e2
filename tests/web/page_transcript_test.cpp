// The page's transcript from the news and keys the web presentation hands it: what
// plain text writes for the same screens and lines, the lines as the console's line
// editor takes them.
#include "console/web/page_transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

// One thing the presentation tells the transcript: a screen settled on (its news, and
// whether it reads a line), or keys handed to the game.
struct Step {
  std::vector<Paragraph> news;
  bool line_read = false;
  std::vector<KeyEvent> keys;  // when not empty, the step is these keys
};

std::vector<KeyEvent> keys_of(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (const char c : text) {
    switch (c) {
      case '\r': keys.push_back({Key::Enter}); break;
      case '\b': keys.push_back({Key::Backspace}); break;
      case '\t': keys.push_back({Key::Tab}); break;
      case ' ': keys.push_back({Key::Space, 32}); break;
      default: keys.push_back({Key::Character, static_cast<std::uint8_t>(c)});
    }
  }
  return keys;
}

Step screen(std::vector<Paragraph> news, bool line_read) { return {std::move(news), line_read, {}}; }
Step typed(std::string_view text) { return {{}, false, keys_of(text)}; }

struct Case {
  const char* label;
  std::vector<Step> steps;
  std::string expected;
};

const Paragraph Scene = {"The small town lies still under the night."};
const Paragraph Exits = {"You can move North", "Press any key..."};

// clang-format off
const std::vector<Case> Cases = {
  {"a key wait's key is no line, and a prompt is written once for all the keys of its line",
   {screen({{"Will you continue...."}}, false), typed("x"), screen({Scene}, true), typed("l"), screen({}, true),
    typed("ook\r"), screen({Exits}, false)},
   "Will you continue....\n\nThe small town lies still under the night.\n\n> look\n\nYou can move North\nPress any key...\n"},
  {"Backspace and a Tab edit the line as the console does",
   {screen({Scene}, true), typed("norx\bth\tx\b\r"), screen({}, true)},
   "The small town lies still under the night.\n\n> north   \n\n> "},
  {"an ignored command: its line, and the prompt again",
   {screen({Scene}, true), typed("xyzzy\r"), screen({}, true)},
   "The small town lies still under the night.\n\n> xyzzy\n\n> "},
  {"keys typed ahead of a key wait's screen: the first answers it, the rest are the next line",
   {screen({Scene}, true), typed("look\r"), screen({Exits}, false), typed("anorth\r"), screen({Scene}, true)},
   "The small town lies still under the night.\n\n> look\n\nYou can move North\nPress any key...\n\n> north\n\n"
   "The small town lies still under the night.\n\n> "},
  {"a line typed ahead of its screen still stands as a command",
   {screen({Scene}, true), typed("north\rsouth\r"), screen({Scene}, true)},
   "The small town lies still under the night.\n\n> north\n\n> south\n\nThe small town lies still under the night.\n\n> "},
};
// clang-format on

TEST(PageTranscript, AsPlainTextWritesTheSameScreensAndLines) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.label);
    PageTranscript transcript;
    for (const Step& step : c.steps) {
      if (step.keys.empty()) {
        transcript.settled(step.news, step.line_read);
      } else {
        for (const KeyEvent& key : step.keys) transcript.key_taken(key);
      }
    }
    EXPECT_EQ(transcript.text(), c.expected);
  }
}

TEST(PageTranscript, CtrlWithALetterAndLoneModifiers) {
  PageTranscript transcript;
  transcript.settled({Scene}, true);
  transcript.key_taken({Key::Shift, 0, 0, ShiftDown});
  transcript.key_taken({Key::Character, 'n', 0, 0});
  transcript.key_taken({Key::Character, 'a', 0, CtrlDown});
  transcript.key_taken({Key::Enter});
  // Ctrl+A is code 1, the smiling face of code page 437.
  EXPECT_EQ(transcript.text(), "The small town lies still under the night.\n\n> n\u263a\n");
}

}  // namespace
}  // namespace console
