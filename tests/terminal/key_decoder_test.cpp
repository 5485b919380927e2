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
using std::chrono::seconds;

// Builds the event of a key that has no character: the two middle fields stay 0, so named keys in
// the tables differ only in their key code and modifiers.
KeyEvent key(Key k, std::uint8_t modifiers = 0) { return {k, 0, 0, modifiers}; }
// Builds the event of a typed character. The cast lets rows give code page 437 codes as char
// literals: '\x82' becomes 130, also where char is signed and would hold a negative number. The
// space bar does not go through here; its row expects Key::Space.
KeyEvent ch(char c, std::uint8_t modifiers = 0) { return {Key::Character, static_cast<std::uint8_t>(c), 0, modifiers}; }

// One row of the shared table: an input, which may hold several keys, and the events it must give.
struct Case {
  const char* name;
  // A std::string and not a C string, because the ctrl+@ row is a single NUL byte, which a C
  // string would take as its end.
  std::string bytes;
  // In the order they must come out; a missing, extra or swapped event fails the row.
  std::vector<KeyEvent> expected;
};

// Built at the first call and shared by the whole and byte-by-byte tests, so a row must give the
// same events however its bytes are cut. It must also end with nothing pending, or the whole-fed
// test fails; inputs that need a timeout go in UnfinishedSequencesResolveAtTheTimeout. Some
// literals are split, as in "\x1b" "7", because a hex escape takes in every hex digit that follows
// it.
const std::vector<Case>& cases() {
  // clang-format off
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
      // What a terminal sends that no one typed types nothing, and the key after it
      // still decodes. Strings run to BEL or ST (ESC \\), whatever they hold.
      {"late colour answer, ST", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\x", {ch('x')}},
      {"late colour answer, BEL", "\x1b]11;rgb:ffff/ffff/ffff\x07x", {ch('x')}},
      {"title string with utf-8", "\x1b]2;caf\xc3\xa9\x1b\\x", {ch('x')}},
      {"device control string", "\x1bP1$r0;1m\x1b\\x", {ch('x')}},
      {"the answer to the cursor shape's query", "\x1bP1$r4 q\x1b\\x", {ch('x')}},
      {"application program command", "\x1b_Gi=31;OK\x1b\\x", {ch('x')}},
      {"privacy message and start of string", "\x1b^hi\x1b\\\x1bXhi\x1b\\x", {ch('x')}},
      {"string cut off by CAN", "\x1b]11;rgb\x18x", {ch('x')}},
      {"string broken by a sequence", "\x1b]11;rgb:ff\x1b[Ax", {key(Key::Up), ch('x')}},
      {"interrupt inside a string", "\x1b]11;rg\x03x", {key(Key::Break), ch('x')}},
      // Control sequences end at their final byte, however long.
      {"10,000-byte control sequence", "\x1b[" + std::string(10000, '1') + "mx", {ch('x')}},
      {"10,000-byte control sequence of fields", "\x1b[" + std::string(5000, ';') + std::string(5000, '9') + "~x",
       {ch('x')}},
      {"long control sequence broken by the interrupt", "\x1b[" + std::string(100, '1') + "\x03x",
       {key(Key::Break), ch('x')}},
      // Reports: mouse (X10, urxvt), focus, cursor position.
      {"x10 mouse report", "\x1b[M !!x", {ch('x')}},
      {"x10 mouse report, high bytes", "\x1b[M\xe0\xff\xa0x", {ch('x')}},
      {"urxvt mouse report", "\x1b[32;10;5Mx", {ch('x')}},
      {"focus in and out", "\x1b[I\x1b[Ox", {ch('x')}},
      {"cursor position report is no F3", "\x1b[24;80Rx", {ch('x')}},
      {"ctrl+f3 as xterm sends it", "\x1b[1;5R", {key(Key::F3, CtrlDown)}},
      // kitty's keyboard protocol: CSI code[:shifted] ; modifiers[:event] ; text u.
      {"kitty enter, tab, esc, backspace", "\x1b[13u\x1b[9u\x1b[27u\x1b[127u",
       {key(Key::Enter), key(Key::Tab), key(Key::Escape), key(Key::Backspace)}},
      {"kitty ctrl+c is break", "\x1b[99;5u", {key(Key::Break)}},
      {"kitty ctrl+shift+c is break", "\x1b[99;6u", {key(Key::Break)}},
      {"kitty letters", "\x1b[97u\x1b[97;2u\x1b[97:65;2u\x1b[97;65u", {ch('a'), ch('A'), ch('A'), ch('A')}},
      {"kitty shifted digit", "\x1b[49;2u\x1b[49:33;2u", {ch('!'), ch('!')}},
      {"kitty text field", "\x1b[101;1;233u", {ch('\x82')}},
      {"kitty ctrl and alt", "\x1b[97;5u\x1b[122;5u\x1b[120;3u", {ch('a', CtrlDown), ch('z', CtrlDown), ch('x', AltDown)}},
      {"kitty shift+tab, alt+enter", "\x1b[9;2u\x1b[13;3u", {key(Key::Tab, ShiftDown), key(Key::Enter, AltDown)}},
      {"kitty repeat and release", "\x1b[97;1:2u\x1b[97;1:3u\x1b[1;1:3A\x1b[1;1:1A", {ch('a'), key(Key::Up)}},
      {"kitty keypad", "\x1b[57399u\x1b[57413u\x1b[57414u\x1b[57419u", {ch('0'), ch('+'), key(Key::Enter), key(Key::Up)}},
      {"kitty lone modifier", "\x1b[57441;2ux", {ch('x')}},
      {"kitty letter beyond code page 437", "\x1b[8364ux", {ch('x')}},
  };
  // clang-format on
  return table;
}

