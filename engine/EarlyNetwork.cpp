/*
 * Runs the early-reflection loop over eight channels. Each sample adds the delayed, partly damped
 * line outputs to the input frame, diffuses it, and writes it back scaled by earlyGain and the
 * fade. Length and diffuser changes wait as pending values. They are applied only on a sample
 * where the fade is exactly zero, when zeros are being written into the lines.
 */
#include "engine/EarlyNetwork.h"

#include "engine/FloatComparison.h"

#include <cmath>

EarlyNetwork::EarlyNetwork (std::uint64_t lineBlockLength)
    : blockLength (lineBlockLength)
{
    for (auto& line : lines)
        line = std::make_unique<DelayLine<float>>();
}

void EarlyNetwork::allocate (float maxLength)
{
    // Matches applyLength, which passes trunc (length) to the diffuser as its baseLength.
    diffuser.maxBaseLength = std::trunc (maxLength) + 1.0f;
    diffuser.allocate();

    // For example, maxLength 99.5 sizes the lines for whole delays below 100, so floor (99.5) = 99
    // fits.
    for (auto& line : lines)
        line->allocate (static_cast<int> (maxLength + 1.0f));
}

void EarlyNetwork::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    diffuser.prepare();

    for (auto& filter : dampingFilters)
        filter.reset();

    for (auto& line : lines)
        line->blockLength = blockLength;

    // At 48 kHz this is floor (3840) = 3840 steps, or 80 ms.
    fade.reset (static_cast<int> (std::floor (0.08 * sampleRate)));
    fade.setCurrentAndTargetValue (1.0f);
}

void EarlyNetwork::applyLength (float length)
{
    baseLength = length;
    diffuser.baseLength = std::trunc (length);
    diffuser.setDelays();

    // DelayTime floors the length and DelayLine ignores the fraction, so 10.7 delays by 10 whole
    // samples.
    for (auto& line : lines)
        line->setDelay (DelayTime (length));
}

void EarlyNetwork::applyPendingChanges()
{
    if (! zelvor::approximatelyEqual (pendingBaseLength, baseLength))
        applyLength (pendingBaseLength);

    if (! zelvor::approximatelyEqual (pendingDiffuserTotal, diffuserTotal))
    {
        // The cast truncates, so a pending total of 23.9 sets 23.
        diffuser.totalLength = static_cast<int> (pendingDiffuserTotal);
        diffuser.setDelays();
        diffuserTotal = pendingDiffuserTotal;
    }

    // Fade back in even when nothing differs (a change undone within the
    // fade): otherwise nothing would re-enter the lines until a later change.
    if (! zelvor::approximatelyEqual (fade.getTargetValue(), 1.0f))
        fade.setTargetValue (1.0f);
}

void EarlyNetwork::process (float* v)
{
    // getNextValue advances the fade by one step on every sample, including during a pending
    // change.
    const auto f = fade.getNextValue();

    if (f == 0.0f)
        applyPendingChanges();

    const auto k = dampingIntensity;

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        const auto delayed = lines[i]->popSample();
        const auto damped = dampingFilters[i].processSample (delayed);
        // k = 0 passes the line output undamped, and k = 1 passes only the damped signal. The
        // filter runs either way, so its state stays current.
        v[i] = v[i] + (1.0f - k) * delayed + k * damped;
    }

    diffuser.process (v);

    // While the fade is at zero, zeros enter the lines.
    for (std::size_t i = 0; i < numChannels; ++i)
        lines[i]->pushSample (earlyGain * v[i] * f);
}

void EarlyNetwork::reset() noexcept
{
    for (auto& filter : dampingFilters)
        filter.reset();

    for (auto& line : lines)
        line->clear();

    diffuser.clear();
}
