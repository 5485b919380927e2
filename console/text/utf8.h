// UTF-8, the one encoder and decoder that every presentation uses for the text it
// sends and the keys and text it takes in. The decoder is strict: overlong forms, surrogates
// and code points past U+10FFFF are no characters, so no byte can be smuggled in
// under another form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// Appends the UTF-8 bytes of `code_point` (at most U+10FFFF).
void append_utf8(std::string& out, char32_t code_point);

struct Utf8Step {
  enum Kind {
    Character,   // `code_point`, taking `length` bytes
    Invalid,     // no character: skip `length` bytes (at least 1) and go on
    Incomplete,  // a character begun but not finished: more bytes are needed
  };
  Kind kind = Invalid;
  std::size_t length = 1;
  char32_t code_point = 0;
};

// The character at the front of `bytes`, which is not empty. A byte that cannot
// continue what came before ends the character there: the bytes before it are
// Invalid and that byte starts afresh.
Utf8Step decode_utf8_character(std::string_view bytes);

// The characters of a whole UTF-8 text; bytes that are no character, and one cut
// short at the end, are skipped, never guessed at.
std::vector<char32_t> decode_utf8(std::string_view text);

}  // namespace console
