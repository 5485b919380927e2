#include "console/program/choose_presentation.h"

#include "console/terminal/open_terminal_presentation.h"
#include "console/window/open_window.h"

namespace console {

// The window where a display can be opened, else the terminal.
std::unique_ptr<Presentation> open_presentation(std::string& refusal) {
  if (auto presentation = open_window_presentation()) return presentation;
  if (auto presentation = open_terminal_presentation(&refusal)) return presentation;
  return nullptr;
}

}  // namespace console
