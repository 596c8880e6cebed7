/*
 * Checks the help-text table behind the editor's tooltips against a copy of all 28 entries,
 * compared byte for byte. The table's texts map answers operator[], count and size, and its values
 * support find with std::string::npos. Each TooltipTexts instance holds its own map, and looking
 * up an absent key adds an empty entry to that map only.
 */
#include "editor/TooltipTexts.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
// The help texts as the user reads them, typographic marks and typos included.
const std::pair<const char*, const char*> helpTexts[] {
    { u8"mixKnob",
      u8"Determines the balance of the dry, unaffected level to the wet reverb level. Set this to 100 % when using Zelvor as a send effect." },
    { u8"decayKnob",
      u8"Sets the length of the reverb tail. Specifically, it determines the time that it takes for the reverb level to decay to a level of minus 60 dB. Note that the Hall and Plate modes are capable of infinite decay times." },
    { u8"preDelayKnob",
      u8"The amount of time until the reverb sets in. Higher values will help convey a larger sense of space." },
    { u8"toneLabel",
      u8"The tone controls allow for optimal positioning of the reverb in the mix or allow for use in a creative manner. The default values will yield a natural and balanced sound." },
    { u8"tiltKnob",
      u8"Applies a “tilt” to the whole frequency band, boosting one side of the frequency range while attenuating the other. A convenient and easy way to shape the reverb character." },
    { u8"highCutKnob",
      u8"A simple high cut filter to remove high frequencies. For a potentially more interesting and natural way of doing something similar, consider using the “Damping” feature." },
    { u8"lowCutKnob",
      u8"A simple low cut filter to remove low frequencies." },
    { u8"shapeLabel",
      u8"The “Shape” section lets you model the space (or, in the case of Plate mode, the thin metal sheet) that produces the reverb. Note that the knobs will have different functions when in Plate mode." },
    { u8"sizeKnobRooms",
      u8"Determines how long it takes for a sound wave to be reflected, i.e., the size of the virtual room. Lower settings will lead to a faster reverb buildup, as each reflection will further diffuse the sound as according to the diffusion setting." },
    { u8"sizeKnobPlate",
      u8"Sets size of the reverb plate. Smaller plates will have more of a metallic sheen to them. This gets more subtle at larger plate settings, which lend themselves better to longer decay settings. At large setting, there can even be a minimal buildup phase, as the sound takes slightly longer to propogate through the plate." },
    { u8"diffusionKnob",
      u8"Sets how much each reflection of a sound wave is diffused. This is akin to sound waves bouncing of of various surfaces in a space. A high diffusion simulates many different surfaces and angles, which will quickly lead to a dense reverb trail. Low settings make it possible to hear individual reflections as the reverb builds up." },
    { u8"characterKnob",
      u8"Determines how much of the vintage plate impulse response is injected into the algorithm. Going full send will yield a faithful reproduction of the timeless plate reverbs heard on pretty much all classic hits from the 60s onwards. Setting the knob to the left hand side will produce a cleaner, more neutral sound with less of the metallic sheen which may be more suitable for modern pop productions." },
    { u8"dampingLabel",
      u8"In physical spaces and reverb plates alike, high frequencies tend to decay quicker than lower frequencies. This characteristic contributes to a natural sounding reverb." },
    { u8"dampingFrequencyKnob",
      u8"Sets the damping frequency above which the frequencies are attenuated. Frequencies below this are left untouched." },
    { u8"dampingIntensityKnob",
      u8"Sets the intensity above which the high frequencies are dampened. Low settings will lead to a gradual decay, while high settings lead to high frequencies being almost immediately stifled - almost like they would be with a high cut filter." },
    { u8"modLabel",
      u8"Modulation determines how the reverb evolves over time. In a natural setting, this would occur due to how movement of the air affects the sound waves that travel through it. Moderate modulation settings emulate this. More extreme settings create a chorus-like effect, which can make for some interesting sounds as well – albeit them being  slightly less natural." },
    { u8"modulationFrequencyKnob",
      u8"Sets the speed at which modulation occurs. Higher speeds lead to a warbly effect." },
    { u8"modulationWidthKnob",
      u8"Controls the depth, i.e., the intensity, of the modulation." },
    { u8"duckingLabel",
      u8"When a ducking threshold is set, the level of the reverb setting is reduced as soon as the input signal exceeds said threshold. This can lead to a clearer sound, without having to sacrifice those lush reverb tails." },
    { u8"duckingThresholdSlider",
      u8"Move the knob to set the threshold. Use the input signal level meter as a reference. Note that if the threshold is not lower than the signal, nothing will happen." },
    { u8"duckingMeter",
      u8"The ducking meter, where the bottom bar represents the level of the wet reverb signal. Active ducking (i.e., when the input signal rises above the ducking threshold) will make another bar appear at the top, which represents the gain reduction from ducking in dB." },
    { u8"duckingSpeedKnob",
      u8"Controls how fast the gain of the reverb signal is reduced as well as how fast it rises back to its normal level. Make shure to not set this to fast or slow, or else the ducking may become too apparent." },
    { u8"presetList",
      u8"List of user and factory presets" },
    { u8"Save",
      u8"Save current settings in a new preset" },
    { u8"Delete",
      u8"Delete current preset. Factory presets cannot be deleted." },
    { u8"<",
      u8"Select previous preset" },
    { u8">",
      u8"Select next preset" },
    { u8"helpModeButton",
      u8"Help mode enabled. Hover over elements for information on their use." },
};
} // namespace

