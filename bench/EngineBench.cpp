/*
 * Measures how fast the engine runs, as a whole and stage by stage. The chain runs feed a looped
 * synthetic voice through process at several rates and block sizes. The stage runs send one block
 * through process to set the engine up, then drive its stages by hand in chain order, 32 frames at
 * a time, and report only the time of the chosen ones. A last benchmark measures the bare clock
 * reads which those times contain.
 */
#include "engine/EngineInspector.h"
#include "engine/MegaphoneEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using clx::EngineInspector;
using Stage = EngineInspector::Stage;

// Two steady tones plus seeded noise, so the same length, rate and seed give the same samples. The
// parts add up to at most 0.3 + 0.15 + 0.05 = 0.5 in size.
std::vector<float> voice (int length, double sampleRate, std::uint32_t seed)
{
    std::vector<float> samples ((size_t) length);
    std::uint32_t state = seed;

    for (int i = 0; i < length; ++i)
    {
        // Unsigned arithmetic wraps at 2^32, which this generator relies on. The shift below keeps
        // the upper 24 bits, so dividing by 2^24 = 16777216 and subtracting 0.5 gives noise from
        // -0.5 to just under 0.5.
        state = state * 1664525u + 1013904223u;
        const double t = i / sampleRate;
        samples[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t) + 0.15 * std::sin (2.0 * M_PI * 1870.0 * t)
                                       + 0.1 * ((double) (state >> 8) / 16777216.0 - 0.5));
    }

    return samples;
}

clx::Settings settingsFor (int preset)
{
    clx::Settings s;

    // "pushed": drive 100 % and feedback 70 %.
    if (preset == 1)
    {
        s.drive = 100;
        s.feedback = 70;
    }

    return s;
}

// One second of stereo voice, fed to the engine block by block and looped.
struct Source
{
    // The seeds differ so that the channels share the tones but not the noise.
    Source (double rate) : left (voice ((int) rate, rate, 1)), right (voice ((int) rate, rate, 2)) {}

    // l and r must hold at least block samples, and block must not exceed the one second stored. A
    // block that no longer fits starts again at 0 and the tail is skipped: 48000 samples give 93
    // blocks of 512, and the last 384 go unused.
    void fill (std::vector<float>& l, std::vector<float>& r, int block)
    {
        if (position + block > (int) left.size())
            position = 0;

        std::copy (left.begin() + position, left.begin() + position + block, l.begin());
        std::copy (right.begin() + position, right.begin() + position + block, r.begin());
        position += block;
    }

    std::vector<float> left, right;
    int position = 0;
};

// Seconds of stereo audio per second of CPU time, for the whole chain.
void chain (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);
    const auto settings = settingsFor ((int) state.range (2));

    clx::Engine engine;
    engine.prepare (rate, block);
    Source source (rate);
    std::vector<float> left ((size_t) block), right ((size_t) block);
    float* channels[] = { left.data(), right.data() };

    for (auto _ : state)
    {
        source.fill (left, right, block);
        engine.process (channels, 2, block, settings);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    // One iteration covers block / rate seconds, for example 512 / 48000 = 10.7 ms, and kIsRate
    // divides the sum by the CPU time.
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * block / rate,
                                                       benchmark::Counter::kIsRate);
}

BENCHMARK (chain)
    ->ArgNames ({ "rate", "block", "pushed" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 512, 4096 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

// A stage left out here would not run in the stage benchmarks, even if a group names it.
constexpr Stage kOrder[] = { Stage::controls, Stage::inputAndBand, Stage::squash, Stage::drive, Stage::postBand,
                             Stage::slap,     Stage::mix,          Stage::limiter, Stage::output, Stage::settle };

struct StageGroup
{
    const char* name;
    std::vector<Stage> stages;
};

const StageGroup stageGroups[] = {
    { "control_refresh", { Stage::controls } },
    { "input_band_honk", { Stage::inputAndBand } },
    { "squash", { Stage::squash } },
    { "drive_port", { Stage::drive } },
    { "post_band", { Stage::postBand } },
    { "tapeslap_port", { Stage::slap } },
    { "mix", { Stage::mix } },
    { "limiter", { Stage::limiter } },
    { "clip_output_bypass", { Stage::output, Stage::settle } },
};

// Some stages timed on their own while the whole chain runs around them at 48 kHz in 512-sample
// blocks, so every stage sees the signal and state it has in real use.
void stage (benchmark::State& state, const StageGroup& group, int preset)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    const auto settings = settingsFor (preset);
    const auto isTimed = [&group] (Stage s) {
        return std::find (group.stages.begin(), group.stages.end(), s) != group.stages.end();
    };

    clx::Engine engine;
    engine.prepare (rate, block);
    Source source (rate);
    std::vector<float> left ((size_t) block), right ((size_t) block);
    float* channels[] = { left.data(), right.data() };
    double stageSeconds = 0.0, audioSeconds = 0.0;

    // The stage calls below pass only an offset and a length, so the channels and settings reach
    // the engine through this one call.
    source.fill (left, right, block);
    engine.process (channels, 2, block, settings);

    for (auto _ : state)
    {
        double elapsed = 0.0;

        for (int offset = 0; offset < block; offset += 32)
        {
            for (auto s : kOrder)
            {
                if (! isTimed (s))
                {
                    EngineInspector::run (engine, s, offset, 32);
                    continue;
                }

                const auto start = std::chrono::steady_clock::now();
                EngineInspector::run (engine, s, offset, 32);
                elapsed += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            }
        }

        state.SetIterationTime (elapsed);
        stageSeconds += elapsed;
        audioSeconds += block / rate;
    }

    state.counters["realtime_x"] = audioSeconds / stageSeconds;
    // audioSeconds * rate is the number of frames: 5.12 us for a 512-frame block makes 10 ns per
    // frame.
    state.counters["ns_per_frame"] = stageSeconds * 1e9 / (audioSeconds * rate);
}

// Runs as a static initialiser, after stageGroups above it is built. The iteration count is fixed
// because the library would otherwise repeat until the small timed share alone filled its minimum
// time, with the whole chain running around it.
const bool stagesRegistered = [] {
    for (const auto& group : stageGroups)
        for (int preset : { 0, 1 })
            benchmark::RegisterBenchmark ((std::string ("stage/") + group.name + (preset == 0 ? "/default" : "/pushed")).c_str(),
                                          stage, group, preset)
                ->UseManualTime()
                ->Iterations (2000)
                ->Unit (benchmark::kMicrosecond);

    return true;
}();

// The cost of the clock reads around a stage, to subtract from the stage figures.
void clockOverhead (benchmark::State& state)
{
    double stageSeconds = 0.0, audioSeconds = 0.0;

    for (auto _ : state)
    {
        double elapsed = 0.0;

        // Sixteen clock pairs per 512 frames, as for a group of one stage. A group of two, such as
        // clip_output_bypass, holds twice this overhead.
        for (int offset = 0; offset < 512; offset += 32)
        {
            const auto start = std::chrono::steady_clock::now();
            benchmark::ClobberMemory();
            elapsed += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        }

        state.SetIterationTime (elapsed);
        stageSeconds += elapsed;
        audioSeconds += 512 / 48000.0;
    }

    state.counters["ns_per_frame"] = stageSeconds * 1e9 / (audioSeconds * 48000.0);
}

BENCHMARK (clockOverhead)->UseManualTime()->Iterations (100000)->Unit (benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
