/*
 * Exercises the effect registry: which names it offers, how it derives seeds, and whether
 * instances from fx::create can be reproduced bit for bit. The comparison tests build effects from
 * the rows of kSetups and compare buffers that runThrough processes in place. The scenario
 * functions near the end register factories, which would leak into other tests, so the death test
 * runs them in child processes and reads success from the exit code.
 */
#include "engine/Effect.h"
#include "engine/EffectRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fx = quorvane::fxports;

const fx::SeedKey kDriveKey { "ClamorexMegaphone", "drive" };
const fx::SeedKey kSlapKey { "ClamorexMegaphone", "slap" };

// Stands in for a third-party registration.
class FakeEffect final : public fx::Effect
{
public:
    const char* name() const override { return "Fake"; }
    std::uint64_t seed() const override { return 0; }
    void setSampleRate (double) override {}
    int numParameters() const override { return 0; }
    void setParameter (int, float) override {}
    float getParameter (int) override { return 0.0f; }
    std::string parameterName (int) override { return {}; }
    std::string parameterDisplay (int) override { return {}; }
    void process (float**, float**, int) override {}
    void process (double**, double**, int) override {}
    void reset() override {}
};

// The seed is ignored, and a created name of "Fake" shows that this factory, not a built-in,
// served the call.
fx::detail::Factory fakeFactory()
{
    return [] (std::uint64_t) -> std::unique_ptr<fx::Effect> { return std::make_unique<FakeEffect>(); };
}

std::string createdName (const std::string& name)
{
    const auto effect = fx::create (name, kDriveKey);
    return effect == nullptr ? std::string ("(null)") : std::string (effect->name());
}

// A block of stereo audio the effects can process in place.
struct Stereo
{
    // right takes its size from left, which works because left is declared first. Both start as
    // silence.
    explicit Stereo (int frames) : left (static_cast<std::size_t> (frames)), right (left.size()) {}

    float** channels()
    {
        // The pointers are set again on each call, since a copied Stereo would otherwise carry the
        // addresses of the old buffers. They hold until the vectors are resized or the block is
        // destroyed.
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }

    int frames() const { return static_cast<int> (left.size()); }

    std::vector<float> left;
    std::vector<float> right;
    float* pointers[2] {};
};

// Left gets a sine with a period of about 483 frames, right a 0.9 pulse every 97 frames from frame
// 0 on. salt shifts only the sine.
Stereo testSignal (int frames, int salt)
{
    Stereo block (frames);
    for (int i = 0; i < frames; ++i)
    {
        block.left[static_cast<std::size_t> (i)] = 0.7f * std::sin (0.013f * static_cast<float> (i + salt));
        block.right[static_cast<std::size_t> (i)] = (i % 97 == 0) ? 0.9f : 0.0f;
    }
    return block;
}

void runThrough (fx::Effect& effect, Stereo& block)
{
    auto** channels = block.channels();
    effect.process (channels, channels, block.frames());
}

struct PortSetup
{
    const char* name;
    fx::SeedKey key;
    double rate;
    std::vector<float> parameters;
};

const PortSetup kSetups[] = {
    { "Drive", kDriveKey, 48000.0, { 0.8f, 0.3f, 1.0f, 1.0f } },
    { "TapeSlap", kSlapKey, 96000.0, { 0.91f, 0.6f, 0.47f, 0.8f, 0.3f, 0.2f } },
};

// The setup has to name a registered effect, as fx::create yields null for other names.
std::unique_ptr<fx::Effect> configured (const PortSetup& setup)
{
    auto effect = fx::create (setup.name, setup.key);
    effect->setSampleRate (setup.rate);
    for (int k = 0; k < static_cast<int> (setup.parameters.size()); ++k)
        effect->setParameter (k, setup.parameters[static_cast<std::size_t> (k)]);
    return effect;
}

TEST (EffectRegistry, OffersExactlyTheBuiltInsInByteOrder)
{
    EXPECT_EQ (fx::available(), (std::vector<std::string> { "Drive", "TapeSlap" }));
}

