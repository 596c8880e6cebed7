#pragma once

#include "engine/simd/SamplePair.h"
#include "engine/filters/StereoIirFilter.h"

#include <juce_dsp/juce_dsp.h>

/** Tilt equaliser: a low shelf and a high shelf at one corner frequency with
    opposite gains, so one value moves the balance from dark to bright.

    Runs sample by sample inside its owner's pass over a block: startPass at
    the start of the block, the low shelf's and then the high shelf's
    processSample on each sample, and finishPass at its end.
*/
class TiltFilter
{
public:
    using Shelf = StereoIirFilter<2>;

    /** One block's processing through both shelves. */
    struct Pass
    {
        Shelf::Pass low, high;
    };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** t in [0, 1]: -12 dB treble at 0, flat at 0.5, +12 dB at 1; the bass moves half as far the other way. */
    void setTilt (float t);

    Pass startPass() const noexcept { return { lowShelf.startPass(), highShelf.startPass() }; }

    void finishPass (const Pass& pass) noexcept
    {
        lowShelf.finishPass (pass.low);
        highShelf.finishPass (pass.high);
    }

    double sampleRate = 0.0;
    float frequency = 1000.0f;
    float gainDb = 0.0f;
    float tilt = 0.5f;
    Shelf highShelf;
    Shelf lowShelf;
};
