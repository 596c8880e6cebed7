#include "FuzzSupport.h"

#include "processor/ParameterTreeXml.h"

#include <cstddef>
#include <cstdint>
#include <limits>

// Host state blocks: a block the processor refuses leaves the state exactly as
// it was; one it takes leaves every parameter finite and in range, and the
// default state restores exactly afterwards.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return -1;

    auto& processor = FuzzSupport::processor();
    const auto sizeInBytes = static_cast<int> (size);

    const auto before = FuzzSupport::stateOf (processor);
    processor.setStateInformation (data, sizeInBytes);
    const auto after = FuzzSupport::stateOf (processor);

    const auto xml = Service::xmlFromStateBlock (data, sizeInBytes);

    if (! FuzzSupport::isParameterTree (xml.get()))
    {
        FuzzSupport::requireUnchanged (before, after, "state block");
        return 0;
    }

    FuzzSupport::requireParametersInRange (processor);

    FuzzSupport::restoreDefaults (processor);
    return 0;
}
