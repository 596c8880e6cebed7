/*
 * Connects the LFO to its lookup oscillator. prepare hands the oscillator the frequency and a rate
 * divided by 2 and by updateInterval. initialize builds the sine or cosine table, and setFrequency
 * changes the stored frequency and the oscillator together. Only the float sine and cosine forms
 * are compiled here.
 */
#include "engine/networks/TrigonometricLfo.h"

#include <cmath>

template <typename SampleType, TrigonometricFunctionTypes function>
void TrigonometricLfo<SampleType, function>::prepare (const juce::dsp::ProcessSpec& spec)
{
    oscillator.setFrequency (frequency);
    // At 48 kHz with updateInterval 2 the oscillator runs at 12000 Hz.
    oscillator.prepare ({ spec.sampleRate / 2.0 / updateInterval, spec.maximumBlockSize, spec.numChannels });
}

template <typename SampleType, TrigonometricFunctionTypes function>
void TrigonometricLfo<SampleType, function>::initialize()
{
    oscillator.initialise (
        [this] (SampleType x)
        {
            // Chosen at compile time, so each instantiation's generator evaluates only its own
            // function.
            if constexpr (function == TrigonometricFunctionTypes::sine)
                return std::sin (phaseOffset + x);
            else
                return std::cos (phaseOffset + x);
        },
        static_cast<std::size_t> (tableSize));
}

template <typename SampleType, TrigonometricFunctionTypes function>
void TrigonometricLfo<SampleType, function>::setFrequency (SampleType newFrequency) noexcept
{
    frequency = newFrequency;
    oscillator.setFrequency (newFrequency, true);
}

template class TrigonometricLfo<float, TrigonometricFunctionTypes::sine>;
template class TrigonometricLfo<float, TrigonometricFunctionTypes::cosine>;
