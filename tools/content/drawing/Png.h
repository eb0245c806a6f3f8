// PNG files of the previews (8-bit RGB or RGBA, fixed compression).
#pragma once

#include "tools/content/drawing/Plane.h"

#include <string>

namespace content {

// The image as seen on screen: top row first. With alpha the file keeps it.
// False, with "cannot write PATH: why" in `error` when given, on failure.
[[nodiscard]] bool writePng(const std::string& path, const Image& image, bool withAlpha, std::string* error = nullptr);

}  // namespace content
