/*
 * Builds and runs the editor's control page. The constructor creates every knob, binds each knob's
 * slider to a parameter through an attachment slot, sets help texts and starts a 41 ms timer.
 * resized places the controls on the background's hexagon cells and registers them with the colour
 * manager. timerCallback copies levels from the processor into the two meters, and switchAlgorithm
 * re-binds the algorithm-dependent knobs while carrying the damping frequency over. bind is the
 * single path by which an attachment is made, so a slot holds at most one binding at a time.
 */
#include "editor/MainComponent.h"

#include "editor/HexBackground.h"
#include "processor/ZelvorAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
// Knobs are held by shared pointer so that resized can pass the same pointer to the colour
// manager's registerComponent.
std::shared_ptr<ZelButtonComponent> makeKnob (const char* name, const char* suffix)
{
    return std::make_shared<ZelButtonComponent> (name, suffix);
}

// Sets the label height, text-box height and text-box width as fractions of the knob's own size.
// Knobs never passed here keep their class's defaults.
void setProportions (ZelButtonComponent& knob, float labelHeight, float textBoxHeight, float textBoxWidth)
{
    knob.labelHeightFraction = labelHeight;
    knob.textBoxHeightFraction = textBoxHeight;
    knob.textBoxWidthFraction = textBoxWidth;
}
} // namespace

