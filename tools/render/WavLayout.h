#pragma once

#include <juce_core/juce_core.h>

namespace render
{

// What a WAV file's chunk headers say about its audio, checked against the file's real size. JUCE's
// reader takes a cut header or a missing data chunk for empty audio and does not say why it
// refuses a file, so the chunks are walked here the same way, trusting no size.
struct WavLayout
{
    bool whole = false;        // a whole format chunk and a data chunk header lie inside the file
    int bitsPerSample = 0;     // as the format chunk gives it
    bool isFloat = false;      // IEEE float samples, plain or in an extensible format chunk
    juce::int64 dataStart = 0; // where the samples begin
};

// Walks the stream from its start; leaves it anywhere.
WavLayout readLayout (juce::InputStream& stream);

} // namespace render
