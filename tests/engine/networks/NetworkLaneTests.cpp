/*
 * Checks that the vectorised early and tail networks produce exactly the same floats, sample by
 * sample, as plain per-channel models built from their settings. Each model copies a network's
 * delay capacities and lengths, its diffuser's line lengths and sign flips, and for the tail the
 * LFO state, when it is constructed, so the network and its model start alike. A driver feeds both
 * the same seeded noise and then silence, and swaps the damping filter and loop gain every 4000
 * samples. Each sample, the model is handed the network's fade and damping intensity, and the
 * first sample whose bytes differ fails with its index.
 */
#include "NetworkTestSupport.h"

#include "support/SingleChannelDelays.h"

#include <gtest/gtest.h>

#include <cstring>

// The networks and diffusers run their eight channels in vector lanes. Here the
// same per-sample arithmetic is written out channel by channel on floats, with
// the single-channel delay lines, eight juce::dsp::IIR::Filter objects on shared
// coefficients and juce::dsp::Oscillator for the LFOs; every lane must match it
// bit for bit.
using namespace networktest;

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Compares bytes, not values, so +0 against -0 counts as a difference; that is the strictness
// bit-for-bit agreement needs.
bool sameBits (const Frame& a, const Frame& b)
{
    return std::memcmp (a.data(), b.data(), sizeof (Frame)) == 0;
}

// nextFloat returns values in [0, 1), so each sample lies in [-level/2, level/2); with level 1 the
// range is ±0.5.
Frame noiseFrame (juce::Random& random, float level)
{
    Frame frame;

    for (auto& sample : frame)
        sample = (random.nextFloat() - 0.5f) * level;

    return frame;
}

// Plain model of a Diffuser: every channel runs through its own delay line, then an eight-point
// Hadamard mix, then a scale and the drawn sign flips.
struct ScalarDiffuser
{
    // Copies the capacities and line lengths, with a zero fraction, that the diffuser holds at the
    // moment of construction.
    explicit ScalarDiffuser (const Diffuser& settings)
        : signs (settings.signFlips)
    {
        for (std::size_t i = 0; i < Diffuser::numChannels; ++i)
        {
            lines[i].allocate (settings.lines.capacity[i]);
            lines[i].setDelay (DelayTime (settings.lineLengths[i], 0.0f));
        }
    }

    void process (Frame& v)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            // Reading before writing means a sample pushed now cannot come out in the same call.
            const auto y = lines[i].popSample();
            lines[i].pushSample (v[i]);
            v[i] = y;
        }

        // Two four-point butterflies, on channels 0–3 and 4–7; together with the sums and
        // differences across the halves below, they form an eight-point Hadamard transform. For
        // example, an impulse of 1 in channel 0 becomes 1 in every channel before scaling.
        for (std::size_t half = 0; half < 8; half += 4)
        {
            auto* a = v.data() + half;
            const auto sum01 = a[0] + a[1], difference01 = a[0] - a[1];
            const auto sum23 = a[2] + a[3], difference23 = a[2] - a[3];
            a[0] = sum01 + sum23;
            a[1] = difference01 + difference23;
            a[2] = sum01 - sum23;
            a[3] = difference01 - difference23;
        }

        for (std::size_t k = 0; k < 4; ++k)
        {
            const auto low = v[k], high = v[k + 4];
            v[k] = low + high;
            v[k + 4] = low - high;
        }

        for (std::size_t i = 0; i < v.size(); ++i)
        {
            // 0.35355338 is 1/√8, and the Hadamard matrix H has HᵀH = 8I, so the scaled mix keeps
            // a frame's energy: the impulse above ends as eight samples of ±0.3536 whose squares
            // sum to 1.
            v[i] *= 0.35355338f;

            if (signs[i])
                v[i] = -v[i];
        }
    }

    std::array<DelayLine<float>, 8> lines;
    std::array<bool, 8> signs;
};

// Eight filters, each with its own state, share one coefficient object, so new coefficients reach
// every channel at once while each channel keeps its own history.
struct ScalarDamping
{
    void setCoefficients (const Coefficients::Ptr& coefficients)
    {
        for (auto& filter : filters)
            filter.coefficients = coefficients;
    }

    std::array<juce::dsp::IIR::Filter<float>, 8> filters;
};

