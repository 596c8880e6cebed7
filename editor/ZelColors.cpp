/*
 * Fills the palette once per object. All four algorithm maps come from one helper, so every map
 * has the same eight keys, and a general map holds ten interface colours. Colours are given as
 * 32-bit ARGB values.
 */
#include "editor/ZelColors.h"

namespace
{
// The arguments come in the order tone, shape, damping, mod, ducking, knobs. Background and
// gradient are the same in every map.
ZelColors::ColourMap makeAlgorithmMap (juce::uint32 tone, juce::uint32 shape, juce::uint32 damping,
                                       juce::uint32 mod, juce::uint32 ducking, juce::uint32 knobs)
{
    return { { "background", juce::Colour (0xff0f0f0f) },
             { "tone", juce::Colour (tone) },
             { "shape", juce::Colour (shape) },
             { "damping", juce::Colour (damping) },
             { "mod", juce::Colour (mod) },
             { "ducking", juce::Colour (ducking) },
             { "knobs", juce::Colour (knobs) },
             { "gradient", juce::Colour (0x2effffff) } };
}
} // namespace

// The array order is the algorithm index that callers use: RoomLookAndFeel reads knobs from index
// 1, and the editor reads the gradient from index 2.
ZelColors::ZelColors()
    : algorithmColours { makeAlgorithmMap (0xff260b2b, 0xff490455, 0xff6a007e, 0xff8c00aa, 0xffad00d1, 0xff5a5a5a),
                         makeAlgorithmMap (0xff05251e, 0xff003d2e, 0xff00664a, 0xff00986d, 0xff00d4a8, 0xff5a5a5a),
                         makeAlgorithmMap (0xff595975, 0xff69698a, 0xff8d8da9, 0xffa7a7ba, 0xffbabac0, 0xffa99c7e),
                         makeAlgorithmMap (0xff282828, 0xff505050, 0xff787878, 0xffa0a0a0, 0xffc8c8c8, 0xff202a35) },
      generalColours { { "categoryLettering", juce::Colour (0xb2ffffff) },
                       { "disabledButton", juce::Colour (0x7c5c5c5c) },
                       { "idleButton", juce::Colour (0xff5c5c5c) },
                       { "mouseHoverButton", juce::Colour (0xff8f8f8f) },
                       { "selectedButton", juce::Colour (0xffffffff) },
                       { "duckingMeterBackground", juce::Colour (0x4cffffff) },
                       { "duckingBarColor", juce::Colour (0x99ffffff) },
                       { "sliderCarColor", juce::Colour (0xff000000) },
                       { "backgroundOverlay", juce::Colour (0x80000000) },
                       { "textBoxColor", juce::Colour (0xff2b2b2b) } }
{
}
