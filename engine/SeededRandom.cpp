/*
 * Routes the ports' random draws to whichever source the calling thread has made current. Scopes
 * save and restore that pointer, so nested ones must close in reverse order.
 */
#include "engine/SeededRandom.h"

namespace quorvane::fxports::detail
{

namespace
{
// Mixes in the upper half, so seeds that differ only there still differ: 0x100000000 folds to 1.
std::uint32_t fold (std::uint64_t seed) noexcept
{
    return static_cast<std::uint32_t> (seed ^ (seed >> 32));
}
} // namespace

thread_local Random* current = nullptr;

Random::Random (std::uint64_t seed) noexcept : generator (fold (seed)) {}

int Random::next() noexcept
{
    return static_cast<int> (generator() & 0x7FFFu);
}

RandomScope::RandomScope (Random& source) noexcept : previous (current)
{
    current = &source;
}

RandomScope::~RandomScope()
{
    current = previous;
}

int rand() noexcept
{
    if (current != nullptr)
        return current->next();

    // Starts from the same seed on each thread, so draws outside a scope are repeatable and leave
    // the instances' own sources alone.
    thread_local Random outside (0);
    return outside.next();
}

} // namespace quorvane::fxports::detail