struct ScalarEarlyNetwork
{
    // Copies the network's capacities and current delay times, so the model must be built after
    // the network's lengths are applied.
    explicit ScalarEarlyNetwork (const EarlyNetwork& network)
        : diffuser (network.diffuser)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            lines[i].allocate (network.lines.capacity[i]);
            lines[i].setDelay (network.lines.delayTime[i]);
        }
    }

    // One sample with a fade that stands at f, gain g and intensity k.
    void process (Frame& v, float f, float g, float k)
    {
        // Each channel crossfades the delayed sample d with its low-passed copy l by k and adds
        // the result to the input: at k = 0.7 that is 0.3·d + 0.7·l, and at k = 0 damping drops
        // out.
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            const auto d = lines[i].popSample();
            const auto l = damping.filters[i].processSample (d);
            v[i] = v[i] + (1.0f - k) * d + k * l;
        }

        diffuser.process (v);

        // The diffused frame is both the output and, scaled by gain and fade, the next loop input;
        // a gain or fade of 0 empties the loop.
        for (std::size_t i = 0; i < v.size(); ++i)
            lines[i].pushSample (g * v[i] * f);
    }

    std::array<DelayLine<float>, 8> lines;
    ScalarDamping damping;
    ScalarDiffuser diffuser;
};

// Rebuilds a network LFO from juce::dsp::Oscillator, starting from the network's value, depth and
// countdown so the two stay in step.
struct ScalarLfo
{
    template <typename Lfo>
    ScalarLfo (const Lfo& lfo, bool cosine, double networkRate)
        : value (lfo.value), depth (lfo.depth), countdown (lfo.countdown), interval (lfo.updateInterval)
    {
        oscillator.initialise ([cosine] (float x) { return cosine ? std::cos (x) : std::sin (x); }, static_cast<std::size_t> (lfo.tableSize));
        oscillator.setFrequency (lfo.frequency);
        // The oscillator steps once every interval ticks, and the tail ticks twice per sample, so
        // it takes 2/interval steps per sample. It is prepared at networkRate/(2·interval), so a
        // frequency of 1 Hz runs four cycles per second whatever the interval.
        oscillator.prepare ({ networkRate / 2.0 / interval, 16, 2 });
    }

    void tick()
    {
        // Predecrement: a countdown standing at 1 steps the oscillator on this tick.
        if (--countdown == 0)
        {
            countdown = interval;
            // Scaling by depth·0.5 keeps the value within ±depth/2.
            value = oscillator.processSample (0) * depth * 0.5f;
        }
    }

    juce::dsp::Oscillator<float> oscillator;
    float value, depth;
    int countdown, interval;
};

struct ScalarTailNetwork
{
    explicit ScalarTailNetwork (const TailNetwork& network)
        : diffuser (network.diffuser),
          sine (network.sineLfo, false, network.sampleRate),
          cosine (network.cosineLfo, true, network.sampleRate),
          sineBase (network.sineBaseLength),
          cosineBase (network.cosineBaseLength)
    {
        // The six fixed lines use the base lengths; the two swept lines get their lengths from
        // base plus LFO value below.
        for (std::size_t i = 0; i < 6; ++i)
        {
            integerDelays[i].line->allocate (network.delays.capacity[i]);
            integerDelays[i].setDelay (network.baseLengths[i]);
        }

        for (std::size_t i = 0; i < 2; ++i)
            sweptDelays[i].line->allocate (network.delays.capacity[6 + i]);

        delay (TailNetwork::sineLine).setDelay (sineBase + sine.value);
        delay (TailNetwork::cosineLine).setDelay (cosineBase + cosine.value);
    }

    // Indices 0–5 reach the integer delays and 6–7 the fractional ones.
    AbstractDelay<float>& delay (std::size_t i) { return i < 6 ? static_cast<AbstractDelay<float>&> (integerDelays[i]) : sweptDelays[i - 6]; }

    void process (Frame& v, float f, float feedbackGain, float k)
    {
        // Unlike the early model, the damped feedback from the previous sample and the input enter
        // the delay together, and the delay's output is what gets diffused.
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            const auto s = feedbackState[i];
            const auto l = damping.filters[i].processSample (s);
            v[i] = delay (i).processSample ((1.0f - k) * s + k * l + v[i]);
        }

        diffuser.process (v);

