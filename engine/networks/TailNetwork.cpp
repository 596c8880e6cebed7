#include "engine/networks/TailNetwork.h"

#include "engine/networks/PendingLengths.h"

#include <algorithm>
#include <cmath>

TailNetwork::TailNetwork (std::uint64_t lineBlockLength, float maximumModulationIntensity)
    : blockLength (lineBlockLength), maxModulationIntensity (maximumModulationIntensity)
{
}

void TailNetwork::allocate (float maxLength)
{
    diffuser.maxBaseLength = std::trunc (maxLength) + 1.0f;
    diffuser.allocate();

    for (std::size_t ch = 0; ch < numChannels; ++ch)
    {
        const auto capacity = ch < firstModulatedLine
                                  ? static_cast<int> (maxLength + 1.0f)
                                  : static_cast<int> ((maxModulationIntensity + 1.0f) * (maxLength + 1.0f));
        delays.allocate (ch, capacity);
    }
}

void TailNetwork::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    feedbackState.fill (0.0f);
    diffuser.prepare();
    dampingFilters.reset();

    // At 48 kHz the table holds 2 × 4800 = 9600 points.
    const auto tableSize = 2 * static_cast<std::uint64_t> (sampleRate / 10.0);

    auto setUp = [&] (auto& lfo)
    {
        lfo.frequency = 1.0f;
        lfo.depth = 21.0f;
        lfo.phaseOffset = 0.0f;
        lfo.updateInterval = 2;
        lfo.tableSize = tableSize;
        lfo.countdown = 2;
        lfo.prepare (spec);
    };

    setUp (sineLfo);
    setUp (cosineLfo);
    // The tables are built after setUp because their generator reads the phaseOffset set there.
    sineLfo.initialize();
    cosineLfo.initialize();

    // At 48 kHz the ramp is 5760 samples.
    fade.reset (static_cast<int> (std::floor (0.12 * sampleRate)));
    fade.setCurrentAndTargetValue (1.0f);
}

void TailNetwork::setBaseLengths (float length)
{
    meanBaseLength = 0.0f;

    for (auto& base : baseLengths)
    {
        base = length;
        meanBaseLength += length;
    }

    sineBaseLength = length;
    cosineBaseLength = length;
    // baseLengths has six entries, so adding the two swept bases gives the mean of eight; length
    // 100 gives (100 + 100 + 600) × 0.125 = 100.
    meanBaseLength = (length + length + meanBaseLength) * 0.125f;
    loopDelay = meanBaseLength + halfDiffuserTotal;
}

void TailNetwork::applyLengths (float length)
{
    baseLength = length;
    diffuser.baseLength = std::trunc (length);
    diffuser.setDelays();

    for (std::size_t ch = 0; ch < baseLengths.size(); ++ch)
        setLineDelay (ch, baseLengths[ch]);

    // -1 keeps modulationIntensity and only rescales both sweeps to the new bases, before the
    // swept lines are set from them.
    setModulationDepth (-1.0f);
    setLineDelay (sineLine, sineBaseLength + sineLfo.value);
    setLineDelay (cosineLine, cosineBaseLength + cosineLfo.value);
}

void TailNetwork::setModulationDepth (float intensity) noexcept
{
    if (intensity > 0.0f)
        modulationIntensity = intensity * maxModulationIntensity;

    // A running sweep changes size without a jump in phase.
    auto rescale = [this] (auto& lfo, float base)
    {
        // Example: base 100 and intensity 0.02 give 2 × 100 × 0.02 - 2 = 2 samples. The max keeps
        // short bases from giving a negative depth.
        const auto newDepth = std::max (0.0f, 2.0f * base * modulationIntensity - 2.0f);

        // A zero old depth is skipped, as it gives no ratio to scale by; value then stays as it
        // is.
        if (lfo.depth > 0.0f)
            lfo.value *= newDepth / lfo.depth;

        lfo.depth = newDepth;
    };

    rescale (sineLfo, sineBaseLength);
    rescale (cosineLfo, cosineBaseLength);
}

void TailNetwork::process (NetworkFrame& frame)
{
    const auto f = nextFadeApplyingPendingLengths (*this, [this] (float length) { applyLengths (length); });

    const auto k = dampingIntensity;
    // Stored by the previous call, or zeroed by prepare or reset.
    const auto feedback = NetworkFrame::load (feedbackState.data());
    const auto damped = dampingFilters.processSample (feedback);

    // Write, then read: each line delays by exactly its length.
    delays.push (feedback * (1.0f - k) + damped * k + frame);

    // Lines 0 to 5 share the base length (applyLengths sets them together), so one
    // read takes them; the swept ones interpolate.
    alignas (16) float lineOutputs[numChannels];
    delays.read (delays.delayTime[0].samples).store (lineOutputs);

    for (auto ch = firstModulatedLine; ch < numChannels; ++ch)
        lineOutputs[ch] = readModulatedLine (ch);

    frame = NetworkFrame::load (lineOutputs);
    diffuser.process (frame);

    (frame * tailFeedback * f).store (feedbackState.data());

    // Each LFO counts three ticks per sample, and the swept delays take the value left after the
    // last tick.
    sineLfo.tick();
    cosineLfo.tick();

    sineLfo.tick();
    setLineDelay (sineLine, sineBaseLength + sineLfo.value);

    cosineLfo.tick();
    setLineDelay (cosineLine, cosineBaseLength + cosineLfo.value);
}

void TailNetwork::reset() noexcept
{
    dampingFilters.reset();
    delays.clear();
    // The interpolators' previous outputs are signal memory too, and would otherwise leak into the
    // next read.
    allpassOutputs.fill (0.0f);
    diffuser.clear();

    // A non-finite sample held here would otherwise recirculate for ever.
    feedbackState.fill (0.0f);
}
