/*
 * Compares the convolution engine sample by sample with JUCE's non-uniform convolution, which
 * serves as the reference. A ConvolutionPair loads the same Plate response into both convolutions.
 * It prepares both for 16-sample calls and feeds them identical white noise in identical block
 * lengths, so each run reports the largest error relative to the reference's peak. To switch
 * responses, the pair loads the new one, then waitForSwitch issues empty process calls and polls
 * getCurrentIRSize until it changes. Further tests check that nothing is processed before prepare,
 * that load and process allocate nothing during a switch, and that a burst of loads settles on the
 * newest response.
 */
#include "../DifferentialSupport.h"
#include "engine/convolution/ImpulseResponseConvolution.h"
#include "engine/convolution/ImpulseResponsePreparation.h"
#include "support/AllocationCounter.h"
#include "support/WhiteNoise.h"

#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace
{
using JuceConvolution = juce::dsp::Convolution;

/** A response as the Plate hands it over: a trimmed copy of the embedded
    response (or the whole of it) and the rate declared for it.
*/
struct Response
{
    int length; // 0: the whole response
    // Rate passed to loadImpulseResponse as the response's own rate; preparing at a different rate
    // makes the convolutions convert the response to it.
    double declaredRate;
    bool stereo;
};

using DifferentialSupport::plateResponse;

// Both convolution types take the same argument list; Owner selects whichever class's Stereo, Trim
// and Normalise enums belong to the convolution given.
template <typename Convolution>
void load (Convolution& convolution, const Response& response)
{
    using Owner = std::conditional_t<std::is_same_v<Convolution, JuceConvolution>, JuceConvolution, ImpulseResponseConvolution>;
    // Trim and Normalise are always yes here, so only length, declared rate and channel mode vary
    // between the responses tested.
    convolution.loadImpulseResponse (plateResponse (response.length),
                                     response.declaredRate,
                                     response.stereo ? Owner::Stereo::yes : Owner::Stereo::no,
                                     Owner::Trim::yes,
                                     Owner::Normalise::yes);
}

/** Calls 0-sample blocks until the response size changes; false after a generous deadline. Allocates nothing. */
template <typename Convolution>
bool waitForSwitch (Convolution& convolution, int channels, int previousSize)
{
    // The block has 0 samples, so one float behind both channel pointers is all the storage it
    // needs and nothing is allocated.
    float sample = 0.0f;
    float* pointers[] = { &sample, &sample };
    juce::dsp::AudioBlock<float> none (pointers, static_cast<size_t> (channels), 0);
    // After 20 seconds without a size change the wait returns false, so a switch that never
    // happens fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    // A switch is recognised only by a change in getCurrentIRSize, so the next response must
    // differ in prepared length from the current one.
    while (convolution.getCurrentIRSize() == previousSize)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        // Calling process between polls lets a convolution that takes up a loaded response inside
        // process switch while no audio is processed.
        convolution.process (juce::dsp::ProcessContextReplacing<float> (none));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

/** JUCE's convolution and ours, prepared alike, fed the same audio in the same calls. */
class ConvolutionPair
{
public:
    // The input is 2 seconds of white noise from seed 11, so every pair at one rate sees the same
    // audio; at 48000 Hz that is 96000 samples per channel.
    ConvolutionPair (double rate, int numChannels, bool unevenCalls, const Response& first)
        : sampleRate (rate), channels (numChannels), uneven (unevenCalls), input (whiteNoise (numChannels, static_cast<int> (rate * 2.0), 11))
    {
        // Loading before prepare puts the first response in place at once; the test checks both
        // sizes agree straight after construction, with no wait.
        load (reference, first);
        load (ours, first);
        // As the Plate prepares it: at its internal rate, for 16-sample calls.
        const juce::dsp::ProcessSpec spec { rate, 16, static_cast<juce::uint32> (numChannels) };
        reference.prepare (spec);
        ours.prepare (spec);
    }

    /** Runs seconds of audio through both; returns the largest difference relative to the reference's peak. */
    float run (double seconds)
    {
        // Run length in samples, truncated: 0.03 s at 22050 Hz is 661.5, so 661.
        const auto total = static_cast<int> (seconds * sampleRate);
        juce::AudioBuffer<float> theirs (channels, total), mine (channels, total);

        for (int channel = 0; channel < channels; ++channel)
        {
            for (int i = 0; i < total; ++i)
            {
                // Reading starts where the previous run stopped and wraps around the 2-second
                // noise, so consecutive runs form one continuous signal through both convolutions.
                const auto x = input.getSample (channel, (position + i) % input.getNumSamples());
                theirs.setSample (channel, i, x);
                mine.setSample (channel, i, x);
            }
        }

        position += total;

        juce::dsp::AudioBlock<float> theirBlock (theirs), myBlock (mine);
        for (int start = 0; start < total;)
        {
            // When uneven, block lengths are 1 to 16 from a seeded Random, otherwise 16; the last
            // block is cut to what remains. Both convolutions get each block in turn, so a
            // difference comes from their arithmetic, not from how the audio was split.
            const auto length = std::min (total - start, uneven ? random.nextInt (16) + 1 : 16);
            auto theirPart = theirBlock.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            auto myPart = myBlock.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            reference.process (juce::dsp::ProcessContextReplacing<float> (theirPart));
            ours.process (juce::dsp::ProcessContextReplacing<float> (myPart));
            start += length;
        }

        // Dividing the largest absolute error by the reference's peak gives a relative error: 1e-6
        // against a peak of 0.5 is 2e-6.
        auto peak = 0.0f, difference = 0.0f;
        for (int channel = 0; channel < channels; ++channel)
        {
            for (int i = 0; i < total; ++i)
            {
                peak = std::max (peak, std::abs (theirs.getSample (channel, i)));
                difference = std::max (difference, std::abs (theirs.getSample (channel, i) - mine.getSample (channel, i)));
            }
        }

        // A near-silent reference would make the ratio meaningless, so a peak under 0.01 fails the
        // test.
        EXPECT_GT (peak, 0.01f);
        return difference / peak;
    }

    /** Loads the response into both and waits until each has switched to it. */
    void switchTo (const Response& next)
    {
        // Sizes are read before loading so waitForSwitch can tell when each convolution has moved
        // off its current response.
        const auto theirSize = reference.getCurrentIRSize();
        const auto mySize = ours.getCurrentIRSize();
        load (reference, next);
        load (ours, next);
        ASSERT_TRUE (waitForSwitch (reference, channels, theirSize)) << "JUCE's convolution never switched";
        ASSERT_TRUE (waitForSwitch (ours, channels, mySize)) << "ours never switched";
        // Once both have switched, equal prepared lengths confirm that our preparation of the new
        // response matches JUCE's.
        ASSERT_EQ (ours.getCurrentIRSize(), reference.getCurrentIRSize());
    }

    void reset()
    {
        reference.reset();
        ours.reset();
    }

    JuceConvolution reference { JuceConvolution::NonUniform { 0 } };
    ImpulseResponseConvolution ours;

private:
    double sampleRate;
    int channels;
    bool uneven;
    juce::AudioBuffer<float> input;
    // Read position into input, advanced by each run.
    int position = 0;
    juce::Random random { 5 };
};

// The Plate's responses: the whole one as its preparation declares it, and
// those of "size" 1, 0.5 and 0 with their declared rates.
const Response wholeResponse { 0, 44100.0, true };
// sizeOne and sizeZero load as mono and the others as stereo, so the switches also move between
// mono and stereo responses.
const Response sizeOne { 600, 24000.0, false };
const Response sizeHalf { 960, 48000.0, true };
const Response sizeZero { 2160, 144000.0, false };
} // namespace

// Three rates, one or two channels and even or uneven calls make 12 combinations, each checked
// after preparing, during and after three switches, and across a reset inside a crossfade.
TEST (ImpulseResponseConvolution, SoundsAsJucesConvolutionThroughLoadsAndCrossfades)
{
    // Largest error allowed relative to the reference's peak.
    constexpr auto tolerance = 1.0e-5f;

    for (const auto rate : { 22050.0, 24000.0, 48000.0 })
    {
        for (const auto channels : { 1, 2 })
        {
            for (const auto uneven : { true, false })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << channels << " channels, " << (uneven ? "uneven calls" : "16-sample calls"));

                ConvolutionPair pair (rate, channels, uneven, wholeResponse);
                EXPECT_EQ (pair.ours.getCurrentIRSize(), pair.reference.getCurrentIRSize());
                EXPECT_LT (pair.run (0.1), tolerance) << "prepared";

                for (const auto& next : { sizeOne, sizeHalf, sizeZero })
                {
                    SCOPED_TRACE (testing::Message() << "switch to " << next.length << " samples at " << next.declaredRate);
                    pair.switchTo (next);
                    // The first 0.03 s after a switch counts as the crossfade and the next 0.05 s
                    // as after it; both must stay within tolerance.
                    EXPECT_LT (pair.run (0.03), tolerance) << "crossfade";
                    EXPECT_LT (pair.run (0.05), tolerance) << "after the crossfade";
                }

                // A reset in the middle of a crossfade ends it.
                pair.switchTo (sizeHalf);
                // The reset comes 0.02 s into the crossfade, so it interrupts the crossfade in
                // both convolutions at the same sample.
                EXPECT_LT (pair.run (0.02), tolerance) << "crossfade";
                pair.reset();
                EXPECT_LT (pair.run (0.05), tolerance) << "after a reset";
            }
        }
    }
}

