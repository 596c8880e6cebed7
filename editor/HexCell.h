#pragma once

#include <functional>

/** A hexagon cell of the background grid, as (column, row). */
struct HexCell
{
    int column = 0;
    int row = 0;

    bool operator== (const HexCell& other) const noexcept { return column == other.column && row == other.row; }
    bool operator!= (const HexCell& other) const noexcept { return ! operator== (other); }
};

namespace std
{
template <>
struct hash<HexCell>
{
    size_t operator() (const HexCell& cell) const noexcept
    {
        return hash<int>() (cell.column) ^ hash<int>() (cell.row);
    }
};
} // namespace std
