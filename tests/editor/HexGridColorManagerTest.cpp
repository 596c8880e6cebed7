/*
 * Checks the colour grids that HexGridColorManager builds and the registry in which it keeps cell
 * components. Each of the four grids must be 10 by 6 cells and colour every cell from the palette
 * entry of its section, which the test reads from sectionMap through paletteKey. Grid 0 is the
 * current grid before the editor chooses one. Registration is keyed by a column and row pair, the
 * first component given for a cell is the one kept, and the manager owns that component until the
 * manager itself is destroyed.
 */
#include "editor/HexGridColorManager.h"

#include <gtest/gtest.h>

namespace
{
// Section of every cell, row by row: b background, t tone, s shape,
// d damping, m mod, k ducking.
const char* const sectionMap[] {
    "bbbbbbbbbb",
    "bbbbbbbbbb",
    "bbbbttsdmk",
    "bbbbtsdmkk",
    "bbbbtsdmkk",
    "bbbbbbbbbb",
};

// Maps a section letter of sectionMap to its palette key; any letter not listed, 'b' included,
// falls back to "background".
const char* paletteKey (char section)
{
    switch (section)
    {
        case 't': return "tone";
        case 's': return "shape";
        case 'd': return "damping";
        case 'm': return "mod";
        case 'k': return "ducking";
        default: return "background";
    }
}

// Compares the four fields a grid exposes here, so two grids match only when their cells, size and
// algorithm index all agree.
bool sameColours (const ColourGrid& a, const ColourGrid& b)
{
    return a.cells == b.cells && a.columns == b.columns && a.rows == b.rows && a.algorithmIndex == b.algorithmIndex;
}
} // namespace

TEST (HexGridColorManager, EachGridColoursTheSectionsOfItsAlgorithm)
{
    zel::HexGridColorManager manager (nullptr);
    ZelColors palette;

    EXPECT_EQ (manager.columns, 10u);
    EXPECT_EQ (manager.rows, 6u);

    for (size_t algorithm = 0; algorithm < 4; ++algorithm)
    {
        const auto& grid = manager.grids[algorithm];

        EXPECT_EQ (grid.algorithmIndex, algorithm);
        // The sizes are asserted before the cell loop indexes into them, so a short grid ends the
        // test instead of reading out of range.
        ASSERT_EQ (grid.columns, 10u);
        ASSERT_EQ (grid.rows, 6u);
        ASSERT_EQ (grid.cells.size(), 6u);

        for (size_t row = 0; row < 6; ++row)
        {
            ASSERT_EQ (grid.cells[row].size(), 10u);

            // A fresh ZelColors gives the expected colour; for example row 2, column 6 is 's', so
            // that cell must equal its algorithm's "shape" entry.
            for (size_t column = 0; column < 10; ++column)
                EXPECT_EQ (grid.cells[row][column], palette.algorithmColours[algorithm][paletteKey (sectionMap[row][column])])
                    << "algorithm " << algorithm << ", cell (" << column << ", " << row << ")";
        }
    }
}

TEST (HexGridColorManager, PlateGridHoldsThePlateColours)
{
    zel::HexGridColorManager manager (nullptr);
    const auto& plate = manager.grids[2].cells;

    // Cells are indexed [row][column]; traced through sectionMap, [2][6] is 's' (Plate shape),
    // [4][4] is 't' (tone), [3][9] is 'k' (ducking), [0][0] and [2][3] are 'b' (background), and
    // the last check reads the same shape cell in grid 0.
    EXPECT_EQ (plate[2][6].getARGB(), 0xff69698au);
    EXPECT_EQ (plate[4][4].getARGB(), 0xff595975u);
    EXPECT_EQ (plate[3][9].getARGB(), 0xffbabac0u);
    EXPECT_EQ (plate[0][0].getARGB(), 0xff0f0f0fu);
    EXPECT_EQ (plate[2][3].getARGB(), 0xff0f0f0fu);
    EXPECT_EQ (manager.grids[0].cells[2][6].getARGB(), 0xff490455u);
}

TEST (HexGridColorManager, ShowsTheHallGridUntilTheEditorChoosesOne)
{
    zel::HexGridColorManager manager (nullptr);

    // Grid 0 is current before any algorithm is picked, and no background or cell component is
    // attached yet.
    EXPECT_TRUE (sameColours (manager.currentGrid, manager.grids[0]));
    EXPECT_EQ (manager.backgroundComponent, nullptr);
    EXPECT_TRUE (manager.cellComponents.empty());
}

TEST (HexGridColorManager, FirstRegistrationOfACellWins)
{
    zel::HexGridColorManager manager (nullptr);

    auto first = std::make_shared<juce::Component>();
    auto second = std::make_shared<juce::Component>();
    const std::weak_ptr<juce::Component> secondWatcher = second;

    // Keys are {column, row}; the second and third calls for cell (4, 2) leave the first component
    // in place.
    manager.registerComponent ({ 4, 2 }, first);
    manager.registerComponent ({ 4, 2 }, second);
    manager.registerComponent ({ 4, 2 }, first);
    second.reset();

    ASSERT_EQ (manager.cellComponents.size(), 1u);
    EXPECT_EQ (manager.cellComponents.at ({ 4, 2 }), first);
    // The rejected component's weak pointer expires once the local owner is reset, so the manager
    // kept no reference to it.
    EXPECT_TRUE (secondWatcher.expired());
    // Two owners: the test's local and the single copy in the registry, so registering first again
    // did not store it twice.
    EXPECT_EQ (first.use_count(), 2);

    // The transposed key (2, 4) is a different cell and adds a second entry.
    manager.registerComponent ({ 2, 4 }, std::make_shared<juce::Component>());
    EXPECT_EQ (manager.cellComponents.size(), 2u);
}

TEST (HexGridColorManager, RegisteredComponentsLiveAsLongAsTheManager)
{
    auto manager = std::make_unique<zel::HexGridColorManager> (nullptr);
    std::weak_ptr<juce::Component> watcher;

    {
        auto knob = std::make_shared<juce::Component>();
        // The knob takes the manager's own look-and-feel before it is registered, and the local
        // pointer goes out of scope at the closing brace.
        knob->setLookAndFeel (&manager->plateLookAndFeel);
        manager->registerComponent ({ 5, 3 }, knob);
        watcher = knob;
    }

    // After the scope the registry holds the only owner, so the knob is alive and still points at
    // plateLookAndFeel.
    ASSERT_FALSE (watcher.expired());
    EXPECT_EQ (&watcher.lock()->getLookAndFeel(), &manager->plateLookAndFeel);

    // Destroying the manager releases the last owner, which the weak pointer then reports as
    // expired.
    manager.reset();
    EXPECT_TRUE (watcher.expired());
}
