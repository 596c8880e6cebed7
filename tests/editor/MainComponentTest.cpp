/*
 * Drives the editor's main page after its switch to the Plate layout, through the EditorTest
 * fixture (editor, processor, tree, value and openEditor). The tables bind each knob member to its
 * label, suffix, parameter and help key, and to the grid cell it must fill. They also give the
 * exact bounds of the three large knobs at three window sizes. The tests check layout against
 * hexBackground's cell bounds and registration in hexGridColorManager. They check that each knob
 * moves only its own parameter, and that reopening the editor or pressing an algorithm key keeps
 * values. Further tests cover the child order and look, and that a direct timer call copies the
 * processor's levels to the meters.
 */
#include "EditorTestSupport.h"

#include "editor/TooltipTexts.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Member pointers let one table reach each knob's shared pointer on whatever page() returns,
// through page().*knob.
struct KnobBinding
{
    const char* name;
    std::shared_ptr<ZelButtonComponent> MainComponent::*knob;
    const char* label;
    const char* suffix;
    // The parameter the knob must move; the damping frequency knob binds to the Plate variant
    // dampingFreq_plate.
    const char* parameterId;
    // Key looked up in TooltipTexts; the size knob uses the Plate key sizeKnobPlate, not the Rooms
    // one.
    const char* helpKey;
};

// The page after the editor's switch to the Plate layout.
const KnobBinding knobBindings[] {
    { "mix", &MainComponent::mixKnob, "Mix", " %", ParameterIds::mix, "mixKnob" },
    { "decay", &MainComponent::decayKnob, "Decay", "", ParameterIds::decay, "decayKnob" },
    { "damping frequency", &MainComponent::dampingFrequencyKnob, "Frequency", " Hz", ParameterIds::dampingFreq_plate, "dampingFrequencyKnob" },
    { "predelay", &MainComponent::predelayKnob, "PreDelay", " ms", ParameterIds::predelayMs, "preDelayKnob" },
    { "damping intensity", &MainComponent::dampingIntensityKnob, "Intensity", " %", ParameterIds::dampingIntensity, "dampingIntensityKnob" },
    { "shape", &MainComponent::shapeKnob, "Character", "", ParameterIds::character, "characterKnob" },
    { "size", &MainComponent::sizeKnob, "Size", " m", ParameterIds::size, "sizeKnobPlate" },
    { "modulation rate", &MainComponent::modulationRateKnob, "Rate", " Hz", ParameterIds::modulationFrequency, "modulationFrequencyKnob" },
    { "modulation depth", &MainComponent::modulationDepthKnob, "Depth", " %", ParameterIds::modulationWidth, "modulationWidthKnob" },
    { "low cut", &MainComponent::lowCutKnob, "Low Cut", " Hz", ParameterIds::lowCut, "lowCutKnob" },
    { "high cut", &MainComponent::highCutKnob, "High Cut", " Hz", ParameterIds::highCut, "highCutKnob" },
    { "tilt", &MainComponent::tiltKnob, "Tilt", "", ParameterIds::tilt, "tiltKnob" },
    { "ducking speed", &MainComponent::duckingSpeedKnob, "Speed", " %", ParameterIds::duckingSpeed, "duckingSpeedKnob" },
};

// A knob that fills exactly one hexBackground cell; mix, predelay and decay are left out because
// pageLayoutCases gives their bounds explicitly.
struct KnobCell
{
    std::shared_ptr<ZelButtonComponent> MainComponent::*knob;
    int column;
    int row;
};

// Ten single-cell knobs, listed by column then row, the same order as the registry keys read in
// FilesKnobsAndDuckingMeterUnderTheirCells.
const KnobCell knobCells[] {
    { &MainComponent::tiltKnob, 4, 2 }, { &MainComponent::highCutKnob, 4, 3 }, { &MainComponent::sizeKnob, 5, 3 },
    { &MainComponent::dampingFrequencyKnob, 6, 3 }, { &MainComponent::modulationDepthKnob, 7, 3 },
    { &MainComponent::lowCutKnob, 4, 4 }, { &MainComponent::shapeKnob, 5, 4 },
    { &MainComponent::dampingIntensityKnob, 6, 4 }, { &MainComponent::modulationRateKnob, 7, 4 },
    { &MainComponent::duckingSpeedKnob, 8, 4 },
};

