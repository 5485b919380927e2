// The console's text as a platform's own widgets show it (a message box, a page's
// dialog): code page 437 bytes turned into UTF-8, each code the glyph the screen shows.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Each code becomes its glyph, the control codes' pictures included (code 1 a smiling
// face, as on the screen), except the line break, which stays a line break: the
// dialogs' texts are lines.
std::string utf8_from_cp437(std::string_view text);

}  // namespace console
