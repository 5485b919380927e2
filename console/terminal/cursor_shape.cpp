/*
 * Matches TERM by prefix, so variants such as screen-256color follow their family; unknown names
 * pass.
 */
#include "console/terminal/cursor_shape.h"

namespace console {

bool takes_cursor_shape(std::string_view term, bool in_tmux) {
  if (term.empty() || term == "dumb" || term.starts_with("linux")) return false;
  if (term.starts_with("screen")) return in_tmux;
  return true;
}

}  // namespace console
