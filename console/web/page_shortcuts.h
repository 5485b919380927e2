// The few keys that the page keeps for itself or leaves to the browser instead of
// giving them to the game, where a page player expects them: paste, the browser's zoom,
// a way out of the game for the keyboard and the transcript's download (every other
// key, Tab included, is the game's). The window and the terminal give these keys to the game as the key table
// says.
//
// Pure: no browser calls. The page calls it on its one thread (web_presentation.cpp).
#pragma once

#include "console/web/browser_keys.h"

namespace console {

enum class PageShortcut {
  None,            // the game's key
  Zoom,            // Ctrl with plus, minus or 0: the browser zooms the page
  Paste,           // Ctrl+V (with or without Shift), Shift+Insert: the browser's paste
  LeaveGame,       // Ctrl+Alt+Escape: the focus moves on from the game to the page
  SaveTranscript,  // Ctrl+Alt+S: the story so far is downloaded as plain text
};

PageShortcut page_shortcut(const BrowserKey& key);

}  // namespace console
