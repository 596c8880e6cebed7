/*
 * Runs the convolution on the audio thread with convolvers built by the loader, swapping them in
 * without locking. prepare installs a convolver straight from the loader. Each process call first
 * resends any held request. When no crossfade is under way, it takes a finished convolver, turns
 * the old one into previous and ramps previousGain from 1 toward 0. While that gain moves,
 * crossfade runs both convolvers and mixes them; once the gain reaches 0, previous goes back to
 * the loader to be destroyed on its thread.
 */
#include "engine/convolution/ImpulseResponseConvolution.h"

#include <algorithm>
#include <array>
#include <utility>

void ImpulseResponseConvolution::loadImpulseResponse (juce::AudioBuffer<float>&& response,
                                                      double sampleRate,
                                                      Stereo stereo,
                                                      Trim trim,
                                                      Normalise normalise) noexcept
{
    loader.load (std::move (response), sampleRate, stereo, trim, normalise);
}

void ImpulseResponseConvolution::prepare (const juce::dsp::ProcessSpec& spec)
{
    current = loader.prepare (spec);
    previous.reset();
    // The 0.05 s ramp is the crossfade length: at 48 kHz it lasts 2400 samples.
    previousGain.reset (spec.sampleRate, 0.05);
    previousGain.setCurrentAndTargetValue (1.0f);
}

void ImpulseResponseConvolution::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    if (current == nullptr)
        return;

    loader.retryHeldRequest();

    // previous is set only while a crossfade runs, so this also keeps a second swap from starting
    // mid-fade.
    if (previous == nullptr)
        takeNewConvolver();

    const auto& block = context.getOutputBlock();

    if (previousGain.isSmoothing())
        crossfade (block);
    else
        current->process (block, block);
}

void ImpulseResponseConvolution::reset() noexcept
{
    previousGain.setCurrentAndTargetValue (1.0f);

    if (current != nullptr)
        current->reset();

    // Leaves previous empty, so the next process call may take a new convolver at once.
    if (previous != nullptr)
        loader.retire (std::move (previous));
}

int ImpulseResponseConvolution::getCurrentIRSize() const noexcept
{
    return current != nullptr ? current->getResponseLength() : 0;
}

void ImpulseResponseConvolution::takeNewConvolver() noexcept
{
    // Room to retire the convolver that is about to fade out.
    if (! loader.canRetire())
        return;

    // The canRetire check above reserves the retire slot that crossfade uses when the fade ends;
    // without a slot, the swap is left for a later call.
    if (auto next = loader.takeConvolver())
    {
        previous = std::move (current);
        current = std::move (next);
        // Starting again at 1 makes the ramp cover the full 50 ms whatever value the gain held
        // before.
        previousGain.setCurrentAndTargetValue (1.0f);
        previousGain.setTargetValue (0.0f);
    }
}

void ImpulseResponseConvolution::crossfade (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // Keeping chunks no longer than the convolver's block lets the gains and the faded output live
    // in fixed stack arrays.
    constexpr size_t chunkLength = UniformConvolver::blockSize;
    const auto numChannels = std::min (block.getNumChannels(), MultichannelConvolver::maxChannels);
    const auto numSamples = block.getNumSamples();

    std::array<float, chunkLength> gains;
    std::array<std::array<float, chunkLength>, MultichannelConvolver::maxChannels> faded;
    std::array<float*, MultichannelConvolver::maxChannels> fadedChannels { faded[0].data(), faded[1].data() };

    for (size_t start = 0; start < numSamples; start += chunkLength)
    {
        // For example, a chunkLength of 64 and 150 samples give chunks of 64, 64 and 22.
        const auto length = std::min (chunkLength, numSamples - start);
        const auto chunk = block.getSubBlock (start, length);

        for (size_t i = 0; i < length; ++i)
            gains[i] = previousGain.getNextValue();

        // The previous convolver reads the input before the current one overwrites it.
        previous->process (chunk, juce::dsp::AudioBlock<float> (fadedChannels.data(), numChannels, length));
        current->process (chunk, chunk);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto* out = chunk.getChannelPointer (channel);

            for (size_t i = 0; i < length; ++i)
                out[i] = out[i] * (1.0f - gains[i]) + faded[channel][i] * gains[i];
        }
    }

    // Checked once per block, after the last chunk; the ramp ends exactly at 0, so previous is
    // released only when it no longer contributes.
    if (! previousGain.isSmoothing())
        loader.retire (std::move (previous));
}
