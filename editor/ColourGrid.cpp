/*
 * Fills all rows × columns cells with one colour, stored row by row.
 */
#include "editor/ColourGrid.h"

ColourGrid::ColourGrid (size_t numColumns, size_t numRows, size_t algorithm, juce::Colour fill)
    : cells (numRows, std::vector<juce::Colour> (numColumns, fill)),
      columns (numColumns),
      rows (numRows),
      algorithmIndex (algorithm)
{
}