// Members are initialised in header declaration order, so meterRangeFloor (-60) is already set
// when the meters are built from it. The input meter spans -60 to 0, and the ducking meter gets
// one range from -60 up to 0 and one from 0 down to -60. The damping-frequency map starts with key
// 3 only.
MainComponent::MainComponent (ZelvorAudioProcessor& processor, juce::AudioProcessorValueTreeState& tree,
                              zel::HexGridColorManager* manager)
    : audioProcessor (processor),
      parameterTree (tree),
      dampingFrequencyIds { { 3, ParameterIds::dampingFreq_plate } },
      mixKnob (makeKnob ("Mix", " %")),
      decayKnob (makeKnob ("Decay", "")),
      dampingFrequencyKnob (makeKnob ("Frequency", " Hz")),
      predelayKnob (makeKnob ("PreDelay", " ms")),
      dampingIntensityKnob (makeKnob ("Intensity", " %")),
      shapeKnob (makeKnob ("Diffusion", " %")),
      sizeKnob (makeKnob ("Size", " m")),
      modulationRateKnob (makeKnob ("Rate", " Hz")),
      modulationDepthKnob (makeKnob ("Depth", " %")),
      lowCutKnob (makeKnob ("Low Cut", " Hz")),
      highCutKnob (makeKnob ("High Cut", " Hz")),
      tiltKnob (makeKnob ("Tilt", "")),
      duckingSpeedKnob (makeKnob ("Speed", " %")),
      inputMeter (juce::Range<float> (meterRangeFloor, 0.0f)),
      duckingMeter (std::make_shared<DuckingMeter> (DuckingMeter::ValueRange { meterRangeFloor, 0.0f },
                                                    DuckingMeter::ValueRange { 0.0f, meterRangeFloor })),
      colourManager (manager)
{
    // The colour manager must be non-null and must outlive this component, since its look-and-feel
    // and background are used here and in resized. The destructor clears the look-and-feel again.
    setLookAndFeel (&colourManager->plateLookAndFeel);
    duckingMeter->tintColour = algorithmColours[2]["shape"];
    // The meters are refreshed about 24 times a second (1000 / 41 ≈ 24.4).
    startTimer (41);

    // Holds one help key per section label, in label order. The loop below indexes this array by
    // the label count, so both must stay five long.
    const char* labelHelpKeys[] = { "toneLabel", "shapeLabel", "dampingLabel", "modLabel", "duckingLabel" };

    for (auto& label : sectionLabels)
        addAndMakeVisible (label);

    for (size_t i = 0; i < sectionLabels.size(); ++i)
        sectionLabels[i].setTooltip (helpTextFor (labelHelpKeys[i]));

    setProportions (*decayKnob, 0.12f, 0.10f, 0.28f);
    addAndMakeVisible (*decayKnob);
    bind (decaySlot, ParameterIds::decay, decayKnob->slider);

    setProportions (*mixKnob, 0.18f, 0.15f, 0.5f);
    addAndMakeVisible (*mixKnob);
    bind (mixSlot, ParameterIds::mix, mixKnob->slider);

    addAndMakeVisible (*dampingFrequencyKnob);
    bind (dampingFrequencySlot, ParameterIds::dampingFreq_plate, dampingFrequencyKnob->slider);

    setProportions (*predelayKnob, 0.18f, 0.15f, 0.4f);
    addAndMakeVisible (*predelayKnob);
    bind (predelaySlot, ParameterIds::predelayMs, predelayKnob->slider);

    // These knobs keep their default proportions. Each entry pairs a reference to the knob pointer
    // with its attachment slot and parameter id.
    const std::pair<std::shared_ptr<ZelButtonComponent>&, std::pair<Slot, const char*>> defaultKnobs[] {
        { dampingIntensityKnob, { dampingIntensitySlot, ParameterIds::dampingIntensity } },
        { shapeKnob, { shapeSlot, ParameterIds::diffusion } },
        { sizeKnob, { sizeSlot, ParameterIds::size } },
        { modulationRateKnob, { modulationRateSlot, ParameterIds::modulationFrequency } },
        { modulationDepthKnob, { modulationDepthSlot, ParameterIds::modulationWidth } },
        { highCutKnob, { highCutSlot, ParameterIds::highCut } },
        { lowCutKnob, { lowCutSlot, ParameterIds::lowCut } },
        { tiltKnob, { tiltSlot, ParameterIds::tilt } },
        { duckingSpeedKnob, { duckingSpeedSlot, ParameterIds::duckingSpeed } },
    };

    for (const auto& [knob, binding] : defaultKnobs)
    {
        addAndMakeVisible (*knob);
        bind (binding.first, binding.second, knob->slider);
    }

    // This is set after the binds. switchAlgorithm looks up both this key and the new one, and
    // only key 3 is in dampingFrequencyIds, so only switchAlgorithm(3) gets past its first check.
    currentAlgorithm = 3;

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (*duckingMeter);
    duckingMeter->setName ("duckingMeter");

    // With snapping off, a click does not jump the threshold to the mouse position. The value
    // moves only by dragging, at the sensitivity set in resized.
    thresholdSlider.setSliderStyle (juce::Slider::LinearVertical);
    thresholdSlider.setSliderSnapsToMousePosition (false);
    addAndMakeVisible (thresholdSlider);
    bind (thresholdSlot, ParameterIds::duckingAmount, thresholdSlider);

    // The size knob starts with the rooms help text; switchAlgorithm(3) replaces it with the plate
    // text.
    const std::pair<std::shared_ptr<ZelButtonComponent>&, const char*> knobHelpKeys[] {
        { mixKnob, "mixKnob" },
        { decayKnob, "decayKnob" },
        { dampingFrequencyKnob, "dampingFrequencyKnob" },
        { predelayKnob, "preDelayKnob" },
        { dampingIntensityKnob, "dampingIntensityKnob" },
        { shapeKnob, "diffusionKnob" },
        { sizeKnob, "sizeKnobRooms" },
        { modulationRateKnob, "modulationFrequencyKnob" },
        { modulationDepthKnob, "modulationWidthKnob" },
        { lowCutKnob, "lowCutKnob" },
        { highCutKnob, "highCutKnob" },
        { tiltKnob, "tiltKnob" },
        { duckingSpeedKnob, "duckingSpeedKnob" },
    };

    for (const auto& [knob, key] : knobHelpKeys)
        knob->setTooltip (helpTextFor (key));

    thresholdSlider.setTooltip (helpTextFor ("duckingThresholdSlider"));
    duckingMeter->setTooltip (helpTextFor ("duckingMeter"));
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);
}

