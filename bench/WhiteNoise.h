#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A buffer of white noise at full scale from a seeded generator. */
inline juce::AudioBuffer<float> whiteNoise (int channels, int samples, juce::int64 seed)
{
    juce::AudioBuffer<float> noise (channels, samples);
    juce::Random random (seed);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < samples; ++i)
            noise.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

    return noise;
}
