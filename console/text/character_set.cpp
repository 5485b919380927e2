/*
 * Reduces locale settings to a CharacterSet: the locale's code set is cut out, then compared by
 * its normalised name.
 */
#include "console/text/character_set.h"

#include <cctype>
#include <string>

namespace console {

CharacterSet character_set_of_codeset(std::string_view codeset) {
  // In any case, with or without its hyphens and underscores.
  std::string name;
  for (const char c : codeset) {
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    if (c != '-' && c != '_') name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (name == "utf8") return CharacterSet::Utf8;
  if (name == "iso88591" || name == "latin1") return CharacterSet::Latin1;
  if (name == "iso885915" || name == "latin9") return CharacterSet::Latin9;
  return CharacterSet::Ascii;
}

CharacterSet character_set_from_locale(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
  std::string_view locale = !lc_all.empty() ? lc_all : !lc_ctype.empty() ? lc_ctype : lang;
  // language_TERRITORY.codeset@modifier.
  const auto dot = locale.find('.');
  if (dot == std::string_view::npos) return CharacterSet::Ascii;
  std::string_view codeset = locale.substr(dot + 1);
  // Without '@', find gives npos and substr keeps everything; "de_DE.ISO-8859-15@euro" yields
  // "ISO-8859-15", compared as "iso885915", so Latin9.
  return character_set_of_codeset(codeset.substr(0, codeset.find('@')));
}

}  // namespace console
