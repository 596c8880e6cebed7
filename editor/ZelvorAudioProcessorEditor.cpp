/*
 * Builds the plug-in window. The constructor wires the preset bar to the deletion overlay and the
 * hex background to its colour manager, and seeds the background from grid set 2. It then adds the
 * children in back-to-front order and fixes the size limits. resized lays the children out from
 * the current size, and the help toggle creates or destroys a tooltip window. A nested
 * look-and-feel supplies the embedded fonts and installs itself as the default.
 */
#include "editor/ZelvorAudioProcessorEditor.h"

#include "processor/ZelvorAudioProcessor.h"
#include "resources/ZelvorResources.h"

ZelvorAudioProcessorEditor::CustomFontLookAndFeel::CustomFontLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (this);
}

juce::Typeface::Ptr ZelvorAudioProcessorEditor::CustomFontLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Made once per module and shared by every editor.
    if (font.isBold())
    {
        // Function-local statics are created on first use, and C++ makes their initialisation
        // thread-safe, so each font face is parsed at most once.
        static const juce::Typeface::Ptr boldTypeface =
            juce::Typeface::createSystemTypefaceFor (ZelvorResources::boldFontTtf, (size_t) ZelvorResources::boldFontTtfSize);
        return boldTypeface;
    }

    static const juce::Typeface::Ptr regularTypeface =
        juce::Typeface::createSystemTypefaceFor (ZelvorResources::regularFontTtf, (size_t) ZelvorResources::regularFontTtfSize);
    return regularTypeface;
}

ZelvorAudioProcessorEditor::ZelvorAudioProcessorEditor (ZelvorAudioProcessor& processor,
                                                        juce::AudioProcessorValueTreeState& parameterTree,
                                                        Service::PresetManager& presetManager)
    : juce::AudioProcessorEditor (processor),
      processorRef (processor),
      presetPanel (presetManager, &presetDeletionOverlay),
      hexGridColorManager (&hexBackground),
      hexBackground (hexGridColorManager.columns, hexGridColorManager.rows, hexColumnPitch,
                     -(hexColumnPitch * hexColumnOffset), hexVerticalOffset),
      mainComponent (processor, parameterTree, &hexGridColorManager)
{
    constexpr size_t plateIndex = 2;

    hexBackground.setGradientColour (hexGridColorManager.algorithmColours[plateIndex]["gradient"]);
    // The manager stores the same grid set that the background receives on the next line, so both
    // start in step.
    hexGridColorManager.currentGrid = hexGridColorManager.grids[plateIndex];
    hexBackground.setGridColours (hexGridColorManager.grids[plateIndex]);

    mainComponent.switchAlgorithm (3);

    addAndMakeVisible (hexBackground);
    addAndMakeVisible (mainComponent);
    addAndMakeVisible (helpModeToggle);
    addAndMakeVisible (presetPanel);
    addChildComponent (presetDeletionOverlay);

    helpModeToggle.addListener (this);
    helpModeToggle.setClickingTogglesState (true);
    helpModeToggle.setLookAndFeel (&helpModeToggleLookAndFeel);
    helpModeToggle.setTooltip (helpTextFor ("helpModeButton"));

    // 920 / 420 ≈ 2.19, so after truncation the limits come to 694 × 316 and 1500 × 684.
    const auto ratio = defaultWidth / defaultHeight;
    getConstrainer()->setFixedAspectRatio (ratio);
    setResizeLimits ((int) minimumWidth, (int) (minimumWidth / ratio), (int) maximumWidth, (int) (maximumWidth / ratio));
    setSize ((int) defaultWidth, (int) defaultHeight);

    const auto wrapper = processorRef.wrapperType;
    // Resizing is offered in every wrapper except the two Audio Unit formats.
    const auto resizable = wrapper != juce::AudioProcessor::wrapperType_AudioUnit
                        && wrapper != juce::AudioProcessor::wrapperType_AudioUnitv3;
    setResizable (resizable, resizable);
}

ZelvorAudioProcessorEditor::~ZelvorAudioProcessorEditor()
{
    setLookAndFeel (nullptr);
    // The toggle's look-and-feel is declared after the toggle and goes first.
    helpModeToggle.setLookAndFeel (nullptr);
    helpModeToggle.removeListener (this);
}

void ZelvorAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void ZelvorAudioProcessorEditor::resized()
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto n = [] (float value) { return juce::roundToInt (value); };

    // The background first: the main page reads its cells.
    hexBackground.setBounds (getLocalBounds());
    mainComponent.setBounds (getLocalBounds());

    const auto barInset = n (height * 0.035f);
    presetPanel.setBounds (barInset, barInset, n (width * 0.4f), n (height * 0.09f));

    // The toggle is a square of 10 % of the height, inset 2 % from the left and bottom. At a
    // height of 420 it is 42 pixels square at (8, 370).
    helpModeToggle.setBounds (n (height * 0.02f), n ((height - height * 0.1f) - height * 0.02f),
                              n (height * 0.1f), n (height * 0.1f));

    // The overlay was added last, so while visible it covers the whole editor above every other
    // child.
    presetDeletionOverlay.setBounds (getLocalBounds());
}

void ZelvorAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button != &helpModeToggle)
        return;

    if (helpModeToggle.getToggleState())
    {
        // The window attaches to this editor and shows a tip once the pointer has rested for 10
        // ms.
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 10);

        // Nudges the pointer so that the control under it shows its tip
        // without waiting for the next movement.
        auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        mouse.setScreenPosition (mouse.getScreenPosition().translated (0.0f, 1.0f));
    }
    else
    {
        // Destroying the window stops all tooltips until the toggle is turned on again.
        tooltipWindow.reset();
    }
}
