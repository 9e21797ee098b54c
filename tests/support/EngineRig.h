/*
 * Feeds test audio through an engine in consecutive blocks, so a test can vary block lengths and
 * settings over one signal. The results replace the input in the caller's channels.
 */
#pragma once

#include "support/EngineSignals.h"

#include "engine/MegaphoneEngine.h"

#include <vector>

namespace clx::testing
{

using Channels = std::vector<std::vector<float>>;

// Runs audio through the engine in place, as host blocks of the given lengths, one snapshot each.
inline void runBlocks (Engine& engine, Channels& audio, const std::vector<int>& blocks,
                       const std::vector<Settings>& settings)
{
    std::vector<float*> pointers (audio.size());
    int start = 0;

    for (size_t b = 0; b < blocks.size(); ++b)
    {
        for (size_t c = 0; c < audio.size(); ++c)
            pointers[c] = audio[c].data() + start;

        // Once the settings run out the last one repeats: three blocks with two snapshots use 0,
        // 1, 1. The list needs at least one entry, and the blocks together must not outrun the
        // channels.
        engine.process (pointers.data(), (int) audio.size(), blocks[b], settings[b < settings.size() ? b : settings.size() - 1]);
        start += blocks[b];
    }
}

inline void runBlocks (Engine& engine, Channels& audio, const std::vector<int>& blocks, const Settings& settings = {})
{
    runBlocks (engine, audio, blocks, std::vector<Settings> { settings });
}

inline Channels stereoVoice (int length, double sampleRate)
{
    return { voice (length, sampleRate, 1), voice (length, sampleRate, 2) };
}

} // namespace clx::testing