// Loading without prepare leaves getCurrentIRSize at 0, and process must leave the audio
// untouched; channel 0 is compared.
TEST (ImpulseResponseConvolution, ProcessesNothingBeforePrepare)
{
    ImpulseResponseConvolution convolution;
    load (convolution, sizeHalf);
    EXPECT_EQ (convolution.getCurrentIRSize(), 0);

    auto buffer = whiteNoise (2, 32, 1);
    const auto before = buffer;
    juce::dsp::AudioBlock<float> block (buffer);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (buffer.getSample (0, i), before.getSample (0, i));
}

TEST (ImpulseResponseConvolution, LoadAndProcessAllocateNothingAlsoDuringASwitch)
{
    ImpulseResponseConvolution convolution;
    load (convolution, wholeResponse);
    // Prepared at 24000 Hz for 16-sample calls on two channels.
    convolution.prepare ({ 24000.0, 16, 2 });

    auto next = plateResponse (960);
    auto buffer = whiteNoise (2, 4800, 2);
    juce::dsp::AudioBlock<float> whole (buffer);
    const auto previousSize = convolution.getCurrentIRSize();

    // Counting starts after the response and the noise are built, so only the load, the wait, the
    // processing and the reset are measured.
    AllocationCounter counter;
    convolution.loadImpulseResponse (std::move (next), 48000.0, ImpulseResponseConvolution::Stereo::yes,
                                     ImpulseResponseConvolution::Trim::yes, ImpulseResponseConvolution::Normalise::yes);
    // The result is kept and checked only after the counts are read, so an expectation's message
    // cannot fall inside the measured span.
    const auto switched = waitForSwitch (convolution, 2, previousSize);

    // Through the crossfade and the retirement of the previous convolver, then a reset.
    for (size_t start = 0; start < whole.getNumSamples(); start += 16)
    {
        // 4800 samples in 16-sample blocks is 300 calls, 0.2 s at 24000 Hz.
        auto block = whole.getSubBlock (start, 16);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    convolution.reset();

    // Counts are read before any expectation, whose messages could allocate.
    const auto allocations = counter.getAllocations();
    const auto deallocations = counter.getDeallocations();
    EXPECT_TRUE (switched);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);
}

