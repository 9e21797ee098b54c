/*
 * Runs render::renderFile on WAV files written to a test folder and checks the outcome, the
 * output's format and samples, and what is left in the folder. For sound, the expected samples
 * come from driving clx::Engine directly over the same input, so a difference points at the
 * rendering around the engine. Table-driven suites cover refused renders and inputs whose data
 * chunk size disagrees with the file. In each test the inputs must be on disk before the request
 * is rendered, and the failure suite also takes its folder snapshot in between.
 */
#include "RenderFolder.h"

#include "support/EngineSignals.h"
#include "support/WavBytes.h"

#include "engine/MegaphoneEngine.h"
#include "processor/PluginProcessor.h"
#include "tools/render/RenderFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using Channels = std::vector<std::vector<float>>;

// Adds WAV writing and reading to the folder fixture, along with a reference run of the engine to
// compare a render against.
class RenderFile : public RenderFolder
{
protected:
    // Needs at least one channel, with every channel as long as the first. A failed ASSERT leaves
    // this helper only: the test is marked as failed, but its body runs on.
    void writeWav (const char* name, const Channels& audio, double rate, int bits) const
    {
        juce::WavAudioFormat wav;
        auto stream = folder.getChildFile (name).createOutputStream();
        ASSERT_NE (stream, nullptr);
        // The writer takes over the raw stream pointer only when it is created; on failure the
        // stream still belongs to the unique_ptr above.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), rate, (unsigned int) audio.size(), bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        // From here the writer deletes the stream. Without this release it would be deleted twice.
        stream.release();

        std::vector<const float*> pointers;
        for (const auto& channel : audio)
            pointers.push_back (channel.data());

        // The first channel's length is used for all of them, so a shorter channel would be read
        // past its end. The file is finished when the writer goes out of scope on return.
        ASSERT_TRUE (writer->writeFromFloatArrays (pointers.data(), (int) audio.size(), (int) audio[0].size()));
    }

    // What a file holds once decoded; the defaults, with no channels at all, stand for a file that
    // could not be opened as WAV.
    struct Wav
    {
        Channels audio;
        double rate = 0;
        int bits = 0;
        bool isFloat = false;
    };

    Wav readWav (const char* name) const
    {
        juce::WavAudioFormat wav;
        // The final true makes the format delete the stream if it cannot open it as WAV; otherwise
        // the reader owns it.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (folder.getChildFile (name).createInputStream().release(), true));
        Wav result;

        if (reader == nullptr)
            return result;

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        // Integer samples are converted to floats here, so a 16 or 24 bit file can be compared
        // directly with the engine's output.
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            result.audio.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());

        result.rate = reader->sampleRate;
        result.bits = (int) reader->bitsPerSample;
        result.isFloat = reader->usesFloatingPointData;
        return result;
    }

    // Takes the audio by value and lets the engine overwrite that copy, so the caller's input
    // stays intact for later use. The engine is new for each call, so nothing carries over from an
    // earlier run.
    static Channels throughEngine (Channels audio, double rate, const clx::Settings& settings)
    {
        clx::Engine engine;
        engine.prepare (rate, 512);
        std::vector<float*> pointers;
        for (auto& channel : audio)
            pointers.push_back (channel.data());

        const int length = (int) audio[0].size();

        // The last block may be short: 5000 samples make nine blocks of 512 and one of 392, and
        // asking for a full 512 there would run past the end of the channels.
        for (int start = 0; start < length; start += 512)
        {
            // The engine takes one pointer per channel, so the list is rebuilt for each block with
            // every pointer moved on by start.
            std::vector<float*> block;
            for (auto* p : pointers)
                block.push_back (p + start);

            engine.process (block.data(), (int) block.size(), std::min (512, length - start), settings);
        }

        return audio;
    }
};

TEST_F (RenderFile, FloatStereoComesOutAsTheEngineMakesIt)
{
    const Channels input { clx::testing::voice (5000, 48000, 1), clx::testing::voice (5000, 48000, 2) };
    // At 32 bits the samples are stored as floats without rounding, which is what allows the
    // bit-for-bit comparison below.
    writeWav ("in.wav", input, 48000, 32);

    auto r = request ("in.wav", "out.wav");
    r.settings.drive = 80;
    r.knobs = { "--drive" };
    const auto outcome = render::renderFile (r);
    ASSERT_EQ (outcome.error, "");
    EXPECT_EQ (outcome.warning, "");

    const auto out = readWav ("out.wav");
    ASSERT_EQ (out.audio.size(), 2u);
    EXPECT_EQ (out.rate, 48000.0);
    EXPECT_TRUE (out.isFloat);

    const auto expected = throughEngine (input, 48000, r.settings);
    EXPECT_TRUE (clx::testing::sameBits (out.audio[0], expected[0]));
    EXPECT_TRUE (clx::testing::sameBits (out.audio[1], expected[1]));
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "in.wav", "out.wav" }));
}

