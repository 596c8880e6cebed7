#pragma once

#include "engine/networks/Diffuser.h"
#include "engine/filters/FirstOrderFilterBank.h"
#include "engine/networks/TrigonometricLfo.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cstdint>

/** Eight-channel feedback delay network for the modulated reverb tail.

    Each sample the damped feedback of the previous sample and the input frame
    pass through eight delays of one base length, then the diffuser; the result
    is the output and, scaled by tailFeedback and the fade, the next feedback.
    Lines 6 and 7 are fractional and swept by a cosine and a sine LFO.
    Length changes wait for the fade, as in the early network; the swept lines
    follow a new base at once. The owner writes the public settings directly
    between samples.
*/
class TailNetwork
{
public:
    static constexpr std::size_t numChannels = Diffuser::numChannels;
    /** The last lines are fractional and modulated. */
    static constexpr std::size_t modulatedLineCount = 2;
    static constexpr std::size_t sineLine = 7;
    static constexpr std::size_t cosineLine = 6;

    /** blockLength is the owner's internal block length; maxModulationIntensity
        is the largest sweep as a fraction of the base.
    */
    TailNetwork (std::uint64_t blockLength, float maxModulationIntensity);

    /** Sizes the delays and the diffuser for base lengths up to maxLength samples,
        with room for the largest sweep on the modulated lines.
    */
    void allocate (float maxLength);

    /** Readies the network for a new rate: cleared feedback and filters, new
        diffuser lengths and signs, freshly set-up LFOs and a full fade with a
        120 ms ramp.
    */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Sets the base length of every line and recomputes loopDelay; only the
        swept lines follow before the next applyLengths.
    */
    void setBaseLengths (float length);

    /** Applies the base lengths to the lines and the diffuser, at once. */
    void applyLengths (float length);

    /** Sets the sweep depth from an intensity in [0, 1]; 0 or below keeps the
        intensity and only rescales the depths to the current bases.
    */
    void setModulationDepth (float intensity) noexcept;

    /** Runs one sample in place on the frame. Allocates only when a pending
        length exceeds the allocated maximum.
    */
    void process (NetworkFrame& frame);

    /** Sets line ch to d samples as the clamped delays do: whole samples below 1 or
        above the line's ring size N become max (0, min (N - 3, samples)), the
        fraction is kept; lines 0 to 5 use whole samples only, and process reads
        them together, so they must share one length (applyLengths keeps them so).
        Inline, as the swept lines take a new delay every sample.
    */
    forcedinline void setLineDelay (std::size_t ch, float d)
    {
        const auto requested = DelayTime::clamped (d, delays.bufferSize (ch));

        // Room for the delay asked for, before a swept line borrows a sample from it.
        delays.makeRoomFor (ch, requested.samples);

        if (ch < firstModulatedLine)
        {
            delays.setDelay (ch, requested);
            return;
        }

        const auto read = requested.withBorrowedSample();
        allpassCoefficients[ch - firstModulatedLine] = read.allpassCoefficient();
        delays.setDelay (ch, read);
    }

    /** Clears the signal memory, the feedback included; lengths, gains, the
        LFOs and the fade stay.
    */
    void reset() noexcept;

    float baseLength = 10.0f;
    float diffuserTotal = 10.0f;
    /** Loop gain on the diffused output before it re-enters. */
    float tailFeedback = 0.0f;
    int dampingFrequency = 20000;
    /** Share of the low-passed feedback in the damping mix. */
    float dampingIntensity = 1.0f;
    /** Sweep depth as a fraction of the swept line's base length. */
    float modulationIntensity = 0.0f;
    std::uint64_t blockLength;
    float maxModulationIntensity;
    float sineBaseLength = 0.0f;
    float cosineBaseLength = 0.0f;
    double sampleRate = 0.0;
    /** Per channel, the feedback computed in one sample for the next. */
    std::array<float, numChannels> feedbackState {};
    FirstOrderFilterBank dampingFilters;
    juce::dsp::IIR::Coefficients<float>::Ptr dampingCoefficients;
    /** The eight delays, written then read: 0 to 5 at whole samples, the swept
        6 and 7 allpass-interpolated (the fraction in force lies in [0.618, 1.618)
        from one whole sample on).
    */
    FrameDelayLine delays;
    /** Per swept line: (1 - f) / (1 + f) for its fraction f in force. */
    std::array<float, modulatedLineCount> allpassCoefficients {};
    /** Per swept line: the interpolator's previous output. */
    std::array<float, modulatedLineCount> allpassOutputs {};
    Diffuser diffuser { 0.04f };
    TrigonometricLfo<float, TrigonometricFunctionTypes::sine> sineLfo;
    TrigonometricLfo<float, TrigonometricFunctionTypes::cosine> cosineLfo;
    float meanBaseLength = 0.0f;
    float halfDiffuserTotal = 0.0f;
    /** Mean loop delay in samples, from which the owner derives tailFeedback. */
    float loopDelay = 0.0f;
    /** Gain on the recirculated signal; ramps to 0 around length changes. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fade;
    float pendingBaseLength = 0.0f;
    float pendingDiffuserTotal = 0.0f;
    /** Base lengths of the unmodulated lines 0 to 5. */
    std::array<float, numChannels - modulatedLineCount> baseLengths {};

private:
    /** Reads a swept line through its first-order allpass interpolator. */
    float readModulatedLine (std::size_t ch) noexcept
    {
        const auto slot = ch - firstModulatedLine;
        const auto time = delays.delayTime[ch];
        const auto newer = delays.read (ch, time.samples);
        auto y = newer;

        if (time.fraction != 0.0f)
            y = (newer - allpassOutputs[slot]) * allpassCoefficients[slot] + delays.read (ch, time.samples + 1);

        allpassOutputs[slot] = y;
        return y;
    }

    static constexpr std::size_t firstModulatedLine = numChannels - modulatedLineCount;
};
