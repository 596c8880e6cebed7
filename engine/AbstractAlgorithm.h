/*
 * Defines the state shared by the reverb algorithms. The constructor allocates one zeroed buffer
 * of blockSize samples per internal channel and wraps them all in internalBlock, a view that
 * subclasses fill during process. Each algorithm supplies its own prepare, process and reset.
 */
#pragma once

#include "engine/parameters/ZelvorParameterHandler.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <memory>

/** Base of the reverb algorithms: works on blocks of `blockSize` samples with
    `numIoChannels` at the host rate, and owns `numInternalChannels` scratch
    channels for its networks.
*/
template <typename SampleType, size_t numIoChannels, size_t numInternalChannels, size_t numNetworkChannels>
class AbstractAlgorithm
{
public:
    static_assert (numInternalChannels == numNetworkChannels, "the networks run on every internal channel");

    AbstractAlgorithm (std::shared_ptr<ZelvorParameterHandler> handler, std::uint64_t blockLength)
        : parameterHandler (std::move (handler)),
          blockSize (blockLength)
    {
        for (size_t channel = 0; channel < numInternalChannels; ++channel)
        {
            /* make_unique of an array value-initialises, so each buffer starts as zeros. */
            channelBuffers[channel] = std::make_unique<SampleType[]> (static_cast<size_t> (blockSize));
            channelPointers[channel] = channelBuffers[channel].get();
        }

        /* The block only points at the buffers, which stay owned by channelBuffers. internalBlock
           is therefore valid for the lifetime of this object, and copying is blocked so that stays
           true. */
        internalBlock = juce::dsp::AudioBlock<SampleType> (channelPointers.data(), numInternalChannels, 0, static_cast<size_t> (blockSize));
    }

    virtual ~AbstractAlgorithm() = default;

    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;
    virtual void process (juce::dsp::AudioBlock<SampleType>& block) = 0;
    virtual void reset() = 0;

    std::shared_ptr<ZelvorParameterHandler> parameterHandler;
    std::uint64_t blockSize;
    std::array<std::unique_ptr<SampleType[]>, numInternalChannels> channelBuffers;
    std::array<SampleType*, numInternalChannels> channelPointers {};
    juce::dsp::AudioBlock<SampleType> internalBlock;
    SampleType decayShape {};
    SampleType outputScale = static_cast<SampleType> (0.9);

private:
    JUCE_DECLARE_NON_COPYABLE (AbstractAlgorithm)
};
