#pragma once

#include "engine/delays/DelayTime.h"
#include "engine/simd/SamplePair.h"

#include <algorithm>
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
        const auto size = ringSize();
        writeIndex = (writeIndex == 0 ? size : writeIndex) - 1;
        input.storeInterleaved (frameAt (writeIndex));

        auto i = writeIndex + readTime.samples;
        auto j = i + 1;

        if (j >= size)
        {
            i = wrap (i, size);
            j = wrap (j, size);
        }

        const auto newer = SamplePair::loadInterleaved (frameAt (i));
        auto output = newer;

        if (readTime.fraction != 0.0f)
            output = (newer - lastOutput) * allpassCoefficient + SamplePair::loadInterleaved (frameAt (j));

        lastOutput = output;
        return output;
    }

    /** processSample on numSamples samples while the delay stays: source (i)
        gives input sample i, sink (output, i) takes output sample i after
        source has given it. Between the points where the write or the read
        index wraps, the ring is walked with pointers.
    */
    template <typename Source, typename Sink>
    void process (std::size_t numSamples, Source&& source, Sink&& sink) noexcept
    {
        const auto size = ringSize();
        const auto interpolating = readTime.fraction != 0.0f;

        for (std::size_t done = 0; done < numSamples;)
        {
            // The run writes frames nextWrite, nextWrite - 1, ... and reads from firstRead down.
            const auto nextWrite = (writeIndex == 0 ? size : writeIndex) - 1;
            const auto firstRead = nextWrite + readTime.samples;
            auto count = 0;
            auto readOffset = 0;

            if (firstRead < size - 1)
            {
                count = nextWrite + 1;
            }
            else if (firstRead >= size && firstRead < 2 * size - 1)
            {
                count = std::min (nextWrite + 1, firstRead - (size - 1));
                readOffset = size;
            }
            else
            {
                // Only the second read wraps, or the delay exceeds the ring: one sample on its own.
                sink (processSample (source (done)), done);
                ++done;
                continue;
            }

            count = static_cast<int> (std::min (static_cast<std::size_t> (count), numSamples - done));
            const auto write = frameAt (nextWrite);
            const auto newer = frameAt (firstRead - readOffset);

            if (interpolating)
                walk<true> (write, newer, count, done, source, sink);
            else
                walk<false> (write, newer, count, done, source, sink);

            writeIndex = nextWrite + 1 - count;
            done += static_cast<std::size_t> (count);
        }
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
    int ringSize() const noexcept { return static_cast<int> (frames.size() / 2); }
    float* frameAt (int index) noexcept { return frames.data() + 2 * static_cast<std::size_t> (index); }

    // index mod size; one subtraction is enough while the delay fits the ring.
    static int wrap (int index, int size) noexcept
    {
        if (index < size)
            return index;

        return index - size < size ? index - size : index % size;
    }

    /** count samples whose writes and reads move down through the ring without wrapping. */
    template <bool interpolating, typename Source, typename Sink>
    void walk (float* write, const float* newer, int count, std::size_t first, Source& source, Sink& sink) noexcept
    {
        const auto coefficient = allpassCoefficient;
        auto output = lastOutput;

        for (std::size_t i = first; i < first + static_cast<std::size_t> (count); ++i, write -= 2, newer -= 2)
        {
            source (i).storeInterleaved (write);

            if constexpr (interpolating)
                output = (SamplePair::loadInterleaved (newer) - output) * coefficient + SamplePair::loadInterleaved (newer + 2);
            else
                output = SamplePair::loadInterleaved (newer);

            sink (output, i);
        }

        lastOutput = output;
    }

    void resizeForCapacity();
};
