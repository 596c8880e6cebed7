#include "NetworkTestSupport.h"

#include "engine/FloatComparison.h"

#include <gtest/gtest.h>

#include <limits>

using namespace networktest;

namespace
{
template <typename Network>
struct NetworkTraits;

template <>
struct NetworkTraits<EarlyNetwork>
{
    static std::unique_ptr<EarlyNetwork> make() { return makeEarlyNetwork(); }
    // The tests rely on each fade ramp taking exactly this many samples, whatever value it starts
    // from.
    static constexpr int rampSteps = 1920; // 80 ms at 24 kHz
    static constexpr float otherLength = 400.3f;
    static constexpr float otherTotal = 420.0f;
    static constexpr int settleSamples = 3000;
    static void setLoopGain (EarlyNetwork& network, float gain) { network.earlyGain = gain; }
    static void setPendingLength (EarlyNetwork& network, float length) { network.pendingBaseLength = length; }
    static int lineLength (const EarlyNetwork& network) { return network.lines.delayTime[0].samples; }
};

template <>
struct NetworkTraits<TailNetwork>
{
    static std::unique_ptr<TailNetwork> make() { return makeTailNetwork(); }
    static constexpr int rampSteps = 2880; // 120 ms at 24 kHz
    static constexpr float otherLength = 1300.3f;
    static constexpr float otherTotal = 1500.0f;
    static constexpr int settleSamples = 8000;
    static void setLoopGain (TailNetwork& network, float gain) { network.tailFeedback = gain; }

    static void setPendingLength (TailNetwork& network, float length)
    {
        network.pendingBaseLength = length;
        network.setBaseLengths (length);
    }

    static int lineLength (const TailNetwork& network) { return network.delays.delayTime[0].samples; }
};

// What the owner does on a "size" change: new pending values, fade towards 0.
template <typename Network>
void startLengthChange (Network& network, float length, float total)
{
    NetworkTraits<Network>::setPendingLength (network, length);
    network.pendingDiffuserTotal = total;

    // When a change arrives mid-fall the target is already 0, so the fall under way is left to
    // run, as in the undo test below.
    if (! zelvor::approximatelyEqual (network.fade.getTargetValue(), 0.0f))
        network.fade.setTargetValue (0.0f);
}
} // namespace

template <typename Network>
class NetworkFade : public ::testing::Test
{
protected:
    using Traits = NetworkTraits<Network>;
    std::unique_ptr<Network> network = Traits::make();
};

using Networks = ::testing::Types<EarlyNetwork, TailNetwork>;
TYPED_TEST_SUITE (NetworkFade, Networks);

TYPED_TEST (NetworkFade, BothPendingChangesApplyInTheSampleTheFadeReadsZero)
{
    using Traits = typename TestFixture::Traits;
    auto& network = *this->network;
    const auto oldLength = Traits::lineLength (network);
    const auto oldTotal = network.diffuser.totalLength;

    startLengthChange (network, Traits::otherLength, Traits::otherTotal);
    // One sample short of the ramp, the fade is still above 0 and the old line length and total
    // remain.
    processSilence (network, Traits::rampSteps - 1);

    EXPECT_GT (network.fade.getCurrentValue(), 0.0f);
    EXPECT_EQ (Traits::lineLength (network), oldLength);
    EXPECT_EQ (network.diffuser.totalLength, oldTotal);

    // The last ramp sample brings the fade to 0, and both pending values apply in it as the target
    // turns back to 1.
    processSilence (network, 1);

    EXPECT_EQ (network.fade.getCurrentValue(), 0.0f);
    EXPECT_EQ (network.baseLength, Traits::otherLength);
    EXPECT_EQ (Traits::lineLength (network), static_cast<int> (Traits::otherLength));
    EXPECT_EQ (network.diffuserTotal, Traits::otherTotal);
    EXPECT_EQ (network.diffuser.totalLength, static_cast<int> (Traits::otherTotal));
    EXPECT_EQ (network.fade.getTargetValue(), 1.0f);

    // The fade rises once, reaching 1 after a full ramp.
    auto previous = 0.0f;

    // Rising on each of exactly rampSteps samples, and ending at 1, shows one rise with no second
    // fall.
    for (int n = 1; n <= Traits::rampSteps; ++n)
    {
        processSilence (network, 1);
        const auto value = network.fade.getCurrentValue();
        ASSERT_GT (value, previous) << "sample " << n;
        previous = value;
    }

    EXPECT_EQ (previous, 1.0f);
}

