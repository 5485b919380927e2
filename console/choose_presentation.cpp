#include "console/choose_presentation.h"

namespace console {

// No presentation is built in yet: the window and the terminal each come with their own.
std::unique_ptr<Presentation> open_presentation() { return nullptr; }

}  // namespace console
