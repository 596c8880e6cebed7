#include "editor/ZelvorAudioProcessorEditor.h"
#include "processor/ZelvorAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

// A full repaint of the editor window at its default size, 920 x 420: every
// layer (hexagon background, main page with its knobs and meters, help-mode
// toggle, preset bar) painted into a software image, as the host's window
// system asks for it after the window is uncovered.
namespace
{
void BM_EditorFullRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    ZelvorAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (920, 420);

    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (460, 210));
    }
}
} // namespace

BENCHMARK (BM_EditorFullRepaint)->Unit (benchmark::kMillisecond);
