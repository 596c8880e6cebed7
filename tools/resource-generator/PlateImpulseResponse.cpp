/*
 * Synthesises the plate impulse response in two stages and packs it into a WAVE file. renderModes
 * sums decaying cosines for every plate mode between lowestMode and highestMode into two channels.
 * render then reshapes each channel in a fixed order: envelope, peak compression, arrival accent
 * and normalisation. Normalising last puts the accented arrival exactly at its target level.
 * makeWavFile writes fixed-size chunks whose byte counts are computed at compile time and checked
 * against the stream.
 */
#include "PlateImpulseResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // A 2 m x 1 m steel plate, 0.5 mm thick.
    constexpr double plateWidth = 2.0;     // m
    constexpr double plateHeight = 1.0;    // m
    constexpr double thickness = 0.5e-3;   // m
    constexpr double youngsModulus = 200.0e9; // Pa
    constexpr double poissonRatio = 0.3;
    constexpr double density = 7850.0;     // kg/m^3

    struct Position { double x, y; };
    constexpr Position exciter { 0.743, 0.419 };
    constexpr std::array<Position, 2> pickups { { { 1.367, 0.283 },    // left
                                                  { 0.289, 0.661 } } }; // right

    // Modes kept, and the frequency response of the exciter and pickups:
    // a second-order high-pass and a first-order low-pass.
    constexpr double lowestMode = 30.0;    // Hz
    constexpr double highestMode = 20000.0; // Hz
    constexpr double highPassCorner = 60.0; // Hz
    constexpr double lowPassCorner = 9000.0; // Hz

    // Decay rate in nepers per second, rising with frequency:
    // a reverberation time of about 3 s at 100 Hz and 0.4 s at 10 kHz.
    constexpr double baseDecayRate = 2.15;
    constexpr double decayRatePerHz = 0.001515;

    // The first waves need about a millisecond to travel from the exciter to
    // the pickups; the response starts when they arrive, as a recorded
    // response trimmed of its leading silence would.
    constexpr double travelTimeMs = 1.5;

    // Level envelope (dB, relative to the arrival) at its corner times (ms);
    // linear in dB between them and beyond the last one.
    constexpr std::array<std::array<double, 2>, 5> envelopeCorners { { { 0.0, -4.0 },
                                                                        { 8.0, 0.0 },
                                                                        { 200.0, -6.5 },
                                                                        { 240.0, -29.5 },
                                                                        { 248.3, -34.0 } } };
    constexpr double envelopeWindowMs = 5.0;   // width of the level measurement

    // Peaks above kneeRatio times the envelope are compressed smoothly towards
    // ceilingRatio times it, which keeps the response dense at a high level.
    constexpr double kneeRatio = 2.5;
    constexpr double ceilingRatio = 3.4;
    constexpr double arrivalMs = 8.0;          // the direct wave's arrival
    constexpr double arrivalSearchMs = 1.0;    // half width of the search for its strongest sample
    constexpr double arrivalAccentMs = 1.5;    // width of the accent that makes it the peak
    constexpr double arrivalLeadDb = 0.3;      // how far the peak stands above every other sample
    constexpr std::array<double, 2> peakDbfs { -1.7, -0.2 };

    double modeShape (int m, int n, Position p)
    {
        // This is the simply supported mode shape. It is zero on every edge and changes sign
        // between antinodes, so a pickup can receive a mode with either sign.
        return std::sin (m * pi * p.x / plateWidth) * std::sin (n * pi * p.y / plateHeight);
    }

    double transducerResponse (double frequency)
    {
        // The squared ratio gives the second-order high-pass. At 60 Hz, high is 1 and the gain is
        // 1/sqrt(2) (-3 dB). At 30 Hz, high is 0.25 and the gain is about 0.24.
        const auto high = (frequency / highPassCorner) * (frequency / highPassCorner);
        const auto highPass = high / std::sqrt (1.0 + high * high);
        const auto lowPass = 1.0 / std::sqrt (1.0 + (frequency / lowPassCorner) * (frequency / lowPassCorner));
        return highPass * lowPass;
    }

    double envelopeDb (double ms)
    {
        // The function finds the first segment whose end is at or after ms and interpolates in dB.
        // For example, 100 ms falls in the 8 to 200 ms segment: 0 - 6.5 * 92/192 gives about -3.1
        // dB. The last segment is extrapolated for any later time.
        for (size_t i = 1; i < envelopeCorners.size(); ++i)
        {
            const auto& [t0, d0] = envelopeCorners[i - 1];
            const auto& [t1, d1] = envelopeCorners[i];

            if (ms <= t1 || i + 1 == envelopeCorners.size())
                return d0 + (d1 - d0) * (ms - t0) / (t1 - t0);
        }

        return envelopeCorners.back()[1];
    }

    std::array<std::vector<double>, 2> renderModes()
    {
        // With these constants, D is about 2.29 N m and waveConstant is about 0.764 m^2/s. Mode
        // (1, 1) therefore lies near 1.5 Hz and is skipped by the lowestMode test.
        const auto bendingStiffness = youngsModulus * thickness * thickness * thickness
                                    / (12.0 * (1.0 - poissonRatio * poissonRatio));
        const auto waveConstant = std::sqrt (bendingStiffness / (density * thickness));

        std::array<std::vector<double>, 2> out;
        for (auto& channel : out)
            channel.assign (PlateImpulseResponse::numFrames, 0.0);

        for (int m = 1;; ++m)
        {
            const auto km = m * pi / plateWidth;
            // km^2 alone is a lower bound for every n. Once it passes highestMode, no later m can
            // add a mode; this happens above about m = 258.
            if (waveConstant * km * km / (2.0 * pi) > highestMode)
                break;

            for (int n = 1;; ++n)
            {
                const auto kn = n * pi / plateHeight;
                const auto frequency = waveConstant * (km * km + kn * kn) / (2.0 * pi);
                if (frequency > highestMode)
                    break;
                // The frequency rises with n, so low modes are skipped rather than ending the
                // loop.
                if (frequency < lowestMode)
                    continue;

                const auto drive = transducerResponse (frequency) * modeShape (m, n, exciter);
                const std::array<double, 2> gains { drive * modeShape (m, n, pickups[0]),
                                                    drive * modeShape (m, n, pickups[1]) };

                // This converts the decay from nepers per second to nepers per sample. At 100 Hz
                // the rate is 2.30 Np/s, and the T60 is 6.91 / 2.30, about 3 s.
                const auto decay = (baseDecayRate + decayRatePerHz * frequency) / PlateImpulseResponse::sampleRate;
                const auto step = std::polar (std::exp (-decay), 2.0 * pi * frequency / PlateImpulseResponse::sampleRate);
                const auto start = travelTimeMs * PlateImpulseResponse::sampleRate / 1000.0;
                // The phasor starts at the travel time (72 samples), so frame 0 is the mode
                // already 1.5 ms into its ring. Multiplying by step each frame advances the phase
                // and applies the per-sample decay.
                auto phasor = std::polar (std::exp (-decay * start), 2.0 * pi * frequency * start / PlateImpulseResponse::sampleRate);

                for (int i = 0; i < PlateImpulseResponse::numFrames; ++i)
                {
                    out[0][(size_t) i] += gains[0] * phasor.real();
                    out[1][(size_t) i] += gains[1] * phasor.real();
                    phasor *= step;
                }
            }
        }

        return out;
    }

    int samplesFromMs (double ms)
    {
        return (int) std::lround (ms * PlateImpulseResponse::sampleRate / 1000.0);
    }

    double envelopeGain (int sample)
    {
        return std::pow (10.0, envelopeDb (1000.0 * sample / PlateImpulseResponse::sampleRate) / 20.0);
    }

    // Replaces the channel's broadband level by the envelope: the level is
    // measured as the RMS over a centred window and corrected sample by sample.
    void applyEnvelope (std::vector<double>& channel)
    {
        const auto size = (int) channel.size();
        // samplesFromMs(5) gives 240, so the window spans 241 samples around i. Near either end it
        // is cut short, and the mean uses only the samples actually inside.
        const auto halfWindow = samplesFromMs (envelopeWindowMs) / 2;

        // Prefix sums of squares give each window's energy as one subtraction instead of a
        // 241-sample loop.
        std::vector<double> energySum ((size_t) size + 1, 0.0);
        for (int i = 0; i < size; ++i)
            energySum[(size_t) i + 1] = energySum[(size_t) i] + channel[(size_t) i] * channel[(size_t) i];

        std::vector<double> shaped ((size_t) size);
        for (int i = 0; i < size; ++i)
        {
            const auto first = std::max (0, i - halfWindow);
            const auto last = std::min (size, i + halfWindow + 1);
            const auto rms = std::sqrt ((energySum[(size_t) last] - energySum[(size_t) first]) / (last - first));
            shaped[(size_t) i] = channel[(size_t) i] * envelopeGain (i) / rms;
        }

        channel = std::move (shaped);
    }

    void compressPeaks (std::vector<double>& channel)
    {
        for (int i = 0; i < (int) channel.size(); ++i)
        {
            auto& sample = channel[(size_t) i];
            const auto envelope = envelopeGain (i);
            // excess is how far the sample sits above the knee, in multiples of the envelope.
            const auto excess = std::abs (sample) / envelope - kneeRatio;

            if (excess > 0.0)
            {
                const auto range = ceilingRatio - kneeRatio;
                // This is a soft knee with slope 1 at the knee, approaching the ceiling
                // asymptotically. For example, |s|/env = 3.5 gives excess 1, and 2.5 + 1/(1 +
                // 1/0.9) gives about 2.97.
                sample = std::copysign (envelope * (kneeRatio + excess / (1.0 + excess / range)), sample);
            }
        }
    }

    // Raises the strongest sample near the arrival, with a short Hann-shaped
    // accent, until it stands just above every other sample of the channel.
    void accentArrival (std::vector<double>& channel)
    {
        // The search covers samples 336 up to (but not including) 432. The end iterator is
        // exclusive.
        const auto first = samplesFromMs (arrivalMs - arrivalSearchMs);
        const auto last = samplesFromMs (arrivalMs + arrivalSearchMs);
        const auto begin = channel.begin();

        const auto arrival = (int) std::distance (begin, std::max_element (begin + first, begin + last, [] (double a, double b)
                                                                           { return std::abs (a) < std::abs (b); }));

        // samplesFromMs(1.5) is 72, so the accent covers 36 samples either side of the arrival.
        // Samples inside it are left out of strongestElsewhere.
        const auto halfWidth = samplesFromMs (arrivalAccentMs) / 2;
        auto strongestElsewhere = 0.0;
        for (int i = 0; i < (int) channel.size(); ++i)
            if (std::abs (i - arrival) > halfWidth)
                strongestElsewhere = std::max (strongestElsewhere, std::abs (channel[(size_t) i]));

        const auto wanted = strongestElsewhere * std::pow (10.0, arrivalLeadDb / 20.0);
        // The boost is never below 1, so an arrival that already leads by 0.3 dB is left
        // unchanged.
        const auto boost = std::max (1.0, wanted / std::abs (channel[(size_t) arrival]));

        for (int i = -halfWidth; i <= halfWidth; ++i)
        {
            // The window is 1 at the arrival, so that sample gets the whole boost. It falls to
            // about 0.002 at ±36, since halfWidth + 1 keeps the ends from reaching zero.
            const auto window = 0.5 + 0.5 * std::cos (pi * i / (halfWidth + 1));
            channel[(size_t) (arrival + i)] *= 1.0 + (boost - 1.0) * window;
        }
    }

    void normalisePeak (std::vector<double>& channel, double dbfs)
    {
        auto peak = 0.0;
        for (auto sample : channel)
            peak = std::max (peak, std::abs (sample));

        // The gain is -1.7 dB (0.822) on the left and -0.2 dB (0.977) on the right, divided by the
        // measured peak.
        const auto gain = std::pow (10.0, dbfs / 20.0) / peak;
        for (auto& sample : channel)
            sample *= gain;
    }

    juce::String describe()
    {
        juce::String note;
        note << "Synthetic impulse response of a thin steel plate: a sum of its bending-wave modes from "
             << lowestMode << " Hz to " << highestMode << " Hz for a " << plateWidth << " m x " << plateHeight
             << " m plate, " << thickness * 1000.0 << " mm thick, simply supported; exciter at ("
             << exciter.x << " m, " << exciter.y << " m), left pickup at (" << pickups[0].x << " m, "
             << pickups[0].y << " m), right pickup at (" << pickups[1].x << " m, " << pickups[1].y
             << " m). Written by tools/resource-generator.";
        return note;
    }

    juce::String makeIxmlText()
    {
        juce::String xml;
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<BWFXML>\n"
            << "  <IXML_VERSION>2.10</IXML_VERSION>\n"
            << "  <PROJECT>Zelvor Plate</PROJECT>\n"
            << "  <SCENE>Plate impulse response</SCENE>\n"
            << "  <TAKE>1</TAKE>\n"
            << "  <NOTE>" << describe() << "</NOTE>\n"
            << "  <SPEED>\n"
            << "    <FILE_SAMPLE_RATE>48000</FILE_SAMPLE_RATE>\n"
            << "    <AUDIO_BIT_DEPTH>24</AUDIO_BIT_DEPTH>\n"
            << "  </SPEED>\n"
            << "  <TRACK_LIST>\n"
            << "    <TRACK_COUNT>2</TRACK_COUNT>\n"
            << "    <TRACK>\n"
            << "      <CHANNEL_INDEX>1</CHANNEL_INDEX>\n"
            << "      <INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>\n"
            << "      <NAME>Left pickup</NAME>\n"
            << "    </TRACK>\n"
            << "    <TRACK>\n"
            << "      <CHANNEL_INDEX>2</CHANNEL_INDEX>\n"
            << "      <INTERLEAVE_INDEX>2</INTERLEAVE_INDEX>\n"
            << "      <NAME>Right pickup</NAME>\n"
            << "    </TRACK>\n"
            << "  </TRACK_LIST>\n"
            << "</BWFXML>\n";
        return xml;
    }

    void writeChunkHeader (juce::MemoryOutputStream& out, const char* id, int size)
    {
        out.write (id, 4);
        // JUCE's writeInt writes little-endian, which is the byte order RIFF sizes need.
        out.writeInt (size);
    }
}

