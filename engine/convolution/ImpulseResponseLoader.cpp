/*
 * Decodes the embedded WAV response into wholeResponse and keeps two trimmed copies of it. load
 * reads every channel in full and copies the result into the active buffer. makeTrimmedCopy flips
 * activeIndex and rebuilds the other buffer at the requested length, with a linear fade at its
 * tail. getActiveResponse returns whichever buffer is active. Until load has read samples, trimmed
 * copies hold only zeros.
 */
#include "engine/convolution/ImpulseResponseLoader.h"

#include "resources/ZelvorResources.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <memory>

ImpulseResponseLoader::ImpulseResponseLoader()
    : data (ZelvorResources::plateImpulseResponseWav),
      dataSize ((std::uint64_t) ZelvorResources::plateImpulseResponseWavSize)
{
}

void ImpulseResponseLoader::load()
{
    juce::WavAudioFormat format;
    // The reader owns the stream, and the stream reads data in place without copying it, so data
    // must stay valid during the read.
    const std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (data, (size_t) dataSize, false), true));

    if (reader == nullptr)
        return;

    numChannels = (int) reader->numChannels;
    const auto length = (int) reader->lengthInSamples;
    wholeResponse.setSize (numChannels, length);
    reader->read (&wholeResponse, 0, length, 0, true, true);

    trimmedResponses[(size_t) activeIndex].makeCopyOf (wholeResponse);
}

void ImpulseResponseLoader::makeTrimmedCopy (int length)
{
    activeIndex = ! activeIndex;
    auto& active = trimmedResponses[(size_t) activeIndex];

    length = std::max (0, length);
    active.setSize (numChannels, length);
    active.clear();

    // A copy longer than the whole response keeps zeros after its end.
    const auto copied = std::min (length, wholeResponse.getNumSamples());
    if (copied > 0)
        for (int channel = 0; channel < wholeResponse.getNumChannels(); ++channel)
            active.copyFrom (channel, 0, wholeResponse, channel, 0, copied);

    // For example, length 1000 with fadeFraction 0.2 gives fadeStart 800 and a 200-sample ramp;
    // length 3 gives fadeStart 2 and a 1-sample ramp.
    const auto fadeStart = (int) ((1.0f - fadeFraction) * (float) length);
    const auto fadeLength = length - fadeStart;
    if (fadeLength > 0)
        for (int channel = 0; channel < active.getNumChannels(); ++channel)
            active.applyGainRamp (channel, fadeStart, fadeLength, 1.0f, 0.0f);
}

const juce::AudioBuffer<float>& ImpulseResponseLoader::getActiveResponse() const noexcept
{
    return trimmedResponses[(size_t) activeIndex];
}