TEST_F (RenderFile, AFactoryPresetWithAKnobOnTopSoundsAsTheEngineWithThoseSettings)
{
    const Channels input { clx::testing::voice (6000, 48000, 4), clx::testing::voice (6000, 48000, 5) };
    writeWav ("in.wav", input, 48000, 32);

    auto r = request ("in.wav", "out.wav");
    r.program = 12;
    r.settings.mix = 60;
    // Only mix is named here, and the expected sound takes the other settings from the preset, not
    // from the values that r.settings happens to hold.
    r.knobs = { "--mix" };
    ASSERT_EQ (render::renderFile (r).error, "");

    ClamorexProcessor reference;
    reference.loadFactoryPreset (12);
    // The host-facing value runs from 0 to 1, so 0.6 stands for the 60 percent requested above;
    // the check on settings.mix below confirms the conversion.
    reference.apvts.getParameter ("mix")->setValueNotifyingHost (0.6f);
    // Reads a parameter in its own units rather than from 0 to 1, which is the form the engine
    // settings use.
    const auto raw = [&] (const char* id) { return reference.apvts.getRawParameterValue (id)->load(); };
    clx::Settings settings;
    settings.horn = raw ("horn");
    settings.honk = raw ("honk");
    settings.drive = raw ("drive");
    settings.feedback = raw ("feedback");
    settings.mix = raw ("mix");
    settings.input = raw ("input");
    settings.output = raw ("output");
    // These two checks show that the reference really holds preset 12 with the knob on top. If the
    // preset failed to load or its feedback changed, the test would stop here instead of comparing
    // against the wrong sound.
    ASSERT_EQ (settings.feedback, 70.0f);
    ASSERT_EQ (settings.mix, 60.0f);

    const auto out = readWav ("out.wav");
    ASSERT_EQ (out.audio.size(), 2u);
    const auto expected = throughEngine (input, 48000, settings);
    EXPECT_TRUE (clx::testing::sameBits (out.audio[0], expected[0]));
    EXPECT_TRUE (clx::testing::sameBits (out.audio[1], expected[1]));
}

TEST_F (RenderFile, IntegerMonoStaysMonoAt24Bits)
{
    const Channels input { clx::testing::voice (3000, 22050, 3) };
    writeWav ("voice.wav", input, 22050, 16);
    // Storing at 16 bits rounds the samples, so the expected output has to start from what the
    // file holds, not from the generated voice.
    const auto stored = readWav ("voice.wav");

    ASSERT_EQ (render::renderFile (request ("voice.wav", "loud.wav")).error, "");

    const auto out = readWav ("loud.wav");
    ASSERT_EQ (out.audio.size(), 1u);
    EXPECT_EQ (out.rate, 22050.0);
    EXPECT_EQ (out.bits, 24);
    ASSERT_EQ (out.audio[0].size(), stored.audio[0].size());

    const auto expected = throughEngine (stored.audio, 22050, {});

    // The tolerance is 2 to the power of -23, one step of a 24-bit sample, because storing the
    // engine's floats at 24 bits rounds them.
    for (size_t i = 0; i < expected[0].size(); ++i)
        ASSERT_NEAR (out.audio[0][i], expected[0][i], 1.0 / 8388608.0) << i;
}

struct FailureCase
{
    const char* name;
    const char* input;  // inside the folder
    const char* output; // inside the folder
    // A function rather than a fixed text, because the messages contain full paths and the folder
    // is not known when this table is built.
    std::string (*expected) (const std::string& input, const std::string& output);
    const char* plugin = nullptr; // inside the folder; null for the built bundle
};

std::string cannotWrite (const std::string&, const std::string& out)
{
    return "cannot write '" + out + "'";
}

std::string isTheInput (const std::string&, const std::string& out)
{
    return "cannot write '" + out + "': it is the input file";
}

std::string damaged (const std::string& in, const std::string&)
{
    return "cannot read '" + in + "': the file is damaged";
}

