#pragma once

#include "engine/convolution/ConvolverLoader.h"
#include "engine/convolution/MultichannelConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** Zero-latency convolution of a mono or stereo signal with a loaded impulse
    response, in the manner of juce::dsp::Convolution with a uniformly
    partitioned head only, at a fraction of its cost.

    A response is prepared as juce::dsp::Convolution prepares it (channels,
    trimming, resampling, normalisation) on the loader's thread. prepare builds
    the newest response at once; a response loaded later is taken up by a
    later process call (a call of 0 samples included) and crossfaded in over
    50 ms, linearly, while the previous convolver fades out. A switch waits
    for the one before to finish.

    process, reset and loadImpulseResponse neither lock nor allocate.
*/
class ImpulseResponseConvolution
{
public:
    using Stereo = ConvolverLoader::Stereo;
    using Trim = ConvolverLoader::Trim;
    using Normalise = ConvolverLoader::Normalise;

    /** Queues a response whose samples are taken at sampleRate; see ConvolverLoader::load. */
    void loadImpulseResponse (juce::AudioBuffer<float>&& response, double sampleRate, Stereo stereo, Trim trim, Normalise normalise) noexcept;

    /** Installs the newest response for spec at once, without a crossfade; allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Convolves a block of 1 or 2 channels in place; nothing happens before prepare. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;

    /** Clears the signal history and ends a crossfade; the response stays. */
    void reset() noexcept;

    /** Samples of the response in use, at the processing rate; 0 before prepare. */
    int getCurrentIRSize() const noexcept;

private:
    void takeNewConvolver() noexcept;
    void crossfade (const juce::dsp::AudioBlock<float>& block) noexcept;

    ConvolverLoader loader;
    std::unique_ptr<MultichannelConvolver> current, previous;
    juce::LinearSmoothedValue<float> previousGain;
};
