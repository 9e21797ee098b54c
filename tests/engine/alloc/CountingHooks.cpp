/*
 * Counts heap use and mutex locking for the whole program by replacing the global new and delete
 * operators and by defining the pthread lock functions in front of the C library's own. Calls are
 * passed on whether or not counting is armed; the flag decides just whether they are added up. A
 * test calls armCounting, runs the code in question and reads the totals from disarmCounting. The
 * counters are global, so work on other threads in that span is counted too, while direct calls to
 * malloc or free are not.
 */
#include "CountingHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace
{

// These have constant initialisers, so they are valid before any dynamic initialisation runs. That
// matters because operator new may be called by the constructors of other global objects.
std::atomic<bool> armed { false };
std::atomic<long> allocations { 0 };
std::atomic<long> deallocations { 0 };
std::atomic<long> locks { 0 };

// A request for zero bytes becomes one byte, since malloc (0) may return null and that would be
// taken for a failure. The count rises before the attempt, so a failed allocation is included.
void* allocate (std::size_t size)
{
    if (armed.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (armed.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);

    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded up:
    // 20 bytes at alignment 64 gives (20 + 63) / 64 * 64 = 64.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

// Serves both allocation paths, because free accepts memory from malloc and from aligned_alloc
// alike. Deleting null is legal and frees nothing, so it isn't counted.
void release (void* p) noexcept
{
    if (p != nullptr && armed.load (std::memory_order_relaxed))
        deallocations.fetch_add (1, std::memory_order_relaxed);

    std::free (p);
}

using LockFunction = int (*) (pthread_mutex_t*);

// RTLD_NEXT looks for the symbol in the libraries after this one. Calling the function by its
// plain name would reach the replacement below and recurse without end.
LockFunction realLock (const char* name) noexcept
{
    return reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, name));
}

} // namespace

namespace clx::testing
{

// The counters are cleared before the flag goes up, so a call counted after arming can't be wiped
// out by the reset.
void armCounting() noexcept
{
    allocations = 0;
    deallocations = 0;
    locks = 0;
    armed = true;
}

// Counting stops before the totals are read, and the order in the braces has to match the fields
// of Counts.
Counts disarmCounting() noexcept
{
    armed = false;
    return { allocations.load(), deallocations.load(), locks.load() };
}

} // namespace clx::testing

// The replaced forms all end in malloc or aligned_alloc, and the deletes in free, so whichever
// pair the compiler picks, memory goes back to the allocator it came from.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// The nothrow forms report failure as null. An exception leaving a noexcept function would end the
// program.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

// Every lock taken through the C library's mutex (std::mutex, JUCE's CriticalSection) passes here.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // Looked up on the first call and kept for later ones.
    static const auto real = realLock ("pthread_mutex_lock");

    if (armed.load (std::memory_order_relaxed))
        locks.fetch_add (1, std::memory_order_relaxed);

    return real (mutex);
}

// Attempts are counted, including those that find the mutex taken.
extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realLock ("pthread_mutex_trylock");

    if (armed.load (std::memory_order_relaxed))
        locks.fetch_add (1, std::memory_order_relaxed);

    return real (mutex);
}
