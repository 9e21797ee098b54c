#pragma once

#include <atomic>

namespace clx
{

// Atomic maximum: a reader exchanging the peak with 0 at any moment never loses a higher value.
inline void raisePeak (std::atomic<float>& peak, float value) noexcept
{
    auto stored = peak.load();

    while (value > stored && ! peak.compare_exchange_weak (stored, value))
    {
    }
}

} // namespace clx
