/*
 * Pins down a seeded generator of 15-bit values and the rule for which generator the free
 * detail::rand draws from. The helpers build sequences either straight from a source or through
 * detail::rand, and the tests compare the two. RandomScope puts a source into detail::current for
 * the calling thread, and the previous one returns when the scope ends. Tests of the unscoped
 * fallback run on new threads, because its state is per thread and earlier draws would shift the
 * sequence.
 */
#include "engine/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace
{
using quorvane::fxports::detail::Random;
using quorvane::fxports::detail::RandomScope;
namespace detail = quorvane::fxports::detail;

std::vector<int> draw (Random& source, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back (source.next());
    return values;
}

std::vector<int> drawFromRand (int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back (detail::rand());
    return values;
}

std::vector<int> sequenceOf (std::uint64_t seed, int count)
{
    Random source (seed);
    return draw (source, count);
}

TEST (SeededRandom, FollowsTheStandardMersenneTwisterSequence)
{
    struct Case
    {
        const char* name;
        std::uint64_t seed;
        int position; // 1-based
        std::uint32_t raw;
    };
    const Case cases[] = {
        { "default seed, first value", 5489, 1, 3499211612u },
        { "default seed, 10000th value", 5489, 10000, 4123659995u },
    };
    for (const auto& c : cases)
    {
        Random source (c.seed);
        int value = 0;
        for (int i = 0; i < c.position; ++i)
            value = source.next();
        // The low 15 bits of the raw 32-bit word are kept: 3499211612 & 0x7FFF gives 15196.
        EXPECT_EQ (value, static_cast<int> (c.raw & 0x7FFFu)) << c.name;
    }
}

TEST (SeededRandom, FoldsTheSeedToThirtyTwoBits)
{
    struct Case
    {
        const char* name;
        std::uint64_t seed;
        std::vector<int> expected;
    };
    // The rows fit an exclusive-or of the upper and lower 32 bits: 1 ^ 0 folds to 1 and 1 ^ 1
    // folds to 0, so different 64-bit seeds can share a sequence.
    const Case cases[] = {
        { "zero", 0, { 2732, 10799, 9845, 19648, 13123 } },
        { "one", 1, { 29733, 235, 12172, 5192, 32511 } },
        { "two to the 32 folds to one", 4294967296ull, { 29733, 235, 12172, 5192, 32511 } },
        { "equal halves fold to zero", 0x0000000100000001ull, { 2732, 10799, 9845, 19648, 13123 } },
        { "both halves mixed", 0x123456789abcdef0ull, { 31551, 21313, 29310, 29785, 4392 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sequenceOf (c.seed, 5), c.expected) << c.name;
}

TEST (SeededRandom, EveryValueIsFifteenBits)
{
    Random source (0xfeedfacecafebeefull);
    for (int i = 0; i < 20000; ++i)
    {
        const int value = source.next();
        ASSERT_GE (value, 0);
        ASSERT_LE (value, 32767);
    }
}

TEST (SeededRandom, NestedScopesDrawFromTheInnermostSource)
{
    Random outer (11);
    Random inner (22);
    const auto outerExpected = sequenceOf (11, 4);
    const auto innerExpected = sequenceOf (22, 2);

    std::vector<int> fromOuter;
    std::vector<int> fromInner;
    {
        RandomScope outerScope (outer);
        fromOuter.push_back (detail::rand());
        {
            RandomScope innerScope (inner);
            fromInner = drawFromRand (2);
        }
        // With the one draw before the inner scope these make four, so a match with outerExpected
        // shows that the inner draws did not advance the outer source.
        for (int value : drawFromRand (3))
            fromOuter.push_back (value);
    }

    EXPECT_EQ (fromInner, innerExpected);
    EXPECT_EQ (fromOuter, outerExpected);
    EXPECT_EQ (detail::current, nullptr);
}

TEST (SeededRandom, OutsideAnyScopeEachThreadStartsItsOwnZeroSeededSequence)
{
    const auto expected = sequenceOf (0, 6);

    const auto onNewThread = []
    {
        std::vector<int> values;
        std::thread worker ([&values] { values = drawFromRand (6); });
        // Joining first makes the worker's write to values complete before it is read.
        worker.join();
        return values;
    };

    EXPECT_EQ (onNewThread(), expected);
    EXPECT_EQ (onNewThread(), expected);
}

TEST (SeededRandom, ScopedDrawsLeaveTheFallbackSequenceWhereItWas)
{
    const auto expected = sequenceOf (0, 4);
    std::vector<int> values;
    std::thread worker ([&values]
    {
        values = drawFromRand (2);
        Random scoped (99);
        {
            RandomScope scope (scoped);
            // Five draws from seed 99 sit between two pairs of fallback draws; the four fallback
            // values must still be the first four of seed 0.
            drawFromRand (5);
        }
        for (int value : drawFromRand (2))
            values.push_back (value);
    });
    worker.join();
    EXPECT_EQ (values, expected);
}

TEST (SeededRandom, AScopeChangesOnlyItsOwnThread)
{
    Random source (5);
    RandomScope scope (source);
    // Starts non-null, so a null result proves that the worker wrote its own thread's value.
    Random* seenElsewhere = &source;
    std::thread worker ([&seenElsewhere] { seenElsewhere = detail::current; });
    worker.join();
    EXPECT_EQ (seenElsewhere, nullptr);
    EXPECT_EQ (detail::current, &source);
}

} // namespace
