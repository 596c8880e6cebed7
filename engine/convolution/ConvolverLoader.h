#pragma once

#include "engine/convolution/ImpulseResponsePreparation.h"
#include "engine/convolution/MultichannelConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

/** Prepares responses on a thread of its own and hands the convolvers built
    from them to the audio thread.

    Three single-producer, single-consumer routes connect the two threads, none
    of which locks, waits or allocates on the audio thread's side: loaded
    responses go to the loader through a queue of preallocated slots, the
    newest convolver comes back through an atomic pointer, and convolvers the
    audio thread is done with go back through a second queue to be destroyed
    here. Only the newest of the responses that arrived since the loader last
    looked is prepared.

    load and retryHeldRequest are called from one thread at a time (the audio
    thread, or the preparing thread while no audio runs); prepare runs on the
    preparing thread; takeConvolver, canRetire and retire on the audio thread.
*/
class ConvolverLoader : private juce::Thread
{
public:
    using Stereo = juce::dsp::Convolution::Stereo;
    using Trim = juce::dsp::Convolution::Trim;
    using Normalise = juce::dsp::Convolution::Normalise;

    /** Starts the thread. */
    ConvolverLoader();

    /** Stops the thread and destroys whatever is still in transit. */
    ~ConvolverLoader() override;

    /** Queues a response for preparation, taking its samples over without
        allocating or freeing. When the queue is full the request is held back
        and sent by a later call; a request held back before it is dropped, and
        its samples are handed back in response for the caller to free.
    */
    void load (juce::AudioBuffer<float>&& response, double sampleRate, Stereo stereo, Trim trim, Normalise normalise) noexcept;

    /** Queues the request held back, if the queue has room now. */
    void retryHeldRequest() noexcept;

    /** Takes up every request at once and returns a convolver for spec built
        from the newest response; later ones are built for spec too. Drops the
        convolver that was waiting for the audio thread.
    */
    std::unique_ptr<MultichannelConvolver> prepare (const juce::dsp::ProcessSpec& spec);

    /** The newest convolver built since the last call, or nothing. */
    std::unique_ptr<MultichannelConvolver> takeConvolver() noexcept;

    /** True while retire has room for one more convolver. */
    bool canRetire() const noexcept;

    /** Sends a convolver back to be destroyed here; call only after canRetire said yes. */
    void retire (std::unique_ptr<MultichannelConvolver> convolver) noexcept;

private:
    struct Request
    {
        juce::AudioBuffer<float> response;
        double sampleRate = 0.0;
        Stereo stereo = Stereo::yes;
        Trim trim = Trim::yes;
        Normalise normalise = Normalise::yes;
    };

    static constexpr int queueSize = 32;
    static constexpr int retireQueueSize = 8;

    void run() override;
    bool push (Request& request) noexcept;
    bool takeQueuedRequests();
    void take (Request& request);
    std::unique_ptr<MultichannelConvolver> build() const;
    void publish (std::unique_ptr<MultichannelConvolver> convolver);
    void destroyRetired();

    juce::AbstractFifo requestFifo { queueSize };
    std::array<Request, queueSize> requests;
    Request heldRequest;
    bool isHoldingRequest = false;

    std::atomic<MultichannelConvolver*> ready { nullptr };

    juce::AbstractFifo retireFifo { retireQueueSize };
    std::array<std::unique_ptr<MultichannelConvolver>, retireQueueSize> retired;

    std::mutex preparationLock; // the two members below, between this thread and prepare
    ImpulseResponsePreparation::Loaded loaded = ImpulseResponsePreparation::unitImpulse();
    std::optional<juce::dsp::ProcessSpec> spec;

    JUCE_DECLARE_NON_COPYABLE (ConvolverLoader)
};
