/*
 * Replaces the global operator new and delete, and with glibc in unsanitized builds also malloc,
 * calloc, realloc, the aligned allocators and free, so that each call a thread makes while
 * counting is on raises that thread's tallies. AllocationCounter turns counting on for its
 * lifetime and reports how much the tallies grew since it was built. The operators go through
 * allocate and release, which count only when the C functions are not replaced, so each operator
 * new is counted once whichever layer sees it.
 */
#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// With glibc the C allocation functions are replaced as well, so that memory
// JUCE takes with malloc (HeapBlock, and with it AudioBuffer) is counted too.
// Sanitizers own those functions, so sanitized builds count operator new only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ZELVOR_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ZELVOR_SANITIZED 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(ZELVOR_SANITIZED)
 // Set only when glibc is the C library and no sanitizer is detected; the C-level replacements
 // below exist only then.
 #define ZELVOR_COUNTS_MALLOC 1
#else
 #define ZELVOR_COUNTS_MALLOC 0
#endif

namespace
{
// Per-thread state: allocations on other threads never touch these, and the tallies only grow, so
// a counter reads its result as a difference from its starting values.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t deallocations = 0;

void countAllocation() noexcept
{
    if (counting)
        ++allocations;
}

// Freeing or deleting a null pointer is not counted, since nothing is released.
void countDeallocation (void* pointer) noexcept
{
    if (counting && pointer != nullptr)
        ++deallocations;
}
} // namespace

#if ZELVOR_COUNTS_MALLOC
// Each replacement counts and then hands the request to glibc's own entry points, declared here,
// so the real allocator still does the work.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

// A realloc is counted as one allocation plus, for a non-null pointer, one release, so realloc
// (nullptr, n) counts like malloc (n).
void* realloc (void* pointer, std::size_t size) noexcept
{
    countAllocation();
    countDeallocation (pointer);
    return __libc_realloc (pointer, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* pointer) noexcept
{
    countDeallocation (pointer);
    __libc_free (pointer);
}
}
#endif

namespace
{
void* allocate (std::size_t size) noexcept
{
    // When malloc itself is replaced, std::malloc below already counts, so counting here too would
    // count each operator new twice.
    if (! ZELVOR_COUNTS_MALLOC)
        countAllocation();

    // A zero-byte request becomes one byte, so operator new still gets a distinct non-null
    // pointer.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (! ZELVOR_COUNTS_MALLOC)
        countAllocation();

    const auto align = static_cast<std::size_t> (alignment);
    // Rounds the size up to a whole multiple of the alignment for aligned_alloc; e.g. size 10 at
    // alignment 16 gives (10 + 15) / 16 * 16 = 16, while size 0 gives 0, which is replaced by one
    // alignment unit.
    const auto rounded = (size + align - 1) / align * align;
    return std::aligned_alloc (align, rounded == 0 ? align : rounded);
}

void release (void* pointer) noexcept
{
    if (! ZELVOR_COUNTS_MALLOC)
        countDeallocation (pointer);

    std::free (pointer);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* pointer = allocate (size))
        return pointer;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* pointer = allocateAligned (size, alignment))
        return pointer;

    throw std::bad_alloc();
}
} // namespace

// Saves whether an outer counter was active and the current tallies, so counters can nest and each
// reports only what happened during its own life; the destructor restores the saved flag.
AllocationCounter::AllocationCounter() noexcept
    : wasCounting (counting),
      allocationsBefore (allocations),
      deallocationsBefore (deallocations)
{
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = wasCounting;
}

std::size_t AllocationCounter::getAllocations() const noexcept
{
    return allocations - allocationsBefore;
}

std::size_t AllocationCounter::getDeallocations() const noexcept
{
    return deallocations - deallocationsBefore;
}

// Every form of operator new ends in allocate or allocateAligned; the throwing forms turn a null
// result into std::bad_alloc, the nothrow forms return it as is.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

// Every delete form ignores its size, alignment or nothrow argument and frees through release.
void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
