#pragma once

#include "engine/ZelvorParameterHandler.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** The reverb engine: owns the parameter model and the signal chain between
    the processor and the reverb algorithm.
*/
template <typename SampleType>
class Zelvor
{
public:
    explicit Zelvor (juce::AudioProcessor& processor)
        : parameterHandler (std::make_shared<ZelvorParameterHandler> (processor))
    {
        parameterHandler->initiate();
    }

    void prepare (const juce::dsp::ProcessSpec& newSpec)
    {
        spec = newSpec;
        parameterHandler->sampleRate = spec.sampleRate;
    }

    /** Passes audio through unchanged until the reverb chain is in place. */
    void process (const juce::dsp::ProcessContextReplacing<SampleType>&)
    {
        parameterHandler->dispatchParameterChanges();
    }

    void reset() {}

    std::shared_ptr<ZelvorParameterHandler> parameterHandler;
    juce::dsp::ProcessSpec spec {};
};
