// Plain text's pure part: the keys that a line of input types, by the locale's character
// set, and the transcript's blank lines and echo.
#include "console/plain/plain_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

// Checks the two pure halves of plain-text mode against fixed strings: `keys_of_line` turns a
// typed line into key events under a character set, and `Transcript` returns the text to write for
// each call. `Transcript` remembers from call to call whether a line is open or a blank line is
// owed, so its tests join the returned pieces in call order and compare the whole. This helper
// builds the expected character keys from code page 437 codes.
KeyEvent character(std::uint8_t code) { return {Key::Character, code}; }

TEST(KeysOfLine, EachByteOrCharacterIsOneKey) {
  struct Case {
    const char* what;
    std::string line;
    CharacterSet characters;
    std::vector<KeyEvent> keys;
  };
  // clang-format off
  const Case cases[] = {
      {"letters as characters, the space as its key", "go n", CharacterSet::Utf8,
       {character('g'), character('o'), {Key::Space}, character('n')}},
      {"Tab, Backspace and Esc as their keys", "\t\b\x1b", CharacterSet::Utf8,
       {{Key::Tab}, {Key::Backspace}, {Key::Escape}}},
      {"another control byte as the character the key table stores", "\x01\x7f", CharacterSet::Utf8,
       {character(1), character(127)}},
      // e acute is code 130, the white smiling face code 1.
      {"UTF-8: a character as its code page 437 code", "\xc3\xa9\xe2\x98\xba", CharacterSet::Utf8,
       {character(130), character(1)}},
      {"UTF-8: a character the code page lacks types nothing", "a\xe2\x82\xac" "b", CharacterSet::Utf8,
       {character('a'), character('b')}},
      {"UTF-8: bytes that are no character type nothing", "a\xff\xc3" "b", CharacterSet::Utf8,
       {character('a'), character('b')}},
      {"ASCII: every byte as its code", "\xc3\xa9", CharacterSet::Ascii, {character(0xc3), character(0xa9)}},
      {"an empty line types nothing", "", CharacterSet::Utf8, {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(keys_of_line(c.line, c.characters), c.keys) << c.what;
}

TEST(Transcript, OneBlankLineBetweenBlocksNeverMore) {
  Transcript transcript(CharacterSet::Utf8);
  std::string out = transcript.news({{"You stand on a road.", "Fog."}, {"Will you continue...."}});
  // An empty call must not use up or double the blank line owed after the last block.
  out += transcript.news({});  // a screen with nothing new writes nothing
  out += transcript.news({{"The town lies still."}});
  out += transcript.prompt();
  out += transcript.echo({character('n'), {Key::Space}, {Key::Tab}, character('x')});
  out += transcript.prompt();
  // Enter alone has no keys to show but still ends the prompt's line, which gives `"> \n"` before
  // the blank line.
  out += transcript.echo({});
  out += transcript.news({{"Press any key to continue"}});
  out += transcript.finish();
  EXPECT_EQ(out,
            "You stand on a road.\nFog.\n\nWill you continue....\n\nThe town lies still.\n\n> n \tx\n\n> \n\n"
            "Press any key to continue\n");
}

// For a player at a terminal, the cue that a key goes on, as a paragraph of its own;
// never another cue, and none at all for input from a file, whose keys are all there.
TEST(Transcript, OnlyAPlayerAtATerminalIsToldThatAKeyGoesOn) {
  struct Case {
    const char* what;
    bool key_cues;
    Cue cue;
    std::string written;
  };
  const Case cases[] = {
      {"a key wait, at a terminal", true, Cue::KeyAwaited, "Will you continue....\n\n(a key goes on)\n\n> "},
      {"a key wait, from a file", false, Cue::KeyAwaited, "Will you continue....\n\n> "},
      {"the same screen, at a terminal", true, Cue::SameScreen, "Will you continue....\n\n> "},
      {"back at the prompt, at a terminal", true, Cue::BackAtPrompt, "Will you continue....\n\n> "},
      {"nothing to cue, at a terminal", true, Cue::None, "Will you continue....\n\n> "},
  };
  for (const Case& c : cases) {
    Transcript transcript(CharacterSet::Utf8, c.key_cues);
    std::string out = transcript.news({{"Will you continue...."}}, c.cue);
    out += transcript.prompt();
    EXPECT_EQ(out, c.written) << c.what;
  }
}

TEST(Transcript, APromptLeftOpenIsEndedAtTheFinish) {
  Transcript transcript(CharacterSet::Utf8);
  EXPECT_EQ(transcript.prompt(), "> ");
  EXPECT_EQ(transcript.finish(), "\n");
  // The first finish closed the line, so a second has nothing left to end.
  EXPECT_EQ(transcript.finish(), "");
}

// On a terminal the player's Enter ended the line; the next block still stands apart.
TEST(Transcript, ALineEndedByTheTerminalIsNotEndedAgain) {
  Transcript transcript(CharacterSet::Utf8);
  std::string out = transcript.prompt();
  // Reports a newline that the transcript did not write itself. The single `\n` after `"> "` is
  // then the blank line, where the empty echo in the test above is followed by two.
  transcript.line_ended();
  out += transcript.news({{"The air turns cold."}});
  out += transcript.finish();
  EXPECT_EQ(out, "> \nThe air turns cold.\n");
}

TEST(Transcript, TheEchoShowsGlyphsInTheCharacterSet) {
  const std::vector<KeyEvent> keys = {character(1), {Key::Escape}, character(130)};
  EXPECT_EQ(Transcript(CharacterSet::Utf8).echo(keys), "\xe2\x98\xba\xe2\x86\x90\xc3\xa9\n");
  EXPECT_EQ(Transcript(CharacterSet::Ascii).echo(keys), "o<e\n");
  // Latin-1 holds e acute, though not the face or the arrow.
  EXPECT_EQ(Transcript(CharacterSet::Latin1).echo(keys), "o<\xe9\n");
}

}  // namespace
}  // namespace console
