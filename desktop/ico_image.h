// Two-colour pictures written as one Windows icon file (.ico), for the Windows program's
// resources and its installer: each size below 256 as a 32-bit bitmap, which every
// Windows and every icon reader takes, and 256 as a PNG, as Windows' own icons do.
#pragma once

#include <string>
#include <vector>

#include "desktop/png_image.h"

namespace desktop {

// The .ico file's bytes; each image square, at most 256 pixels a side.
std::string encode_ico(const std::vector<TwoColourImage>& images);

}  // namespace desktop
