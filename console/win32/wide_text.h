// UTF-8 against the UTF-16 of the Windows API: the game's text is UTF-8 everywhere else.
#pragma once

#include <string>
#include <string_view>

namespace console::win32 {

// `text` as UTF-16; a byte that is no character becomes U+FFFD.
std::wstring wide_of_utf8(std::string_view text);
// `text` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8_of_wide(std::wstring_view text);

}  // namespace console::win32
