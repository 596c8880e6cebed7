#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Fills every channel with white noise at full scale from a seeded generator. */
inline void fillWithWhiteNoise (juce::AudioBuffer<float>& buffer, juce::int64 seed)
{
    juce::Random random (seed);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);
}

inline juce::AudioBuffer<float> whiteNoise (int channels, int samples, juce::int64 seed)
{
    juce::AudioBuffer<float> noise (channels, samples);
    fillWithWhiteNoise (noise, seed);
    return noise;
}