// Slot indexes attachments, which has numSlots entries. The attachment stays owned there until the
// slot is re-bound or the component is destroyed.
void MainComponent::bind (Slot slot, const juce::String& parameterId, juce::Slider& slider)
{
    attachments[slot].reset();
    attachments[slot] = std::make_unique<SliderAttachment> (parameterTree, parameterId, slider);
}

void MainComponent::switchAlgorithm (int algorithmKey)
{
    // Both keys must be in dampingFrequencyIds, otherwise nothing changes, not even
    // currentAlgorithm.
    const auto newIdEntry = dampingFrequencyIds.find (algorithmKey);
    const auto oldIdEntry = dampingFrequencyIds.find (currentAlgorithm);

    if (newIdEntry == dampingFrequencyIds.end() || oldIdEntry == dampingFrequencyIds.end())
        return;

    const juce::String oldId (oldIdEntry->second);
    const juce::String newId (newIdEntry->second);
    // currentAlgorithm is updated before the parameter lookups, so the new key stays recorded even
    // when a parameter is missing below.
    currentAlgorithm = algorithmKey;

    const auto* oldParameter = parameterTree.getParameter (oldId);
    const auto* newParameter = parameterTree.getParameter (newId);

    if (oldParameter == nullptr || newParameter == nullptr)
        return;

    // Carries the old parameter's position over to the new one's range.
    const auto proportion = oldParameter->getValue();
    // The knob is re-bound first, so it is already attached to newId when the carried value is
    // written below.
    bind (dampingFrequencySlot, newId, dampingFrequencyKnob->slider);

    const auto& range = newParameter->getNormalisableRange();
    // A normalised position p becomes start + (end − start) · p^(1/skew), since 10^(log10 p /
    // skew) equals p^(1/skew). For example, p = 0.25, skew 0.5 and a 20–20000 range give 0.25² =
    // 0.0625, then 20 + 19980 · 0.0625 = 1268.75. A p of 0 gives the range start.
    const auto value = range.start + (range.end - range.start) * powf (10.0f, log10f (proportion) / range.skew);
    // The value is written in plain units through the tree's Value, not through the attachment.
    parameterTree.getParameterAsValue (newId).setValue ((double) value);

    // Only key 3 turns the shape knob into Character, with no suffix and its own parameter and
    // help text.
    if (algorithmKey == 3)
    {
        sizeKnob->setTooltip (helpTextFor ("sizeKnobPlate"));
        shapeKnob->nameLabel.setText ("Character", juce::dontSendNotification);
        shapeKnob->slider.setTextValueSuffix ({});
        shapeKnob->setTooltip (helpTextFor ("characterKnob"));
        bind (shapeSlot, ParameterIds::character, shapeKnob->slider);
    }

    // Decay and size are re-bound to the same ids on every switch that reaches this point, so
    // their knobs re-read the current values.
    bind (decaySlot, ParameterIds::decay, decayKnob->slider);
    bind (sizeSlot, ParameterIds::size, sizeKnob->slider);
}

void MainComponent::paint (juce::Graphics&)
{
}

