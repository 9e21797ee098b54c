#include "RenderFile.h"

#include "HostedPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <memory>

namespace render
{

namespace
{

juce::File resolve (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

std::string cannotRead (const Request& request, const char* why)
{
    return "cannot read '" + request.input + "': " + why;
}

// Dropping channels to fit would lose audio without a word, so such a file is refused.
std::string tooManyChannels (const Request& request, int channels)
{
    return "cannot render '" + request.input + "': it has " + std::to_string (channels)
         + " channels, and the plug-in takes mono or stereo";
}

std::string cannotWrite (const Request& request)
{
    return "cannot write '" + request.output + "'";
}

} // namespace

std::string renderFile (const Request& request, int blockSize)
{
    const auto inputFile = resolve (request.input);
    const auto outputFile = resolve (request.output);

    if (! inputFile.existsAsFile())
        return cannotRead (request, "no such file");

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (inputFile.createInputStream().release(), true));

    if (reader == nullptr)
        return cannotRead (request, "not a WAV file");

    const int channels = (int) reader->numChannels;
    const double rate = reader->sampleRate;

    if (channels < 1 || ! (rate > 0.0))
        return cannotRead (request, "no audio in it");

    if (channels > 2)
        return tooManyChannels (request, channels);

    const juce::ScopedJuceInitialiser_GUI messageLoop;
    std::string error;
    auto plugin = loadPlugin (request, channels, rate, blockSize, error);

    if (plugin == nullptr)
        return error;

    // Written beside the target and renamed over it only when complete.
    juce::TemporaryFile temporary (outputFile, juce::TemporaryFile::useHiddenFile);
    auto stream = temporary.getFile().createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        return cannotWrite (request);

    auto* file = stream.get();
    const int bits = reader->usesFloatingPointData ? 32 : 24;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file, rate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return cannotWrite (request);

    stream.release();

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < reader->lengthInSamples; position += blockSize)
    {
        const int n = (int) std::min ((juce::int64) blockSize, reader->lengthInSamples - position);

        if (! reader->read (&buffer, 0, n, position, true, channels > 1))
            return cannotRead (request, "the file is damaged");

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, n);
        plugin->processBlock (block, midi);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, n))
            return cannotWrite (request);
    }

    const bool headerWritten = writer->flush();
    file->flush();
    const bool written = headerWritten && file->getStatus().wasOk();
    writer.reset();
    reader.reset();
    plugin->releaseResources();
    plugin.reset();

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        return cannotWrite (request);

    return {};
}

} // namespace render
