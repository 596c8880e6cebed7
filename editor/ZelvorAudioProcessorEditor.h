#pragma once

#include "editor/HelpModeToggleButtonLookAndFeel.h"
#include "editor/HexBackground.h"
#include "editor/HexGridColorManager.h"
#include "editor/MainComponent.h"
#include "editor/PresetDeletionOverlay.h"
#include "editor/PresetPanel.h"
#include "editor/TooltipTexts.h"
#include "processor/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZelvorAudioProcessor;

/** The plug-in's window: from back to front the hexagon background, the main
    page, the help-mode toggle, the preset bar and the hidden deletion overlay,
    laid out on a fixed 920:420 aspect ratio between 694 × 316 and 1500 × 684.
    While the help-mode toggle is on, a tooltip window shows the controls'
    help texts.
*/
class ZelvorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Button::Listener,
                                   public TooltipTexts
{
public:
    /** Makes itself the application-wide default look-and-feel so that every
        font of the editor resolves to one of the two embedded faces: bold
        fonts to the bold face, all others to the regular face, whatever
        typeface name they ask for.
    */
    class CustomFontLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        CustomFontLookAndFeel();

        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    };

    ZelvorAudioProcessorEditor (ZelvorAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameterTree,
                                Service::PresetManager& presetManager);
    ~ZelvorAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    CustomFontLookAndFeel customFontLookAndFeel;
    ZelvorAudioProcessor& processorRef;
    float hexColumnOffset = 1.0f;
    float hexVerticalOffset = -0.106f;
    double defaultWidth = 920.0;
    double defaultHeight = 420.0;
    float hexColumnPitch = 1.0f / 9.0f;

    // The bar listens to the overlay's "OK" until it goes, so the overlay is built first.
    PresetDeletionOverlay presetDeletionOverlay;
    Gui::PresetPanel presetPanel;

    double minimumWidth = 694.0;
    double maximumWidth = 1500.0;

    zel::HexGridColorManager hexGridColorManager;
    HexBackground hexBackground;
    MainComponent mainComponent;
    juce::ToggleButton helpModeToggle;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    HelpModeToggleButtonLookAndFeel helpModeToggleLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE (ZelvorAudioProcessorEditor)
};