// Expected page bounds for one window size: the three large knobs, plus the threshold slider's
// drag sensitivity in pixels.
struct PageLayoutCase
{
    int width;
    int height;
    juce::Rectangle<int> mix, predelay, decay;
    int dragDistance;
};

// 920 by 420 is the default size; the other two keep roughly its aspect ratio, and at every size
// the drag distance equals the mix knob's height, for example 143 at the default size.
const PageLayoutCase pageLayoutCases[] {
    { 920, 420, { 0, 71, 143, 143 }, { 178, 69, 105, 105 }, { 64, 176, 235, 227 }, 143 },
    { 694, 316, { 0, 54, 107, 107 }, { 134, 52, 79, 79 }, { 49, 133, 177, 171 }, 107 },
    { 1500, 684, { 0, 116, 233, 233 }, { 290, 113, 171, 171 }, { 105, 287, 383, 369 }, 233 },
};

/** Moves the slider to the given normalised position of its bound parameter. */
void moveTo (juce::Slider& slider, juce::RangedAudioParameter& parameter, float proportion)
{
    // A synchronous notification lets the slider's listeners run before the call returns, so the
    // check that follows already sees the parameter moved.
    slider.setValue (parameter.convertFrom0to1 (proportion), juce::sendNotificationSync);
}

class MainPageTest : public EditorTest
{
protected:
    // Short name for the main page, which the fixture's editor owns as a member.
    MainComponent& page() { return editor->mainComponent; }
};
} // namespace

TEST_F (MainPageTest, LaysOutKnobsMetersAndSliderAtEverySize)
{
    for (const auto& c : pageLayoutCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // Resizing the editor must lay the page out over the whole window at that size.
        editor->setSize (c.width, c.height);

        EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (page().mixKnob->getBounds(), c.mix);
        EXPECT_EQ (page().predelayKnob->getBounds(), c.predelay);
        EXPECT_EQ (page().decayKnob->getBounds(), c.decay);

        auto& background = editor->hexBackground;

        // Each small knob must match the hexBackground cell it is listed under, at every size.
        for (const auto& cell : knobCells)
            EXPECT_EQ ((page().*cell.knob)->getBounds(), background.getCellBounds ((size_t) cell.column, (size_t) cell.row))
                << cell.column << ", " << cell.row;

        // The five section labels fill cells 5 to 9 of row 2, in the same order as labelKeys in
        // EveryControlCarriesItsHelpText.
        for (size_t i = 0; i < page().sectionLabels.size(); ++i)
            EXPECT_EQ (page().sectionLabels[i].getBounds(), background.getCellBounds (5 + i, 2));

        // A drag over the meter height moves the threshold through its whole range.
        EXPECT_EQ (page().thresholdSlider.getMouseDragSensitivity(), c.dragDistance);
    }
}

TEST_F (MainPageTest, MeterColumnHangsFromItsCellAtTheDefaultSize)
{
    // At the default size cell (9, 3) is 102 by 89 pixels with its top at 221; the meters below
    // are placed relative to it.
    ASSERT_EQ (editor->hexBackground.getCellBounds (9, 3), juce::Rectangle<int> (869, 221, 102, 89));

    // The ducking meter shares the cell's left edge, starts 4 pixels below its top and is 143
    // tall, so it runs past the cell's bottom at 310 down to 368.
    EXPECT_EQ (page().duckingMeter->getBounds(), juce::Rectangle<int> (869, 225, 18, 143));
    EXPECT_EQ (page().inputMeter.getBounds(), juce::Rectangle<int> (849, 225, 6, 143));
    // The input meter sits 14 pixels left of the ducking meter, and the slider spans x 830 to 850,
    // 26 pixels taller than the meters and starting 12 above them.
    EXPECT_EQ (page().thresholdSlider.getBounds(), juce::Rectangle<int> (830, 213, 20, 169));
}

