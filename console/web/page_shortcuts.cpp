#include "console/web/page_shortcuts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace console {
namespace {

// The physical keys of the browser's zoom with Ctrl: Ctrl+plus is Ctrl+= on the US
// layout, with or without Shift.
constexpr std::string_view ZoomKeys[] = {"Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract", "Numpad0"};
static_assert(std::size(ZoomKeys) == 6, "zoom in, zoom out and back to 100 %, on both key blocks");

bool is_zoom_key(std::string_view code) {
  return std::find(std::begin(ZoomKeys), std::end(ZoomKeys), code) != std::end(ZoomKeys);
}

}  // namespace

PageShortcut page_shortcut(const BrowserKey& key) {
  const bool ctrl = key.ctrl && !key.alt_graph;
  const bool alt = key.alt && !key.alt_graph;
  if (ctrl && alt && key.code == "Escape") return PageShortcut::LeaveGame;
  if (ctrl && alt && !key.shift && key.code == "KeyS") return PageShortcut::SaveTranscript;
  if (alt) return PageShortcut::None;
  if (ctrl && (key.code == "KeyV" || key.key == "v" || key.key == "V")) return PageShortcut::Paste;
  if (key.shift && !ctrl && key.code == "Insert") return PageShortcut::Paste;
  if (ctrl && is_zoom_key(key.code)) return PageShortcut::Zoom;
  return PageShortcut::None;
}

}  // namespace console
