#pragma once

#include <atomic>

namespace clx::testing
{

// Counts of global allocations, deallocations and mutex locks made while armed.
struct Counts
{
    long allocations = 0;
    long deallocations = 0;
    long locks = 0;
};

void armCounting() noexcept;
Counts disarmCounting() noexcept;

} // namespace clx::testing
