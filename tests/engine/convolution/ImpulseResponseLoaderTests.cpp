/*
 * Tests ImpulseResponseLoader. load reads the embedded WAV data into wholeResponse.
 * makeTrimmedCopy writes a head of that response, faded over its last fifth, into one of the two
 * trimmedResponses buffers, alternating so the previous copy stays intact. activeIndex and
 * getActiveResponse name the newest copy. The fixture loads once per test and keeps its own copy
 * of wholeResponse, so tests can confirm that trimming never alters the source. A last test gives
 * the loader data that is not WAV.
 */
#include "engine/convolution/ImpulseResponseLoader.h"

#include <gtest/gtest.h>

namespace
{
    class ImpulseResponseLoaderTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            loader.load();
            // makeCopyOf takes a separate copy, so later comparisons detect any change the loader
            // makes to wholeResponse.
            wholeAfterLoad.makeCopyOf (loader.wholeResponse);
        }

        // An ASSERT inside a helper returns only from the helper, so a mismatch ends this
        // comparison but the calling test continues.
        static void expectSameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
        {
            ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
            ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
            for (int c = 0; c < a.getNumChannels(); ++c)
                for (int i = 0; i < a.getNumSamples(); ++i)
                    ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << ", sample " << i;
        }

        ImpulseResponseLoader loader;
        juce::AudioBuffer<float> wholeAfterLoad;
    };
}

TEST_F (ImpulseResponseLoaderTest, LoadReadsTheEmbeddedResponseAndMakesItTheActiveCopy)
{
    EXPECT_EQ (loader.numChannels, 2);
    EXPECT_EQ (loader.wholeResponse.getNumChannels(), 2);
    // 11915 samples and a peak above 0.5 show that real audio was read.
    EXPECT_EQ (loader.wholeResponse.getNumSamples(), 11915);
    EXPECT_GT (loader.wholeResponse.getMagnitude (0, 11915), 0.5f);

    // After load the active copy is buffer 0, a full copy of the whole response, and buffer 1 is
    // still empty.
    EXPECT_FALSE (loader.activeIndex);
    EXPECT_EQ (&loader.getActiveResponse(), &loader.trimmedResponses[0]);
    expectSameSamples (loader.trimmedResponses[0], loader.wholeResponse);
    EXPECT_EQ (loader.trimmedResponses[1].getNumSamples(), 0);
}

TEST_F (ImpulseResponseLoaderTest, TrimmedCopyKeepsTheHeadAndFadesTheLastFifth)
{
    struct Case { int length, fadeStart; };
    // Each fadeStart is four fifths of length: 960 gives 768, so the last 192 samples fade.
    for (const auto [length, fadeStart] : { Case { 960, 768 }, Case { 600, 480 }, Case { 2160, 1728 } })
    {
        SCOPED_TRACE (length);
        loader.makeTrimmedCopy (length);
        const auto& copy = loader.getActiveResponse();
        ASSERT_EQ (copy.getNumChannels(), 2);
        ASSERT_EQ (copy.getNumSamples(), length);

        const auto fadeLength = length - fadeStart;
        // For a length of 960 the step is -1/192.
        const auto step = -1.0f / (float) fadeLength;

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < fadeStart; ++i)
                ASSERT_EQ (copy.getSample (c, i), wholeAfterLoad.getSample (c, i)) << "sample " << i;

            // The gain falls by 1 / fadeLength after every sample, accumulated in single precision.
            auto gain = 1.0f;
            for (int i = fadeStart; i < length; ++i)
            {
                // Exact equality needs the same single-precision accumulation of gain the loader
                // uses; computing 1 - k / fadeLength instead could differ in the last bit.
                ASSERT_EQ (copy.getSample (c, i), wholeAfterLoad.getSample (c, i) * gain) << "sample " << i;
                gain += step;
            }
        }

        EXPECT_EQ (copy.getSample (1, fadeStart), wholeAfterLoad.getSample (1, fadeStart));
        // After fadeLength - 1 steps the gain is 1 / fadeLength, 1/192 for 960; the accumulated
        // float drifts, hence the 1e-6 tolerance.
        EXPECT_NEAR (copy.getSample (1, length - 1), wholeAfterLoad.getSample (1, length - 1) / (float) fadeLength, 1.0e-6f);
    }
}

TEST_F (ImpulseResponseLoaderTest, CopiesAlternateBetweenTheTwoBuffersAndLeaveTheWholeResponseAlone)
{
    loader.makeTrimmedCopy (960);
    // Each copy flips activeIndex: 960 goes to buffer 1, 600 to buffer 0, 2160 back to buffer 1.
    EXPECT_TRUE (loader.activeIndex);
    EXPECT_EQ (&loader.getActiveResponse(), &loader.trimmedResponses[1]);

    loader.makeTrimmedCopy (600);
    EXPECT_FALSE (loader.activeIndex);
    EXPECT_EQ (loader.trimmedResponses[1].getNumSamples(), 960) << "the previous copy stays in the other buffer";

    loader.makeTrimmedCopy (2160);
    EXPECT_TRUE (loader.activeIndex);
    EXPECT_EQ (loader.getActiveResponse().getNumSamples(), 2160);
    EXPECT_EQ (loader.trimmedResponses[0].getNumSamples(), 600);

    expectSameSamples (loader.wholeResponse, wholeAfterLoad);
}

TEST_F (ImpulseResponseLoaderTest, CopyLongerThanTheWholeResponseEndsInZeros)
{
    const auto wholeLength = wholeAfterLoad.getNumSamples();
    // With twice the whole length, the fade starts at 1.6 times wholeLength, inside the zero
    // padding, so sample 100 is unfaded and the second half is all zeros.
    loader.makeTrimmedCopy (2 * wholeLength);
    const auto& copy = loader.getActiveResponse();

    ASSERT_EQ (copy.getNumSamples(), 2 * wholeLength);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (copy.getSample (c, 100), wholeAfterLoad.getSample (c, 100));
        EXPECT_EQ (copy.getMagnitude (c, wholeLength, wholeLength), 0.0f);
    }
}

TEST (ImpulseResponseLoader, DataThatIsNotWavLeavesTheResponseEmptyAndCopiesSilent)
{
    static const char notWav[] = "This block holds text, not a RIFF WAVE file.";
    ImpulseResponseLoader loader;
    loader.data = notWav;
    loader.dataSize = sizeof (notWav);
    loader.load();

    // A failed read leaves wholeResponse with no channels while numChannels stays 2, so copies are
    // still stereo, at the requested length, and silent.
    EXPECT_EQ (loader.wholeResponse.getNumChannels(), 0);
    EXPECT_EQ (loader.numChannels, 2);

    loader.makeTrimmedCopy (960);
    const auto& copy = loader.getActiveResponse();
    EXPECT_EQ (copy.getNumChannels(), 2);
    EXPECT_EQ (copy.getNumSamples(), 960);
    EXPECT_EQ (copy.getMagnitude (0, 960), 0.0f);
}
