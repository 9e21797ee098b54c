/*
 * Proves that the engine's process call neither uses the heap nor takes a mutex while its
 * controls, block sizes and channel layouts vary. Setup and checks stay outside the armed span, so
 * just the calls between armCounting and disarmCounting are measured. A first test shows that the
 * counters do react, which gives the zeros of the second their meaning.
 */
#include "CountingHooks.h"

#include "support/EngineSignals.h"

#include "engine/Effect.h"
#include "engine/MegaphoneEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using clx::Settings;
using clx::testing::Counts;

// The hooks must see what they are meant to catch, or a clean count proves nothing.
TEST (CountingHooks, SeeAllocationsAndLocks)
{
    std::mutex mutex;

    clx::testing::armCounting();
    // Two allocations, the vector object and its storage of 16 ints, and reset gives both back.
    // The third allocation and the second lock expected below have to come from creating the
    // effect.
    auto owned = std::make_unique<std::vector<int>> (16);
    owned.reset();
    mutex.lock();
    mutex.unlock();
    auto effect = quorvane::fxports::create ("Drive", { "ClamorexMegaphone", "drive" });
    const Counts counts = clx::testing::disarmCounting();

    EXPECT_GE (counts.allocations, 3);
    EXPECT_GE (counts.deallocations, 2);
    EXPECT_GE (counts.locks, 2);
    EXPECT_NE (effect, nullptr);
}

// Each block moves every control to somewhere new, so every ramp, coefficient refresh and
// effect parameter change is exercised.
Settings sweep (int block)
{
    // Maps a block number to 0..1 with both ends included: with period 31, block 30 gives 30 / 30
    // = 1 and block 31 falls back to 0, so the input gain jumps from +24 to -24. The periods are
    // different primes, so the controls don't return to the same combination within the test's 400
    // blocks.
    const auto phase = [block] (int period) { return (float) (block % period) / (float) (period - 1); };

    Settings s;
    s.horn = 100.0f * phase (23);
    s.honk = 8.0f * phase (19);
    s.drive = 100.0f * phase (29);
    s.feedback = 100.0f * phase (17);
    s.mix = 100.0f * phase (13);
    s.input = -24.0f + 48.0f * phase (31);
    s.output = -24.0f + 48.0f * phase (11);
    // Switches every 37 blocks: off for blocks 0 to 36, on for 37 to 73, and so on.
    s.bypass = (block / 37) % 2 == 1;
    return s;
}

// The name becomes part of the test's name, so it must be unique and stay within letters, digits
// and underscores.
struct Case
{
    const char* name;
    int channels;
    double rate;
};

class EngineRealTime : public ::testing::TestWithParam<Case>
{
};

TEST_P (EngineRealTime, ProcessAllocatesNothingAndTakesNoLock)
{
    const auto& c = GetParam();
    constexpr int kMaxBlock = 512;
    constexpr int kBlocks = 400;
    // The list includes a single sample, sizes on both sides of 32, and 1000, which is more than
    // the prepared maximum of 512. As the sweep periods are odd, a given size meets different
    // control values each time it comes round.
    const int sizes[] = { 512, 1, 17, 32, 33, 1000, 480, 511 };

    clx::Engine engine;
    engine.prepare (c.rate, kMaxBlock);

    std::vector<std::vector<float>> audio;
    std::vector<float*> pointers;

    // 1000 samples match the largest block size used, and the channel number sets a different last
    // argument for each voice.
    for (int ch = 0; ch < c.channels; ++ch)
        audio.push_back (clx::testing::voice (1000, c.rate, (std::uint32_t) ch + 1));

    for (auto& channel : audio)
        pointers.push_back (channel.data());

    clx::testing::armCounting();

    for (int block = 0; block < kBlocks; ++block)
        engine.process (pointers.data(), c.channels, sizes[block % 8], sweep (block));

    const Counts counts = clx::testing::disarmCounting();

    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
    EXPECT_EQ (counts.locks, 0);
}

const Case cases[] = {
    { "mono_48k", 1, 48000.0 },
    { "stereo_48k", 2, 48000.0 },
    { "stereo_44k1", 2, 44100.0 },
    { "stereo_192k", 2, 192000.0 },
};

INSTANTIATE_TEST_SUITE_P (Layouts, EngineRealTime, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
