#pragma once

/** The data the plug-in carries inside its module instead of reading files:
    the Plate's impulse response, the editor's two fonts, its icons and images.

    Each array holds the bytes of one file in resources/ and is followed by a
    zero byte that its size does not count, so the SVG texts read as
    zero-terminated strings. The arrays are generated at build time by
    cmake/ZelvorResources.cmake.
*/
namespace ZelvorResources
{
    extern const char plateImpulseResponseWav[];  extern const int plateImpulseResponseWavSize;
    extern const char regularFontTtf[];           extern const int regularFontTtfSize;
    extern const char boldFontTtf[];              extern const int boldFontTtfSize;
    extern const char helpIconSvg[];              extern const int helpIconSvgSize;
    extern const char saveIconSvg[];              extern const int saveIconSvgSize;
    extern const char deleteIconSvg[];            extern const int deleteIconSvgSize;
    extern const char previousIconSvg[];          extern const int previousIconSvgSize;
    extern const char nextIconSvg[];              extern const int nextIconSvgSize;
    extern const char knobPng[];                  extern const int knobPngSize;
    extern const char ringPng[];                  extern const int ringPngSize;
    extern const char thresholdLabelPng[];        extern const int thresholdLabelPngSize;
    extern const char productWordmarkPng[];       extern const int productWordmarkPngSize;
}