// The rows rely on files that writeInputs and writeOutputs create. The path through busy/..
// resolves only because the folder busy exists, and the two link rows reach good.wav under another
// name, so comparing path texts would not reveal that it is the input.
const FailureCase failureCases[] = {
    { "missing_input", "missing.wav", "old.wav",
      [] (const std::string& in, const std::string&) { return "cannot read '" + in + "': no such file"; } },
    { "input_not_a_wav", "text.wav", "old.wav",
      [] (const std::string& in, const std::string&) { return "cannot read '" + in + "': not a WAV file"; } },
    { "three_channels", "three.wav", "old.wav",
      [] (const std::string& in, const std::string&) {
          return "cannot render '" + in + "': it has 3 channels, and the plug-in takes mono or stereo"; } },
    { "six_channels_to_a_new_file", "surround.wav", "new.wav",
      [] (const std::string& in, const std::string&) {
          return "cannot render '" + in + "': it has 6 channels, and the plug-in takes mono or stereo"; } },
    { "output_folder_missing", "good.wav", "nowhere/out.wav", cannotWrite },
    { "output_is_a_busy_folder", "good.wav", "busy", cannotWrite },
    { "output_is_an_empty_folder", "good.wav", "empty", cannotWrite },
    { "output_is_the_input", "good.wav", "good.wav", isTheInput },
    { "output_is_the_input_spelled_otherwise", "good.wav", "busy/../good.wav", isTheInput },
    { "output_is_a_symbolic_link_to_the_input", "good.wav", "link.wav", isTheInput },
    { "output_is_a_hard_link_to_the_input", "good.wav", "hard.wav", isTheInput },
    { "header_cut_inside_the_data_chunk_size", "cut.wav", "old.wav", damaged },
    { "no_data_chunk", "no_data.wav", "old.wav", damaged },
    { "format_chunk_of_2_bytes", "format_2.wav", "old.wav", damaged },
    { "format_chunk_past_the_end", "format_huge.wav", "old.wav", damaged },
    { "double_samples", "double.wav", "old.wav",
      [] (const std::string& in, const std::string&) {
          return "cannot read '" + in + "': 64-bit float samples are not supported"; } },
    { "plugin_missing", "good.wav", "old.wav",
      [] (const std::string& in, const std::string&) {
          // Cutting the input path at its last slash gives the test folder, where the plug-in path
          // of this case also lies.
          return "cannot load the plug-in '" + in.substr (0, in.rfind ('/')) + "/Gone.vst3': no such bundle"; },
      "Gone.vst3" },
    { "plugin_not_a_bundle", "good.wav", "old.wav",
      [] (const std::string& in, const std::string&) {
          return "cannot load the plug-in '" + in.substr (0, in.rfind ('/')) + "/busy': no VST3 plug-in in it"; },
      "busy" },
};

class RenderFileFailure : public RenderFile, public ::testing::WithParamInterface<FailureCase>
{
protected:
    // The good.wav file has to come first, since the hard link needs an existing file. Each
    // damaged file starts from the same valid bytes and changes one thing, so a case fails for the
    // reason in its name.
    void writeInputs() const
    {
        writeWav ("good.wav", { clx::testing::voice (2000, 44100, 1) }, 44100, 16);
        writeWav ("three.wav", Channels (3, clx::testing::voice (2000, 44100, 1)), 44100, 24);
        writeWav ("surround.wav", Channels (6, clx::testing::voice (2000, 44100, 2)), 44100, 24);
        ASSERT_TRUE (folder.getChildFile ("text.wav").replaceWithText ("not audio"));
        ASSERT_TRUE (folder.getChildFile ("good.wav").createSymbolicLink (folder.getChildFile ("link.wav"), false));
        ASSERT_EQ (::link (path ("good.wav").c_str(), path ("hard.wav").c_str()), 0);

        const auto valid = WavBytes().make (100, 100);
        // One byte short of a full header, so the data chunk's size field is incomplete.
        writeBytes ("cut.wav", juce::MemoryBlock (valid.getData(), WavBytes::headerSize - 1));

        // Stops before the four-byte chunk name that precedes the data size, so the chunk is gone
        // entirely. The size at offset 4 is then set to the file's length less 8, as RIFF counts
        // it, so that the outer size still agrees with the shorter file.
        auto noData = juce::MemoryBlock (valid.getData(), WavBytes::dataSizeAt - 4);
        WavBytes::put (noData, 4, (juce::uint32) noData.getSize() - 8);
        writeBytes ("no_data.wav", noData);

        auto shortFormat = valid;
        WavBytes::put (shortFormat, WavBytes::formatSizeAt, 2);
        writeBytes ("format_2.wav", shortFormat);

        auto hugeFormat = valid;
        // The largest 32-bit value: far past the end of the file, and a position worked out from
        // it in 32 bits would wrap round.
        WavBytes::put (hugeFormat, WavBytes::formatSizeAt, 0xffffffff);
        writeBytes ("format_huge.wav", hugeFormat);

        writeBytes ("double.wav", WavBytes { 3, 2, 64 }.make (100, 100));
    }

