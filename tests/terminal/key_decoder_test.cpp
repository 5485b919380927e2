// The key decoder against the bytes real terminals send, fed whole and byte by byte,
// and its Esc timeout on a clock of the test's own.
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Clock = KeyDecoder::Clock;
using std::chrono::milliseconds;

KeyEvent key(Key k, std::uint8_t modifiers = 0) { return {k, 0, 0, modifiers}; }
KeyEvent ch(char c, std::uint8_t modifiers = 0) { return {Key::Character, static_cast<std::uint8_t>(c), 0, modifiers}; }

struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> expected;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // Printable characters and the keys with bytes of their own.
      {"letters and digits", "aZ9", {ch('a'), ch('Z'), ch('9')}},
      {"symbols", "!~", {ch('!'), ch('~')}},
      {"space", " ", {key(Key::Space)}},
      {"enter", "\r", {key(Key::Enter)}},
      {"tab", "\t", {key(Key::Tab)}},
      {"backspace as DEL", "\x7f", {key(Key::Backspace)}},
      {"backspace as BS", "\x08", {key(Key::Backspace)}},
      // Ctrl with letters and the PC's other control keys.
      {"ctrl+a", "\x01", {ch('a', CtrlDown)}},
      {"ctrl+z", "\x1a", {ch('z', CtrlDown)}},
      {"ctrl+j", "\n", {ch('j', CtrlDown)}},
      {"ctrl+@", std::string(1, '\0'), {ch('2', CtrlDown)}},
      {"ctrl+backslash", "\x1c", {ch('\\', CtrlDown)}},
      {"ctrl+]", "\x1d", {ch(']', CtrlDown)}},
      {"ctrl+^", "\x1e", {ch('6', CtrlDown)}},
      {"ctrl+_", "\x1f", {ch('-', CtrlDown)}},
      {"ctrl+c is break", "\x03", {key(Key::Break)}},
      // Alt as an Esc prefix.
      {"alt+x", "\x1bx", {ch('x', AltDown)}},
      {"alt+7", "\x1b" "7", {ch('7', AltDown)}},
      {"alt+enter", "\x1b\r", {key(Key::Enter, AltDown)}},
      {"esc then alt+x", "\x1b\x1bx", {key(Key::Escape), ch('x', AltDown)}},
      // Arrows, Home and End: CSI and SS3 forms.
      {"csi arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}},
      {"ss3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}},
      {"home and end, csi", "\x1b[H\x1b[F", {key(Key::Home), key(Key::End)}},
      {"home and end, ss3", "\x1bOH\x1bOF", {key(Key::Home), key(Key::End)}},
      {"home and end, vt220", "\x1b[1~\x1b[4~", {key(Key::Home), key(Key::End)}},
      {"home and end, rxvt", "\x1b[7~\x1b[8~", {key(Key::Home), key(Key::End)}},
      {"insert delete pages", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {key(Key::Insert), key(Key::Delete), key(Key::PageUp), key(Key::PageDown)}},
      // Function keys: SS3 for F1 to F4, CSI n~ for the rest, the Linux console's CSI [.
      {"f1-f4 ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key(Key::F1), key(Key::F2), key(Key::F3), key(Key::F4)}},
      {"f1-f5 vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {key(Key::F1), key(Key::F2), key(Key::F3), key(Key::F4), key(Key::F5)}},
      {"f6-f12", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {key(Key::F6), key(Key::F7), key(Key::F8), key(Key::F9), key(Key::F10), key(Key::F11), key(Key::F12)}},
      {"f1-f5 linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {key(Key::F1), key(Key::F2), key(Key::F3), key(Key::F4), key(Key::F5)}},
      // Modifier parameters.
      {"ctrl+up", "\x1b[1;5A", {key(Key::Up, CtrlDown)}},
      {"shift+right", "\x1b[1;2C", {key(Key::Right, ShiftDown)}},
      {"alt+home", "\x1b[1;3H", {key(Key::Home, AltDown)}},
      {"ctrl+shift+end", "\x1b[1;6F", {key(Key::End, CtrlDown | ShiftDown)}},
      {"ctrl+delete", "\x1b[3;5~", {key(Key::Delete, CtrlDown)}},
      {"alt+page down", "\x1b[6;3~", {key(Key::PageDown, AltDown)}},
      {"ctrl+f1 csi", "\x1b[1;5P", {key(Key::F1, CtrlDown)}},
      {"shift+f5", "\x1b[15;2~", {key(Key::F5, ShiftDown)}},
      {"ctrl+f12", "\x1b[24;5~", {key(Key::F12, CtrlDown)}},
      {"ss3 with a modifier digit", "\x1bO5A", {key(Key::Up, CtrlDown)}},
      {"shift+tab", "\x1b[Z", {key(Key::Tab, ShiftDown)}},
      // UTF-8: code page 437 characters arrive as their code; the rest gives nothing.
      {"e acute", "\xc3\xa9", {ch('\x82')}},
      {"box drawing", "\xe2\x95\x94", {ch('\xc9')}},
      {"a smiling face is code 1", "\xe2\x98\xba", {ch('\x01')}},
      {"an overlong Esc is no character", "\xe0\x80\x9b" "a", {ch('a')}},
      {"no code page 437 equivalent", "\xe2\x82\xac" "a", {ch('a')}},
      {"alt with utf-8", "\x1b\xc3\xa9", {ch('\x82', AltDown)}},
      {"stray continuation byte", "\x80" "b", {ch('b')}},
      {"broken utf-8", "\xc3" "a", {ch('a')}},
      // Sequences that are no key of ours are dropped whole, and nothing after them.
      {"unknown csi", "\x1b[99~x", {ch('x')}},
      {"mouse report", "\x1b[<0;10;5Mx", {ch('x')}},
      {"bracketed paste marks", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
      {"huge parameter", "\x1b[99999999999999999999;5Ax", {key(Key::Up, CtrlDown), ch('x')}},
      {"csi broken by a control byte", "\x1b[1\x03", {key(Key::Break)}},
  };
  return table;
}

std::string describe(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const auto& e : events) {
    text += "{key " + std::to_string(static_cast<int>(e.key)) + " char " + std::to_string(e.character) + " mod " +
            std::to_string(e.modifiers) + "} ";
  }
  return text;
}

TEST(KeyDecoder, DecodesEachSequenceFedWhole) {
  const auto now = Clock::now();
  for (const auto& c : cases()) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.feed(c.bytes, now, out);
    EXPECT_EQ(describe(out), describe(c.expected)) << c.name;
    EXPECT_FALSE(decoder.deadline()) << c.name << ": nothing may stay pending";
  }
}

TEST(KeyDecoder, DecodesEachSequenceFedByteByByte) {
  const auto now = Clock::now();
  for (const auto& c : cases()) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    for (const char byte : c.bytes) decoder.feed(std::string(1, byte), now, out);
    EXPECT_EQ(describe(out), describe(c.expected)) << c.name;
  }
}

TEST(KeyDecoder, TheTerminalsInterruptCharacterIsBreakToo) {
  KeyDecoder decoder(0x18);  // stty intr ^X
  std::vector<KeyEvent> out;
  decoder.feed("\x18\x03", Clock::now(), out);
  EXPECT_EQ(describe(out), describe({key(Key::Break), key(Key::Break)}));
}

TEST(KeyDecoder, LoneEscIsTheEscKeyOnceTheTimeoutPasses) {
  const auto start = Clock::now();
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  EXPECT_FALSE(decoder.deadline()) << "idle: no timeout armed";
  decoder.feed("\x1b", start, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.deadline());
  EXPECT_EQ(*decoder.deadline(), start + KeyDecoder::EscapeTimeout);

  decoder.expire(start + KeyDecoder::EscapeTimeout - milliseconds(1), out);
  EXPECT_TRUE(out.empty()) << "not before the timeout";
  decoder.expire(start + KeyDecoder::EscapeTimeout, out);
  EXPECT_EQ(describe(out), describe({key(Key::Escape)}));
  EXPECT_FALSE(decoder.deadline()) << "disarmed once settled";
}

TEST(KeyDecoder, EscFollowedInTimeIsAltOrASequence) {
  const auto start = Clock::now();
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.feed("\x1b", start, out);
  decoder.feed("[", start + milliseconds(10), out);
  decoder.feed("A", start + milliseconds(20), out);
  decoder.feed("\x1b", start + milliseconds(30), out);
  decoder.feed("q", start + milliseconds(40), out);
  EXPECT_EQ(describe(out), describe({key(Key::Up), ch('q', AltDown)}));
}

TEST(KeyDecoder, ByteAfterTheTimeoutFollowsAnEscKey) {
  const auto start = Clock::now();
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.feed("\x1b", start, out);
  decoder.feed("q", start + milliseconds(200), out);  // nobody called expire meanwhile
  EXPECT_EQ(describe(out), describe({key(Key::Escape), ch('q')}));
}

TEST(KeyDecoder, UnfinishedSequencesSettleAtTheTimeout) {
  struct Settle {
    std::string bytes;
    std::vector<KeyEvent> expected;
  };
  const std::vector<Settle> settles = {
      {"\x1b[", {ch('[', AltDown)}},  // Alt+[ typed alone
      {"\x1bO", {ch('O', AltDown)}},
      {"\x1b[1;", {}},                // a sequence cut off: dropped
      {"\xe2\x95", {}},               // a character cut off
      {"a\x1b", {ch('a'), key(Key::Escape)}},
  };
  const auto start = Clock::now();
  for (const auto& s : settles) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.feed(s.bytes, start, out);
    ASSERT_TRUE(decoder.deadline()) << describe(out);
    decoder.expire(start + KeyDecoder::EscapeTimeout, out);
    EXPECT_EQ(describe(out), describe(s.expected));
    EXPECT_FALSE(decoder.deadline());
  }
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotHeld) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.feed("\x1b[" + std::string(100, '1') + "x", Clock::now(), out);
  EXPECT_FALSE(decoder.deadline());
  // Whatever the garbage became, a key after it is decoded.
  out.clear();
  decoder.feed("z", Clock::now(), out);
  EXPECT_EQ(describe(out), describe({ch('z')}));
}

}  // namespace
}  // namespace console
