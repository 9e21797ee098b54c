#include "engine/PortNoise.h"

#include "engine/SeededRandom.h"

namespace quorvane::fxports::detail
{

std::uint32_t drawNoiseSeed() noexcept
{
    std::uint32_t state = 0;
    do
        state = 0u - static_cast<std::uint32_t> (rand());
    while (state < 16386u);
    return state;
}

} // namespace quorvane::fxports::detail
