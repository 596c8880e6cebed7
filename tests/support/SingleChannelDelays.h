#pragma once

#include "engine/delays/DelayTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

/** The delay lines of the reverb one channel at a time, written out plainly: a ring
    of past samples per line, read at a whole or allpass-interpolated fractional
    delay, and owning wrappers that clamp a requested delay.

    The engine runs its delays in forms built for speed (the networks' rings of
    frames, the stereo predelay, the block-copying output delay); these are the
    reference those forms must match sample for sample. They keep their own
    arithmetic on purpose, so that a fault in the engine's shared delay helpers
    shows up against them.

    The write index counts down, so the sample written k writes ago lies at
    (writeIndex + k) mod N. Pushed first, a delay of d samples delays by d;
    popped first, by d + 1. A delay from the capacity on grows the ring, keeping
    the stored samples at their indices and adding zeros at the end.
*/
template <typename SampleType>
class AbstractDelayLine
{
public:
    virtual ~AbstractDelayLine() = default;

    /** Makes t the delay in force, growing the buffer first when t needs room. */
    virtual void setDelay (DelayTime t) = 0;

    /** Reads the output for the delay in force; the write index stays. */
    virtual SampleType popSample() = 0;

    /** For each of blockLength samples in place: push the sample, then pop. */
    virtual void process (SampleType* block)
    {
        for (std::uint64_t i = 0; i < blockLength; ++i)
        {
            pushSample (block[i]);
            block[i] = popSample();
        }
    }

    /** Zeros every stored sample (and any interpolator state); the write index, delay and capacity stay. */
    virtual void clear() noexcept { std::fill (buffer.begin(), buffer.end(), SampleType {}); }

    /** Writes x as the newest sample. */
    void pushSample (SampleType x) noexcept
    {
        writeIndex = (writeIndex == 0 ? static_cast<int> (buffer.size()) : writeIndex) - 1;
        buffer[static_cast<std::size_t> (writeIndex)] = x;
    }

    /** Sizes the ring for whole delays below n. */
    void allocate (int n)
    {
        capacity = n;
        resizeForCapacity();
    }

    int capacity = 0;
    DelayTime delayTime;
    std::vector<SampleType> buffer;
    int writeIndex = 0;
    std::uint64_t blockLength = 0;

protected:
    void growFor (int samples)
    {
        if (samples >= capacity)
        {
            capacity = samples + 1;
            resizeForCapacity();
        }
    }

    /** capacity + 2 samples (at least 3), stored samples kept at their indices, the write index kept inside. */
    void resizeForCapacity()
    {
        buffer.resize (static_cast<std::size_t> (std::max (capacity + 2, 3)));

        if (writeIndex >= static_cast<int> (buffer.size()))
            writeIndex = 0;
    }
};

/** Reads whole samples only; the fraction of its delay is ignored. */
template <typename SampleType>
class DelayLine final : public AbstractDelayLine<SampleType>
{
public:
    void setDelay (DelayTime t) override
    {
        this->growFor (t.samples);
        this->delayTime = t;
    }

    SampleType popSample() override
    {
        const auto size = static_cast<int> (this->buffer.size());
        return this->buffer[static_cast<std::size_t> ((this->writeIndex + this->delayTime.samples) % size)];
    }
};

/** First-order allpass (Thiran) interpolation: a delay with at least one whole
    sample borrows one, so the fraction in force lies in [0.618, 1.618).
*/
template <typename SampleType>
class FractionalDelayLine final : public AbstractDelayLine<SampleType>
{
public:
    void setDelay (DelayTime t) override
    {
        this->growFor (t.samples);
        this->delayTime = t;

        auto& time = this->delayTime;

        if (time.fraction < 0.618f && time.samples >= 1)
        {
            time.samples -= 1;
            time.fraction += 1.0f;
        }

        allpassCoefficient = (1.0f - time.fraction) / (1.0f + time.fraction);
    }

    SampleType popSample() override
    {
        const auto size = static_cast<int> (this->buffer.size());
        auto i = this->writeIndex + this->delayTime.samples;
        auto j = i + 1;

        if (j >= size)
        {
            i %= size;
            j %= size;
        }

        auto y = this->buffer[static_cast<std::size_t> (i)];

        if (this->delayTime.fraction != 0.0f)
            y = (y - lastOutput) * allpassCoefficient + this->buffer[static_cast<std::size_t> (j)];

        lastOutput = y;
        return y;
    }

    void clear() noexcept override
    {
        AbstractDelayLine<SampleType>::clear();
        lastOutput = 0;
    }

    SampleType allpassCoefficient = 0;
    SampleType lastOutput = 0;
};

/** Owns one line and adds a clamped set-up and a write-then-read process. */
template <typename SampleType>
class AbstractDelay
{
public:
    virtual ~AbstractDelay() = default;

    /** Whole samples below 1 or above the ring size N become max (0, min (N - 3, samples)); the fraction stays. */
    void setDelay (SampleType d)
    {
        auto samples = static_cast<int> (std::floor (d));
        const auto fraction = d - static_cast<SampleType> (samples);
        const auto size = static_cast<int> (line->buffer.size());

        if (samples > size || samples < 1)
            samples = std::max (0, std::min (size - 3, samples));

        delayTime = DelayTime (samples, fraction);
        line->setDelay (delayTime);
    }

    SampleType processSample (SampleType x) noexcept
    {
        line->pushSample (x);
        return line->popSample();
    }

    void process (SampleType* block) noexcept
    {
        for (std::uint64_t i = 0; i < blockLength; ++i)
            block[i] = processSample (block[i]);
    }

    void clear() noexcept { line->clear(); }

    DelayTime delayTime;
    std::uint64_t blockLength = 0;
    std::unique_ptr<AbstractDelayLine<SampleType>> line;

protected:
    explicit AbstractDelay (std::unique_ptr<AbstractDelayLine<SampleType>> lineToOwn) noexcept
        : line (std::move (lineToOwn))
    {
    }
};

template <typename SampleType>
class Delay final : public AbstractDelay<SampleType>
{
public:
    Delay() : AbstractDelay<SampleType> (std::make_unique<DelayLine<SampleType>>()) {}
};

template <typename SampleType>
class FractionalDelay final : public AbstractDelay<SampleType>
{
public:
    FractionalDelay() : AbstractDelay<SampleType> (std::make_unique<FractionalDelayLine<SampleType>>()) {}
};
