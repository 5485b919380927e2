// libFuzzer target for plain text's input: any bytes on standard input, cut into lines
// as the presentation reads them, in each character set a locale can give. No line may
// fault, type more keys than it has bytes, or have an echo that holds a control byte
// (an escape sequence or a bell into the transcript), a byte its character set does not
// write, or, in UTF-8, no character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/plain/plain_text.h"
#include "console/text/utf8.h"
#include "fuzz_input.h"

namespace {

using console::CharacterSet;

void check_echo(const std::string& echo, CharacterSet characters) {
  fuzz::check(!echo.empty() && echo.back() == '\n');
  for (std::size_t i = 0; i + 1 < echo.size(); ++i) {
    const auto byte = static_cast<unsigned char>(echo[i]);
    fuzz::check(byte >= 0x20 || byte == '\t');
    fuzz::check(byte != 0x7F);
    // ASCII writes stand-ins alone; Latin-1 and Latin-9 their own bytes too, never a C1
    // control (0x80 to 0x9F).
    if (characters == CharacterSet::Ascii) fuzz::check(byte < 0x80);
    if (characters == CharacterSet::Latin1 || characters == CharacterSet::Latin9)
      fuzz::check(byte < 0x80 || byte >= 0xA0);
  }
  if (characters != CharacterSet::Utf8) return;
  for (std::string_view rest = echo; !rest.empty();) {
    const console::Utf8Step step = console::decode_utf8_character(rest);
    fuzz::check(step.kind == console::Utf8Step::Character);
    rest.remove_prefix(step.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const CharacterSet characters :
       {CharacterSet::Utf8, CharacterSet::Ascii, CharacterSet::Latin1, CharacterSet::Latin9}) {
    console::Transcript transcript(characters);
    for (std::string_view rest = input; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const auto keys = console::keys_of_line(line, characters);
      fuzz::check(keys.size() <= line.size());
      fuzz::check(transcript.prompt().ends_with("> "));
      check_echo(transcript.echo(keys), characters);
    }
  }
  return 0;
}
