#pragma once

#include "RenderArgs.h"

#include <string>

namespace render
{

struct Outcome
{
    std::string error;   // one line saying what failed; the output file is then left as it was
    std::string warning; // on success, one line on a fault of the input that the render got round
};

// Runs the input WAV through the plug-in bundle into the output WAV.
Outcome renderFile (const Request& request, int blockSize = 512);

} // namespace render