// Turns events into text, so that one string comparison checks number, order and content, and a
// failure prints both lists. An empty list gives an empty string. The third field is not printed,
// so no test here compares it.
std::string describe(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const auto& e : events) {
    // The character is written as its number: ch('a') shows as char 97 and ch('\x82') as char 130,
    // which keeps control codes and codes beyond ASCII readable in a failure.
    text += "{key " + std::to_string(static_cast<int>(e.key)) + " char " + std::to_string(e.character) + " mod " +
            std::to_string(e.modifiers) + "} ";
  }
  return text;
}

// Each row goes in with a single feed, as when a terminal's whole sequence arrives in one read.
TEST(KeyDecoder, DecodesEachSequenceFedWhole) {
  const auto now = Clock::now();
  for (const auto& c : cases()) {
    // A new decoder for each row, so bytes or a timeout left by one row cannot change the next.
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.feed(c.bytes, now, out);
    EXPECT_EQ(describe(out), describe(c.expected)) << c.name;
    // The right events are not enough: an armed deadline would mean the decoder still waits for
    // more bytes after a complete input.
    EXPECT_FALSE(decoder.deadline()) << c.name << ": nothing may stay pending";
  }
}

// The same rows cut at every byte, which tests the state kept from one feed to the next. For
// example "\x1b[1;5A" arrives in six feeds and must still give the single event Ctrl+Up, with
// nothing emitted for the five bytes before the final one.
TEST(KeyDecoder, DecodesEachSequenceFedByteByByte) {
  const auto now = Clock::now();
  for (const auto& c : cases()) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    // All bytes carry the same time, so no Esc or string timeout can pass between them, even in
    // the 10,000-byte rows. The length given to the string keeps a NUL byte as a byte of input.
    for (const char byte : c.bytes) decoder.feed(std::string(1, byte), now, out);
    EXPECT_EQ(describe(out), describe(c.expected)) << c.name;
  }
}

