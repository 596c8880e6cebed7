#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <string>
#include <unordered_map>

/** The editor's palette of named colours: one map per algorithm (index 0 Hall,
    1 Room, 2 Plate, 3 Air) and one general map. Every class that paints derives
    from it and so carries its own copy. A key missing from a map reads as
    transparent black and is added to that object's map.
*/
class ZelColors
{
public:
    using ColourMap = std::unordered_map<std::string, juce::Colour>;

    ZelColors();

    std::array<ColourMap, 4> algorithmColours;
    ColourMap generalColours;
};
