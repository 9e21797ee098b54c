#include "RenderFile.h"

#include "HostedPlugin.h"
#include "RemoveOnSignal.h"
#include "WavLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace render
{

namespace
{

juce::File resolve (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

std::string cannotRead (const Request& request, const std::string& why)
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

std::string damaged (const Request& request)
{
    return cannotRead (request, "the file is damaged");
}

std::string unsupported (const Request& request, const WavLayout& layout)
{
    return cannotRead (request, std::to_string (layout.bitsPerSample) + "-bit " + (layout.isFloat ? "float" : "integer")
                                    + " samples are not supported");
}

std::string cutShort (const Request& request, juce::int64 promised, juce::int64 held)
{
    return "'" + request.input + "' holds only " + std::to_string (held) + " of the " + std::to_string (promised)
         + " frames its header promises; rendered those " + std::to_string (held);
}

bool sameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why the render may not go from the input into the output, or nothing. stat fails with EACCES
// for a file in a folder that may not be searched. The output may be neither a folder, which the
// final move would delete were it empty, nor the input under another spelling or a link, which
// the finished render would replace.
std::string checkPaths (const Request& request, const juce::File& input, const juce::File& output)
{
    struct stat in {};

    if (::stat (input.getFullPathName().toRawUTF8(), &in) != 0)
        return cannotRead (request, errno == EACCES ? "permission denied" : "no such file");

    if (S_ISDIR (in.st_mode))
        return cannotRead (request, "no such file");

    struct stat out {};

    if (::stat (output.getFullPathName().toRawUTF8(), &out) != 0)
        return {};

    if (S_ISDIR (out.st_mode))
        return cannotWrite (request);

    if (sameFile (in, out))
        return cannotWrite (request) + ": it is the input file";

    return {};
}

// The input's reader, or null with the one-line reason it cannot be rendered. The frames it
// really holds go to `frames`: its data chunk may claim more than the file has.
std::unique_ptr<juce::AudioFormatReader> openInput (const Request& request, const juce::File& file,
                                                    juce::int64& frames, std::string& error)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (stream->failedToOpen())
    {
        error = cannotRead (request, "permission denied");
        return nullptr;
    }

    const auto layout = readLayout (*stream);
    const auto size = stream->getTotalLength();
    stream->setPosition (0);
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (stream.release(), true));

    if (reader == nullptr)
        error = layout.bitsPerSample > 32 ? unsupported (request, layout) : cannotRead (request, "not a WAV file");
    else if (! layout.whole)
        error = damaged (request);
    else if (reader->numChannels < 1 || ! (reader->sampleRate > 0.0))
        error = cannotRead (request, "no audio in it");
    else if (reader->numChannels > 2)
        error = tooManyChannels (request, (int) reader->numChannels);

    if (! error.empty())
        return nullptr;

    // Mono or stereo, so this is the reader's own frame size.
    const auto bytesPerFrame = (juce::int64) (reader->numChannels * reader->bitsPerSample / 8);
    frames = std::min (reader->lengthInSamples, (size - layout.dataStart) / bytesPerFrame);
    return reader;
}

} // namespace

Outcome renderFile (const Request& request, int blockSize)
{
    const auto inputFile = resolve (request.input);
    const auto outputFile = resolve (request.output);

    if (auto error = checkPaths (request, inputFile, outputFile); ! error.empty())
        return { error };

    juce::int64 frames = 0;
    std::string error;
    auto reader = openInput (request, inputFile, frames, error);

    if (reader == nullptr)
        return { error };

    const int channels = (int) reader->numChannels;
    const double rate = reader->sampleRate;
    const juce::ScopedJuceInitialiser_GUI messageLoop;
    auto plugin = loadPlugin (request, channels, rate, blockSize, error);

    if (plugin == nullptr)
        return { error };

    // Written beside the target and renamed over it only when complete.
    juce::TemporaryFile temporary (outputFile, juce::TemporaryFile::useHiddenFile);
    const RemoveOnSignal removeWhenInterrupted (temporary.getFile());
    auto stream = temporary.getFile().createOutputStream();

    if (stream == nullptr || stream->failedToOpen())
        return { cannotWrite (request) };

    auto* file = stream.get();
    const int bits = reader->usesFloatingPointData ? 32 : 24;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file, rate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return { cannotWrite (request) };

    stream.release();

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < frames; position += blockSize)
    {
        const int n = (int) std::min ((juce::int64) blockSize, frames - position);

        if (! reader->read (&buffer, 0, n, position, true, channels > 1))
            return { damaged (request) };

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, n);
        plugin->processBlock (block, midi);

        if (! writer->writeFromAudioSampleBuffer (buffer, 0, n))
            return { cannotWrite (request) };
    }

    const bool headerWritten = writer->flush();
    file->flush();
    const bool written = headerWritten && file->getStatus().wasOk();
    const auto promised = reader->lengthInSamples;
    writer.reset();
    reader.reset();
    plugin->releaseResources();
    plugin.reset();

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        return { cannotWrite (request) };

    return { {}, frames < promised ? cutShort (request, promised, frames) : std::string() };
}

} // namespace render
