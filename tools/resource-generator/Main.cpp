/*
 * Command-line tool that renders the plate impulse response, the five SVG icons and the four PNG
 * images into the folder named by its single argument, replacing any files of the same names.
 * Three lambdas share that folder and one success flag; text and PNG bytes both go through
 * writeData. A failed write is reported and the remaining files are still written. The exit code
 * is 0 on success, 1 for a missing folder or any failed write, and 2 for a wrong argument count.
 */
#include "Artwork.h"
#include "PlateImpulseResponse.h"

#include "resources/ZelvorResources.h"

#include <iostream>

// Writes the generated resources into the given folder (resources/ of the
// repository): the plate impulse response, the icons and the images. The fonts
// there are not generated; the images are drawn with the embedded bold font.
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: zelvor_resource_generator <resources folder>\n";
        return 2;
    }

    // The typeface creation and image drawing below rely on JUCE's GUI subsystems, so this must
    // exist before them and live until main returns.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // A relative argument is resolved against the working directory.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (! folder.isDirectory())
    {
        std::cerr << "not a folder: " << folder.getFullPathName() << "\n";
        return 1;
    }

    bool ok = true;
    const auto writeData = [&] (const char* name, const void* data, size_t size)
    {
        const auto file = folder.getChildFile (name);
        if (! file.replaceWithData (data, size))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            ok = false;
        }
    };
    const auto writeText = [&] (const char* name, const juce::String& text)
    {
        // Only the string's UTF-8 bytes are written, with no terminating null and no byte-order
        // mark.
        const auto utf8 = text.toStdString();
        writeData (name, utf8.data(), utf8.size());
    };
    const auto writePng = [&] (const char* name, const juce::Image& image)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        writeData (name, png.getData(), png.getDataSize());
    };

    const auto wav = PlateImpulseResponse::makeWavFile (PlateImpulseResponse::render());
    writeData ("plate_impulse_response.wav", wav.getData(), wav.getSize());

    // Built from the TTF bytes compiled into ZelvorResources, so the drawn text does not depend on
    // the fonts installed on the machine.
    const juce::Font boldFont (juce::Typeface::createSystemTypefaceFor (ZelvorResources::boldFontTtf,
                                                                       (size_t) ZelvorResources::boldFontTtfSize));

    writeText ("help_icon.svg", Artwork::makeHelpIcon (boldFont));
    writeText ("save_icon.svg", Artwork::makeSaveIcon());
    writeText ("delete_icon.svg", Artwork::makeDeleteIcon());
    writeText ("previous_icon.svg", Artwork::makePreviousIcon());
    writeText ("next_icon.svg", Artwork::makeNextIcon());

    writePng ("knob.png", Artwork::makeKnobImage());
    writePng ("ring.png", Artwork::makeRingImage());
    writePng ("threshold_label.png", Artwork::makeThresholdLabelImage (boldFont));
    writePng ("product_wordmark.png", Artwork::makeProductWordmarkImage (boldFont));

    return ok ? 0 : 1;
}
