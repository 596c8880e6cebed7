#pragma once

#include "aax/AaxLayer.h"

#include <array>

/** The AAX stem formats the module offers components for. Each is
    (format index << 16) | channel count; the index is the position in the table.
*/
namespace zelvor::aax::stem
{
constexpr StemFormat make (std::uint32_t index, std::uint32_t channelCount) noexcept
{
    return (index << 16) | channelCount;
}

constexpr std::uint32_t indexOf (StemFormat format) noexcept        { return format >> 16; }
constexpr std::uint32_t channelCountOf (StemFormat format) noexcept { return format & 0xffffu; }

/** Formats above this index count as supported only when the host says so. */
constexpr std::uint32_t lastIndexSupportedByDefault = 12;

constexpr StemFormat mono   = make (0, 1);
constexpr StemFormat stereo = make (1, 2);

/** Channel counts by index: mono, stereo, LCR, LCRS, quad, 5.0, 5.1, 6.0, 6.1,
    7.0 SDDS, 7.1 SDDS, 7.0 DTS, 7.1 DTS, 7.0.2, 7.1.2, ambisonics 1 to 3,
    5.0.2, 5.1.2, 5.0.4, 5.1.4, 7.0.4, 7.1.4, 7.0.6, 7.1.6, 9.0.4, 9.1.4, 9.0.6,
    9.1.6, ambisonics 4 to 7.
*/
constexpr std::array<std::uint32_t, 34> channelCounts {
    1, 2, 3, 4, 4, 5, 6, 6, 7,
    7, 8, 7, 8, 9, 10, 4, 9, 16,
    7, 8, 9, 10, 11, 12, 13, 14, 13, 14, 15,
    16, 25, 36, 49, 64
};

constexpr std::array<StemFormat, channelCounts.size()> makeAll() noexcept
{
    std::array<StemFormat, channelCounts.size()> formats {};

    for (std::uint32_t i = 0; i < formats.size(); ++i)
        formats[i] = make (i, channelCounts[i]);

    return formats;
}

/** All candidate formats, in the order components are tried. */
constexpr auto all = makeAll();

static_assert (all[0] == 0x00000001 && all[1] == 0x00010002);
} // namespace zelvor::aax::stem