TEST (EffectRegistry, CreatesOnlyExactRegisteredNames)
{
    struct Case
    {
        const char* name;
        const char* created;
    };
    const Case cases[] = {
        { "Drive", "Drive" },     { "TapeSlap", "TapeSlap" }, { "drive", "(null)" },
        { "TAPESLAP", "(null)" }, { "Drive ", "(null)" },     { "Tape", "(null)" },
        { "", "(null)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (createdName (c.name), c.created) << '"' << c.name << '"';
}

// The hashed bytes are product, 0, purpose, 0, name. The separators keep ab|c and a|bc apart,
// which plain joining would both turn into abc. The constants pin this scheme: a change to it
// would give existing keys other seeds, and so other noise.
TEST (EffectRegistry, SeedsAreFnv1aOverProductPurposeAndNameWithZeroSeparators)
{
    struct Case
    {
        const char* label;
        std::string name;
        fx::SeedKey key;
        std::uint64_t seed;
    };
    // The explicit length 3 keeps the embedded zero, where a conversion from a plain literal would
    // stop. The byte 0xff has to enter the hash as 255, because a sign-extended char would also
    // flip the upper bits.
    const Case cases[] = {
        { "all empty: two zero bytes", "", { "", "" }, 0x08328807b4eb6fedull },
        { "engine drive key", "Drive", kDriveKey, 0xb769e1e764fd0e22ull },
        { "engine slap key", "TapeSlap", kSlapKey, 0x78454e8835b5fe56ull },
        { "split ab|c", "Drive", { "ab", "c" }, 0x1a2c8da001a6cdf7ull },
        { "split a|bc", "Drive", { "a", "bc" }, 0x2381a92f088c7c6bull },
        { "embedded zero byte", "Drive", { std::string ("x\0y", 3), "" }, 0x6a7e3d722bcfc21cull },
        { "separator instead", "Drive", { "x", "y" }, 0x43fbf096e4310444ull },
        { "high bytes are unsigned", "", { "\xff\x80", "" }, 0xbe1e986705cbbbfaull },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fx::seedFor (c.name, c.key), c.seed) << c.label;
}

TEST (EffectRegistry, CreatedInstancesCarryTheirSeedNameAndParameterCount)
{
    struct Case
    {
        const char* name;
        fx::SeedKey key;
        int parameters;
    };
    const Case cases[] = { { "Drive", kDriveKey, 4 }, { "TapeSlap", kSlapKey, 6 }, { "Drive", { "", "" }, 4 } };
    for (const auto& c : cases)
    {
        const auto effect = fx::create (c.name, c.key);
        ASSERT_NE (effect, nullptr) << c.name;
        EXPECT_STREQ (effect->name(), c.name);
        EXPECT_EQ (effect->seed(), fx::seedFor (c.name, c.key)) << c.name;
        EXPECT_EQ (effect->numParameters(), c.parameters) << c.name;
    }
}

TEST (EffectRegistry, UnknownParameterIndicesGiveEmptyTextsAndZero)
{
    for (const char* name : { "Drive", "TapeSlap" })
    {
        const auto effect = fx::create (name, kDriveKey);
        // numParameters() is the first index past the end, so an off-by-one bound shows up here.
        for (int index : { -1, effect->numParameters(), 64 })
        {
            EXPECT_EQ (effect->parameterName (index), "") << name << ' ' << index;
            EXPECT_EQ (effect->parameterDisplay (index), "") << name << ' ' << index;
            EXPECT_EQ (effect->getParameter (index), 0.0f) << name << ' ' << index;
        }
    }
}

TEST (EffectRegistry, SameNameAndKeyBehaveIdenticallyOtherPurposesDiffer)
{
    for (const auto& setup : kSetups)
    {
        auto first = configured (setup);
        auto second = configured (setup);
        PortSetup other = setup;
        // Only the purpose changes, so rate and parameters cannot explain a different output.
        other.key.purpose += "-other";
        auto third = configured (other);
        EXPECT_NE (first->seed(), third->seed()) << setup.name;

        // Silence out exposes the noise states the seed draws.
        Stereo a (2048), b (2048), c (2048);
        runThrough (*first, a);
        runThrough (*second, b);
        runThrough (*third, c);
        EXPECT_EQ (a.left, b.left) << setup.name;
        EXPECT_EQ (a.right, b.right) << setup.name;
        EXPECT_NE (a.left, c.left) << setup.name;
    }
}

// Reset has to clear the audio history and return the noise to its seeded start, while rate and
// parameters stay. The warm-up disturbs that state first, so an incomplete reset shows as a
// difference from a new instance.
TEST (EffectRegistry, ResetGivesExactlyAFreshInstanceWithTheSameRateAndParameters)
{
    for (const auto& setup : kSetups)
    {
        auto used = configured (setup);
        auto warmUp = testSignal (5000, 3);
        runThrough (*used, warmUp);
        used->reset();

        EXPECT_EQ (used->seed(), fx::seedFor (setup.name, setup.key)) << setup.name;
        for (int k = 0; k < static_cast<int> (setup.parameters.size()); ++k)
            EXPECT_EQ (used->getParameter (k), setup.parameters[static_cast<std::size_t> (k)]) << setup.name << k;

        auto fresh = configured (setup);
        // Two equal signals are needed because processing overwrites them.
        auto afterReset = testSignal (12000, 0);
        auto fromFresh = testSignal (12000, 0);
        runThrough (*used, afterReset);
        runThrough (*fresh, fromFresh);
        EXPECT_EQ (afterReset.left, fromFresh.left) << setup.name;
        EXPECT_EQ (afterReset.right, fromFresh.right) << setup.name;

        std::vector<double> l1 (64, 0.25), r1 (64, -0.5), l2 = l1, r2 = r1;
        double* usedChannels[] = { l1.data(), r1.data() };
        double* freshChannels[] = { l2.data(), r2.data() };
        // The float run has advanced both instances, so one is reset and the other replaced before
        // the double path is compared.
        used->reset();
        fresh = configured (setup);
        used->process (usedChannels, usedChannels, 64);
        fresh->process (freshChannels, freshChannels, 64);
        EXPECT_EQ (l1, l2) << setup.name << " double";
        EXPECT_EQ (r1, r2) << setup.name << " double";
    }
}

TEST (EffectRegistry, ConcurrentFirstCallsAllGetTheBuiltIns)
{
    std::vector<std::thread> threads;
    std::vector<std::uint64_t> seeds (8);
    // t is captured by value because the loop goes on changing it. Each thread writes just its own
    // element of a vector that is not resized, and the joins come before the reads, so the test
    // needs no lock of its own. A stored 0 marks a null effect.
    for (std::size_t t = 0; t < seeds.size(); ++t)
        threads.emplace_back ([t, &seeds]
        {
            const auto effect = fx::create (t % 2 == 0 ? "Drive" : "TapeSlap", kSlapKey);
            seeds[t] = effect != nullptr ? effect->seed() : 0;
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < seeds.size(); ++t)
        EXPECT_EQ (seeds[t], fx::seedFor (t % 2 == 0 ? "Drive" : "TapeSlap", kSlapKey)) << t;
}

// These change the process-wide registry, so each runs in a freshly started child process.
int builtInReplacesEarlierFactory()
{
    // The first create call brings in the built-ins, which overwrite this entry. As in the other
    // scenarios, 0 means success.
    fx::detail::registerEffect ("Drive", fakeFactory());
    return createdName ("Drive") == "Drive" ? 0 : 1;
}

int laterFactoryReplacesBuiltIn()
{
    // Creating Drive first forces the built-ins in, so the fake is the later entry and wins.
    const bool builtInFirst = createdName ("Drive") == "Drive";
    fx::detail::registerEffect ("Drive", fakeFactory());
    return builtInFirst && createdName ("Drive") == "Fake" && createdName ("TapeSlap") == "TapeSlap" ? 0 : 1;
}

int namesStayCaseSensitiveInByteOrder()
{
    fx::available();
    for (const char* name : { "drive", "Zed", "alpha" })
        fx::detail::registerEffect (name, fakeFactory());
    // Upper-case letters have lower byte values than lower-case ones, so Zed comes before alpha.
    const std::vector<std::string> expected { "Drive", "TapeSlap", "Zed", "alpha", "drive" };
    return fx::available() == expected && createdName ("drive") == "Fake" && createdName ("Drive") == "Drive" ? 0 : 1;
}

int emptyFactoryThrowsOutsideTheLock()
{
    fx::available();
    fx::detail::registerEffect ("Empty", {});
    try
    {
        fx::create ("Empty", kDriveKey);
    }
    catch (const std::bad_function_call&)
    {
        // Three names are the two built-ins plus Empty, so the entry outlives the failed creation.
        // Listing them also needs the registry to be usable again after the throw.
        return fx::available().size() == 3 ? 0 : 2;
    }
    return 1;
}

TEST (EffectRegistryDeathTest, RegistrationsInAFreshProcess)
{
    // The threadsafe style runs the test binary anew for each EXPECT_EXIT instead of just forking,
    // so a scenario meets a registry untouched by earlier tests or scenarios. The empty pattern
    // accepts any error output.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    struct Case
    {
        const char* name;
        int (*scenario)();
    };
    const Case cases[] = {
        { "a factory registered before first use gives way to the built-in", builtInReplacesEarlierFactory },
        { "a factory registered after first use replaces the built-in", laterFactoryReplacesBuiltIn },
        { "names are case-sensitive and kept in byte order", namesStayCaseSensitiveInByteOrder },
        { "an empty factory throws bad_function_call and releases the lock", emptyFactoryThrowsOutsideTheLock },
    };
    for (const auto& c : cases)
        EXPECT_EXIT (std::exit (c.scenario()), ::testing::ExitedWithCode (0), "") << c.name;
}

} // namespace
