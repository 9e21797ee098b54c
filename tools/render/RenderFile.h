#pragma once

#include "RenderArgs.h"

#include <string>

namespace render
{

// Runs the input WAV through the plug-in bundle into the output WAV. Returns an empty text on
// success, else one line saying what failed; the output file is then left as it was.
std::string renderFile (const Request& request, int blockSize = 512);

} // namespace render
