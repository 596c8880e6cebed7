#pragma once

#include "editor/DuckingMeter.h"
#include "editor/HexGridColorManager.h"
#include "editor/SimpleHorizontalMeter.h"
#include "editor/TooltipTexts.h"
#include "editor/ZelButtonComponent.h"
#include "editor/ZelColors.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

class ZelvorAudioProcessor;

/** The editor's control page over the hexagon background: thirteen knobs and
    the ducking-threshold slider bound to the parameter tree, the input and
    ducking meters refreshed every 41 ms, and five empty labels over the
    section titles that carry the sections' help texts. Everything draws with
    the colour manager's Plate look-and-feel; the knobs and the ducking meter
    are filed with the manager under their cells.
*/
class MainComponent : public juce::Component,
                      public juce::Timer,
                      public ZelColors,
                      public TooltipTexts
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    /** Attachment slots, one per bound control. */
    enum Slot : size_t
    {
        mixSlot, dampingFrequencySlot, dampingIntensitySlot, predelaySlot, shapeSlot, sizeSlot,
        modulationRateSlot, modulationDepthSlot, highCutSlot, lowCutSlot, tiltSlot, thresholdSlot,
        duckingSpeedSlot, decaySlot, numSlots
    };

    MainComponent (ZelvorAudioProcessor& processor, juce::AudioProcessorValueTreeState& tree,
                   zel::HexGridColorManager* manager);
    ~MainComponent() override;

    /** Re-binds the algorithm-dependent controls for an algorithm key (the
        engine's algorithm index plus one); only the Plate's key 3 has
        parameters, and other keys change nothing.
    */
    void switchAlgorithm (int algorithmKey);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    int currentAlgorithm = 0;
    ZelvorAudioProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& parameterTree;
    std::unordered_map<int, std::string> dampingFrequencyIds;

    /** Tone, shape, damping, modulation and ducking. */
    std::array<juce::Label, 5> sectionLabels;

    std::shared_ptr<ZelButtonComponent> mixKnob, decayKnob, dampingFrequencyKnob, predelayKnob,
                                        dampingIntensityKnob, shapeKnob, sizeKnob, modulationRateKnob,
                                        modulationDepthKnob, lowCutKnob, highCutKnob, tiltKnob, duckingSpeedKnob;
    juce::Slider thresholdSlider;
    std::array<std::unique_ptr<SliderAttachment>, numSlots> attachments;

    float meterRangeFloor = -60.0f;
    SimpleHorizontalMeter inputMeter;
    std::shared_ptr<DuckingMeter> duckingMeter;
    zel::HexGridColorManager* colourManager;

private:
    /** Binds the slider to the parameter in the slot, releasing the slot's
        previous binding first: while the old one still listened to the
        slider, the new one's initial value would be written through it into
        the old parameter.
    */
    void bind (Slot slot, const juce::String& parameterId, juce::Slider& slider);

    JUCE_DECLARE_NON_COPYABLE (MainComponent)
};
