#include "RecordingPeer.h"
#include "editor/window/Editor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// JUCE's GUI side on this thread, which becomes the message thread, for one benchmark run, and an
// editor settings file of the run's own, so a run never touches the user's.
class GuiSession
{
public:
    GuiSession() { clx::Editor::settingsFileOverride() = settings.getFile(); }
    ~GuiSession() { clx::Editor::settingsFileOverride() = juce::File(); }

private:
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::TemporaryFile settings { "editor.settings" };
};

float displayScale (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

// The picture of the whole editor at a display scale: an image of its size times the scale.
juce::Image imageFor (const clx::Editor& editor, float scale)
{
    return { juce::Image::RGB, juce::roundToInt ((float) editor.getWidth() * scale),
             juce::roundToInt ((float) editor.getHeight() * scale), false };
}

void paintWhole (juce::Component& editor, juce::Image& image, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
}

// What a window does with the areas its components invalidated.
void paintRegion (juce::Component& window, juce::Image& image, float scale, const juce::RectangleList<int>& region)
{
    if (region.isEmpty())
        return;

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (region);
    window.paintEntireComponent (g, true);
}

double areaOf (const juce::RectangleList<int>& region)
{
    double area = 0.0;

    for (const auto& r : region)
        area += (double) r.getWidth() * r.getHeight();

    return area;
}

// Levels as a loud voice leaves them, stored the way the audio thread raises them; they move
// from tick to tick so the meters and lights keep changing.
void storeLoudPeaks (clx::Engine& engine, int tick)
{
    const float level = tick % 2 == 0 ? 0.95f : 0.45f;

    for (auto& peak : engine.peaks)
        peak.store (level);
}

// The refresh loop's clock, stepped by the benchmark: ticks follow each other at the timer's rate
// however fast they run, so the motion decays and kicks as it does on screen.
double tickClock = 1.0;

double steppedSeconds()
{
    return tickClock;
}

// A round's editor goes off the clock: its destruction is not what the round measures.
void destroyUntimed (benchmark::State& state, std::unique_ptr<clx::Editor>& editor)
{
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
}

void construction (benchmark::State& state)
{
    GuiSession session;
    ClamorexProcessor processor;

    for (auto _ : state)
    {
        auto editor = std::make_unique<clx::Editor> (processor);
        benchmark::DoNotOptimize (editor.get());
        destroyUntimed (state, editor);
    }
}

// A fresh editor's first paint, which also builds every cached layer.
void firstPaint (benchmark::State& state)
{
    GuiSession session;
    const auto scale = displayScale (state);
    ClamorexProcessor processor;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto editor = std::make_unique<clx::Editor> (processor);
        auto image = imageFor (*editor, scale);
        state.ResumeTiming();

        paintWhole (*editor, image, scale);
        destroyUntimed (state, editor);
    }
}

void warmPaint (benchmark::State& state)
{
    GuiSession session;
    const auto scale = displayScale (state);
    ClamorexProcessor processor;
    clx::Editor editor (processor);
    auto image = imageFor (editor, scale);
    paintWhole (editor, image, scale);

    for (auto _ : state)
        paintWhole (editor, image, scale);
}

// One refresh tick and the repaint it causes: the areas it invalidated, painted as a window paints
// them. Busy ticks come at 15 Hz with loud levels, idle ones at 4 Hz with none.
void tick (benchmark::State& state, bool busy)
{
    GuiSession session;
    const auto scale = displayScale (state);
    ClamorexProcessor processor;
    clx::Editor editor (processor);
    editor.clock = &steppedSeconds;
    RecordedWindow window (editor);
    auto& invalid = window.peer().invalid;
    auto image = imageFor (editor, scale);
    paintWhole (window, image, scale);
    invalid.clear();
    int ticks = 0;
    double repainted = 0.0;

    for (auto _ : state)
    {
        if (busy)
            storeLoudPeaks (processor.engine, ticks);

        tickClock += busy ? 1.0 / 15.0 : 1.0 / 4.0;
        editor.refresh();
        repainted += areaOf (invalid);
        paintRegion (window, image, scale, invalid);
        invalid.clear();
        ++ticks;
    }

    state.counters["repainted_percent"] = 100.0 * repainted / (ticks * (double) editor.getWidth() * editor.getHeight());
}

void idleTick (benchmark::State& state)
{
    tick (state, false);
}

void busyTick (benchmark::State& state)
{
    tick (state, true);
}

BENCHMARK (construction)->Name ("editor/construct")->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (firstPaint)->Name ("editor/first_paint")->ArgName ("scale_percent")->Arg (100)->Arg (200)
    ->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (warmPaint)->Name ("editor/warm_paint")->ArgName ("scale_percent")->Arg (100)->Arg (200)
    ->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (idleTick)->Name ("editor/idle_tick")->ArgName ("scale_percent")->Arg (100)->Arg (200)
    ->Unit (benchmark::kMicrosecond)->UseRealTime();
BENCHMARK (busyTick)->Name ("editor/busy_tick")->ArgName ("scale_percent")->Arg (100)->Arg (200)
    ->Unit (benchmark::kMicrosecond)->UseRealTime();

} // namespace
