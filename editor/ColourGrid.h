#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

/** The colours of a hexagon grid: `cells` holds `rows` rows of `columns`
    colours, so column c of row r is cells[r][c]. `algorithmIndex` names the
    palette map the colours came from.
*/
class ColourGrid
{
public:
    ColourGrid() = default;
    ColourGrid (size_t numColumns, size_t numRows, size_t algorithm, juce::Colour fill);

    std::vector<std::vector<juce::Colour>> cells;
    size_t columns = 0;
    size_t rows = 0;
    size_t algorithmIndex = 0;
};
