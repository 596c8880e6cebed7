#pragma once

#include <juce_dsp/juce_dsp.h>

/** Tilt equaliser: a low shelf and a high shelf at one corner frequency with
    opposite gains, so one value moves the balance from dark to bright.
*/
class TiltFilter
{
public:
    using Shelf = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    TiltFilter();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context);
    void reset();

    /** t in [0, 1]: -12 dB treble at 0, flat at 0.5, +12 dB at 1; the bass moves half as far the other way. */
    void setTilt (float t);

    double sampleRate = 0.0;
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float tilt = 0.5f;
    Shelf highShelf;
    Shelf lowShelf;
};
