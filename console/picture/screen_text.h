// The screen, or a frame of it, as text, for tests and benchmarks that compare what
// it shows.
#pragma once

#include <string>

#include "console/picture/frame.h"
#include "console/screen/text_screen.h"

namespace console {

// One row's characters, trailing spaces removed; rows count from 1.
std::string row_text(const TextScreen& screen, int row);
std::string row_text(const Frame& frame, int row);

}  // namespace console