// Bytes from 0x80 up in the locale's character set: UTF-8, or one byte a character in
// Latin-1 and Latin-9, each as its code page 437 code where the code page has it.
TEST(KeyDecoder, TypedCharactersInTheLocalesCharacterSet) {
  // This local table hides the function cases() inside this test. An empty expected list means
  // that the bytes must give no event when fed.
  const struct {
    const char* name;
    // The set the decoder is told the bytes are in. It decides the result: 0xBD is the half sign,
    // code 0xAB, in Latin-1, but gives nothing in Latin-9.
    CharacterSet typed;
    std::string bytes;
    std::vector<KeyEvent> expected;
    // clang-format off
  } cases[] = {
      {"UTF-8 e acute", CharacterSet::Utf8, "\xc3\xa9", {ch('\x82')}},
      {"UTF-8: a Latin-1 byte alone is no character", CharacterSet::Utf8, "\xe9", {}},
      {"Latin-1 e acute", CharacterSet::Latin1, "\xe9", {ch('\x82')}},
      {"Latin-1 letters beyond ASCII", CharacterSet::Latin1, "\xc4\xf1\xdf\xfc", {ch('\x8e'), ch('\xa4'), ch('\xe1'), ch('\x81')}},
      {"Latin-1 signs", CharacterSet::Latin1, "\xa3\xbd\xbc\xb0", {ch('\x9c'), ch('\xab'), ch('\xac'), ch('\xf8')}},
      {"Latin-1 between ASCII keys", CharacterSet::Latin1, "a\xe9" "b", {ch('a'), ch('\x82'), ch('b')}},
      {"Latin-1: what the code page lacks types nothing", CharacterSet::Latin1, "\xa4\xfe", {}},
      {"Latin-1: the C1 controls type nothing", CharacterSet::Latin1, "\x80\x9b\x9f", {}},
      {"Latin-1: Alt with e acute", CharacterSet::Latin1, "\x1b\xe9", {ch('\x82', AltDown)}},
      {"Latin-1: a UTF-8 e acute is two characters the code page lacks", CharacterSet::Latin1, "\xc3\xa9", {}},
      {"Latin-9 e acute", CharacterSet::Latin9, "\xe9", {ch('\x82')}},
      {"Latin-9: the half and quarter are OE and oe, which the code page lacks", CharacterSet::Latin9, "\xbd\xbc", {}},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The first argument is the interrupt character, here Ctrl+C's byte 3; it has to be given
    // because the character set comes second.
    KeyDecoder decoder(3, c.typed);
    std::vector<KeyEvent> out;
    decoder.feed(c.bytes, Clock::now(), out);
    EXPECT_EQ(describe(out), describe(c.expected)) << c.name;
  }
}

// Setting another interrupt character adds a way to break and does not take Ctrl+C away.
TEST(KeyDecoder, TheTerminalsInterruptCharacterIsBreakToo) {
  KeyDecoder decoder(0x18);  // stty intr ^X
  std::vector<KeyEvent> out;
  // Three ways to the same key: the interrupt byte 0x18 itself, Ctrl+C's 0x03, and Ctrl+X in
  // kitty's form, where 120 is 'x' and 5 is 1 plus 4 for Ctrl. The last one arrives as a letter
  // with a modifier, so the decoder has to match it to the control byte: 0x78 & 0x1F is 0x18.
  decoder.feed("\x18\x03\x1b[120;5u", Clock::now(), out);
  EXPECT_EQ(describe(out), describe({key(Key::Break), key(Key::Break), key(Key::Break)}));
}

// Follows a single Esc through its whole wait: armed by feed, untouched just before the deadline,
// emitted at it, then idle again.
TEST(KeyDecoder, LoneEscIsTheEscKeyOnceTheTimeoutPasses) {
  const auto start = Clock::now();
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  EXPECT_FALSE(decoder.deadline()) << "idle: no timeout armed";
  decoder.feed("\x1b", start, out);
  EXPECT_TRUE(out.empty());
  // An ASSERT, since the next line dereferences the deadline, which must not be done when it is
  // empty.
  ASSERT_TRUE(decoder.deadline());
  EXPECT_EQ(*decoder.deadline(), start + KeyDecoder::EscapeTimeout);

  // Calling expire too early must be harmless: it neither emits the key nor drops the held Esc,
  // which the next call still finds.
  decoder.expire(start + KeyDecoder::EscapeTimeout - milliseconds(1), out);
  EXPECT_TRUE(out.empty()) << "not before the timeout";
  // The deadline itself counts as passed, so a caller that sleeps exactly until deadline() gets
  // the key on its first call.
  decoder.expire(start + KeyDecoder::EscapeTimeout, out);
  EXPECT_EQ(describe(out), describe({key(Key::Escape)}));
  EXPECT_FALSE(decoder.deadline()) << "disarmed once resolved";
}

// An Esc stays open as long as the next byte comes in time. The gaps here are 10 ms, which must
// stay below EscapeTimeout: the first three bytes then make Up, and the second Esc joins the q as
// Alt+q.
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
  // The 200 ms must be longer than EscapeTimeout. feed then has to settle the overdue Esc before
  // it looks at the new byte; in the other order the result would be Alt+q instead of Esc followed
  // by q.
  decoder.feed("q", start + milliseconds(200), out);  // nobody called expire meanwhile
  EXPECT_EQ(describe(out), describe({key(Key::Escape), ch('q')}));
}

