/*
 * Compares BlockDelay with a Delay<float> stepped sample by sample at every rate in sampleRates.
 * Both are given the whole part of a 5 ms delay and the same noise in uneven blocks of up to 32,
 * and both are cleared at the same call. Every output sample must match.
 */
#include "../DifferentialSupport.h"
#include "engine/delays/BlockDelay.h"
#include "support/SingleChannelDelays.h"

#include <gtest/gtest.h>

using namespace DifferentialSupport;

// Against the Plate's 5 ms delay as a write-then-read Delay<float>, sized and set as the Plate sizes it.
TEST (BlockDelay, DelaysAsADelayOfWholeSamplesWrittenThenRead)
{
    constexpr int length = 20000, maximumBlock = 32;

    for (const auto sampleRate : sampleRates)
    {
        SCOPED_TRACE (sampleRate);
        // This can carry a fraction, such as 220.5 at 44100 Hz. The reference's ring and
        // BlockDelay both take only the whole part.
        const auto d = 5.0f * static_cast<float> (sampleRate) / 1000.0f;

        Delay<float> reference;
        reference.line->allocate (static_cast<int> (d));
        reference.setDelay (d);

        BlockDelay ours;
        ours.prepare (static_cast<int> (d), maximumBlock);
        EXPECT_EQ (ours.delaySamples, reference.delayTime.samples);

        auto expected = decayingNoise (1, length, 12);
        auto actual = expected;
        size_t start = 0;
        int call = 0;

        for (const auto n : unevenLengths (length, maximumBlock, 13))
        {
            // Both are cleared together before the 301st block, so any state they hold must be
            // dropped the same way.
            if (call++ == 300)
            {
                reference.clear();
                ours.clear();
            }

            for (size_t i = start; i < start + static_cast<size_t> (n); ++i)
                expected.getWritePointer (0)[i] = reference.processSample (expected.getSample (0, static_cast<int> (i)));

            ours.process (actual.getWritePointer (0) + start, static_cast<size_t> (n));
            start += static_cast<size_t> (n);
        }

        EXPECT_EQ (differingSamples (expected, actual), 0);
    }
}
