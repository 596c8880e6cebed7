#pragma once

#include <cstddef>

/** Counts the calls of the global operator new and operator delete made on the
    calling thread while an instance is alive. The test programs replace the
    global operators for this; other threads and other times are not counted.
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
