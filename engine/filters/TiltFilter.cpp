/*
 * Keeps both shelves' coefficients in step with the tilt and the sample rate: prepare re-runs
 * setTilt at the new rate, and setTilt derives one gain and one Q that both shelves share.
 */
#include "engine/filters/TiltFilter.h"

#include <cmath>

void TiltFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lowShelf.prepare (spec);
    highShelf.prepare (spec);
    setTilt (tilt);
}

void TiltFilter::reset() noexcept
{
    lowShelf.reset();
    highShelf.reset();
}

void TiltFilter::setTilt (float t)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    tilt = t;
    // Example: t = 0.75 gives gainDb 6 and q = max (0.4, 0.6) = 0.6, so the high shelf gets +6 dB
    // and the low shelf -3 dB.
    gainDb = t * 24.0f - 12.0f;
    const auto q = std::max (0.4f, std::abs (gainDb) / 10.0f);

    const auto low = Coefficients::makeLowShelf (sampleRate, frequency, q, juce::Decibels::decibelsToGain (-gainDb / 2.0f));
    *lowShelf.coefficients = *low;

    const auto high = Coefficients::makeHighShelf (sampleRate, frequency, q, juce::Decibels::decibelsToGain (gainDb));
    *highShelf.coefficients = *high;
}
