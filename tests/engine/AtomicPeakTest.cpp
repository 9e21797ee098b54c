/*
 * Checks that raisePeak keeps the largest value offered to an atomic float. The first test feeds
 * one thread rising, falling, NaN and infinite values; the second lets four writers race a reader
 * that empties the peak by exchange. The maximum must turn up in what the reader took or in the
 * last exchange after all threads have joined.
 */
#include "engine/AtomicPeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

TEST (AtomicPeak, KeepsTheLargestValue)
{
    struct Case
    {
        const char* name;
        std::vector<float> values;
        float expected;
    };

    const Case cases[] = {
        { "rising", { 0.1f, 0.2f, 0.3f }, 0.3f },
        { "falling_keeps_first", { 0.9f, 0.2f, 0.0f }, 0.9f },
        { "nan_is_ignored", { 0.4f, std::nanf (""), 0.1f }, 0.4f },
        { "infinity_sticks", { 0.4f, INFINITY, 0.1f }, INFINITY },
        { "zero_stays_zero", { 0.0f, 0.0f }, 0.0f },
    };

    for (const auto& c : cases)
    {
        std::atomic<float> peak { 0.0f };

        for (auto v : c.values)
            clx::raisePeak (peak, v);

        EXPECT_EQ (peak.load(), c.expected) << c.name;
    }
}

// Writers raise while a reader keeps taking the peak: the largest value raised must reach the
// reader, whether by one of its exchanges or in what is left at the end.
TEST (AtomicPeak, ConcurrentReaderNeverLosesTheMaximum)
{
    constexpr int kWriters = 4;
    constexpr int kValues = 20000;
    std::atomic<float> peak { 0.0f };
    std::atomic<bool> done { false };
    float seen = 0.0f;

    std::thread reader ([&] {
        while (! done.load())
            seen = std::max (seen, peak.exchange (0.0f));
    });

    // Scatters the values so that the maximum falls somewhere inside a run: w 0, i 1 gives 7919
    // and w 1, i 0 gives 4726. Results stay below 100003, exact in a float, and the products fit
    // an int.
    const auto valueOf = [] (int w, int i) { return (float) ((i * 7919 + w * 104729) % 100003); };
    float expected = 0.0f;

    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i)
            expected = std::max (expected, valueOf (w, i));

    std::vector<std::thread> writers;

    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back ([&peak, &valueOf, w] {
            for (int i = 0; i < kValues; ++i)
                clx::raisePeak (peak, valueOf (w, i));
        });

    for (auto& t : writers)
        t.join();

    // Set only after the writers have joined, so the reader runs through every raise. seen is a
    // plain float, so this thread may touch it only once the reader has joined.
    done = true;
    reader.join();
    seen = std::max (seen, peak.exchange (0.0f));

    EXPECT_EQ (seen, expected);
}

} // namespace
