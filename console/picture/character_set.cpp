#include "console/picture/character_set.h"

#include <cctype>
#include <string>

namespace console {

CharacterSet character_set_from_locale(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  std::string_view locale = !lc_all.empty() ? lc_all : !lc_ctype.empty() ? lc_ctype : lang;
  // language_TERRITORY.codeset@modifier: the code set, in any case, with or without
  // its hyphen ("UTF-8", "utf8").
  const auto dot = locale.find('.');
  if (dot == std::string_view::npos) return CharacterSet::Ascii;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string name;
  for (const char c : codeset) {
    if (c != '-') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return name == "utf8" ? CharacterSet::Utf8 : CharacterSet::Ascii;
}

}  // namespace console