// What a timeout makes of held bytes depends on how far they got. Esc and one character can be an
// Alt key and become one; with a parameter behind it the sequence can only be a broken one, and
// its bytes must not show up as typed text.
TEST(KeyDecoder, UnfinishedSequencesResolveAtTheTimeout) {
  struct Unfinished {
    std::string bytes;
    std::vector<KeyEvent> expected;
  };
  // clang-format off
  const std::vector<Unfinished> unfinished = {
      {"\x1b[", {ch('[', AltDown)}},  // Alt+[ typed alone
      {"\x1bO", {ch('O', AltDown)}},
      {"\x1b]", {ch(']', AltDown)}},  // Alt+], though it opens a string
      {"\x1bP", {ch('P', AltDown)}},
      {"\x1b[1;", {}},                // a sequence cut off: dropped
      {"\xe2\x95", {}},               // a character cut off
      {"a\x1b", {ch('a'), key(Key::Escape)}},
  };
  // clang-format on
  const auto start = Clock::now();
  for (const auto& s : unfinished) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.feed(s.bytes, start, out);
    // Something must be pending before the timeout, or the row would not test it. In the last row
    // the 'a' is already out at this point and only the Esc is held.
    ASSERT_TRUE(decoder.deadline()) << describe(out);
    decoder.expire(start + KeyDecoder::EscapeTimeout, out);
    EXPECT_EQ(describe(out), describe(s.expected));
    EXPECT_FALSE(decoder.deadline());
  }
}

// Input that never ends must neither fill memory nor type keys, and must not leave the decoder
// stuck once it stops.
TEST(KeyDecoder, EndlessSequencesAndStringsAreSkippedNotHeld) {
  // clang-format off
  const std::vector<std::string> endless = {
      "\x1b[" + std::string(1 << 20, '1'),             // a control sequence with no end
      "\x1b]11;" + std::string(1 << 20, 'f'),          // a string with no end
      "\x1bP" + std::string(1 << 20, '\xff'),          // a device control string of any bytes
  };
  // clang-format on
  for (const auto& bytes : endless) {
    const auto now = Clock::now();
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    // Fed in pieces of 4096 bytes, all at the same time, so no timeout can end the sequence
    // midway. Each input is a little over 1 MiB, so it takes 257 feeds, the last one only a few
    // bytes long.
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      decoder.feed(std::string_view(bytes).substr(at, 4096), now, out);
      // Checked after each piece and not only at the end, so a buffer that grows and is emptied
      // later fails too. With a mebibyte passing through 64 bytes, the decoder has to remember its
      // state rather than the input.
      ASSERT_LE(decoder.held_bytes(), 64U) << "memory must stay bounded";
    }
    EXPECT_EQ(out.size(), 0U) << "keys typed by garbage";
    // A key after it decodes once the garbage has stopped coming for a while.
    ASSERT_TRUE(decoder.deadline());
    // No expire call comes first, so feed itself must give up the old sequence, and exactly
    // StringTimeout after the last byte is late enough. Otherwise 'z' would be taken as the final
    // byte of the control sequence, or as more of the string, and give no key.
    decoder.feed("z", now + KeyDecoder::StringTimeout, out);
    EXPECT_EQ(describe(out), describe({ch('z')}));
  }
}

// Once a string has content it waits for StringTimeout, unlike a bare Esc ], which becomes Alt+]
// at EscapeTimeout.
TEST(KeyDecoder, AStringBrokenOffSwallowsKeysOnlyUntilItsTimeout) {
  const auto start = Clock::now();
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.feed("\x1b]11;rgb:ff", start, out);
  // This q is lost for good, not held back: the last check expects only the z.
  decoder.feed("q", start + milliseconds(100), out);  // still the string, as far as anyone knows
  EXPECT_TRUE(out.empty()) << describe(out);
  // Counted from the q, the last byte received, and not from the start of the string.
  decoder.expire(start + milliseconds(100) + KeyDecoder::StringTimeout, out);
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("z", start + seconds(1), out);
  EXPECT_EQ(describe(out), describe({ch('z')}));
}

}  // namespace
}  // namespace console
