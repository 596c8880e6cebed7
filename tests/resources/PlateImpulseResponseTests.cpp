/*
 * Checks the embedded plate impulse response both as decoded audio and as raw RIFF bytes. It is
 * decoded once for the whole suite into shared static fields, and each test measures it: format
 * and length, chunk layout, peak level and position, the loudness envelope in millisecond windows,
 * how alike the two channels are and how its brightness fades.
 */
#include "resources/ZelvorResources.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>

namespace
{
    // 48 samples per millisecond at the response's 48 kHz rate, used to turn millisecond times
    // into sample indices.
    constexpr int samplesPerMs = 48;

    class PlateImpulseResponseTest : public ::testing::Test
    {
    protected:
        // Runs once before the suite's tests, so every test reads the same decoded buffer.
        static void SetUpTestSuite()
        {
            juce::WavAudioFormat format;
            // The memory stream refers to the embedded bytes without copying them; true lets the
            // stream be deleted if opening fails, and a reader that opens owns it.
            std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (
                new juce::MemoryInputStream (ZelvorResources::plateImpulseResponseWav,
                                             (size_t) ZelvorResources::plateImpulseResponseWavSize, false),
                true));
            // A failed assertion here only leaves this function, so the fields keep their defaults
            // and the tests below fail on them.
            ASSERT_NE (reader, nullptr);

            numChannels = (int) reader->numChannels;
            sampleRate = reader->sampleRate;
            bitsPerSample = (int) reader->bitsPerSample;
            usesFloatingPoint = reader->usesFloatingPointData;

            response.setSize (numChannels, (int) reader->lengthInSamples);
            // Reads every frame into both channels, from the first sample of file and buffer.
            reader->read (&response, 0, response.getNumSamples(), 0, true, true);
        }

        // RMS level in dB of full scale over [startMs, startMs + lengthMs).
        static double levelDb (int channel, double startMs, double lengthMs)
        {
            // Window bounds are truncated to whole samples; startMs 235 with lengthMs 10 reads
            // samples 11280 to 11759.
            const auto start = (int) (startMs * samplesPerMs);
            const auto length = (int) (lengthMs * samplesPerMs);
            return 20.0 * std::log10 (response.getRMSLevel (channel, start, length));
        }

        static int numChannels;
        static double sampleRate;
        static int bitsPerSample;
        static bool usesFloatingPoint;
        static juce::AudioBuffer<float> response;
    };

    int PlateImpulseResponseTest::numChannels = 0;
    double PlateImpulseResponseTest::sampleRate = 0.0;
    int PlateImpulseResponseTest::bitsPerSample = 0;
    // Starts true so that, if setup never reads the file, the PCM check fails rather than passing
    // on a default.
    bool PlateImpulseResponseTest::usesFloatingPoint = true;
    juce::AudioBuffer<float> PlateImpulseResponseTest::response;

    std::uint32_t readLittleEndian32 (const char* bytes) { return juce::ByteOrder::littleEndianInt (bytes); }
    std::uint16_t readLittleEndian16 (const char* bytes) { return juce::ByteOrder::littleEndianShort (bytes); }
}

TEST_F (PlateImpulseResponseTest, ReadsAsStereo48kHz24BitPcmOf11915Frames)
{
    EXPECT_EQ (numChannels, 2);
    EXPECT_EQ (sampleRate, 48000.0);
    EXPECT_EQ (bitsPerSample, 24);
    EXPECT_FALSE (usesFloatingPoint);
    EXPECT_EQ (response.getNumSamples(), 11915);
}

TEST_F (PlateImpulseResponseTest, ChunksAreJunkFormatDataAndIxmlInThatOrder)
{
    const auto* wav = ZelvorResources::plateImpulseResponseWav;
    // 73602 bytes: the 8-byte RIFF header plus the 73594 bytes it declares after its size field.
    ASSERT_EQ (ZelvorResources::plateImpulseResponseWavSize, 73602);
    EXPECT_EQ (std::memcmp (wav, "RIFF", 4), 0);
    EXPECT_EQ (readLittleEndian32 (wav + 4), 73594u);
    EXPECT_EQ (std::memcmp (wav + 8, "WAVE", 4), 0);

    struct Chunk { const char* id; std::uint32_t size; };
    // Expected chunks in file order; 71490 data bytes at 6 bytes per stereo 24-bit frame give the
    // 11915 frames.
    const Chunk chunks[] { { "JUNK", 28 }, { "fmt ", 16 }, { "data", 71490 }, { "iXML", 2024 } };

    int position = 12;
    for (const auto& [id, size] : chunks)
    {
        SCOPED_TRACE (id);
        ASSERT_EQ (std::memcmp (wav + position, id, 4), 0);
        ASSERT_EQ (readLittleEndian32 (wav + position + 4), size);
        // Each chunk is an 8-byte header of id and size followed by its data; all four sizes are
        // even, so no pad bytes fall between them. From 12, the chunks end at 48, 72, 71570 and
        // 73602.
        position += 8 + (int) size;
    }
    EXPECT_EQ (position, 73602);

    // The JUNK data starts 8 bytes after offset 12 and must be all zeros.
    for (int i = 20; i < 20 + 28; ++i)
        EXPECT_EQ (wav[i], 0) << "JUNK byte " << i;

    // Offset 56: past the 12-byte RIFF header, the 36-byte JUNK chunk and the fmt header.
    const auto* format = wav + 12 + 36 + 8;
    EXPECT_EQ (readLittleEndian16 (format), 1) << "PCM";
    EXPECT_EQ (readLittleEndian16 (format + 2), 2);
    EXPECT_EQ (readLittleEndian32 (format + 4), 48000u);
    // Byte rate 288000 is 48000 frames times 6 bytes per frame; block align 6 is two channels of 3
    // bytes.
    EXPECT_EQ (readLittleEndian32 (format + 8), 288000u);
    EXPECT_EQ (readLittleEndian16 (format + 12), 6);
    EXPECT_EQ (readLittleEndian16 (format + 14), 24);

    // The iXML chunk is the last 2024 bytes of the block.
    const auto ixml = juce::String::fromUTF8 (wav + 73602 - 2024, 2024);
    const auto xml = juce::parseXML (ixml);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("BWFXML"));
}

