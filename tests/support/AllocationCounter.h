#pragma once

#include <cstddef>

/** Counts the allocations and releases made on the calling thread while an
    instance is alive: operator new and delete, and with glibc (unsanitized) also
    malloc, free and their kin. The test programs replace those functions for this;
    other threads and other times are not counted.
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t getAllocations() const noexcept;
    std::size_t getDeallocations() const noexcept;

private:
    bool wasCounting;
    std::size_t allocationsBefore, deallocationsBefore;
};
