/*
 * Runs the early-reflection loop one sample at a time. process takes the fade through
 * nextFadeApplyingPendingLengths, which may call applyLength. It then mixes the raw and damped
 * line outputs into the frame, diffuses the frame and feeds it back. allocate must size the lines
 * before applyLength sets them. prepare gives the diffuser new lengths and signs and restarts the
 * fade at full gain.
 */
#include "engine/networks/EarlyNetwork.h"

#include "engine/networks/PendingLengths.h"

#include <cmath>

EarlyNetwork::EarlyNetwork (std::uint64_t lineBlockLength)
    : blockLength (lineBlockLength)
{
}

void EarlyNetwork::allocate (float maxLength)
{
    diffuser.maxBaseLength = std::trunc (maxLength) + 1.0f;
    diffuser.allocate();

    for (std::size_t ch = 0; ch < numChannels; ++ch)
        lines.allocate (ch, static_cast<int> (maxLength + 1.0f));
}

void EarlyNetwork::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    diffuser.prepare();

    dampingFilters.reset();

    // At 48 kHz the ramp is floor (3840) = 3840 samples.
    fade.reset (static_cast<int> (std::floor (0.08 * sampleRate)));
    fade.setCurrentAndTargetValue (1.0f);
}

void EarlyNetwork::applyLength (float length)
{
    baseLength = length;
    // The diffuser's stagger takes only the whole-sample part of the length.
    diffuser.baseLength = std::trunc (length);
    diffuser.setDelays();

    for (std::size_t ch = 0; ch < numChannels; ++ch)
        lines.setDelay (ch, DelayTime (length));
}

void EarlyNetwork::process (NetworkFrame& frame)
{
    const auto f = nextFadeApplyingPendingLengths (*this, [this] (float length) { applyLength (length); });

    const auto k = dampingIntensity;

    // Read before write: each line delays by its length plus 1. The lines share one
    // length (applyLength sets them together), so one read takes all eight.
    const auto delayed = lines.read (lines.delayTime[0].samples);
    const auto damped = dampingFilters.processSample (delayed);
    // With k = 0.6 the frame receives 0.4 of the raw line output and 0.6 of its low-passed copy.
    frame = frame + delayed * (1.0f - k) + damped * k;

    diffuser.process (frame);
    // Only the fed-back copy is scaled, so the frame left for the caller carries neither earlyGain
    // nor the fade.
    lines.push (frame * earlyGain * f);
}

void EarlyNetwork::reset() noexcept
{
    dampingFilters.reset();

    lines.clear();
    diffuser.clear();
}
