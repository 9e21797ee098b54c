#pragma once

#include <cstdint>
#include <random>

namespace quorvane::fxports::detail
{

// One effect instance's own random source: MT19937 seeded from a folded 64-bit seed.
class Random
{
public:
    explicit Random (std::uint64_t seed) noexcept;

    // 0..32767, like the C library's rand on the platforms the ports came from.
    int next() noexcept;

private:
    std::mt19937 generator;
};

// The source rand() draws from on this thread; null outside every RandomScope.
extern thread_local Random* current;

// Makes one source current on the calling thread until the scope closes; scopes nest.
class RandomScope
{
public:
    explicit RandomScope (Random& source) noexcept;
    ~RandomScope();

    RandomScope (const RandomScope&) = delete;
    RandomScope& operator= (const RandomScope&) = delete;

private:
    Random* previous;
};

// The ports' only random source: the current scope's source, else a per-thread Random(0).
int rand() noexcept;

} // namespace quorvane::fxports::detail
