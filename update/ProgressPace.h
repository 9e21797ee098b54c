#pragma once

#include <cstdint>

namespace quorvane::update
{

// When a download posts progress: at once, then only more than 79 ms after the last message,
// and always at the full size, so a fast download does not flood the message queue.
struct ProgressPace
{
    explicit ProgressPace (std::uint32_t nowMs)
        : lastMs (nowMs - 1000u)
    {
    }

    bool due (std::int64_t bytes, std::int64_t size, std::uint32_t nowMs)
    {
        // Unsigned, so the millisecond counter may wrap.
        if (nowMs - lastMs <= 79u && bytes != size)
            return false;

        lastMs = nowMs;
        return true;
    }

    std::uint32_t lastMs;
};

} // namespace quorvane::update
