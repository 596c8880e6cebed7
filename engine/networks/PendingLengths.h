#pragma once

#include "engine/FloatComparison.h"

/** Takes the next fade value of a network (the early or the tail network) and,
    in the sample in which it reads 0, applies the pending line length and
    diffuser total that differ from those in force (the lines through
    applyLength), then turns the fade back towards 1. It fades back in also when
    nothing differs (a change undone within the fade); otherwise nothing would
    re-enter the network's loop until a later change.

    Returns the fade value for the sample.
*/
template <typename Network, typename ApplyLength>
float nextFadeApplyingPendingLengths (Network& network, ApplyLength&& applyLength)
{
    const auto f = network.fade.getNextValue();

    if (f != 0.0f)
        return f;

    if (! zelvor::approximatelyEqual (network.pendingBaseLength, network.baseLength))
        applyLength (network.pendingBaseLength);

    if (! zelvor::approximatelyEqual (network.pendingDiffuserTotal, network.diffuserTotal))
    {
        network.diffuser.totalLength = static_cast<int> (network.pendingDiffuserTotal);
        network.diffuser.setDelays();
        network.diffuserTotal = network.pendingDiffuserTotal;
    }

    if (! zelvor::approximatelyEqual (network.fade.getTargetValue(), 1.0f))
        network.fade.setTargetValue (1.0f);

    return f;
}
