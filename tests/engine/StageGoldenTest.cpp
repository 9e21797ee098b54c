/*
 * Renders four test signals through the squash stage, Drive and TapeSlap with set parameters,
 * hashes the results and compares them with recorded hashes. A row of a case table holds the
 * settings and four expected hashes, in the order of kSignals. Audio goes through in uneven
 * blocks, and a new processor is made for each signal so that nothing carries over. A hash says
 * that something changed but not what, so a deliberate change of sound means new recordings.
 */
#include "support/GoldenHash.h"
#include "support/PortTestSupport.h"

#include "engine/Drive.h"
#include "engine/SquashStage.h"
#include "engine/TapeSlap.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// The squash stage and both ports, bit for bit, as recorded from the plain implementation, on the
// paths the megaphone engine does not reach: compression, the oversampled path, flutter, double precision.
namespace
{
using golden::Signal;
// The order matters: position s here goes with expected[s] in the table rows.
constexpr Signal kSignals[] = { Signal::voice, Signal::impulses, Signal::silence, Signal::hostile };
using Expected = std::array<std::uint64_t, 4>;

// Chunks of uneven length, an empty one included, as a host might deliver them.
template <typename Run>
void inChunks (int length, Run run)
{
    // The lengths add up to 160 samples and then repeat. For 8820 samples that is 55 rounds and a
    // last block of 20, cut from 32. On the zero entry start stays put but k moves on, so the loop
    // cannot stall.
    const int chunks[] = { 32, 0, 7, 32, 1, 19, 32, 32, 5 };
    for (int start = 0, k = 0; start < length; ++k)
    {
        const int n = std::min (chunks[k % 9], length - start);
        run (start, n);
        start += n;
    }
}

void expectRecorded (const char* name, Signal signal, std::uint64_t actual, std::uint64_t expected)
{
    // The actual hash is printed in hex, the form the tables use, so the two can be compared by
    // eye.
    EXPECT_EQ (actual, expected) << name << " " << golden::nameOf (signal) << ": actual 0x" << std::hex << actual;
}

struct SquashCase
{
    const char* name;
    double rate;
    double threshold, ratio, outputLevel, hpf, mix;
    bool external, oversample, enabled;
    Expected expected;
};

std::uint64_t renderSquash (const SquashCase& c, Signal signal)
{
    const int length = (int) (c.rate / 5.0);
    const auto inL = golden::make (signal, length, c.rate, 0);
    const auto inR = golden::make (signal, length, c.rate, 1);
    // The detector hears the inputs three times louder, so an external detector reaches the knee.
    std::vector<double> detL (inL), detR (inR), outL ((std::size_t) length), outR ((std::size_t) length);
    for (auto* d : { &detL, &detR })
        for (auto& v : *d)
            v *= 3.0;

    kvz::Engine e;
    e.sampleRate = c.rate;
    // Rate, reset, then knobs: the first sample runs on the reset ratio and threshold, so changing
    // this order could change the recorded bits.
    e.reset();
    e.threshold = c.threshold;
    e.ratio = c.ratio;
    e.outputLevel = c.outputLevel;
    e.hpf = c.hpf;
    e.mixAmount = c.mix;
    e.useExternalDetector = c.external;
    e.oversample2x = c.oversample;
    e.enabled = c.enabled;

    inChunks (length, [&] (int s, int n) {
        e.process (inL.data() + s, inR.data() + s, outL.data() + s, outR.data() + s, n, detL.data() + s, detR.data() + s);
    });

    golden::Hash hash;
    hash.add (outL);
    hash.add (outR);
    // State goes into the hash as well, because the output can hide it: in the disabled case the
    // output is a copy of the input, and these fields are what pins the processing behind it.
    const double state[] = { e.envelope, e.attackCoef, e.releaseCoef, e.gain, e.gainReductionDb, e.slope, e.kneeWidth };
    hash.add (std::vector<double> (std::begin (state), std::end (state)));
    return hash.value;
}

TEST (StageGolden, SquashOutputAndStateMatchTheRecording)
{
    // With knobs at 0.5 and 0.6 the compressing rows run at -48 dB and about 13.8:1, a threshold
    // far below the envelope's ceiling. The noKnee row has a 0 dB threshold, which makes the knee
    // width 0, and a 1:1 ratio, so the slope is 0 too.
    const SquashCase cases[] = {
        { "megaphone", 48000, 0.84375, 0.4172261448611506, 0.65, 0.0, 1.0, false, false, true,
          { 0xfbf7eb56aa5b1340ull, 0x4fa774becc0161d2ull, 0x37455fb0c85bcedull, 0xa4a3ceb8e1161bdfull } },
        { "megaphoneOversampled", 48000, 0.84375, 0.4172261448611506, 0.65, 0.0, 1.0, false, true, true,
          { 0x4d71794bd54a4bbull, 0x1320a3909c9dfe7eull, 0xb2326683b0c22145ull, 0x7737db9367a2482dull } },
        { "compressing", 44100, 0.5, 0.6, 0.5, 0.3, 0.7, false, false, true,
          { 0x8fcfc9412a4a8d33ull, 0x8f0d875be6a30b86ull, 0x92291b2cc76098c7ull, 0xe246a098a794accull } },
        { "compressingOversampled", 96000, 0.5, 0.6, 0.5, 0.3, 0.7, false, true, true,
          { 0x3653475986f575a2ull, 0x6a2091b1ea197627ull, 0xad30e72597ab6c64ull, 0x89dd47d51c6c6e01ull } },
        { "externalDetector", 48000, 0.7, 1.0, 0.8, 1.0, 1.0, true, false, true,
          { 0x8b83d229dd29cdb2ull, 0xc336853e1df58ea8ull, 0xeeed23aa63f7acc2ull, 0x54eea898e451de91ull } },
        { "noKnee", 192000, 1.0, 0.0, 0.5, 0.0, 0.25, true, true, true,
          { 0xcea37dca06a085dbull, 0xb6f6230d69eb5515ull, 0x664803655093dcc6ull, 0xb9b130d26518022bull } },
        { "disabled", 48000, 0.5, 0.6, 0.65, 0.0, 1.0, false, false, false,
          { 0xc114ac29968c92aull, 0xf802be6152a88bf1ull, 0xe02c980beb51ccc9ull, 0x6c94e3c4f64747ull } },
    };

    for (const auto& c : cases)
        for (std::size_t s = 0; s < 4; ++s)
            expectRecorded (c.name, kSignals[s], renderSquash (c, kSignals[s]), c.expected[s]);
}

struct PortCase
{
    const char* name;
    float rate;
    // Applied by position: element k becomes parameter k.
    std::vector<float> parameters;
    bool doublePrecision;
    Expected expected;
};

// Renders 0.3 seconds in the sample type given. It is called with two explicit template arguments,
// which the other renderPort cannot take, so the two overloads do not clash.
template <typename Port, typename Sample>
std::uint64_t renderPort (Port& port, const PortCase& c, Signal signal)
{
    const int length = (int) (c.rate * 0.3f);
    porttest::Stereo<Sample> audio (golden::narrowed<Sample> (golden::make (signal, length, c.rate, 0)),
                                    golden::narrowed<Sample> (golden::make (signal, length, c.rate, 1)));
    Sample** channels = audio.channels();

    inChunks (length, [&] (int s, int n) {
        // The same pointers serve as input and output, so the port overwrites the audio in place
        // and the hash below reads the result from the same buffers.
        Sample* at[] = { channels[0] + s, channels[1] + s };
        if constexpr (std::is_same_v<Sample, float>)
            port.processReplacing (at, at, n);
        else
            port.processDoubleReplacing (at, at, n);
    });

    golden::Hash hash;
    hash.add (audio.left);
    hash.add (audio.right);
    return hash.value;
}

template <typename Make>
std::uint64_t renderPort (Make make, const PortCase& c, Signal signal)
{
    // The port lives for one call, as state left over from an earlier signal would otherwise find
    // its way into the hash.
    auto port = porttest::makeSeeded (make);
    port->sampleRate = c.rate;
    for (std::size_t k = 0; k < c.parameters.size(); ++k)
        port->setParameter ((int) k, c.parameters[k]);

    // decltype (*port) is a reference type, and it collapses to a plain reference in the Port&
    // parameter.
    return c.doublePrecision ? renderPort<decltype (*port), double> (*port, c, signal)
                             : renderPort<decltype (*port), float> (*port, c, signal);
}

TEST (StageGolden, DriveOutputMatchesTheRecording)
{
    // The engine rows share one setting in both precisions, because the float and double paths are
    // separate functions with hashes of their own. The outOfRange rows go beyond 0 to 1, so they
    // record how the port treats such values.
    const PortCase cases[] = {
        { "engineFloat", 48000, { 0.5990127f, 0.0f, 1.0f, 1.0f }, false,
          { 0xb0e0de31af316109ull, 0x29c53b1a180c27daull, 0xfd0b5f961bd6c6a4ull, 0x3170f283e6c1c2b9ull } },
        { "engineDouble", 48000, { 0.5990127f, 0.0f, 1.0f, 1.0f }, true,
          { 0x78cbf1ab4a96f309ull, 0x381892fc87f4cadcull, 0x25ecb5969fc795a9ull, 0x1aec20a007c855d7ull } },
        { "shapedFloat", 44100, { 1.0f, 0.3f, 0.7f, 0.6f }, false,
          { 0xad6ea3136c2f7230ull, 0x50d50245354fb542ull, 0xd469f45eafa96428ull, 0x870c58340cb6557full } },
        { "shapedDouble", 96000, { 1.0f, 0.3f, 0.7f, 0.6f }, true,
          { 0x548684fcd7657aafull, 0x9641eab54573d59aull, 0x6e551ce8c22e098cull, 0xde9d13834aef063eull } },
        { "outOfRangeFloat", 192000, { 1.7f, 1.0f, 1.4f, -0.5f }, false,
          { 0x63597c4df421a2e7ull, 0xb5ab81a1609c7b3ull, 0x792b5ced3e9def4bull, 0xf5be6ed836f95736ull } },
        { "outOfRangeDouble", 44100, { 0.2f, 2.0f, -1.0f, 1.5f }, true,
          { 0xbaa04d4403007338ull, 0xfa6971afe72ca4c7ull, 0x9796be0596f18ca7ull, 0xeeec8016c1e00827ull } },
    };

    for (const auto& c : cases)
        for (std::size_t s = 0; s < 4; ++s)
            expectRecorded (c.name, kSignals[s],
                            renderPort ([] { return quorvane::fxports::fx_Drive::createEffectInstance (nullptr); }, c,
                                        kSignals[s]),
                            c.expected[s]);
}

TEST (StageGolden, TapeSlapOutputMatchesTheRecording)
{
    // Time, Regen, Freq, Reso, Flutter, Dry/Wet.
    const std::vector<float> engineLike { 0.9130535f, 0.43589f, 0.4701413f, 0.8f, 0.0f, 0.175f };
    // The engine rows keep the same parameters while the rate rises from 48 kHz to 192 kHz, and
    // the step count in their names grows with it. The -0.0f rows matter because -0.0f equals 0.0f
    // in a comparison yet has a different sign bit, so code that tests the value and code that
    // tests the bits would part ways.
    const PortCase cases[] = {
        { "engineFloat", 48000, engineLike, false,
          { 0xf53292bfbe0e5987ull, 0x9217f32f97b783efull, 0x84b80da8b73aa734ull, 0x703a5c90b3b9c073ull } },
        { "engineDouble", 48000, engineLike, true,
          { 0x2f3db58f898b40f9ull, 0x9129d16a277f3cb0ull, 0x855cbf0c509f1d02ull, 0x1d649130ccc1e10full } },
        { "engineTwoStepFloat", 96000, engineLike, false,
          { 0x19151fa7e6f93637ull, 0x412bb1de0cb642bfull, 0xccfb67df892ec3beull, 0xb60bb673ce2a0411ull } },
        { "engineThreeStepDouble", 132300, engineLike, true,
          { 0x51ab96218a8f4d89ull, 0xcaa8edd52c9f61ceull, 0xbe6c8102532bb20dull, 0x19d639f56bb46942ull } },
        { "engineFourStepFloat", 192000, engineLike, false,
          { 0xd08b9d450c4a2018ull, 0xee4196474f44a996ull, 0xe8f6cc70ae213f7full, 0x32bf5289e33cf900ull } },
        { "negativeZeroFlutterFloat", 44100, { 0.9336915f, 0.9f, 0.3f, 0.5f, -0.0f, 0.5f }, false,
          { 0x4c3b75aca0678e94ull, 0x833be21591d0d2bcull, 0xc56422e3e54a6002ull, 0x8c2d54000c7537ccull } },
        { "negativeZeroFlutterDouble", 88200, { 0.9336915f, 0.9f, 0.3f, 0.5f, -0.0f, 0.5f }, true,
          { 0x156e5abb623b6f47ull, 0x8a03f0d3d36d6102ull, 0x94c7aaf3a01aea0aull, 0xd19e47d6bc214822ull } },
        { "flutterFloat", 44100, { 1.0f, 0.95f, 0.6f, 0.3f, 0.7f, 0.8f }, false,
          { 0x73c57f434c3a4d9bull, 0x20d5b38534b9e6c6ull, 0x1dffe1d5b801f90ull, 0xb0e1ae6c40238b68ull } },
        { "flutterDouble", 192000, { 0.5f, 0.7f, 0.2f, 1.0f, 1.0f, 0.3f }, true,
          { 0x80c66f901f846ca7ull, 0xe59d047d6ec4be3dull, 0x9d781923ce207612ull, 0xf2c25dd3d156488dull } },
        { "outOfRangeFloat", 48000, { 1.3f, 1.2f, -0.4f, 2.0f, 0.0f, 0.0f }, false,
          { 0x376660e2fdd85293ull, 0xb980d67fc94076f8ull, 0x1b84c01d74041b1full, 0x532cd3b69bd279ffull } },
        { "outOfRangeDouble", 176400, { 0.0f, -1.0f, 1.5f, 0.0f, -0.5f, 1.0f }, true,
          { 0xb784ea4292b98e3bull, 0x3ca4412ec7d90fe5ull, 0x10a6936e5414df7ull, 0xfb4adf31284daa06ull } },
    };

    for (const auto& c : cases)
        for (std::size_t s = 0; s < 4; ++s)
            expectRecorded (c.name, kSignals[s],
                            renderPort ([] { return quorvane::fxports::fx_TapeSlap::createEffectInstance (nullptr); }, c,
                                        kSignals[s]),
                            c.expected[s]);
}

} // namespace
