/*
 * Fills the four per-algorithm maps with fixed numbers. Every map holds the same nineteen keys,
 * and only the plate map adds a twentieth, character. Keys ending in _bottom and _top give the
 * ends of a range. _default keys give a value inside one of those ranges, and
 * maximumModulationIntensity gives a limit.
 */
#include "engine/parameters/AlgorithmRanges.h"

AlgorithmRanges::AlgorithmRanges()
{
    // Each _default value lies within its pair; here decayTime 3 sits between 1.2 and 40.
    hallMap = {
        { "decay_er_bottom", 0.36f }, { "decay_er_top", 0.75f },
        { "decayTime_bottom", 1.2f }, { "decayTime_top", 40.0f }, { "decayTime_default", 3.0f },
        { "idbv_er_bottom", 8.0f }, { "idbv_er_top", 24.0f },
        { "idbv_tl_bottom", 29.0f }, { "idbv_tl_top", 146.0f },
        { "ddrs_er_bottom", 8.0f }, { "ddrs_er_top", 18.0f },
        { "ddrs_tl_bottom", 37.0f }, { "ddrs_tl_top", 101.0f },
        { "size_bottom", 10.0f }, { "size_top", 50.0f },
        { "tilt_default", 0.45f }, { "dampingIntensity_default", 0.6f },
        { "modulationIntensity_default", 0.1f }, { "maximumModulationIntensity", 0.02f },
    };

    // idbv and ddrs each have separate _er and _tl pairs; in this map idbv_tl runs from 6 to 58
    // and ddrs_tl from 30 to 80.
    roomMap = {
        { "decay_er_bottom", 0.2f }, { "decay_er_top", 0.6f },
        { "decayTime_bottom", 0.5f }, { "decayTime_top", 2.5f }, { "decayTime_default", 1.0f },
        { "idbv_er_bottom", 4.0f }, { "idbv_er_top", 18.0f },
        { "idbv_tl_bottom", 6.0f }, { "idbv_tl_top", 58.0f },
        { "ddrs_er_bottom", 8.0f }, { "ddrs_er_top", 22.0f },
        { "ddrs_tl_bottom", 30.0f }, { "ddrs_tl_top", 80.0f },
        { "size_bottom", 2.0f }, { "size_top", 20.0f },
        { "tilt_default", 0.56f }, { "dampingIntensity_default", 0.6f },
        { "modulationIntensity_default", 0.1f }, { "maximumModulationIntensity", 0.02f },
    };

    // maximumModulationIntensity here is 0.1, five times the hall's and the room's and ten times
    // the plate's.
    airMap = {
        { "decay_er_bottom", 0.14f }, { "decay_er_top", 0.64f },
        { "decayTime_bottom", 0.2f }, { "decayTime_top", 0.8f }, { "decayTime_default", 0.3f },
        { "idbv_er_bottom", 3.0f }, { "idbv_er_top", 11.0f },
        { "idbv_tl_bottom", 9.0f }, { "idbv_tl_top", 23.0f },
        { "ddrs_er_bottom", 8.0f }, { "ddrs_er_top", 23.0f },
        { "ddrs_tl_bottom", 10.0f }, { "ddrs_tl_top", 45.0f },
        { "size_bottom", 3.0f }, { "size_top", 8.0f },
        { "tilt_default", 0.5f }, { "dampingIntensity_default", 0.6f },
        { "modulationIntensity_default", 0.33f }, { "maximumModulationIntensity", 0.1f },
    };

    // The plate's size range, 1 to 3, is the narrowest of the four maps.
    plateMap = {
        { "decay_er_bottom", 0.1f }, { "decay_er_top", 0.8f },
        { "decayTime_bottom", 0.8f }, { "decayTime_top", 40.0f }, { "decayTime_default", 2.5f },
        { "idbv_er_bottom", 14.0f }, { "idbv_er_top", 27.0f },
        { "idbv_tl_bottom", 50.0f }, { "idbv_tl_top", 65.0f },
        { "ddrs_er_bottom", 14.0f }, { "ddrs_er_top", 27.0f },
        { "ddrs_tl_bottom", 40.0f }, { "ddrs_tl_top", 80.0f },
        { "size_bottom", 1.0f }, { "size_top", 3.0f },
        { "tilt_default", 0.6f }, { "dampingIntensity_default", 0.7f },
        { "modulationIntensity_default", 0.1f }, { "maximumModulationIntensity", 0.01f },
        { "character", 0.35f },
    };
}