TYPED_TEST (NetworkFade, ChangeDuringARisingFadeTurnsBackFromTheCurrentValue)
{
    using Traits = typename TestFixture::Traits;
    auto& network = *this->network;

    startLengthChange (network, Traits::otherLength, Traits::otherTotal);
    processSilence (network, Traits::rampSteps + Traits::rampSteps / 4);
    // A full fall plus a quarter of the rise leaves 0.25, since the fade moves by 1 / rampSteps
    // per sample.
    ASSERT_NEAR (network.fade.getCurrentValue(), 0.25f, 1.0e-4f);

    const auto firstLength = network.baseLength;
    startLengthChange (network, Traits::otherLength + 10.0f, Traits::otherTotal);

    // The turn down from 0.25 also takes rampSteps samples, so halfway the fade reads 0.125
    // instead of reaching 0 early.
    processSilence (network, Traits::rampSteps / 2);
    EXPECT_NEAR (network.fade.getCurrentValue(), 0.125f, 1.0e-4f);

    processSilence (network, Traits::rampSteps / 2 - 1);
    EXPECT_GT (network.fade.getCurrentValue(), 0.0f);
    // Until the fade reaches 0, the first change's length stays in effect.
    EXPECT_EQ (network.baseLength, firstLength);

    processSilence (network, 1);
    EXPECT_EQ (network.fade.getCurrentValue(), 0.0f);
    EXPECT_EQ (network.baseLength, Traits::otherLength + 10.0f);
}

// A change undone before the fade reaches 0 leaves nothing to apply; the
// network must still fade back in, or its loop stays open for good.
TYPED_TEST (NetworkFade, ChangeUndoneWithinTheFadeStillFadesBackIn)
{
    using Traits = typename TestFixture::Traits;
    auto& network = *this->network;
    Traits::setLoopGain (network, 0.5f);

    const auto length = network.baseLength;
    const auto total = network.diffuserTotal;
    startLengthChange (network, Traits::otherLength, Traits::otherTotal);
    processSilence (network, Traits::rampSteps / 2);
    // The original values return mid-fall, so after the fade ends the length is unchanged, but the
    // target must still have turned back to 1.
    startLengthChange (network, length, total);
    processSilence (network, Traits::rampSteps);

    EXPECT_EQ (network.baseLength, length);
    EXPECT_EQ (network.fade.getTargetValue(), 1.0f);

    processSilence (network, Traits::rampSteps);
    EXPECT_EQ (network.fade.getCurrentValue(), 1.0f);

    // With loop gain 0.5 an impulse must still ring after the settle time, which shows the loop
    // runs at full fade.
    processFrame (network, impulseFrame (0));
    processSilence (network, Traits::settleSamples);
    EXPECT_GT (energyOfSilence (network, 4000), 1.0e-9);
}

TYPED_TEST (NetworkFade, ResetClearsEverySignalMemoryButKeepsSettings)
{
    using Traits = typename TestFixture::Traits;
    auto& network = *this->network;
    Traits::setLoopGain (network, 0.5f);

    // A NaN impulse spreads NaN through the loop; after reset every output must be exactly 0,
    // which NaN left anywhere would break.
    processFrame (network, impulseFrame (3, std::numeric_limits<float>::quiet_NaN()));
    processSilence (network, Traits::settleSamples);

    const auto length = network.baseLength;
    const auto lineLength = Traits::lineLength (network);
    const auto lengths = network.diffuser.lineLengths;
    network.reset();

    EXPECT_EQ (network.baseLength, length);
    EXPECT_EQ (Traits::lineLength (network), lineLength);
    EXPECT_EQ (network.diffuser.lineLengths, lengths);
    EXPECT_EQ (network.fade.getCurrentValue(), 1.0f);

    for (int n = 0; n < 2 * Traits::settleSamples; ++n)
    {
        const auto output = processFrame (network, Frame {});

        for (const auto sample : output)
            ASSERT_EQ (sample, 0.0f) << "sample " << n;
    }
}