// Of 100 loads, the first 99 are sizeHalf and the last is sizeZero; the convolution must end on
// sizeZero.
TEST (ImpulseResponseConvolution, ABurstOfLoadsEndsWithTheNewestResponse)
{
    ImpulseResponseConvolution convolution;
    load (convolution, sizeOne);
    convolution.prepare ({ 24000.0, 16, 2 });

    // More loads than the request queue holds, faster than the loader takes them.
    constexpr size_t numLoads = 100;
    // All responses are built before counting starts, so the counted span holds only the loads.
    std::vector<juce::AudioBuffer<float>> responses;
    for (size_t i = 0; i < numLoads; ++i)
        responses.push_back (plateResponse (i + 1 == numLoads ? sizeZero.length : sizeHalf.length));

    AllocationCounter counter;
    for (size_t i = 0; i < numLoads; ++i)
        convolution.loadImpulseResponse (std::move (responses[i]),
                                         i + 1 == numLoads ? sizeZero.declaredRate : sizeHalf.declaredRate,
                                         ImpulseResponseConvolution::Stereo::yes,
                                         ImpulseResponseConvolution::Trim::yes,
                                         ImpulseResponseConvolution::Normalise::yes);
    const auto allocations = counter.getAllocations();
    const auto deallocations = counter.getDeallocations();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (deallocations, 0u);

    // The prepared length of sizeZero at 24000 Hz, computed by ImpulseResponsePreparation with the
    // same stereo, trim and normalise settings as the loads.
    const auto newestSize = ImpulseResponsePreparation::forRate (
        ImpulseResponsePreparation::load (plateResponse (sizeZero.length), sizeZero.declaredRate, true, true, true), 24000.0).getNumSamples();

    // Audio lets each crossfade run out, so a switch to an intermediate response does not block the last.
    juce::AudioBuffer<float> silence (2, 16);
    juce::dsp::AudioBlock<float> block (silence);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);

    // Each pass processes 100 silent 16-sample blocks (1600 samples) and sleeps 1 ms, until the
    // newest size shows or 20 s pass.
    while (convolution.getCurrentIRSize() != newestSize && std::chrono::steady_clock::now() < deadline)
    {
        for (int i = 0; i < 100; ++i)
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ASSERT_EQ (convolution.getCurrentIRSize(), newestSize);

    // 20000 more blocks on each side of a 50 ms pause must leave the newest response in place, so
    // no older request switches the convolution away from it.
    for (int i = 0; i < 20000; ++i)
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    for (int i = 0; i < 20000; ++i)
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_EQ (convolution.getCurrentIRSize(), newestSize);
}