TEST_F (MainPageTest, FilesKnobsAndDuckingMeterUnderTheirCells)
{
    const auto& registry = editor->hexGridColorManager.cellComponents;

    EXPECT_EQ (registry.at ({ 1, 2 }), page().mixKnob);
    EXPECT_EQ (registry.at ({ 2, 2 }), page().predelayKnob);
    EXPECT_EQ (registry.at ({ 2, 3 }), page().decayKnob);
    EXPECT_EQ (registry.at ({ 9, 3 }), page().duckingMeter);

    for (const auto& cell : knobCells)
        EXPECT_EQ (registry.at ({ cell.column, cell.row }), page().*cell.knob);

    // Fourteen entries: the ten single-cell knobs, the three large knobs and the ducking meter, so
    // nothing else is registered.
    EXPECT_EQ (registry.size(), 14u);
}

TEST_F (MainPageTest, KnobsShowTheirPlateLabelsAndMoveTheirParameters)
{
    for (const auto& binding : knobBindings)
    {
        SCOPED_TRACE (binding.name);
        auto& knob = *(page().*binding.knob);
        auto& parameter = *tree().getParameter (binding.parameterId);

        EXPECT_EQ (knob.nameLabel.getText(), binding.label);
        EXPECT_EQ (knob.slider.getTextValueSuffix(), binding.suffix);

        // Two positions in opposite halves of the range show that the binding follows the knob
        // both ways, not just that a default value happens to match.
        moveTo (knob.slider, parameter, 0.25f);
        EXPECT_NEAR (parameter.getValue(), 0.25f, 0.01f);
        moveTo (knob.slider, parameter, 0.75f);
        EXPECT_NEAR (parameter.getValue(), 0.75f, 0.01f);
    }

    auto& threshold = *tree().getParameter (ParameterIds::duckingAmount);
    moveTo (page().thresholdSlider, threshold, 0.4f);
    EXPECT_NEAR (threshold.getValue(), 0.4f, 0.01f);
    // The threshold slider is bound to duckingAmount and drawn vertically, and a click on its
    // track does not jump the value to the pointer.
    EXPECT_EQ (page().thresholdSlider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_FALSE (page().thresholdSlider.getSliderSnapsToMousePosition());

    // After all these moves the page still reports algorithm 3, the value it holds for the Plate
    // layout.
    EXPECT_EQ (page().currentAlgorithm, 3);
}

TEST_F (MainPageTest, NothingMovesDiffusion)
{
    auto& diffusion = *tree().getParameter (ParameterIds::diffusion);
    // Diffusion has no knob on this page, so its value is compared exactly after every other
    // control has been moved.
    const auto before = diffusion.getValue();

    // Every bound knob, and then the threshold, is pushed to 0.9.
    for (const auto& binding : knobBindings)
        moveTo ((page().*binding.knob)->slider, *tree().getParameter (binding.parameterId), 0.9f);

    moveTo (page().thresholdSlider, *tree().getParameter (ParameterIds::duckingAmount), 0.9f);
    EXPECT_EQ (diffusion.getValue(), before);
}

TEST_F (MainPageTest, OpeningTheEditorKeepsEveryValue)
{
    // The editor is destroyed first so the values are set while no knobs are attached, as when a
    // host restores a project before opening the editor.
    editor.reset();

    // Values apart from their defaults and from each other, as a saved project would have them.
    const std::pair<const char*, float> values[] {
        { ParameterIds::diffusion, 0.15f }, { ParameterIds::character, 0.85f }, { ParameterIds::dampingFreq_plate, 0.37f },
        { ParameterIds::decay, 0.6f }, { ParameterIds::size, 0.2f },
    };

    // Values as value() reads them, keyed by parameter id, taken while no editor exists.
    std::map<juce::String, float> before;

    for (const auto& [id, proportion] : values)
    {
        tree().getParameter (id)->setValueNotifyingHost (proportion);
        before[id] = value (id);
    }

    // Building a fresh editor runs its switch to the Plate layout, which must not write any of
    // these parameters.
    editor = openEditor();

    // The tolerance is relative, 1e-5 of the stored value's magnitude, so a value of exactly zero
    // would have to match exactly.
    for (const auto& [id, proportion] : values)
        EXPECT_NEAR (value (id), before[id], std::abs (before[id]) * 1.0e-5f) << id;

    // The knobs show their own parameters' values.
    EXPECT_NEAR (page().shapeKnob->slider.getValue(), tree().getParameter (ParameterIds::character)->convertFrom0to1 (0.85f), 1.0e-3);
    // Both knobs, the shape knob above included, must show the values set while no editor existed,
    // so the new editor read the parameters instead of pushing slider values into them.
    EXPECT_NEAR (page().dampingFrequencyKnob->slider.getValue(), tree().getParameter (ParameterIds::dampingFreq_plate)->convertFrom0to1 (0.37f), 1.0e-2);
}

TEST_F (MainPageTest, SwitchCarriesAZeroPositionToTheRangeStart)
{
    auto& frequency = *tree().getParameter (ParameterIds::dampingFreq_plate);
    // A normalised 0 is the edge case here; switching with key 3 must keep it at 0.
    frequency.setValueNotifyingHost (0.0f);

    page().switchAlgorithm (3);

    EXPECT_EQ (frequency.getValue(), 0.0f);
    // getRawParameterValue gives the value in the parameter's own range, so it is compared with
    // the range start rather than with 0.
    EXPECT_EQ (tree().getRawParameterValue (ParameterIds::dampingFreq_plate)->load(), frequency.getNormalisableRange().start);
}

TEST_F (MainPageTest, KeysWithoutParametersChangeNothing)
{
    const auto frequency = value (ParameterIds::dampingFreq_plate);

    // Only key 3 acts here; keys 0, 1, 2 and 4 must leave the algorithm, the Plate damping
    // frequency and the shape knob's label as they were.
    for (const auto key : { 0, 1, 2, 4 })
        page().switchAlgorithm (key);

    EXPECT_EQ (page().currentAlgorithm, 3);
    EXPECT_EQ (value (ParameterIds::dampingFreq_plate), frequency);
    EXPECT_EQ (page().shapeKnob->nameLabel.getText(), "Character");
}

TEST_F (MainPageTest, EveryControlCarriesItsHelpText)
{
    TooltipTexts texts;

    for (const auto& binding : knobBindings)
        EXPECT_EQ ((page().*binding.knob)->slider.getTooltip(), texts.helpTextFor (binding.helpKey)) << binding.name;

    // Same order as sectionLabels, which sit over the tone, shape, damping, mod and ducking cells.
    const char* labelKeys[] { "toneLabel", "shapeLabel", "dampingLabel", "modLabel", "duckingLabel" };
    for (size_t i = 0; i < page().sectionLabels.size(); ++i)
    {
        EXPECT_EQ (page().sectionLabels[i].getTooltip(), texts.helpTextFor (labelKeys[i]));
        EXPECT_TRUE (page().sectionLabels[i].getText().isEmpty());
    }

    EXPECT_EQ (page().thresholdSlider.getTooltip(), texts.helpTextFor ("duckingThresholdSlider"));
    EXPECT_EQ (page().duckingMeter->getTooltip(), texts.helpTextFor ("duckingMeter"));
    // The meter's component name is the same key its help text is looked up by.
    EXPECT_EQ (page().duckingMeter->getName(), "duckingMeter");

    // The Rooms texts of the two knobs the Plate layout takes over never show.
    for (const auto& binding : knobBindings)
        for (const auto* roomsKey : { "diffusionKnob", "sizeKnobRooms" })
            EXPECT_NE ((page().*binding.knob)->slider.getTooltip(), texts.helpTextFor (roomsKey));
}

TEST_F (MainPageTest, ChildrenStackInTheirOrderWithThePlateLook)
{
    auto& p = page();
    // Index 0 is the back of the z-order, so the section labels are painted first and the
    // threshold slider last, on top of everything.
    const juce::Component* expectedOrder[] {
        &p.sectionLabels[0], &p.sectionLabels[1], &p.sectionLabels[2], &p.sectionLabels[3], &p.sectionLabels[4],
        p.decayKnob.get(), p.mixKnob.get(), p.dampingFrequencyKnob.get(), p.predelayKnob.get(),
        p.dampingIntensityKnob.get(), p.shapeKnob.get(), p.sizeKnob.get(), p.modulationRateKnob.get(),
        p.modulationDepthKnob.get(), p.highCutKnob.get(), p.lowCutKnob.get(), p.tiltKnob.get(),
        p.duckingSpeedKnob.get(), &p.inputMeter, p.duckingMeter.get(), &p.thresholdSlider,
    };

    // The count is asserted first so the loop below cannot index past the end of expectedOrder.
    ASSERT_EQ (p.getNumChildComponents(), (int) std::size (expectedOrder));

    for (int i = 0; i < p.getNumChildComponents(); ++i)
        EXPECT_EQ (p.getChildComponent (i), expectedOrder[i]) << i;

    // The sliders use the plateLookAndFeel owned by the editor's hexGridColorManager.
    EXPECT_EQ (&p.mixKnob->slider.getLookAndFeel(), &editor->hexGridColorManager.plateLookAndFeel);
    // The tint equals the palette's Plate "shape" entry.
    EXPECT_EQ (p.duckingMeter->tintColour, juce::Colour (0xff69698a));

    // The three large knobs carry their own proportions.
    EXPECT_EQ (p.mixKnob->textBoxWidthFraction, 0.5f);
    // The tilt knob fills a single cell and still carries its own label height, 0.23 against the
    // decay knob's 0.12.
    EXPECT_EQ (p.decayKnob->labelHeightFraction, 0.12f);
    EXPECT_EQ (p.predelayKnob->textBoxWidthFraction, 0.4f);
    EXPECT_EQ (p.tiltKnob->labelHeightFraction, 0.23f);
}

TEST_F (MainPageTest, MetersFollowTheProcessorsLevels)
{
    // At this rate and block size, 100 blocks cover 51200 samples, a little over a second.
    processor->prepareToPlay (48000.0, 512);

    // A loud left and a quiet right channel, well above the ducking threshold.
    tree().getParameter (ParameterIds::duckingAmount)->setValueNotifyingHost (0.5f);
    // Two channels of 512 samples, refilled before every block because processBlock writes its
    // output into the same buffer.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The phase runs on the absolute sample index, block * 512 + i, so the 220 Hz sine
            // stays continuous across block boundaries.
            const auto phase = juce::MathConstants<float>::twoPi * 220.0f * (float) (block * 512 + i) / 48000.0f;
            buffer.setSample (0, i, 0.9f * std::sin (phase));
            buffer.setSample (1, i, 0.05f * std::sin (phase));
        }

        processor->processBlock (buffer, midi);
    }

    // The timer callback is called directly because the tests run no message loop to fire it.
    page().timerCallback();

    // The input meter shows the louder channel; the two channels must differ so that taking the
    // maximum is actually tested.
    const auto input = std::max (processor->getInputLevel (0), processor->getInputLevel (1));
    EXPECT_NE (processor->getInputLevel (0), processor->getInputLevel (1));
    EXPECT_GT (input, -20.0f);
    EXPECT_EQ (page().inputMeter.level, input);
    EXPECT_EQ (page().duckingMeter->reverbLevel, std::max (processor->getWetLevel (0), processor->getWetLevel (1)));
    EXPECT_GT (page().duckingMeter->reverbLevel, -60.0f);
    // The ducking bar takes the smaller of the two gains, while the reverb bar takes the larger
    // wet level.
    EXPECT_EQ (page().duckingMeter->duckingGain, std::min (processor->getDuckingGain (0), processor->getDuckingGain (1)));

    EXPECT_TRUE (page().isTimerRunning());
    // The page refreshes on a 41 ms timer, about 24 times a second.
    EXPECT_EQ (page().getTimerInterval(), 41);
}
