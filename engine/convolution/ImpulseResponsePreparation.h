#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Turns a response as loaded into the samples that the convolution runs
    with, step by step as juce::dsp::Convolution does, so that both convolve
    with the same response.

    load keeps one channel (or two, for a stereo response) and trims the
    leading and trailing samples below -80 dB; forRate then resamples to the
    processing rate and normalises. Both allocate.
*/
namespace ImpulseResponsePreparation
{
/** A response after load: what forRate works from. */
struct Loaded
{
    juce::AudioBuffer<float> samples;
    double sampleRate;
    bool normalise;
};

/** An empty buffer (or one without channels) becomes a unit impulse. */
Loaded load (const juce::AudioBuffer<float>& response, double sampleRate, bool stereo, bool trim, bool normalise);

/** What a convolution runs with before its first load: a unit impulse at 44100 Hz, not normalised. */
Loaded unitImpulse();

/** Resampled to processingRate, then scaled to 0.125 / sqrt (largest channel energy)
    when normalising, else by the ratio of the two rates.
*/
juce::AudioBuffer<float> forRate (const Loaded& loaded, double processingRate);
} // namespace ImpulseResponsePreparation
