/*
 * Holds the editor's help texts as UTF-8 byte strings in a map keyed by control name, fills it
 * once in the constructor, and hands the texts out as juce::String tooltips. Owners call
 * helpTextFor with a key when they set a tooltip. The map is mutable state of each owner's copy,
 * so looking up an unknown key grows it. Where an escaped byte is followed by more text, the
 * literal is closed and reopened. Otherwise the hex escape would also take in any following
 * hex-digit letters, such as the D of Damping. The size texts come under two keys, one for the
 * room modes and one for plate, and the caller picks the key.
 */
#include "editor/TooltipTexts.h"

// The texts are UTF-8; characters outside ASCII are written as escaped bytes so
// that the bytes do not depend on the compiler's source character set.
TooltipTexts::TooltipTexts()
    : texts {
        { "mixKnob",
          "Determines the balance of the dry, unaffected level to the wet reverb level. Set this to 100 % when using Zelvor as a send effect." },
        { "decayKnob",
          "Sets the length of the reverb tail. Specifically, it determines the time that it takes for the reverb level to decay to a level of minus 60 dB. Note that the Hall and Plate modes are capable of infinite decay times." },
        { "preDelayKnob",
          "The amount of time until the reverb sets in. Higher values will help convey a larger sense of space." },
        { "toneLabel",
          "The tone controls allow for optimal positioning of the reverb in the mix or allow for use in a creative manner. The default values will yield a natural and balanced sound." },
        { "tiltKnob",
          "Applies a \xe2\x80\x9c" "tilt\xe2\x80\x9d" " to the whole frequency band, boosting one side of the frequency range while attenuating the other. A convenient and easy way to shape the reverb character." },
        { "highCutKnob",
          "A simple high cut filter to remove high frequencies. For a potentially more interesting and natural way of doing something similar, consider using the \xe2\x80\x9c" "Damping\xe2\x80\x9d" " feature." },
        { "lowCutKnob",
          "A simple low cut filter to remove low frequencies." },
        { "shapeLabel",
          "The \xe2\x80\x9c" "Shape\xe2\x80\x9d" " section lets you model the space (or, in the case of Plate mode, the thin metal sheet) that produces the reverb. Note that the knobs will have different functions when in Plate mode." },
        { "sizeKnobRooms",
          "Determines how long it takes for a sound wave to be reflected, i.e., the size of the virtual room. Lower settings will lead to a faster reverb buildup, as each reflection will further diffuse the sound as according to the diffusion setting." },
        { "sizeKnobPlate",
          "Sets size of the reverb plate. Smaller plates will have more of a metallic sheen to them. This gets more subtle at larger plate settings, which lend themselves better to longer decay settings. At large setting, there can even be a minimal buildup phase, as the sound takes slightly longer to propogate through the plate." },
        { "diffusionKnob",
          "Sets how much each reflection of a sound wave is diffused. This is akin to sound waves bouncing of of various surfaces in a space. A high diffusion simulates many different surfaces and angles, which will quickly lead to a dense reverb trail. Low settings make it possible to hear individual reflections as the reverb builds up." },
        { "characterKnob",
          "Determines how much of the vintage plate impulse response is injected into the algorithm. Going full send will yield a faithful reproduction of the timeless plate reverbs heard on pretty much all classic hits from the 60s onwards. Setting the knob to the left hand side will produce a cleaner, more neutral sound with less of the metallic sheen which may be more suitable for modern pop productions." },
        { "dampingLabel",
          "In physical spaces and reverb plates alike, high frequencies tend to decay quicker than lower frequencies. This characteristic contributes to a natural sounding reverb." },
        { "dampingFrequencyKnob",
          "Sets the damping frequency above which the frequencies are attenuated. Frequencies below this are left untouched." },
        { "dampingIntensityKnob",
          "Sets the intensity above which the high frequencies are dampened. Low settings will lead to a gradual decay, while high settings lead to high frequencies being almost immediately stifled - almost like they would be with a high cut filter." },
        { "modLabel",
          "Modulation determines how the reverb evolves over time. In a natural setting, this would occur due to how movement of the air affects the sound waves that travel through it. Moderate modulation settings emulate this. More extreme settings create a chorus-like effect, which can make for some interesting sounds as well \xe2\x80\x93" " albeit them being  slightly less natural." },
        { "modulationFrequencyKnob",
          "Sets the speed at which modulation occurs. Higher speeds lead to a warbly effect." },
        { "modulationWidthKnob",
          "Controls the depth, i.e., the intensity, of the modulation." },
        { "duckingLabel",
          "When a ducking threshold is set, the level of the reverb setting is reduced as soon as the input signal exceeds said threshold. This can lead to a clearer sound, without having to sacrifice those lush reverb tails." },
        { "duckingThresholdSlider",
          "Move the knob to set the threshold. Use the input signal level meter as a reference. Note that if the threshold is not lower than the signal, nothing will happen." },
        { "duckingMeter",
          "The ducking meter, where the bottom bar represents the level of the wet reverb signal. Active ducking (i.e., when the input signal rises above the ducking threshold) will make another bar appear at the top, which represents the gain reduction from ducking in dB." },
        { "duckingSpeedKnob",
          "Controls how fast the gain of the reverb signal is reduced as well as how fast it rises back to its normal level. Make shure to not set this to fast or slow, or else the ducking may become too apparent." },
        { "presetList",
          "List of user and factory presets" },
        { "Save",
          "Save current settings in a new preset" },
        { "Delete",
          "Delete current preset. Factory presets cannot be deleted." },
        { "<",
          "Select previous preset" },
        { ">",
          "Select next preset" },
        { "helpModeButton",
          "Help mode enabled. Hover over elements for information on their use." }
    }
{
}

// Not const, because the lookup uses operator[]. For an absent key, operator[] inserts a
// default-constructed, empty std::string. A misspelt key therefore yields an empty tooltip instead
// of an error, and leaves a new entry behind. Each call copies the bytes into a new juce::String,
// so nothing returned refers back into the map.
juce::String TooltipTexts::helpTextFor (const std::string& key)
{
    // Bound by reference so the long texts are not copied. The reference points into the map and
    // stays valid for the conversion below, because nothing touches the map in between.
    const auto& text = texts[key];
    // Converts using the explicit byte count from size() instead of relying on a terminator, so
    // the escaped multi-byte sequences decode as UTF-8 characters. For an empty text the count is
    // zero and the result is an empty string. The cast to int needs each text to be shorter than
    // INT_MAX bytes, which these short texts are.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
