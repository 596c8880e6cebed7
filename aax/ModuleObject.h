#pragma once

#include <atomic>

namespace zelvor::aax
{
/** Counts the module's objects that a host holds, so that the host can ask
    whether the module may be unloaded. A member of each such object.
*/
class ModuleObject
{
public:
    ModuleObject() noexcept         { ++liveCount; }
    ~ModuleObject()                 { --liveCount; }

    ModuleObject (const ModuleObject&) = delete;
    ModuleObject& operator= (const ModuleObject&) = delete;

    static bool anyAlive() noexcept { return liveCount.load() > 0; }

private:
    static inline std::atomic<int> liveCount { 0 };
};
} // namespace zelvor::aax
