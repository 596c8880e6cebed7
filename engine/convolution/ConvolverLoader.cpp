#include "engine/convolution/ConvolverLoader.h"

#include <utility>

ConvolverLoader::ConvolverLoader()
    : juce::Thread ("Convolution loader")
{
    startThread();
}

ConvolverLoader::~ConvolverLoader()
{
    stopThread (-1);
    publish (nullptr);
    destroyRetired();
}

void ConvolverLoader::load (juce::AudioBuffer<float>&& response, double sampleRate, Stereo stereo, Trim trim, Normalise normalise) noexcept
{
    retryHeldRequest();

    // Moving an AudioBuffer swaps its memory with the destination's. The slots
    // and the held request are left empty whenever their samples are taken,
    // so nothing is freed here.
    Request request;
    request.response = std::move (response);
    request.sampleRate = sampleRate;
    request.stereo = stereo;
    request.trim = trim;
    request.normalise = normalise;

    if (isHoldingRequest || ! push (request))
    {
        std::swap (heldRequest, request);
        isHoldingRequest = true;
    }

    response = std::move (request.response);
}

void ConvolverLoader::retryHeldRequest() noexcept
{
    if (isHoldingRequest && push (heldRequest))
        isHoldingRequest = false;
}

bool ConvolverLoader::push (Request& request) noexcept
{
    if (requestFifo.getFreeSpace() == 0)
        return false;

    const auto scope = requestFifo.write (1);
    requests[static_cast<size_t> (scope.startIndex1)] = std::move (request);
    return true;
}

std::unique_ptr<MultichannelConvolver> ConvolverLoader::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    const std::lock_guard<std::mutex> lock (preparationLock);

    takeQueuedRequests();

    // No audio runs now, so the request held back is this thread's to take; it is the newest.
    if (isHoldingRequest)
    {
        take (heldRequest);
        isHoldingRequest = false;
    }

    spec = newSpec;
    std::unique_ptr<MultichannelConvolver> stale (ready.exchange (nullptr));
    return build();
}

std::unique_ptr<MultichannelConvolver> ConvolverLoader::takeConvolver() noexcept
{
    if (ready.load (std::memory_order_relaxed) == nullptr)
        return nullptr;

    return std::unique_ptr<MultichannelConvolver> (ready.exchange (nullptr));
}

bool ConvolverLoader::canRetire() const noexcept
{
    return retireFifo.getFreeSpace() > 0;
}

void ConvolverLoader::retire (std::unique_ptr<MultichannelConvolver> convolver) noexcept
{
    jassert (canRetire());
    const auto scope = retireFifo.write (1);
    retired[static_cast<size_t> (scope.startIndex1)] = std::move (convolver);
}

void ConvolverLoader::run()
{
    while (! threadShouldExit())
    {
        destroyRetired();

        auto tookRequests = false;

        {
            const std::lock_guard<std::mutex> lock (preparationLock);
            tookRequests = takeQueuedRequests();

            // Before the first prepare there is nothing to build for.
            if (tookRequests && spec.has_value())
                publish (build());
        }

        if (! tookRequests)
            wait (10);
    }
}

bool ConvolverLoader::takeQueuedRequests()
{
    const auto numReady = requestFifo.getNumReady();

    if (numReady == 0)
        return false;

    // Moving each request out leaves its slot empty; all but the newest are freed here.
    std::optional<Request> newest;
    requestFifo.read (numReady).forEach ([this, &newest] (int index) { newest.emplace (std::move (requests[static_cast<size_t> (index)])); });
    take (*newest);
    return true;
}

void ConvolverLoader::take (Request& request)
{
    const Request taken (std::move (request));
    loaded = ImpulseResponsePreparation::load (taken.response,
                                               taken.sampleRate,
                                               taken.stereo == Stereo::yes,
                                               taken.trim == Trim::yes,
                                               taken.normalise == Normalise::yes);
}

std::unique_ptr<MultichannelConvolver> ConvolverLoader::build() const
{
    return std::make_unique<MultichannelConvolver> (ImpulseResponsePreparation::forRate (loaded, spec->sampleRate));
}

void ConvolverLoader::publish (std::unique_ptr<MultichannelConvolver> convolver)
{
    // A convolver the audio thread has not taken yet is superseded.
    std::unique_ptr<MultichannelConvolver> superseded (ready.exchange (convolver.release()));
}

void ConvolverLoader::destroyRetired()
{
    retireFifo.read (retireFifo.getNumReady()).forEach ([this] (int index) { retired[static_cast<size_t> (index)].reset(); });
}