TEST_F (PlateImpulseResponseTest, PeaksAbout8MsInAtMinus1Point7LeftAndMinus0Point2Right)
{
    const double expectedPeakDb[] { -1.7, -0.2 };
    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        const auto* samples = response.getReadPointer (channel);
        // Finds the sample of largest magnitude; on ties the first one is kept.
        const auto peak = std::max_element (samples, samples + response.getNumSamples(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });

        EXPECT_NEAR (20.0 * std::log10 (std::abs (*peak)), expectedPeakDb[channel], 0.05);
        // The sample index over 48 gives milliseconds, so the peak must fall between 6 and 10 ms.
        EXPECT_NEAR ((double) (peak - samples) / samplesPerMs, 8.0, 2.0);
        EXPECT_NE (samples[0], 0.0f) << "no leading silence";
    }
}

TEST_F (PlateImpulseResponseTest, StaysDenseBetweenMinus11AndMinus19DbForTheFirst200Ms)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        // Twenty 10 ms windows cover 0 to 200 ms, each within -19.5 and -10.5 dB.
        for (double start = 0.0; start < 200.0; start += 10.0)
        {
            const auto level = levelDb (channel, start, 10.0);
            EXPECT_GE (level, -19.5) << "channel " << channel << " at " << start << " ms";
            EXPECT_LE (level, -10.5) << "channel " << channel << " at " << start << " ms";
        }

        // No gaps: every 2 ms stretch carries sound.
        for (double start = 0.0; start < 200.0; start += 2.0)
            EXPECT_GT (levelDb (channel, start, 2.0), -30.0) << "channel " << channel << " at " << start << " ms";

        // The level falls over the 200 ms rather than rising.
        EXPECT_GT (levelDb (channel, 0.0, 50.0), levelDb (channel, 150.0, 50.0) + 2.0);
    }
}

TEST_F (PlateImpulseResponseTest, FallsToAboutMinus40DbBy240Ms)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        // 235 to 245 ms must sit within 3 dB of -40 dB, and 240 to 248 ms at least 18 dB below 200
        // to 210 ms; the window ending at 248 ms reaches sample 11904, just inside the 11915
        // frames.
        EXPECT_NEAR (levelDb (channel, 235.0, 10.0), -40.0, 3.0);
        EXPECT_LT (levelDb (channel, 240.0, 8.0), levelDb (channel, 200.0, 10.0) - 18.0);
    }
}

TEST_F (PlateImpulseResponseTest, ChannelsArePracticallyUncorrelated)
{
    const auto* left = response.getReadPointer (0);
    const auto* right = response.getReadPointer (1);
    const auto n = response.getNumSamples();

    // Means are removed first, so a DC offset shared by both channels does not count as
    // correlation.
    double meanLeft = 0.0, meanRight = 0.0;
    for (int i = 0; i < n; ++i)
    {
        meanLeft += left[i];
        meanRight += right[i];
    }
    meanLeft /= n;
    meanRight /= n;

    double product = 0.0, leftPower = 0.0, rightPower = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto l = left[i] - meanLeft, r = right[i] - meanRight;
        product += l * r;
        leftPower += l * l;
        rightPower += r * r;
    }

    // The Pearson correlation of the two channels; its magnitude must stay under 0.1.
    EXPECT_LT (std::abs (product / std::sqrt (leftPower * rightPower)), 0.1);
}

TEST_F (PlateImpulseResponseTest, HighFrequenciesDieAwayFasterThanLowOnes)
{
    // A first difference weights the spectrum towards high frequencies, so its
    // level relative to the signal's own measures the brightness.
    const auto brightnessDb = [] (int channel, int startMs)
    {
        const auto* samples = response.getReadPointer (channel);
        double signal = 0.0, difference = 0.0;
        // A 30 ms window of 1440 samples; the start must be at least one sample in, since each
        // step also reads samples[i - 1].
        for (int i = startMs * samplesPerMs; i < (startMs + 30) * samplesPerMs; ++i)
        {
            signal += (double) samples[i] * samples[i];
            difference += (double) (samples[i] - samples[i - 1]) * (samples[i] - samples[i - 1]);
        }
        // Ratio of difference energy to signal energy, in dB.
        return 10.0 * std::log10 (difference / signal);
    };

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_GT (brightnessDb (channel, 10), brightnessDb (channel, 160) + 1.0) << "channel " << channel;
}
