#include "engine/networks/LookupOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The oscillator must compute bit for bit what juce::dsp::Oscillator<float>
// computes with a lookup table, which it replaces in the LFOs.
namespace
{
struct OscillatorCase
{
    double rate;
    std::size_t tableSize;
    bool cosine;
};

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

class LookupOscillatorAgainstJuce : public ::testing::TestWithParam<OscillatorCase>
{
};

TEST_P (LookupOscillatorAgainstJuce, MatchesBitForBitThroughFrequencyChanges)
{
    const auto& c = GetParam();
    const std::function<float (float)> function = [cosine = c.cosine] (float x) { return cosine ? std::cos (x) : std::sin (x); };

    juce::dsp::Oscillator<float> reference;
    LookupOscillator oscillator;
    reference.initialise (function, c.tableSize);
    oscillator.initialise (function, c.tableSize);

    // As the LFOs set them up: a target before prepare, then forced changes; also ramps.
    const juce::dsp::ProcessSpec spec { c.rate, 16, 2 };
    reference.setFrequency (1.0f);
    oscillator.setFrequency (1.0f);
    reference.prepare (spec);
    oscillator.prepare (spec);

    struct Change
    {
        int sample;
        float frequency;
        bool force;
    };

    const Change changes[] = { { 5000, 8.0f, true }, { 9000, 0.0f, true }, { 9500, 3.3f, false }, { 14000, 0.37f, true }, { 16000, 250.0f, false } };
    auto next = std::begin (changes);

    for (int n = 0; n < 30000; ++n)
    {
        if (next != std::end (changes) && next->sample == n)
        {
            reference.setFrequency (next->frequency, next->force);
            oscillator.setFrequency (next->frequency, next->force);
            ++next;
        }

        if (n == 20000)
        {
            reference.reset();
            oscillator.reset();
        }

        const auto input = n % 7 == 0 ? 0.25f : 0.0f;
        const auto expected = reference.processSample (input);
        const auto actual = oscillator.processSample (input);
        ASSERT_TRUE (sameBits (actual, expected)) << "sample " << n << ": " << actual << " against " << expected;
    }
}

// The LFOs' oscillators run at a quarter of the network rate, with tables of 2 x trunc (rate / 10) points.
INSTANTIATE_TEST_SUITE_P (NetworkRates, LookupOscillatorAgainstJuce,
                          ::testing::Values (OscillatorCase { 5512.5, 4410, false },
                                             OscillatorCase { 6000.0, 4800, true },
                                             OscillatorCase { 12000.0, 9600, false },
                                             OscillatorCase { 6000.0, 128, true }));
