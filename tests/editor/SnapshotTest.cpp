#include "editor/DuckingMeter.h"
#include "editor/HexBackground.h"
#include "editor/HexGridColorManager.h"
#include "editor/SimpleHorizontalMeter.h"
#include "editor/ZelButtonComponent.h"

#include <gtest/gtest.h>

namespace
{
/** The background at the editor's default size with knobs, the threshold
    slider and both meters laid out on their cells the way the main page does,
    for a person to look at.
*/
class BuildingBlocksPage : public juce::Component
{
public:
    BuildingBlocksPage()
    {
        background.setGradientColour (manager.algorithmColours[2]["gradient"]);
        manager.currentGrid = manager.grids[2];
        background.setGridColours (manager.grids[2]);
        addAndMakeVisible (background);

        controls.setLookAndFeel (&manager.plateLookAndFeel);
        addAndMakeVisible (controls);

        for (const auto& knob : knobs)
        {
            knob.component->slider.setValue (knob.value);
            controls.addAndMakeVisible (*knob.component);
        }

        mix.component->labelHeightFraction = 0.18f;
        mix.component->textBoxHeightFraction = 0.15f;
        mix.component->textBoxWidthFraction = 0.5f;
        predelay.component->labelHeightFraction = 0.18f;
        predelay.component->textBoxHeightFraction = 0.15f;
        predelay.component->textBoxWidthFraction = 0.4f;
        decay.component->labelHeightFraction = 0.12f;
        decay.component->textBoxHeightFraction = 0.10f;
        decay.component->textBoxWidthFraction = 0.28f;

        inputMeter.level = -18.0f;
        duckingMeter->tintColour = duckingMeter->algorithmColours[2]["shape"];
        duckingMeter->duckingGain = -12.0f;
        duckingMeter->reverbLevel = -24.0f;
        threshold.setSliderStyle (juce::Slider::LinearVertical);
        threshold.setRange (0.1, 1.0, 0.001);
        threshold.setValue (0.6);

        controls.addAndMakeVisible (inputMeter);
        controls.addAndMakeVisible (*duckingMeter);
        controls.addAndMakeVisible (threshold);

        setSize (920, 420);
    }

    ~BuildingBlocksPage() override
    {
        controls.setLookAndFeel (nullptr);
    }

    // As the editor window does, under its layers.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        background.setBounds (getLocalBounds());
        controls.setBounds (getLocalBounds());

        const auto width = (float) getWidth();
        const auto height = (float) getHeight();
        const auto n = [] (float value) { return juce::roundToInt (value); };

        mix.component->setBounds (0, n (0.17f * height), n (0.34f * height), n (0.34f * height));
        predelay.component->setBounds (n (0.193f * width), n (0.165f * height), n (0.25f * height), n (0.25f * height));
        decay.component->setBounds (n (0.07f * width), n (0.42f * height), n (0.56f * height), n (0.54f * height));

        for (const auto& knob : knobs)
        {
            if (knob.sitsOnItsCell)
                knob.component->setBounds (background.getCellBounds ((size_t) knob.cell.column, (size_t) knob.cell.row));

            manager.registerComponent (knob.cell, knob.component);
        }

        const auto cell = background.getCellBounds (9, 3);
        const auto cx = (float) cell.getX();
        const auto cy = (float) cell.getY();
        const auto meterHeight = (height * 198.0f) / 564.0f - 0.01f * height;

        duckingMeter->setBounds (n (cx), n (cy + 0.01f * height), n (0.02f * width), n (meterHeight));
        inputMeter.setBounds (n (cx - (0.02f * width) * 0.8f - 0.006f * width), n (cy + 0.01f * height),
                              n (0.006f * width), n (meterHeight));
        threshold.setBounds (n (cx - (0.02f * width) * 0.8f - 0.006f * width - 0.022f * width + (0.006f * width) * 0.33f),
                             n ((cy + 0.01f * height) - (meterHeight / 0.85f - meterHeight) * 0.5f),
                             n (0.022f * width), n (meterHeight / 0.85f));
        manager.registerComponent ({ 9, 3 }, duckingMeter);
    }

