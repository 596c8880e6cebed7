/*
 * Tests TiltFilter's two shelves. It checks how the tilt maps to a shelf gain, that a centred tilt
 * leaves noise unchanged, and that preparing again at a new rate keeps the tilt. Magnitudes come
 * from each shelf's coefficients, read at 1 Hz and just under Nyquist, where a shelf shows its
 * full gain or none.
 */
#include "../DifferentialSupport.h"
#include "engine/filters/TiltFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
float magnitudeDb (TiltFilter::Shelf& shelf, double frequency, double sampleRate)
{
    // Converts the shelf's linear magnitude response at the given frequency to decibels.
    return juce::Decibels::gainToDecibels (static_cast<float> (shelf.coefficients->getMagnitudeForFrequency (frequency, sampleRate)));
}
} // namespace

TEST (TiltFilter, ShelvesFollowTheTilt)
{
    struct Case { float tilt, gainDb, lowDb, highDb; };
    // In these cases gainDb is 24 times (tilt - 0.5). The high shelf takes that gain and the low
    // shelf minus half of it, so tilt 0.6 gives 2.4 dB high and -1.2 dB low, and tilt 0 gives -12
    // dB high and 6 dB low.
    const Case cases[] = {
        { 0.5f, 0.0f, 0.0f, 0.0f },
        { 0.6f, 2.4f, -1.2f, 2.4f },
        { 1.0f, 12.0f, -6.0f, 12.0f },
        { 0.0f, -12.0f, 6.0f, -12.0f },
    };

    for (const auto sampleRate : { 44100.0, 96000.0 })
    {
        TiltFilter filter;
        filter.prepare ({ sampleRate, 512, 2 });

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.tilt);
            filter.setTilt (c.tilt);
            EXPECT_NEAR (filter.gainDb, c.gainDb, 1e-5f);
            // Shelves reach their gain far from the 1 kHz corner.
            EXPECT_NEAR (magnitudeDb (filter.lowShelf, 1.0, sampleRate), c.lowDb, 0.05f);
            EXPECT_NEAR (magnitudeDb (filter.highShelf, sampleRate * 0.499, sampleRate), c.highDb, 0.05f);
            EXPECT_NEAR (magnitudeDb (filter.lowShelf, sampleRate * 0.499, sampleRate), 0.0f, 0.05f);
            EXPECT_NEAR (magnitudeDb (filter.highShelf, 1.0, sampleRate), 0.0f, 0.05f);
        }
    }
}

TEST (TiltFilter, FlatTiltPassesTheSignal)
{
    TiltFilter filter;
    filter.prepare ({ 48000.0, 256, 1 });
    filter.setTilt (0.5f);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer (1, 256);
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, noise (random));

    juce::AudioBuffer<float> original (buffer);
    auto pass = filter.startPass();
    // Each frame passes through the low shelf and then the high shelf of the same pass.
    DifferentialSupport::forEachFrame (juce::dsp::AudioBlock<float> (buffer), [&pass] (SamplePair x) { return pass.high.processSample (pass.low.processSample (x)); });
    filter.finishPass (pass);

    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR (buffer.getSample (0, i), original.getSample (0, i), 1e-5f);
}

TEST (TiltFilter, NewPreparationKeepsTheTiltForTheNewRate)
{
    TiltFilter filter;
    filter.prepare ({ 44100.0, 512, 2 });
    filter.setTilt (1.0f);
    // Preparing again at 96 kHz must redesign the shelves from the stored tilt, with no new
    // setTilt call.
    filter.prepare ({ 96000.0, 512, 2 });

    EXPECT_FLOAT_EQ (filter.tilt, 1.0f);
    EXPECT_NEAR (magnitudeDb (filter.highShelf, 47000.0, 96000.0), 12.0f, 0.05f);
    // 1000 Hz is the corner, where the shelf is expected near half its 12 dB gain, so the
    // tolerance is wider.
    EXPECT_NEAR (magnitudeDb (filter.highShelf, 1000.0, 96000.0), 6.0f, 0.5f);
}
