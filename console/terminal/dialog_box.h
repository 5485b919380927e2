// The two console dialogs as a terminal shows them: a framed box drawn over the
// game's screen, since a terminal has no message boxes of its own.
#pragma once

#include "console/picture/frame.h"
#include "console/program/presentation.h"

namespace console {

// Draws the box for `request` centred onto `frame`, and hides the cursor.
void draw_dialog_box(Frame& frame, const DialogRequest& request);

}  // namespace console
