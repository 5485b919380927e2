/*
 * Tries the window first unless the terminal was asked for, and falls back to the terminal only
 * when the window was not insisted on.
 */
#include "console/start/choose_presentation.h"

#include "console/terminal/open_terminal_presentation.h"
#include "console/window/open_window.h"

namespace console {

std::unique_ptr<ThreadedPresentation> open_presentation(PresentationChoice choice, std::string& refusal) {
  if (choice != PresentationChoice::Terminal) {
    // For Any, a failed window leaves `refusal` untouched and goes on to the terminal.
    if (auto presentation = open_window_presentation()) return presentation;
    if (choice == PresentationChoice::Window) {
      refusal =
          "Dunmarrow cannot open its window: no display could be opened. "
          "Try --terminal or --plain.";
      return nullptr;
    }
  }
  return open_terminal_presentation(&refusal);
}

}  // namespace console
