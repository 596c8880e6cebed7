/*
 * Checks a block convolver against a double-precision direct convolution. Random responses of
 * several lengths are prepared, and 3000 samples of noise are processed in place in runs of equal
 * or random lengths. Every output sample must lie within a millionth of the expected peak. A
 * second test checks that reset drops buffered input from a partial block but keeps the prepared
 * response, since processing continues without a new prepare.
 */
#include "engine/convolution/UniformConvolver.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Samples are uniform in [-1, 1), because nextFloat gives [0, 1). A seed always gives the same
// sequence, so the response and the input differ only by their seeds.
std::vector<float> noise (size_t length, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> samples (length);

    for (auto& x : samples)
        x = random.nextFloat() * 2.0f - 1.0f;

    return samples;
}

/** The linear convolution in double precision, as long as the input. */
std::vector<double> directConvolution (const std::vector<float>& input, const std::vector<float>& response)
{
    std::vector<double> result (input.size(), 0.0);

    // Only terms with k <= n are summed, so input before index 0 counts as silence. Output is cut
    // to the input length, so the tail past the last input sample is never compared.
    for (size_t n = 0; n < input.size(); ++n)
        for (size_t k = 0; k < response.size() && k <= n; ++k)
            result[n] += static_cast<double> (response[k]) * input[n - k];

    return result;
}

/** Call lengths from 1 to maxCall, or all equal to maxCall. */
std::vector<size_t> callLengths (size_t total, size_t maxCall, bool uneven)
{
    // The fixed seed makes each case's call pattern the same on every run.
    juce::Random random (3);
    std::vector<size_t> lengths;

    for (size_t done = 0; done < total;)
    {
        // Uneven lengths are drawn from 1 to maxCall, since nextInt(maxCall) gives 0 to maxCall -
        // 1. The last call is cut to what remains: a total of 3000 with even calls of 16 gives 187
        // calls of 16 and one of 8.
        const auto length = std::min (total - done, uneven ? static_cast<size_t> (random.nextInt (static_cast<int> (maxCall)) + 1) : maxCall);
        lengths.push_back (length);
        done += length;
    }

    return lengths;
}

// The tolerance below is scaled by this largest absolute value, so it stays relative to the size
// of the signal.
double peak (const std::vector<double>& samples)
{
    double largest = 0.0;
    for (const auto x : samples)
        largest = std::max (largest, std::abs (x));
    return largest;
}
} // namespace

TEST (UniformConvolver, MatchesDirectConvolutionForAnyResponseAndCallLength)
{
    struct Case
    {
        size_t responseLength, maxCall;
        bool uneven;
    };

    // Response lengths just below, at and just above 16 are mixed with much longer ones. Calls are
    // a fixed 16 or random lengths up to 16 or up to 37.
    const Case cases[] = {
        { 1, 16, false }, { 16, 16, false }, { 17, 16, false }, { 480, 16, false }, { 1000, 16, false },
        { 1, 16, true },  { 15, 16, true },  { 33, 16, true },  { 480, 16, true },  { 480, 37, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "response " << c.responseLength << ", calls up to " << c.maxCall << (c.uneven ? " uneven" : ""));

        const auto response = noise (c.responseLength, 1);
        const auto input = noise (3000, 2);
        const auto expected = directConvolution (input, response);

        UniformConvolver convolver;
        convolver.prepare (response.data(), response.size());

        // In place, as the Plate calls it.
        auto output = input;
        size_t start = 0;
        for (const auto length : callLengths (input.size(), c.maxCall, c.uneven))
        {
            convolver.process (output.data() + start, output.data() + start, length);
            start += length;
        }

        // 1e-6 of the peak absorbs float rounding against the double reference.
        const auto tolerance = 1.0e-6 * peak (expected);
        for (size_t n = 0; n < input.size(); ++n)
            ASSERT_NEAR (output[n], expected[n], tolerance) << "sample " << n;
    }
}

TEST (UniformConvolver, ResetForgetsThePastInputOnly)
{
    const auto response = noise (100, 4);
    const auto input = noise (400, 5);
    const auto expected = directConvolution (input, response);

    UniformConvolver convolver;
    convolver.prepare (response.data(), response.size());

    // A partial block of other input, then reset: the next output must not hear it.
    auto other = noise (21, 6);
    // 21 samples of unrelated noise are processed in place, which leaves the convolver partway
    // through its buffering.
    convolver.process (other.data(), other.data(), other.size());
    convolver.reset();

    std::vector<float> output (input.size());
    // One call over all 400 samples after reset must equal the convolution of this input alone,
    // starting from silence.
    convolver.process (input.data(), output.data(), input.size());

    for (size_t n = 0; n < input.size(); ++n)
        ASSERT_NEAR (output[n], expected[n], 1.0e-6 * peak (expected)) << "sample " << n;
}
