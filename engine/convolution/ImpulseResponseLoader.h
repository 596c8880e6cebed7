#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

/** The Plate's impulse response: read once from a WAV file in memory, then cut
    to the length each "size" setting asks for.

    Every trimmed copy goes into the buffer that is not active and becomes the
    active one, so the previous copy stays intact until the next change. The
    last fadeFraction of a copy fades out linearly.

    The owner sets data and dataSize before calling load; they default to the
    embedded response.
*/
class ImpulseResponseLoader
{
public:
    ImpulseResponseLoader();

    /** Reads the whole response and makes a copy of it the active response.
        A block that does not read as WAV leaves wholeResponse empty.
    */
    void load();

    /** Makes the other buffer active and fills it with the first length
        samples of each channel of the whole response, fading out over the
        last fifth: from fadeStart = trunc(0.8 * length) the gain starts at 1
        and falls by 1 / (length - fadeStart) after every sample.
        Allocates when length differs from that buffer's length.
    */
    void makeTrimmedCopy (int length);

    /** The response the convolution is to be given a copy of. */
    const juce::AudioBuffer<float>& getActiveResponse() const noexcept;

    const void* data;
    std::uint64_t dataSize;
    int numChannels = 2;
    juce::AudioBuffer<float> wholeResponse;
    std::array<juce::AudioBuffer<float>, 2> trimmedResponses;
    bool activeIndex = false;
    float fadeFraction = 0.2f;
};
