#include "engine/Ducker.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Ducker, FollowsTheCompressorGainLawOnASteadyKey)
{
    struct Case { float thresholdDb, ratio, key, gain; };
    const Case cases[] = {
        { 0.0f, 20.0f, 0.5f, 1.0f },
        { 0.0f, 20.0f, 1.0f, 1.0f },
        { 0.0f, 20.0f, 2.0f, std::pow (2.0f, 1.0f / 20.0f - 1.0f) },
        { -72.0f, 2.9f, 0.001f, std::pow (0.001f / juce::Decibels::decibelsToGain (-72.0f), 1.0f / 2.9f - 1.0f) },
        { -72.0f, 2.9f, 0.0001f, 1.0f },
    };

    for (const auto& c : cases)
    {
        Ducker ducker;
        ducker.prepare ({ 48000.0, 512, 1 });
        ducker.setThreshold (c.thresholdDb);
        ducker.setRatio (c.ratio);
        ducker.setAttack (20.0f);
        ducker.setRelease (120.0f);

        float gain = 0.0f;
        for (int i = 0; i < 48000; ++i)
            gain = ducker.processSample (0, c.key);

        EXPECT_NEAR (gain, c.gain, 1e-4f) << c.thresholdDb << " dB, key " << c.key;
    }
}

TEST (Ducker, ChannelsFollowTheirOwnKeysAndResetClearsThem)
{
    Ducker ducker;
    ducker.prepare ({ 48000.0, 512, 2 });
    ducker.setThreshold (-40.0f);
    ducker.setRatio (20.0f);

    for (int i = 0; i < 4800; ++i)
    {
        ducker.processSample (0, 1.0f);
        ducker.processSample (1, 0.0f);
    }

    EXPECT_LT (ducker.processSample (0, 1.0f), 0.02f);
    EXPECT_FLOAT_EQ (ducker.processSample (1, 0.0f), 1.0f);

    ducker.reset();
    EXPECT_FLOAT_EQ (ducker.processSample (0, 0.0f), 1.0f);
}
