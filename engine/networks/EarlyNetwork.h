#pragma once

#include "engine/networks/Diffuser.h"
#include "engine/filters/FirstOrderFilterBank.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

/** Eight-channel feedback network for the early reflections.

    Each sample the input frame and the damped outputs of eight equal delay
    lines are summed and diffused; the result is the output and, scaled by
    earlyGain and the fade, goes back into the lines. Length changes wait for
    the fade: the owner writes the pending values and sets the fade's target
    to 0; when it reads 0 the network applies what differs and fades back in.
    The owner writes the public settings directly between samples.
*/
class EarlyNetwork
{
public:
    static constexpr std::size_t numChannels = Diffuser::numChannels;

    /** blockLength is the owner's internal block length. */
    explicit EarlyNetwork (std::uint64_t blockLength);

    /** Sizes the lines and the diffuser for line lengths up to maxLength samples. */
    void allocate (float maxLength);

    /** Readies the network for a new rate: new diffuser lengths and signs,
        cleared filters and a full fade with an 80 ms ramp.
    */
    void prepare (double newSampleRate);

    /** Sets every line and the diffuser's stagger for a line length in samples, at once. */
    void applyLength (float length);

    /** Runs one sample in place on the frame. Allocates only when a pending
        length exceeds the allocated maximum.
    */
    void process (NetworkFrame& frame);

    /** Clears the signal memory; lengths, gains, the fade and pending values stay. */
    void reset() noexcept;

    float baseLength = 100.0f;
    float diffuserTotal = 100.0f;
    float earlyGain = 0.0f;
    int dampingFrequency = 20000;
    /** Share of the low-passed line output in the damping mix. */
    float dampingIntensity = 1.0f;
    std::uint64_t blockLength;
    double sampleRate = 0.0;
    FirstOrderFilterBank dampingFilters;
    juce::dsp::IIR::Coefficients<float>::Ptr dampingCoefficients;
    /** The eight lines, all at the network's one length. */
    FrameDelayLine lines;
    Diffuser diffuser { 0.0354f };
    /** Gain on what re-enters the lines; ramps to 0 around length changes. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fade;
    float pendingBaseLength = 0.0f;
    float pendingDiffuserTotal = 0.0f;
};
