#pragma once

#include "editor/AlgorithmLookAndFeel.h"
#include "editor/ColourGrid.h"
#include "editor/HexCell.h"
#include "editor/ZelColors.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class HexBackground;

namespace zel
{
/** What the editor needs to colour the hexagon background for each algorithm:
    the grid size, one colour grid per algorithm (the algorithm's "background"
    colour with its five sections in their own colours), the grid on show, a
    registry that files the main page's controls under their cells, and the
    four per-algorithm knob look-and-feels.
*/
class HexGridColorManager : public ZelColors
{
public:
    /** A section's cells as parallel arrays of columns and rows. */
    struct SectionCells
    {
        std::vector<size_t> columns;
        std::vector<size_t> rows;
    };

    explicit HexGridColorManager (HexBackground* background);
    ~HexGridColorManager();

    /** Files the component under the cell, unless the cell already holds one. */
    void registerComponent (HexCell cell, std::shared_ptr<juce::Component> component);

    size_t columns = 10;
    size_t rows = 6;
    HexBackground* backgroundComponent;
    std::array<ColourGrid, 4> grids;

    const SectionCells toneCells { { 4, 5, 4, 4 }, { 2, 2, 3, 4 } };
    const SectionCells shapeCells { { 6, 5, 5 }, { 2, 3, 4 } };
    const SectionCells dampingCells { { 7, 6, 6 }, { 2, 3, 4 } };
    const SectionCells modCells { { 8, 7, 7 }, { 2, 3, 4 } };
    const SectionCells duckingCells { { 9, 8, 8, 9, 9 }, { 2, 3, 4, 3, 4 } };

    ColourGrid currentGrid;
    std::unordered_map<HexCell, std::shared_ptr<juce::Component>> cellComponents;

    HallLookAndFeel hallLookAndFeel;
    RoomLookAndFeel roomLookAndFeel;
    PlateLookAndFeel plateLookAndFeel;
    AirLookAndFeel airLookAndFeel;

private:
    void paintSection (ColourGrid& grid, const SectionCells& section, juce::Colour colour) const;

    JUCE_DECLARE_NON_COPYABLE (HexGridColorManager)
};
} // namespace zel