std::array<std::vector<double>, 2> PlateImpulseResponse::render()
{
    // The steps must run in this order. Compressing after accenting would flatten the arrival, and
    // normalising before the others would miss the target level.
    auto channels = renderModes();

    for (size_t c = 0; c < channels.size(); ++c)
    {
        applyEnvelope (channels[c]);
        compressPeaks (channels[c]);
        accentArrival (channels[c]);
        normalisePeak (channels[c], peakDbfs[c]);
    }

    return channels;
}

juce::MemoryBlock PlateImpulseResponse::makeWavFile (const std::array<std::vector<double>, 2>& channels)
{
    constexpr int junkSize = 28;
    constexpr int formatSize = 16;
    constexpr int bytesPerSample = 3;
    constexpr int dataSize = numFrames * 2 * bytesPerSample;
    constexpr int ixmlSize = 2024;
    // dataSize is 11915 * 6 = 71490. riffSize comes to 73594, and with the 8-byte RIFF header the
    // file is 73602 bytes. Every chunk size is even, so RIFF needs no pad bytes.
    constexpr int riffSize = 4 + (8 + junkSize) + (8 + formatSize) + (8 + dataSize) + (8 + ixmlSize);

    auto ixml = makeIxmlText().toStdString();
    if ((int) ixml.size() > ixmlSize)
        throw std::runtime_error ("iXML text longer than its chunk");
    // Spaces pad the text to exactly ixmlSize, so riffSize stays correct. Longer text must throw
    // instead.
    ixml.append ((size_t) ixmlSize - ixml.size(), ' ');

    juce::MemoryOutputStream out;
    writeChunkHeader (out, "RIFF", riffSize);
    out.write ("WAVE", 4);

    writeChunkHeader (out, "JUNK", junkSize);
    out.writeRepeatedByte (0, junkSize);

    writeChunkHeader (out, "fmt ", formatSize);
    out.writeShort (1);                                    // PCM
    out.writeShort (2);                                    // channels
    out.writeInt ((int) sampleRate);
    out.writeInt ((int) sampleRate * 2 * bytesPerSample);  // bytes per second
    out.writeShort (2 * bytesPerSample);                   // block align
    out.writeShort (8 * bytesPerSample);                   // bits per sample

    writeChunkHeader (out, "data", dataSize);
    for (int i = 0; i < numFrames; ++i)
    {
        for (const auto& channel : channels)
        {
            // Samples are scaled by 2^23 - 1 and clamped to the signed 24-bit range. The low three
            // bytes of the two's complement are then written little-endian, left before right in
            // each frame. For example, -1.0 becomes -8388607 and is written as the bytes 01 00 80.
            const auto value = (int) std::clamp (std::lround (channel[(size_t) i] * 8388607.0), -8388608L, 8388607L);
            const char bytes[] { (char) (value & 0xff), (char) ((value >> 8) & 0xff), (char) ((value >> 16) & 0xff) };
            out.write (bytes, bytesPerSample);
        }
    }

    writeChunkHeader (out, "iXML", ixmlSize);
    out.write (ixml.data(), ixml.size());

    jassert ((int) out.getDataSize() == riffSize + 8);
    return out.getMemoryBlock();
}
