#include "editor/HexBackground.h"
#include "editor/PlateLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

// A full repaint of the editor's area at its default size, 920 x 420, into a
// software image. Until the editor window is on this branch, the stand-in is
// its two heaviest layers: the hexagon background and thirteen Plate knobs at
// the main page's knob sizes.
namespace
{
class EditorStandIn : public juce::Component
{
public:
    EditorStandIn()
    {
        addAndMakeVisible (background);

        for (auto& knob : knobs)
        {
            knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            knob.setLookAndFeel (&lookAndFeel);
            knob.setValue (0.3);
            addAndMakeVisible (knob);
        }

        setSize (920, 420);
    }

    ~EditorStandIn() override
    {
        for (auto& knob : knobs)
            knob.setLookAndFeel (nullptr);
    }

    void resized() override
    {
        background.setBounds (getLocalBounds());

        // The three large knobs, then ten more in the background's knob cells.
        knobs[0].setBounds (0, 71, 143, 143);
        knobs[1].setBounds (178, 69, 105, 105);
        knobs[2].setBounds (64, 176, 235, 227);

        const std::array<std::pair<size_t, size_t>, 10> cells { { { 4, 2 }, { 5, 2 }, { 6, 2 }, { 7, 2 }, { 8, 2 },
                                                                  { 4, 3 }, { 5, 3 }, { 6, 3 }, { 7, 3 }, { 8, 3 } } };
        for (size_t k = 0; k < cells.size(); ++k)
            knobs[k + 3].setBounds (background.getCellBounds (cells[k].first, cells[k].second));
    }

private:
    PlateLookAndFeel lookAndFeel;
    HexBackground background { 10, 6, 1.0f / 9.0f, -1.0f / 9.0f, -0.106f };
    std::array<juce::Slider, 13> knobs;
};

void BM_EditorFullRepaintStandIn (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    EditorStandIn editor;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (460, 210));
    }
}
} // namespace

BENCHMARK (BM_EditorFullRepaintStandIn)->Unit (benchmark::kMillisecond);