// The size is checked before the loop, because operator[] on a missing key would add an entry and
// the count would no longer reflect the table.
TEST (TooltipTexts, EveryKeyYieldsItsTextByteForByte)
{
    TooltipTexts tooltips;

    EXPECT_EQ (tooltips.texts.size(), std::size (helpTexts));

    for (const auto& [key, text] : helpTexts)
        EXPECT_EQ (tooltips.texts[key], text) << key;
}

TEST (TooltipTexts, TypographicMarksAreUtf8)
{
    TooltipTexts tooltips;

    // The typographic marks are written as UTF-8 byte escapes, so the checks do not depend on how
    // the source file is encoded. The second search keeps the two spaces the stored text has.
    EXPECT_NE (tooltips.texts["tiltKnob"].find ("\xe2\x80\x9c" "tilt\xe2\x80\x9d"), std::string::npos);
    EXPECT_NE (tooltips.texts["modLabel"].find ("well \xe2\x80\x93 albeit them being  slightly"), std::string::npos);

    // Decodes the stored bytes as UTF-8, so the comparison is made on characters rather than raw
    // bytes.
    const auto text = juce::String::fromUTF8 (tooltips.texts["shapeLabel"].c_str());
    EXPECT_TRUE (text.startsWith (juce::String::fromUTF8 ("The \xe2\x80\x9cShape\xe2\x80\x9d section")));
}

TEST (TooltipTexts, PresetStepButtonsNameTheirDirection)
{
    TooltipTexts tooltips;

    EXPECT_EQ (tooltips.texts["<"], "Select previous preset");
    EXPECT_EQ (tooltips.texts[">"], "Select next preset");
}

// Indexing an absent key inserts an empty text into that map, growing it by one; a second instance
// is unaffected, so no map is shared between instances.
TEST (TooltipTexts, AbsentKeyGivesAnEmptyTextInThatTableOnly)
{
    TooltipTexts first;
    TooltipTexts second;

    EXPECT_EQ (first.texts["noSuchControl"], "");
    EXPECT_EQ (first.texts.count ("noSuchControl"), 1u);
    EXPECT_EQ (first.texts.size(), std::size (helpTexts) + 1);

    EXPECT_EQ (second.texts.count ("noSuchControl"), 0u);
    EXPECT_EQ (second.texts.size(), std::size (helpTexts));
}