    // Creating keep.txt also creates the folder busy around it. The folder empty is a separate
    // case because an empty directory can be removed by a plain delete, while one with a file in
    // it cannot.
    void writeOutputs() const
    {
        ASSERT_TRUE (folder.getChildFile ("old.wav").replaceWithText ("previous render"));
        ASSERT_TRUE (folder.getChildFile ("busy").getChildFile ("keep.txt").create().wasOk());
        ASSERT_TRUE (folder.getChildFile ("empty").createDirectory().wasOk());
    }
};

// A failed render says why in one line and leaves the folder as it was: the input intact, no
// partial output, no temporary file, an existing output or folder untouched.
TEST_P (RenderFileFailure, LeavesNothingBehind)
{
    const auto& c = GetParam();
    writeInputs();
    writeOutputs();
    // Taken after all inputs and outputs are in place and before the render, so any difference
    // afterwards was made by the render.
    const auto before = snapshot();

    auto r = request (c.input, c.output);
    if (c.plugin != nullptr)
        r.plugin = path (c.plugin);
    const auto outcome = render::renderFile (r);

    EXPECT_EQ (outcome.error, c.expected (path (c.input), path (c.output)));
    EXPECT_EQ (snapshot(), before);
    EXPECT_EQ (folder.getChildFile ("old.wav").loadFileAsString(), "previous render");
    EXPECT_TRUE (folder.getChildFile ("busy").getChildFile ("keep.txt").existsAsFile());
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Failures, RenderFileFailure, ::testing::ValuesIn (failureCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// One input whose header and contents may disagree about the number of frames.
struct CutShortCase
{
    const char* name;
    WavBytes format;
    juce::uint32 claimed; // the frames the data chunk claims
    juce::uint32 held;    // the frames that follow it in the file
};

// With 2 bytes to a frame in the default format, 0x7ffffff8 frames claim 4294967280 bytes, 16
// short of what 32 bits can count. The stereo row has 6 bytes to a frame, so its shortfall is
// counted in frames, not samples or bytes. The last row is the opposite case: 1000 of the 1200
// frames are rendered, without a warning.
const CutShortCase cutShortCases[] = {
    { "promises_ten_times_what_it_holds", {}, 48000, 4800 },
    { "data_size_near_4_gb", {}, 0x7ffffff8, 4800 },
    { "stereo_24_bit", { 1, 2, 24 }, 10000, 1000 },
    { "holds_more_than_it_claims", {}, 1000, 1200 },
};

class RenderFileCutShort : public RenderFile, public ::testing::WithParamInterface<CutShortCase>
{
};

// Only the frames the file really holds are rendered, never silence made up for the rest, and the
// shortfall is named in one warning.
TEST_P (RenderFileCutShort, RendersWhatTheFileHolds)
{
    const auto& c = GetParam();
    writeBytes ("in.wav", c.format.make (c.claimed, c.held));
    // The smaller count wins both ways: 4800 when 48000 are claimed, and 1000 when 1200 are held.
    const auto frames = std::min (c.claimed, c.held);

    const auto outcome = render::renderFile (request ("in.wav", "out.wav"));

    ASSERT_EQ (outcome.error, "");
    const auto warning = "'" + path ("in.wav") + "' holds only " + std::to_string (c.held) + " of the "
                       + std::to_string (c.claimed) + " frames its header promises; rendered those "
                       + std::to_string (c.held);
    EXPECT_EQ (outcome.warning, c.held < c.claimed ? warning : "");
    const auto out = readWav ("out.wav");
    ASSERT_EQ (out.audio.size(), (size_t) c.format.channels);
    EXPECT_EQ (out.audio[0].size(), frames);
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "in.wav", "out.wav" }));
}

INSTANTIATE_TEST_SUITE_P (CutShort, RenderFileCutShort, ::testing::ValuesIn (cutShortCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RenderFile, ReplacesAnEarlierOutput)
{
    writeWav ("in.wav", { clx::testing::voice (2000, 44100, 1) }, 44100, 16);
    ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText ("previous render"));

    ASSERT_EQ (render::renderFile (request ("in.wav", "out.wav")).error, "");
    // The earlier text is not a WAV file and would read back with no channels, so finding one
    // channel shows that the file was replaced.
    EXPECT_EQ (readWav ("out.wav").audio.size(), 1u);
    EXPECT_EQ (filesInFolder(), juce::StringArray ({ "in.wav", "out.wav" }));
}

} // namespace
