/*
 * Plays timed progress calls into a ProgressPace and checks which of them are due. The pace keeps
 * state between calls, so the steps of a case must run in order on one object.
 */
#include "update/ProgressPace.h"

#include <gtest/gtest.h>

#include <vector>

using quorvane::update::ProgressPace;

namespace
{
struct Step
{
    std::uint32_t nowMs;
    std::int64_t bytes;
    bool due;
};

struct PaceCase
{
    const char* name;
    std::uint32_t startMs;
    std::int64_t size;
    std::vector<Step> steps;
};

// Each case starts a pace at startMs and feeds it progress calls in order.
TEST (ProgressPace, PostsAtOnceThenAt80msAndAlwaysAtTheEnd)
{
    // Waits count from the last post: after one at 5081, 5160 is 79 ms later and held back, while
    // 5161 is due. Across the wrap, 0xffffffd0 to 0x10 is 64 ms and to 0x20 is 80 ms, which needs
    // unsigned subtraction.
    const PaceCase cases[] = {
        { "firstAtOnce", 5000, 1000, { { 5000, 10, true } } },
        { "within79msHeldBack", 5000, 1000, { { 5000, 10, true }, { 5079, 20, false }, { 5080, 30, true } } },
        { "countsFromTheLastPostNotTheLastCall",
          5000,
          1000,
          { { 5000, 10, true }, { 5050, 20, false }, { 5081, 30, true }, { 5160, 40, false }, { 5161, 50, true } } },
        { "fullSizeNeverHeldBack", 5000, 1000, { { 5000, 10, true }, { 5001, 1000, true } } },
        { "fullSizeRestartsTheWait", 5000, 1000, { { 5000, 1000, true }, { 5040, 1000, true }, { 5060, 20, false } } },
        { "counterWrapsAround", 0xffffffd0u, 1000, { { 0xffffffd0u, 10, true }, { 0x10u, 20, false }, { 0x20u, 30, true } } },
        { "startNearZeroStillPostsAtOnce", 3, 1000, { { 3, 10, true }, { 50, 20, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new pace for each case, so no earlier post affects its first step.
        ProgressPace pace (c.startMs);

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            SCOPED_TRACE (testing::Message() << "step " << i);
            EXPECT_EQ (pace.due (c.steps[i].bytes, c.size, c.steps[i].nowMs), c.steps[i].due);
        }
    }
}
} // namespace
