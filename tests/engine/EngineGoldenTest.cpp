/*
 * Renders stereo audio through the engine for 48 combinations of rate, controls and input signal,
 * and compares a hash of the output with a recorded one. Each Case reaches the parameterised test,
 * where render makes the input, feeds one engine in uneven blocks with a settings snapshot per
 * block, and hashes both channels. Signals, block lengths, snapshots and hashing order all go into
 * the recorded values, so a change to one of them calls for new recordings even if the engine
 * stays the same.
 */
#include "support/GoldenHash.h"

#include "engine/MegaphoneEngine.h"

#include <gtest/gtest.h>

#include <string>

// The engine's output, bit for bit, as recorded from the plain implementation: any rewrite for
// speed must leave every hash here unchanged.
namespace
{
using golden::Signal;

// Selects one default snapshot for the whole render, one with high drive and feedback, or nine
// that take turns.
enum class Controls
{
    defaults,
    pushed,
    sweep
};

// These strings end up in test names, so they have to be distinct and made of letters, digits or
// underscores.
const char* nameOf (Controls c)
{
    // Without a default label, compilers can warn when a new enumerator is not handled. The return
    // after the switch covers values outside the enumeration.
    switch (c)
    {
        case Controls::defaults: return "defaults";
        case Controls::pushed: return "pushed";
        case Controls::sweep: return "sweep";
    }
    return "?";
}

// One snapshot per host block; the sweep walks every control, bypass included, across its range.
std::vector<clx::Settings> snapshotsFor (Controls c)
{
    clx::Settings base;

    if (c == Controls::defaults)
        return { base };

    if (c == Controls::pushed)
    {
        base.drive = 100.0f;
        base.feedback = 70.0f;
        return { base };
    }

    // Block b takes entry b % 9, and the same engine sees them one after another. Adding, removing
    // or moving an entry gives later blocks other settings.
    std::vector<clx::Settings> sweep;
    // Each entry starts from new defaults, so changes do not add up: the second entry sets horn to
    // 0, and the fourth has the default horn again.
    const auto with = [&] (auto change) {
        clx::Settings s;
        change (s);
        sweep.push_back (s);
    };
    with ([] (clx::Settings&) {});
    with ([] (clx::Settings& s) { s.horn = 0.0f; s.honk = 8.0f; });
    with ([] (clx::Settings& s) { s.horn = 100.0f; s.honk = 0.0f; s.drive = 0.0f; });
    with ([] (clx::Settings& s) { s.drive = 100.0f; s.feedback = 100.0f; s.input = 12.0f; });
    with ([] (clx::Settings& s) { s.feedback = 0.0f; s.mix = 50.0f; s.output = -24.0f; });
    with ([] (clx::Settings& s) { s.mix = 0.0f; s.input = -100.0f; });
    // Drive moves in the same block that sets bypass, so the recording also covers a control that
    // changes under bypass.
    with ([] (clx::Settings& s) { s.bypass = true; s.drive = 73.0f; });
    with ([] (clx::Settings& s) { s.horn = 12.5f; s.honk = 2.5f; s.feedback = 55.0f; s.output = -100.0f; });
    with ([] (clx::Settings& s) { s.bypass = false; s.horn = 87.0f; s.drive = 20.0f; s.input = -6.0f; });
    return sweep;
}

struct Case
{
    double rate;
    Controls controls;
    Signal signal;
    std::uint64_t expected;
};

std::string caseName (const testing::TestParamInfo<Case>& info)
{
    // The cast drops the decimals that std::to_string prints for a double, since GoogleTest does
    // not allow a point in a test name. One result is 44100_defaults_voice.
    return std::to_string ((int) info.param.rate) + "_" + nameOf (info.param.controls) + "_"
           + golden::nameOf (info.param.signal);
}

// A third of a second of stereo audio in host blocks of uneven lengths, some above the prepared maximum.
std::uint64_t render (const Case& c)
{
    const int length = (int) (c.rate / 3.0);
    // The last argument tells the channels apart, 0 for left and 1 for right. Both are narrowed to
    // float before the engine gets them.
    auto left = golden::narrowed<float> (golden::make (c.signal, length, c.rate, 0));
    auto right = golden::narrowed<float> (golden::make (c.signal, length, c.rate, 1));
    const auto snapshots = snapshotsFor (c.controls);
    // Seven lengths and nine sweep snapshots have no common factor, so a pairing of length and
    // settings comes back only after 63 blocks. 1000 goes past the 512 given to prepare.
    const int blocks[] = { 512, 100, 1000, 7, 333, 1, 64 };

    // A new engine for each render keeps the state of one case out of the hash of another,
    // whatever order the tests run in.
    clx::Engine engine;
    engine.prepare (c.rate, 512);

    int start = 0;
    for (int b = 0; start < length; ++b)
    {
        // The last block is cut to what is left. At 44100 there are 14700 frames, and the 51st
        // block gets 69 of them instead of 100.
        const int n = std::min (blocks[b % 7], length - start);
        float* channels[] = { left.data() + start, right.data() + start };
        // The modulo relies on snapshotsFor returning at least one entry. With a single entry the
        // index is 0 for each block.
        engine.process (channels, 2, n, snapshots[(std::size_t) b % snapshots.size()]);
        start += n;
    }

    golden::Hash hash;
    hash.add (left);
    hash.add (right);
    return hash.value;
}

class EngineGolden : public testing::TestWithParam<Case>
{
};

TEST_P (EngineGolden, OutputBitsMatchTheRecording)
{
    const auto actual = render (GetParam());
    // The message repeats the value in hex, the form used in the table, because EXPECT_EQ prints
    // integers in decimal.
    EXPECT_EQ (actual, GetParam().expected) << "actual 0x" << std::hex << actual;
}

// Four rates, three control sets and four signals give the 48 rows. caseName builds a name from
// those three fields and names must be unique, so a combination may appear only once.
INSTANTIATE_TEST_SUITE_P (Renders, EngineGolden,
                          testing::Values (
                              Case { 44100, Controls::defaults, Signal::voice, 0x550c6d8645e0fd9full },
                              Case { 44100, Controls::defaults, Signal::impulses, 0x5c520511f72858d0ull },
                              Case { 44100, Controls::defaults, Signal::silence, 0x3d3547b143d7b690ull },
                              Case { 44100, Controls::defaults, Signal::hostile, 0x151398271f249bb0ull },
                              Case { 44100, Controls::pushed, Signal::voice, 0x4f6cb2232a4094c2ull },
                              Case { 44100, Controls::pushed, Signal::impulses, 0x3e0e51e472ffdec9ull },
                              Case { 44100, Controls::pushed, Signal::silence, 0xedbc214146c4be9dull },
                              Case { 44100, Controls::pushed, Signal::hostile, 0x9f38439595895561ull },
                              Case { 44100, Controls::sweep, Signal::voice, 0x8a9afd7b4fb597e6ull },
                              Case { 44100, Controls::sweep, Signal::impulses, 0x144487cf42e68dccull },
                              Case { 44100, Controls::sweep, Signal::silence, 0x12198be48cfd609bull },
                              Case { 44100, Controls::sweep, Signal::hostile, 0x47c57734d5ab886eull },
                              Case { 48000, Controls::defaults, Signal::voice, 0x80d4aacc66a91dd1ull },
                              Case { 48000, Controls::defaults, Signal::impulses, 0x385b122c73ddd42ull },
                              Case { 48000, Controls::defaults, Signal::silence, 0x1a2765b81fec6a86ull },
                              Case { 48000, Controls::defaults, Signal::hostile, 0xd8529ad71bbba48eull },
                              Case { 48000, Controls::pushed, Signal::voice, 0x5a6fb34925961699ull },
                              Case { 48000, Controls::pushed, Signal::impulses, 0x1579f73fe7eeae20ull },
                              Case { 48000, Controls::pushed, Signal::silence, 0xb4cd8f9e631ebd70ull },
                              Case { 48000, Controls::pushed, Signal::hostile, 0xbc9d581b291234a1ull },
                              Case { 48000, Controls::sweep, Signal::voice, 0x82f9e69282d47a26ull },
                              Case { 48000, Controls::sweep, Signal::impulses, 0x200e8cf5936a2dedull },
                              Case { 48000, Controls::sweep, Signal::silence, 0x178a0435b589fd4dull },
                              Case { 48000, Controls::sweep, Signal::hostile, 0xc91481a5c5a65726ull },
                              Case { 96000, Controls::defaults, Signal::voice, 0xf172243d412ee11full },
                              Case { 96000, Controls::defaults, Signal::impulses, 0xbe8dbb49500d3b00ull },
                              Case { 96000, Controls::defaults, Signal::silence, 0xd0edf3a8a49e584eull },
                              Case { 96000, Controls::defaults, Signal::hostile, 0x856c9215b2bb913bull },
                              Case { 96000, Controls::pushed, Signal::voice, 0xc672cf41196de876ull },
                              Case { 96000, Controls::pushed, Signal::impulses, 0x60541b2893164cf0ull },
                              Case { 96000, Controls::pushed, Signal::silence, 0x27cb513c032c7a1bull },
                              Case { 96000, Controls::pushed, Signal::hostile, 0xd4ea8e66a3a7e4c7ull },
                              Case { 96000, Controls::sweep, Signal::voice, 0x28113c53a5352f92ull },
                              Case { 96000, Controls::sweep, Signal::impulses, 0x1ab428967e70a5cdull },
                              Case { 96000, Controls::sweep, Signal::silence, 0x2462d46d58c972d9ull },
                              Case { 96000, Controls::sweep, Signal::hostile, 0x133ee10711970b49ull },
                              Case { 192000, Controls::defaults, Signal::voice, 0xb2b43bb28795543aull },
                              Case { 192000, Controls::defaults, Signal::impulses, 0x99d11655d33f4efaull },
                              Case { 192000, Controls::defaults, Signal::silence, 0x5ebd96c6c40213c0ull },
                              Case { 192000, Controls::defaults, Signal::hostile, 0x5d7d930522c07bfbull },
                              Case { 192000, Controls::pushed, Signal::voice, 0xf6f8cb862d828d51ull },
                              Case { 192000, Controls::pushed, Signal::impulses, 0xcb56a11ee7cda9c3ull },
                              Case { 192000, Controls::pushed, Signal::silence, 0xc3b92825a615f68ull },
                              Case { 192000, Controls::pushed, Signal::hostile, 0x6175170fddb55fd7ull },
                              Case { 192000, Controls::sweep, Signal::voice, 0xd1f0e54e610e8dd4ull },
                              Case { 192000, Controls::sweep, Signal::impulses, 0xf98ca8509695f010ull },
                              Case { 192000, Controls::sweep, Signal::silence, 0x7930319b887387d1ull },
                              Case { 192000, Controls::sweep, Signal::hostile, 0xf3b2307bb363268aull }),
                          caseName);

} // namespace