void MainComponent::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // n rounds each fractional coordinate to the nearest pixel.
    const auto n = [] (float value) { return juce::roundToInt (value); };

    const auto& background = *colourManager->backgroundComponent;
    // Cell bounds come from the background component held by the colour manager, with columns and
    // rows in its grid.
    const auto cell = [&background] (size_t column, size_t row) { return background.getCellBounds (column, row); };

    // place puts a knob exactly on a cell and registers it under the same (column, row).
    const auto place = [this, &cell] (const std::shared_ptr<ZelButtonComponent>& knob, int column, int row)
    {
        knob->setBounds (cell ((size_t) column, (size_t) row));
        colourManager->registerComponent ({ column, row }, knob);
    };

    // The five section labels take cells (5, 2) to (9, 2), in label order.
    for (size_t i = 0; i < sectionLabels.size(); ++i)
        sectionLabels[i].setBounds (cell (5 + i, 2));

    // Mix, predelay and decay are sized from the window rather than from cells, but are still
    // registered under cells (1, 2), (2, 2) and (2, 3). Their sizes scale with height alone.
    mixKnob->setBounds (0, n (0.17f * height), n (0.34f * height), n (0.34f * height));
    colourManager->registerComponent ({ 1, 2 }, mixKnob);
    predelayKnob->setBounds (n (0.193f * width), n (0.165f * height), n (0.25f * height), n (0.25f * height));
    colourManager->registerComponent ({ 2, 2 }, predelayKnob);
    decayKnob->setBounds (n (0.07f * width), n (0.42f * height), n (0.56f * height), n (0.54f * height));
    colourManager->registerComponent ({ 2, 3 }, decayKnob);

    place (tiltKnob, 4, 2);
    place (highCutKnob, 4, 3);
    place (sizeKnob, 5, 3);
    place (dampingFrequencyKnob, 6, 3);
    place (modulationDepthKnob, 7, 3);
    place (lowCutKnob, 4, 4);
    place (shapeKnob, 5, 4);
    place (dampingIntensityKnob, 6, 4);
    place (modulationRateKnob, 7, 4);
    place (duckingSpeedKnob, 8, 4);

    // The meter column hangs from cell (9, 3): the ducking meter on the cell,
    // the input meter left of it and the taller threshold slider left of that.
    const auto meterCell = cell (9, 3);
    const auto cx = (float) meterCell.getX();
    const auto cy = (float) meterCell.getY();
    // At a height of 564 this gives 198 − 5.64 = 192.36 px, and the meters start 5.64 px below the
    // cell's top.
    const auto meterHeight = (height * 198.0f) / 564.0f - 0.01f * height;
    const auto meterTop = cy + 0.01f * height;
    // The input meter's left edge sits 0.022 · width left of the cell, for example 22 px at a
    // width of 1000. Its 6 px width then leaves a 16 px gap before the 20 px ducking meter.
    const auto inputMeterX = cx - (0.02f * width) * 0.8f - 0.006f * width;

    duckingMeter->setBounds (n (cx), n (meterTop), n (0.02f * width), n (meterHeight));
    colourManager->registerComponent ({ 9, 3 }, duckingMeter);

    inputMeter.setBounds (n (inputMeterX), n (meterTop), n (0.006f * width), n (meterHeight));

    // The slider is 1/0.85 times the meter height and is shifted up by half the excess, so its
    // middle lines up with the meters'. At 192.36 px it is about 226.3 px tall and 17 px higher.
    // Its right edge overlaps a third of the input meter's width, 2 px at width 1000.
    thresholdSlider.setBounds (n (inputMeterX - 0.022f * width + (0.006f * width) * 0.33f),
                               n (meterTop - (meterHeight / 0.85f - meterHeight) * 0.5f),
                               n (0.022f * width),
                               n (meterHeight / 0.85f));
    // Dragging across the meter's height sweeps the whole threshold range. The floor of 1 keeps
    // the sensitivity positive in a tiny window.
    thresholdSlider.setMouseDragSensitivity (std::max (1, (int) meterHeight));
}

void MainComponent::timerCallback()
{
    // The louder of channels 0 and 1 drives each level meter. The ducking display takes the lower
    // gain, which is the channel ducked harder.
    inputMeter.level = std::max (audioProcessor.getInputLevel (0), audioProcessor.getInputLevel (1));
    inputMeter.repaint();

    duckingMeter->reverbLevel = std::max (audioProcessor.getWetLevel (0), audioProcessor.getWetLevel (1));
    duckingMeter->duckingGain = std::min (audioProcessor.getDuckingGain (0), audioProcessor.getDuckingGain (1));
    duckingMeter->repaint();
}
