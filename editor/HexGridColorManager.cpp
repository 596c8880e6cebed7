/*
 * Builds one colour grid per algorithm, each filled with that algorithm's background colour and
 * then its five sections, and puts the first grid on show. When the manager is destroyed, the
 * components filed under cells are detached from their look-and-feel.
 */
#include "editor/HexGridColorManager.h"

namespace zel
{
HexGridColorManager::HexGridColorManager (HexBackground* background)
    : backgroundComponent (background),
      grids { ColourGrid (columns, rows, 0, juce::Colours::black),
              ColourGrid (columns, rows, 1, juce::Colours::black),
              ColourGrid (columns, rows, 2, juce::Colours::black),
              ColourGrid (columns, rows, 3, juce::Colours::black) }
{
    for (auto& grid : grids)
    {
        auto& colours = algorithmColours[grid.algorithmIndex];

        for (auto& row : grid.cells)
            std::fill (row.begin(), row.end(), colours["background"]);

        paintSection (grid, toneCells, colours["tone"]);
        paintSection (grid, shapeCells, colours["shape"]);
        paintSection (grid, dampingCells, colours["damping"]);
        paintSection (grid, modCells, colours["mod"]);
        paintSection (grid, duckingCells, colours["ducking"]);
    }

    // A copy of grid 0, so later changes to currentGrid leave the grids untouched.
    currentGrid = grids[0];
}

HexGridColorManager::~HexGridColorManager()
{
    // The components are shared and can outlive the manager, whose member look-and-feels they may
    // point to.
    for (auto& entry : cellComponents)
        if (entry.second != nullptr)
            entry.second->setLookAndFeel (nullptr);
}

void HexGridColorManager::registerComponent (HexCell cell, std::shared_ptr<juce::Component> component)
{
    cellComponents.try_emplace (cell, std::move (component));
}

void HexGridColorManager::paintSection (ColourGrid& grid, const SectionCells& section, juce::Colour colour) const
{
    for (size_t i = 0; i < section.columns.size(); ++i)
    {
        const auto column = section.columns[i];
        const auto row = section.rows[i];

        // Cells outside the grid are skipped.
        if (row < grid.rows && column < grid.columns)
            grid.cells[row][column] = colour;
    }
}
} // namespace zel