        for (std::size_t i = 0; i < v.size(); ++i)
            feedbackState[i] = feedbackGain * v[i] * f;

        // Each LFO ticks twice per sample, and each swept length is set only after its LFO's
        // second tick, so the next sample reads the newest value.
        sine.tick();
        cosine.tick();
        sine.tick();
        delay (TailNetwork::sineLine).setDelay (sineBase + sine.value);
        cosine.tick();
        delay (TailNetwork::cosineLine).setDelay (cosineBase + cosine.value);
    }

    std::array<Delay<float>, 6> integerDelays;
    std::array<FractionalDelay<float>, 2> sweptDelays;
    ScalarDamping damping;
    ScalarDiffuser diffuser;
    ScalarLfo sine, cosine;
    float sineBase, cosineBase;
    // Starts at zero, as prepare leaves the network's feedback.
    Frame feedbackState {};
};

// Damping and gains that change every few hundred samples, as the callbacks change them between blocks.
struct Settings
{
    float gain, intensity, cutoff;
};

// Five entries, one for each 4000-sample stretch of the 20000-sample run; intensity reaches both 0
// and 1, and the cutoff runs from 40 Hz to 11000 Hz.
const Settings settingsSequence[] = {
    { 0.45f, 0.7f, 3000.0f }, { 0.8f, 0.0f, 500.0f }, { 0.97f, 1.0f, 11000.0f }, { 0.2f, 0.35f, 40.0f }, { 1.0f, 0.7f, 8000.0f },
};

template <typename Network, typename Model>
void applySettings (Network& network, Model& model, const Settings& settings, float& gain)
{
    // One coefficient object goes to the network's filters, to its stored coefficients and to the
    // model, so all of them filter with identical numbers.
    const auto coefficients = Coefficients::makeFirstOrderLowPass (rate, settings.cutoff);
    network.dampingIntensity = settings.intensity;
    network.dampingCoefficients = coefficients;
    network.dampingFilters.coefficients = coefficients;
    model.damping.setCoefficients (coefficients);
    gain = settings.gain;
}

/** Noise, then silence, through the network and the model, with the settings changing
    every 4000 samples; setGain hands the loop gain to the network.
*/
template <typename Network, typename Model, typename SetGain>
void expectLanesMatchTheModel (Network& network, Model& model, juce::int64 seed, SetGain&& setGain)
{
    juce::Random random (seed);
    float gain = 0.0f;

    // Noise runs until sample 15000, inside the fourth stretch; the last 5000 samples check the
    // decaying loop at gain 1.0.
    for (int n = 0; n < 20000; ++n)
    {
        if (n % 4000 == 0)
            applySettings (network, model, settingsSequence[n / 4000], gain);

        setGain (gain);
        const auto input = n < 15000 ? noiseFrame (random, 1.0f) : Frame {};
        auto expected = input;
        // The model gets the fade and intensity the network holds before it processes this sample.
        model.process (expected, network.fade.getCurrentValue(), gain, network.dampingIntensity);

        // ASSERT stops at the first mismatch, so one report names the earliest sample that
        // differs.
        ASSERT_TRUE (sameBits (processFrame (network, input), expected)) << "sample " << n;
    }
}
} // namespace

TEST (NetworkLanes, EarlyNetworkMatchesTheScalarArithmetic)
{
    auto network = makeEarlyNetwork();
    ScalarEarlyNetwork model (*network);
    expectLanesMatchTheModel (*network, model, 3, [&] (float gain) { network->earlyGain = gain; });
}

TEST (NetworkLanes, TailNetworkMatchesTheScalarArithmeticWithItsLfosRunning)
{
    auto network = makeTailNetwork();
    network->setModulationDepth (1.0f);
    network->sineLfo.setFrequency (2.5f);
    network->cosineLfo.setFrequency (2.5f);
    network->applyLengths (network->baseLength);
    ScalarTailNetwork model (*network);
    // The true argument forces the frequency without JUCE's smoothing, so the model's oscillators
    // run at 2.5 Hz from their first step, as the network's LFOs do.
    model.sine.oscillator.setFrequency (2.5f, true);
    model.cosine.oscillator.setFrequency (2.5f, true);
    expectLanesMatchTheModel (*network, model, 4, [&] (float gain) { network->tailFeedback = gain; });
}
