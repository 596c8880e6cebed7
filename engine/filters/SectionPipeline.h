#pragma once

#include "engine/simd/SampleQuad.h"
#include "engine/filters/StereoIirFilter.h"

#include <cstddef>
#include <type_traits>

/** Runs four stereo IIR sections in series over a block of numSamples
    samples, as a pipeline two to a register.

    source (i) gives input sample i; sink (output, i) takes output sample i.
    At each step every section takes the sample that the section before it gave
    one step earlier, so the four work side by side on four successive
    samples: sections 0 and 1 share one register, 2 and 3 another. The first
    three samples fill the pipeline and the last three drain it one section at
    a time. Each section still sees its samples in order, so the results are
    those of running the sections one after the other; the outputs reach the
    sink in order, each after source has given the sample three later (or the
    block's last one), so the sink may overwrite what the source has read.

    Always inlined, so that what the source and sink keep stays in registers.
*/
template <int frontOrder, int backOrder, typename Source, typename Sink>
forcedinline void runSectionPipeline (IirSection<frontOrder, SamplePair>& first,
                         IirSection<frontOrder, SamplePair>& second,
                         IirSection<backOrder, SamplePair>& third,
                         IirSection<backOrder, SamplePair>& fourth,
                         std::size_t numSamples,
                         Source&& source,
                         Sink&& sink) noexcept
{
    if (numSamples < 3)
    {
        // Too short to fill the pipeline: each sample through the sections in turn.
        for (std::size_t i = 0; i < numSamples; ++i)
            sink (fourth.processSample (third.processSample (second.processSample (first.processSample (source (i))))), i);

        return;
    }

    const auto join = [] (const auto& low, const auto& high)
    {
        return IirSection<std::decay_t<decltype (low)>::order, SampleQuad> {
            { low.b0, high.b0 }, { low.b1, high.b1 }, { low.b2, high.b2 }, { low.a1, high.a1 },
            { low.a2, high.a2 }, { low.state1, high.state1 }, { low.state2, high.state2 }
        };
    };

    const auto split = [] (const auto& stage, auto& low, auto& high)
    {
        low.state1 = stage.state1.low();
        low.state2 = stage.state2.low();
        high.state1 = stage.state1.high();
        high.state2 = stage.state2.high();
    };

    // Fill: sample 0 through sections 0 to 2, sample 1 through 0 and 1, sample 2 through 0.
    const auto zeroAfterThird = third.processSample (second.processSample (first.processSample (source (0))));
    const auto oneAfterSecond = second.processSample (first.processSample (source (1)));
    const auto twoAfterFirst = first.processSample (source (2));

    auto front = join (first, second);
    auto back = join (third, fourth);
    SampleQuad frontOutput (twoAfterFirst, oneAfterSecond), backOutput (zeroAfterThird, SamplePair());

    for (std::size_t t = 3; t < numSamples; ++t)
    {
        const SampleQuad backInput (frontOutput.high(), backOutput.low());
        frontOutput = front.processSample (SampleQuad (source (t), frontOutput.low()));
        backOutput = back.processSample (backInput);
        sink (backOutput.high(), t - 3);
    }

    split (front, first, second);
    split (back, third, fourth);

    // Drain: the last three samples through the sections they have not passed yet.
    const auto last = numSamples - 1;
    const auto lastAfterSecond = second.processSample (frontOutput.low());
    const auto secondLastAfterThird = third.processSample (frontOutput.high());
    const auto lastAfterThird = third.processSample (lastAfterSecond);
    sink (fourth.processSample (backOutput.low()), last - 2);
    sink (fourth.processSample (secondLastAfterThird), last - 1);
    sink (fourth.processSample (lastAfterThird), last);
}
