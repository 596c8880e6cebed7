#include "processor/ZelvorAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Drives the processor as a hostile host would: a new value for several
// parameters in every block (extremes included, and fast sweeps of "size" and
// "dampingFreq_plate"), block lengths from 1 sample to the prepared maximum and
// inputs at full scale. The output must stay finite and below +24 dBFS, and
// once every smoothed value that reallocates filter coefficients has arrived,
// blocks without parameter changes must not allocate.
//
// "decay" at 1 is an endless tail: the loop loses nothing, so under unending
// full-scale noise its level grows like a random walk (about +23 dB after
// 10 s, +29 dB after 30 s). Here a storm changes "decay" every few blocks, so
// it never stays at 1 for more than a few seconds.
namespace
{
struct TortureCase
{
    double sampleRate;
    int channels;
    int maximumBlockSize;
};

const TortureCase tortureCases[] = {
    { 44100.0, 1, 512 },  { 44100.0, 2, 512 }, { 48000.0, 1, 1024 },
    { 48000.0, 2, 1024 }, { 96000.0, 1, 256 }, { 96000.0, 2, 2048 },
};

constexpr double secondsPerCase = 30.0;
const auto plus24dB = std::pow (10.0f, 24.0f / 20.0f);

enum class Input { noise, square, sine, impulses, silence };

enum class Segment { storm, sweep, calm };

class TortureRun
{
public:
    TortureRun (const TortureCase& c, juce::int64 seed)
        : torture (c), random (seed), buffer (c.channels, c.maximumBlockSize)
    {
        const auto set = c.channels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (processor.setBusesLayout (layout));
        processor.prepareToPlay (c.sampleRate, c.maximumBlockSize);

        for (auto* parameter : processor.getParameters())
            parameters.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));

        size = processor.getParameterTree().getParameter (ParameterIds::size);
        damping = processor.getParameterTree().getParameter (ParameterIds::dampingFreq_plate);
    }

    void run()
    {
        const auto total = static_cast<juce::int64> (secondsPerCase * torture.sampleRate);

        while (processed < total && ! ::testing::Test::HasFatalFailure())
        {
            const auto segment = static_cast<Segment> (random.nextInt (3));
            input = static_cast<Input> (random.nextInt (5));
            runSegment (segment);
        }
    }

    juce::int64 quietBlocksChecked = 0;

private:
    void runSegment (Segment segment)
    {
        const auto blocks = segment == Segment::calm ? 300 : 150;

        for (int b = 0; b < blocks; ++b)
        {
            if (segment == Segment::storm)
                changeRandomParameters();
            else if (segment == Segment::sweep)
                sweep (b);

            // Long enough after the last change for the coefficient ramps to have
            // arrived: one step per block, 0.1 % of the rate in steps at most, and
            // a ramp under way ends before the ramp to the latest value starts.
            const auto quiet = segment == Segment::calm && b > 2 * static_cast<int> (0.001 * torture.sampleRate) + 4;
            processOneBlock (quiet);
        }
    }

    void setNormalised (juce::RangedAudioParameter& parameter, float value)
    {
        parameter.setValueNotifyingHost (value);
    }

    void changeRandomParameters()
    {
        for (int n = 1 + random.nextInt (4); --n >= 0;)
        {
            auto& parameter = *parameters[static_cast<size_t> (random.nextInt (static_cast<int> (parameters.size())))];
            const auto pick = random.nextInt (10);
            setNormalised (parameter, pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat());
        }
    }

    void sweep (int block)
    {
        // A triangle over 20 blocks, the two in opposite directions.
        const auto phase = static_cast<float> (block % 20) / 10.0f;
        const auto up = phase < 1.0f ? phase : 2.0f - phase;
        setNormalised (*size, up);
        setNormalised (*damping, 1.0f - up);
    }

    float nextInputSample (int channel)
    {
        switch (input)
        {
            case Input::noise: return random.nextFloat() * 2.0f - 1.0f;
            case Input::square: return ((inputPhase / 37) % 2 == 0) ? 1.0f : -1.0f;
            case Input::sine: return std::sin (0.031f * static_cast<float> (inputPhase) + static_cast<float> (channel));
            case Input::impulses: return inputPhase % 4000 == 0 ? 1.0f : 0.0f;
            case Input::silence: break;
        }
        return 0.0f;
    }

    void processOneBlock (bool quiet)
    {
        const auto n = 1 + random.nextInt (torture.maximumBlockSize);
        buffer.setSize (torture.channels, n, false, false, true);

        for (int i = 0; i < n; ++i, ++inputPhase)
            for (int channel = 0; channel < torture.channels; ++channel)
                buffer.setSample (channel, i, nextInputSample (channel));

        {
            const AllocationCounter counter;
            processor.processBlock (buffer, midi);

            if (quiet)
            {
                ++quietBlocksChecked;
                ASSERT_EQ (counter.getAllocations(), 0u) << "at sample " << processed << ", block of " << n;
            }
        }

        for (int channel = 0; channel < torture.channels; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            for (int i = 0; i < n; ++i)
            {
                ASSERT_TRUE (std::isfinite (samples[i])) << "at sample " << processed + i << ", channel " << channel;
                ASSERT_LT (std::abs (samples[i]), plus24dB) << "at sample " << processed + i << ", channel " << channel;
            }
        }

        processed += n;
    }

    TortureCase torture;
    juce::Random random;
    ZelvorAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<juce::RangedAudioParameter*> parameters;
    juce::RangedAudioParameter* size = nullptr;
    juce::RangedAudioParameter* damping = nullptr;
    Input input = Input::noise;
    juce::int64 inputPhase = 0;
    juce::int64 processed = 0;
};
} // namespace

TEST (AutomationTorture, OutputStaysBoundedAndQuietBlocksDoNotAllocate)
{
    juce::int64 seed = 7001;

    for (const auto& torture : tortureCases)
    {
        SCOPED_TRACE (juce::String (torture.sampleRate) + " Hz, " + juce::String (torture.channels) + " channel(s), blocks up to "
                      + juce::String (torture.maximumBlockSize) + ", seed " + juce::String (seed));
        TortureRun run (torture, seed++);
        run.run();
        EXPECT_GT (run.quietBlocksChecked, 0);
    }
}
