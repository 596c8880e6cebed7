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

    /** Processing while the delay stays: the ring and the settings held in
        locals rather than in the delay.
    */
    class Pass
    {
    public:
        /** Writes each channel's sample and returns each channel's output. */
        SamplePair processSample (SamplePair input) noexcept
        {
            writeIndex = (writeIndex == 0 ? size : writeIndex) - 1;
            input.storeInterleaved (frames + 2 * writeIndex);

            auto i = writeIndex + samples;
            auto j = i + 1;

            if (j >= size)
            {
                i = wrap (i);
                j = wrap (j);
            }

            const auto newer = SamplePair::loadInterleaved (frames + 2 * i);
            auto output = newer;

            if (interpolating)
                output = (newer - lastOutput) * coefficient + SamplePair::loadInterleaved (frames + 2 * j);

            lastOutput = output;
            return output;
        }

    private:
        friend class StereoFractionalDelay;

        // index mod size; one subtraction is enough while the delay fits the ring.
        int wrap (int index) const noexcept
        {
            if (index < size)
                return index;

            return index - size < size ? index - size : index % size;
        }

        float* frames;
        int size, writeIndex, samples;
        bool interpolating;
        SamplePair coefficient, lastOutput;
    };

    Pass startPass() noexcept
    {
        Pass pass;
        pass.frames = frames.data();
        pass.size = static_cast<int> (frames.size() / 2);
        pass.writeIndex = writeIndex;
        pass.samples = readTime.samples;
        pass.interpolating = readTime.fraction != 0.0f;
        pass.coefficient = allpassCoefficient;
        pass.lastOutput = lastOutput;
        return pass;
    }

    void finishPass (const Pass& pass) noexcept
    {
        writeIndex = pass.writeIndex;
        lastOutput = pass.lastOutput;
    }

    /** One sample on its own, for a delay that changes between samples. */
    SamplePair processSample (SamplePair input) noexcept
    {
        auto pass = startPass();
        const auto output = pass.processSample (input);
        finishPass (pass);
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
    void resizeForCapacity();
};
