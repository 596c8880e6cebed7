#pragma once

#include "engine/networks/LookupOscillator.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

enum class TrigonometricFunctionTypes
{
    sine,
    cosine
};

/** Low-frequency oscillator over a lookup table of sin or cos.

    Every updateInterval ticks the oscillator steps once and value becomes its
    output times depth / 2. The oscillator runs at the rate of the ProcessSpec
    given to prepare, divided by 2 and by updateInterval.
*/
template <typename SampleType, TrigonometricFunctionTypes function>
class TrigonometricLfo
{
public:
    TrigonometricLfo() = default;

    // The table generator reads phaseOffset through this object.
    TrigonometricLfo (const TrigonometricLfo&) = delete;
    TrigonometricLfo& operator= (const TrigonometricLfo&) = delete;

    /** Prepares the oscillator at frequency; its phase restarts at 0. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Builds the lookup table of tableSize points, shifted by phaseOffset. */
    void initialize();

    /** Counts one tick; every updateInterval ticks the oscillator steps. */
    void tick() noexcept
    {
        if (--countdown == 0)
        {
            countdown = updateInterval;
            value = oscillator.processSample (0) * depth * static_cast<SampleType> (0.5);
        }
    }

    /** Sets the frequency in Hz at once, without a glide. */
    void setFrequency (SampleType newFrequency) noexcept;

    /** The current offset, in samples. */
    SampleType value = 0;
    SampleType frequency = 3;
    /** Peak-to-peak swing, in samples. */
    SampleType depth = 2;
    SampleType phaseOffset = 0;
    int updateInterval = 1;
    std::uint64_t tableSize = 128;
    int countdown = updateInterval;
    LookupOscillator oscillator;
};

extern template class TrigonometricLfo<float, TrigonometricFunctionTypes::sine>;
extern template class TrigonometricLfo<float, TrigonometricFunctionTypes::cosine>;
