#pragma once

#include "engine/DelayTime.h"
#include "engine/SamplePair.h"

#include <cstddef>
#include <vector>

/** Two allpass-interpolated fractional delays with one setting, for the two
    channels side by side: write, then read, so a delay of d samples delays by
    exactly d.

    Given the same calls it behaves as two FractionalDelay<float> set alike,
    sample for sample: the same clamp of a requested delay, the same growth of
    the ring, the same borrowing of one whole sample for a fraction below
    0.618, and the same first-order allpass interpolation. The two channels'
    rings are interleaved, so one write and each read move both channels.
*/
class StereoFractionalDelay
{
public:
    /** Sizes the ring for whole delays below n. */
    void allocate (int n);

    /** Sets a delay of d samples for both channels. Whole samples below 1 or
        above the ring size N are limited to [0, N - 3]; the fraction of d is
        kept. A delay from the capacity up to N grows the ring.
    */
    void setDelay (float d);

    /** Writes each channel's sample and returns each channel's output. */
    SamplePair processSample (SamplePair input) noexcept
    {
        const auto size = static_cast<int> (frames.size() / 2);

        writeIndex = (writeIndex == 0 ? size : writeIndex) - 1;
        input.storeInterleaved (frameAt (writeIndex));

        auto i = writeIndex + readTime.samples;
        auto j = i + 1;

        if (j >= size)
        {
            i %= size;
            j %= size;
        }

        const auto newer = SamplePair::loadInterleaved (frameAt (i));
        auto output = newer;

        if (readTime.fraction != 0.0f)
            output = (newer - lastOutput) * allpassCoefficient + SamplePair::loadInterleaved (frameAt (j));

        lastOutput = output;
        return output;
    }

    /** Zeros the stored samples and the interpolators' previous outputs. */
    void clear() noexcept;

    /** One more than the largest whole delay the ring was sized for. */
    int capacity = 0;
    /** The delay last requested, after the clamp. */
    DelayTime delayTime;
    /** The delay read: delayTime with one whole sample moved into a small fraction. */
    DelayTime readTime;
    /** (1 - f) / (1 + f) for the fraction f read. */
    SamplePair allpassCoefficient;
    SamplePair lastOutput;
    /** N frames of a left and a right sample. */
    std::vector<float> frames;
    /** Frame of the most recent write; counts down, so earlier writes lie at higher indices. */
    int writeIndex = 0;

private:
    float* frameAt (int index) noexcept { return frames.data() + 2 * static_cast<std::size_t> (index); }

    void resizeForCapacity();
};
