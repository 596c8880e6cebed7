#pragma once

#include <array>

/** The ids of the fifteen parameters: in the host state, the preset files and the
    editor's bindings. `all` lists them in creation order, the order the host
    lists them in and the parameter model dispatches them in.
*/
namespace ParameterIds
{
inline constexpr const char* mix = "mix";
inline constexpr const char* predelayMs = "predelayMs";
inline constexpr const char* decay = "decay";
inline constexpr const char* highCut = "highCut";
inline constexpr const char* lowCut = "lowCut";
inline constexpr const char* tilt = "tilt";
inline constexpr const char* duckingAmount = "duckingAmount";
inline constexpr const char* duckingSpeed = "duckingSpeed";
inline constexpr const char* modulationFrequency = "modulationFrequency";
inline constexpr const char* modulationWidth = "modulationWidth";
inline constexpr const char* size = "size";
inline constexpr const char* diffusion = "diffusion";
inline constexpr const char* dampingFreq_plate = "dampingFreq_plate";
inline constexpr const char* character = "character";
inline constexpr const char* dampingIntensity = "dampingIntensity";

inline constexpr std::array<const char*, 15> all { mix, predelayMs, decay, highCut, lowCut, tilt, duckingAmount, duckingSpeed,
                                                   modulationFrequency, modulationWidth, size, diffusion, dampingFreq_plate,
                                                   character, dampingIntensity };
} // namespace ParameterIds
