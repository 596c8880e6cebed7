/*
 * Runs a feedback delay network one sample at a time. Each channel's feedback is blended with its
 * damped copy, added to the input, and written and read through that channel's delay line. The
 * diffuser then mixes the channels, and the result is scaled back into the feedback. The last
 * modulatedLineCount lines are fractional, and their delays are swept by a sine and a cosine LFO.
 * Pending length and diffuser changes are applied only when the fade gain is 0, after which the
 * fade ramps back to 1.
 */
#include "engine/TailNetwork.h"

#include "engine/Delay.h"
#include "engine/DelayLine.h"
#include "engine/FloatComparison.h"
#include "engine/FractionalDelay.h"
#include "engine/FractionalDelayLine.h"

#include <algorithm>
#include <cmath>

TailNetwork::TailNetwork (std::uint64_t lineBlockLength, float maximumModulationIntensity)
    : blockLength (lineBlockLength), maxModulationIntensity (maximumModulationIntensity)
{
    for (std::size_t i = 0; i < numChannels; ++i)
    {
        // process casts each line to the type chosen here, so both places must use the same split.
        if (i < numChannels - modulatedLineCount)
            delays[i] = std::make_unique<Delay<float>>();
        else
            delays[i] = std::make_unique<FractionalDelay<float>>();
    }
}

void TailNetwork::allocate (float maxLength)
{
    // The whole part plus one, e.g. maxLength 37.6 gives 38.
    diffuser.maxBaseLength = std::trunc (maxLength) + 1.0f;
    diffuser.allocate();

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        // Modulated lines need room for the sweep too: with intensity 0.5 and maxLength 99, 1.5 ×
        // 100 = 150 samples.
        const auto capacity = i < numChannels - modulatedLineCount
                                  ? static_cast<int> (maxLength + 1.0f)
                                  : static_cast<int> ((maxModulationIntensity + 1.0f) * (maxLength + 1.0f));
        delays[i]->line->allocate (capacity);
    }
}

void TailNetwork::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    feedbackState.fill (0.0f);
    diffuser.prepare();

    for (auto& filter : dampingFilters)
        filter.reset();

    for (auto& delay : delays)
        delay->blockLength = blockLength;

    // Two tenths of a second of entries, e.g. 8820 at 44.1 kHz.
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
    sineLfo.initialize();
    cosineLfo.initialize();

    // A 0.12 s ramp, e.g. 5292 steps at 44.1 kHz, starting at full feedback.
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
    // The sum over baseLengths plus the two swept lines' lengths, times 1/8.
    meanBaseLength = (length + length + meanBaseLength) * 0.125f;
    loopDelay = meanBaseLength + halfDiffuserTotal;
}

void TailNetwork::applyLengths (float length)
{
    baseLength = length;
    diffuser.baseLength = std::trunc (length);
    diffuser.setDelays();

    for (std::size_t i = 0; i < baseLengths.size(); ++i)
        delays[i]->setDelay (baseLengths[i]);

    // A non-positive intensity keeps the current intensity and only rescales the sweep depths.
    setModulationDepth (-1.0f);
    delays[sineLine]->setDelay (sineBaseLength + sineLfo.value);
    delays[cosineLine]->setDelay (cosineBaseLength + cosineLfo.value);
}

void TailNetwork::setModulationDepth (float intensity) noexcept
{
    if (intensity > 0.0f)
        modulationIntensity = intensity * maxModulationIntensity;

    // A running sweep changes size without a jump in phase.
    auto rescale = [this] (auto& lfo, float base)
    {
        // Peak-to-peak sweep in samples, floored at 0: base 100 at intensity 0.2 gives 2 × 100 ×
        // 0.2 − 2 = 38.
        const auto newDepth = std::max (0.0f, 2.0f * base * modulationIntensity - 2.0f);

        // Scaling the current value by the ratio of depths keeps the phase; a zero old depth
        // leaves the value unchanged.
        if (lfo.depth > 0.0f)
            lfo.value *= newDepth / lfo.depth;

        lfo.depth = newDepth;
    };

    rescale (sineLfo, sineBaseLength);
    rescale (cosineLfo, cosineBaseLength);
}

void TailNetwork::applyPendingChanges()
{
    // Reached only while the fade gain is 0, so the delays jump with nothing recirculating.
    if (! zelvor::approximatelyEqual (pendingBaseLength, baseLength))
        applyLengths (pendingBaseLength);

    if (! zelvor::approximatelyEqual (pendingDiffuserTotal, diffuserTotal))
    {
        diffuser.totalLength = static_cast<int> (pendingDiffuserTotal);
        diffuser.setDelays();
        diffuserTotal = pendingDiffuserTotal;
    }

    // Fade back in even when nothing differs (a change undone within the
    // fade): otherwise the tail would stop recirculating until a later change.
    if (! zelvor::approximatelyEqual (fade.getTargetValue(), 1.0f))
        fade.setTargetValue (1.0f);
}

void TailNetwork::process (float* v)
{
    const auto f = fade.getNextValue();

    if (f == 0.0f)
        applyPendingChanges();

    const auto k = dampingIntensity;

    // Write, then read, as each delay's processSample does; the lines are
    // reached through the types the constructor gave them, so the reads inline.
    const auto throughLine = [this, k, v] (auto& line, std::size_t i)
    {
        const auto feedback = feedbackState[i];
        const auto damped = dampingFilters[i].processSample (feedback);
        // The damping intensity k crossfades the raw feedback with its damped copy before the
        // input is added.
        line.pushSample ((1.0f - k) * feedback + k * damped + v[i]);
        v[i] = line.popSample();
    };

    for (std::size_t i = 0; i < numChannels - modulatedLineCount; ++i)
        throughLine (static_cast<DelayLine<float>&> (*delays[i]->line), i);

    for (std::size_t i = numChannels - modulatedLineCount; i < numChannels; ++i)
        throughLine (static_cast<FractionalDelayLine<float>&> (*delays[i]->line), i);

    diffuser.process (v);

    // This is the next sample's feedback, taken after the diffuser, and the fade gain f mutes it
    // while a change waits.
    for (std::size_t i = 0; i < numChannels; ++i)
        feedbackState[i] = tailFeedback * v[i] * f;

    // Each LFO ticks twice per sample, and the second tick comes just before its line's delay is
    // set from its value.
    sineLfo.tick();
    cosineLfo.tick();

    sineLfo.tick();
    delays[sineLine]->setDelay (sineBaseLength + sineLfo.value);

    cosineLfo.tick();
    delays[cosineLine]->setDelay (cosineBaseLength + cosineLfo.value);
}

void TailNetwork::reset() noexcept
{
    for (auto& filter : dampingFilters)
        filter.reset();

    for (std::size_t i = 0; i < numChannels; ++i)
    {
        if (i < numChannels - modulatedLineCount)
            delays[i]->clear();
        else
            static_cast<FractionalDelay<float>&> (*delays[i]).clear();
    }

    diffuser.clear();

    // A non-finite sample held here would otherwise recirculate for ever.
    feedbackState.fill (0.0f);
}