    struct Knob
    {
        std::shared_ptr<ZelButtonComponent> component;
        HexCell cell;
        double value;
        bool sitsOnItsCell = true;
    };

    zel::HexGridColorManager manager { &background };
    HexBackground background { manager.columns, manager.rows, 1.0f / 9.0f, -(1.0f / 9.0f), -0.106f };
    juce::Component controls;

    Knob mix { std::make_shared<ZelButtonComponent> ("Mix", " %"), { 1, 2 }, 0.35, false };
    Knob predelay { std::make_shared<ZelButtonComponent> ("PreDelay", " ms"), { 2, 2 }, 0.1, false };
    Knob decay { std::make_shared<ZelButtonComponent> ("Decay", ""), { 2, 3 }, 0.6, false };

    std::vector<Knob> knobs {
        mix, predelay, decay,
        { std::make_shared<ZelButtonComponent> ("Tilt", ""), { 4, 2 }, 0.5 },
        { std::make_shared<ZelButtonComponent> ("High Cut", " Hz"), { 4, 3 }, 1.0 },
        { std::make_shared<ZelButtonComponent> ("Size", " m"), { 5, 3 }, 0.4 },
        { std::make_shared<ZelButtonComponent> ("Frequency", " Hz"), { 6, 3 }, 0.7 },
        { std::make_shared<ZelButtonComponent> ("Depth", " %"), { 7, 3 }, 0.2 },
        { std::make_shared<ZelButtonComponent> ("Low Cut", " Hz"), { 4, 4 }, 0.0 },
        { std::make_shared<ZelButtonComponent> ("Character", ""), { 5, 4 }, 0.8 },
        { std::make_shared<ZelButtonComponent> ("Intensity", " %"), { 6, 4 }, 0.5 },
        { std::make_shared<ZelButtonComponent> ("Rate", " Hz"), { 7, 4 }, 0.3 },
        { std::make_shared<ZelButtonComponent> ("Speed", " %"), { 8, 4 }, 0.5 },
    };

    SimpleHorizontalMeter inputMeter { { -60.0f, 0.0f } };
    std::shared_ptr<DuckingMeter> duckingMeter = std::make_shared<DuckingMeter> (DuckingMeter::ValueRange { -60.0f, 0.0f },
                                                                                 DuckingMeter::ValueRange { 0.0f, -60.0f });
    juce::Slider threshold;
};
} // namespace

TEST (EditorSnapshot, RendersWithoutADisplayAndWritesAPicture)
{
    BuildingBlocksPage page;

    EXPECT_EQ (page.duckingMeter->getBounds(), juce::Rectangle<int> (869, 225, 18, 143));
    EXPECT_EQ (page.inputMeter.getBounds(), juce::Rectangle<int> (849, 225, 6, 143));
    EXPECT_EQ (page.threshold.getBounds(), juce::Rectangle<int> (830, 213, 20, 169));
    EXPECT_EQ (page.mix.component->getBounds(), juce::Rectangle<int> (0, 71, 143, 143));
    EXPECT_EQ (page.predelay.component->getBounds(), juce::Rectangle<int> (178, 69, 105, 105));
    EXPECT_EQ (page.decay.component->getBounds(), juce::Rectangle<int> (64, 176, 235, 227));

    const auto snapshot = page.createComponentSnapshot (page.getLocalBounds());
    ASSERT_EQ (snapshot.getWidth(), 920);
    ASSERT_EQ (snapshot.getHeight(), 420);

    const auto directory = juce::File (ZELVOR_TEST_OUTPUT_DIR);
    ASSERT_TRUE (directory.createDirectory());
    const auto file = directory.getChildFile ("editor-building-blocks.png");
    file.deleteFile();

    {
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, stream));
    }

    EXPECT_GT (file.getSize(), 0);
}
