/*
 * Runs the same checks on the Drive and TapeSlap ports through their shared PortEffect interface,
 * taking the factory and expected values of each from kPorts. It covers noise seeding, parameter
 * access, text fields, capability answers and saved chunks. Text getters write into a TextBuffer,
 * whose guard bytes reveal how far they wrote. Each loop makes its own instance, so parameters set
 * for one case cannot reach the next.
 */
#include "support/PortTestSupport.h"

#include "engine/Drive.h"
#include "engine/PortNoise.h"
#include "engine/TapeSlap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace
{
namespace fx = quorvane::fxports;

struct PortKind
{
    // Also the exact text expected from getEffectName.
    const char* name;
    // Returns a new instance owned by the caller. The noise test passes this factory to
    // makeSeeded, so that construction happens under a chosen seed.
    std::function<std::unique_ptr<fx::PortEffect>()> make;
    // One value per parameter in index order. It needs at least numParams entries, because
    // UnknownIndicesAreIgnored indexes it up to that count.
    std::vector<float> defaults;
    const char* product;
};

// ParameterTextsAreCutToEightCharacters picks rows by position, so Drive must stay first and
// TapeSlap second.
const PortKind kPorts[] = {
    { "Drive", [] { return std::unique_ptr<fx::PortEffect> (fx::fx_Drive::createEffectInstance (nullptr)); },
      { 0.0f, 0.0f, 1.0f, 1.0f }, "fxports Drive" },
    { "TapeSlap", [] { return std::unique_ptr<fx::PortEffect> (fx::fx_TapeSlap::createEffectInstance (nullptr)); },
      { 1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f }, "fxports TapeSlap" },
};

// A caller's buffer with guard bytes that must survive every write.
struct TextBuffer
{
    TextBuffer() { std::memset (bytes, 'X', sizeof (bytes)); }

    // Needs a terminator in bytes. The constructor writes none, so call this after a getter has
    // filled the buffer.
    std::string text() const { return bytes; }

    // True if zeros run from the end of the text through index terminator and the guard bytes
    // after it are intact. For "Time" and 8, bytes 4 to 8 must be zero and 9 to 95 still 'X'. A
    // text running past the field fails, since it has replaced a guard byte.
    bool writtenUpTo (std::size_t terminator) const
    {
        for (std::size_t i = std::strlen (bytes); i <= terminator; ++i)
            if (bytes[i] != '\0')
                return false;
        for (std::size_t i = terminator + 1; i < sizeof (bytes); ++i)
            if (bytes[i] != 'X')
                return false;
        return true;
    }

    // Larger than the widest field checked, 64 characters and a terminator, which leaves 31 guard
    // bytes.
    char bytes[96];
};

// Looks at all 96 bytes and needs no terminator, so it suits a buffer that the getter should have
// left alone.
bool untouched (const TextBuffer& buffer)
{
    for (char c : buffer.bytes)
        if (c != 'X')
            return false;
    return true;
}

TEST (PortBase, NoiseStatesAreDrawnFromTheCurrentSourceLeftFirst)
{
    for (const std::uint64_t seed : { 0ull, 7ull, 0xb769e1e764fd0e22ull })
        for (const auto& kind : kPorts)
        {
            auto port = porttest::makeSeeded (kind.make, seed);
            // Drive's last parameter is its dry/wet control as well, so both ports return their
            // input here and silence exposes the noise that takes its place.
            port->setParameter (port->numParams - 1, 0.0f); // TapeSlap's Dry/Wet: dry only
            porttest::Stereo<double> silence (2, 0.0);
            porttest::process (*port, silence);

            // A second source with the same seed repeats the draws made when the port was built,
            // so the expected states can be computed independently. The order matters: the first
            // draw belongs to the left channel.
            fx::detail::Random source (seed);
            // Unsigned negation wraps modulo 2^32, so a draw of 5 gives the state 4294967291.
            const std::uint32_t left = 0u - static_cast<std::uint32_t> (source.next());
            const std::uint32_t right = 0u - static_cast<std::uint32_t> (source.next());
            const std::string where = std::string (kind.name) + " seed " + std::to_string (seed);
            EXPECT_EQ (silence.left[0], static_cast<double> (left) * 1.18e-17) << where;
            EXPECT_EQ (silence.right[0], static_cast<double> (right) * 1.18e-17) << where;
            // The first sample uses the drawn state itself; the state advances before the second.
            EXPECT_EQ (silence.left[1], static_cast<double> (fx::detail::advanceNoise (left)) * 1.18e-17) << where;
        }
}

TEST (PortBase, ParameterTextsAreCutToEightCharacters)
{
    struct Case
    {
        const char* port;
        int index;
        float value;
        const char* name;
        const char* display;
        const char* label;
    };
    // Numbers are formatted with two decimals and then cut to eight characters without rounding
    // again: -12345.678 becomes "-12345.68" and then "-12345.6". Drive's index 0 is shown as a
    // percentage, so 123456.7 loses its decimals and keeps "12345670". 0.175f lies just below
    // 0.175 and therefore shows as 0.17.
    const Case cases[] = {
        { "Drive", 0, 0.5f, "Drive", "50.00", "%" },
        { "Drive", 0, 123456.7f, "Drive", "12345670", "%" },
        { "Drive", 0, -1.0f, "Drive", "-100.00", "%" },
        { "Drive", 1, 0.25f, "Highpass", "0.25", " " },
        { "Drive", 2, 1.0f, "Out Leve", "1.00", " " },
        { "Drive", 3, 1e9f, "Dry/Wet", "10000000", " " },
        { "TapeSlap", 0, 0.9336915f, "Time", "0.93", "" },
        { "TapeSlap", 1, 0.43589f, "Regen", "0.44", "" },
        { "TapeSlap", 2, 0.4701413f, "Freq", "0.47", "" },
        { "TapeSlap", 3, 0.8f, "Reso", "0.80", "" },
        { "TapeSlap", 4, -12345.678f, "Flutter", "-12345.6", "" },
        { "TapeSlap", 5, 0.175f, "Dry/Wet", "0.17", "" },
    };
    for (const auto& c : cases)
    {
        const auto& kind = std::string (c.port) == "Drive" ? kPorts[0] : kPorts[1];
        auto port = kind.make();
        // Values outside 0 to 1 are stored as given, which is what makes the long texts possible.
        port->setParameter (c.index, c.value);
        TextBuffer name, display, label;
        port->getParameterName (c.index, name.bytes);
        port->getParameterDisplay (c.index, display.bytes);
        port->getParameterLabel (c.index, label.bytes);
        const std::string where = std::string (c.port) + " " + std::to_string (c.index);
        EXPECT_EQ (name.text(), c.name) << where;
        EXPECT_EQ (display.text(), c.display) << where;
        EXPECT_EQ (label.text(), c.label) << where;
        EXPECT_TRUE (name.writtenUpTo (8)) << where;
        EXPECT_TRUE (display.writtenUpTo (8)) << where;
        EXPECT_TRUE (label.writtenUpTo (8)) << where;
    }
}

TEST (PortBase, UnknownIndicesAreIgnored)
{
    for (const auto& kind : kPorts)
    {
        auto port = kind.make();
        const int count = port->numParams;
        // count is the first index past the end, so it tests the upper limit exactly, as -1 tests
        // the lower.
        for (const int index : { -1, count, 1000 })
        {
            port->setParameter (index, 0.77f);
            EXPECT_EQ (port->getParameter (index), 0.0f) << kind.name << ' ' << index;
            TextBuffer name, display, label;
            port->getParameterName (index, name.bytes);
            port->getParameterDisplay (index, display.bytes);
            port->getParameterLabel (index, label.bytes);
            EXPECT_TRUE (untouched (name) && untouched (display) && untouched (label)) << kind.name << ' ' << index;
        }
        // Checks that the ignored writes did not land on a neighbouring parameter.
        for (int k = 0; k < count; ++k)
            EXPECT_EQ (port->getParameter (k), kind.defaults[static_cast<std::size_t> (k)]) << kind.name << ' ' << k;
    }
}

TEST (PortBase, DescriptiveStringsAndNumbers)
{
    for (const auto& kind : kPorts)
    {
        auto port = kind.make();
        TextBuffer effect, product, vendor, program;
        EXPECT_TRUE (port->getEffectName (effect.bytes));
        EXPECT_TRUE (port->getProductString (product.bytes));
        EXPECT_TRUE (port->getVendorString (vendor.bytes));
        port->getProgramName (program.bytes);
        EXPECT_EQ (effect.text(), kind.name);
        EXPECT_EQ (product.text(), kind.product);
        EXPECT_EQ (vendor.text(), "fxports");
        EXPECT_EQ (program.text(), "Default");
        // These three fields are zero-filled through index 64; the program name is a shorter field
        // that ends at index 24.
        EXPECT_TRUE (effect.writtenUpTo (64) && product.writtenUpTo (64) && vendor.writtenUpTo (64)) << kind.name;
        EXPECT_TRUE (program.writtenUpTo (24)) << kind.name;
        EXPECT_EQ (port->getPlugCategory(), 1);
        EXPECT_EQ (port->getVendorVersion(), 1000);
        EXPECT_EQ (port->sampleRate, 44100.0f);
    }
}

TEST (PortBase, ProgramNamesKeepTwentyFourCharacters)
{
    struct Case
    {
        const char* given;
        const char* kept;
    };
    // The third name has exactly 24 characters and must survive whole. The empty name must replace
    // the initial "Default" rather than be ignored.
    const Case cases[] = {
        { "Slap", "Slap" },
        { "", "" },
        { "exactly twenty-four char", "exactly twenty-four char" },
        { "A program name far longer than the field", "A program name far longe" },
    };
    for (const auto& kind : kPorts)
        for (const auto& c : cases)
        {
            auto port = kind.make();
            std::string given = c.given;
            port->setProgramName (given.data());
            TextBuffer program;
            port->getProgramName (program.bytes);
            EXPECT_EQ (program.text(), c.kept) << kind.name;
            EXPECT_TRUE (program.writtenUpTo (24)) << kind.name;
        }
}

TEST (PortBase, CanDoAnswersOnlyItsExactCapabilities)
{
    struct Case
    {
        const char* text;
        int answer;
    };
    // Matching is exact: different case or a trailing space turns a 1 into -1, and unknown or
    // empty text also answers -1.
    const Case cases[] = {
        { "plugAsChannelInsert", 1 }, { "plugAsSend", 1 }, { "x2in2out", 1 },   { "X2IN2OUT", -1 },
        { "x2in2out ", -1 },          { "", -1 },          { "receiveVstMidiEvent", -1 },
    };
    for (const auto& kind : kPorts)
    {
        auto port = kind.make();
        for (const auto& c : cases)
        {
            std::string text = c.text;
            EXPECT_EQ (port->canDo (text.data()), c.answer) << kind.name << " \"" << c.text << '"';
        }
    }
}

TEST (PortBase, ChunksHoldTheParametersAndLoadClamped)
{
    // Six values cover TapeSlap's six parameters, and Drive reads the first four. Loading limits
    // each to 0 to 1, so -1 becomes 0 and 7 becomes 1.
    const float stored[] = { -1.0f, 0.5f, 2.0f, 0.25f, 7.0f, -0.0f };
    const float loaded[] = { 0.0f, 0.5f, 1.0f, 0.25f, 1.0f, 0.0f };
    for (const auto& kind : kPorts)
    {
        auto port = kind.make();
        const int count = port->numParams;
        // The byte size is passed as 0 and the values still load, so the port goes by its own
        // parameter count. The buffer must therefore hold at least that many floats.
        EXPECT_EQ (port->setChunk (const_cast<float*> (stored), 0, false), 0);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ (port->getParameter (k), loaded[k]) << kind.name << ' ' << k;

        // setParameter does not clamp, so 3.5 must appear unchanged in the saved chunk; limits
        // apply on loading.
        port->setParameter (1, 3.5f);
        void* data = nullptr;
        const int size = port->getChunk (&data, true);
        ASSERT_EQ (size, count * 4) << kind.name;
        ASSERT_NE (data, nullptr);
        const auto* values = static_cast<const float*> (data);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ (values[k], k == 1 ? 3.5f : loaded[k]) << kind.name << ' ' << k;
        // The caller owns the chunk and releases it with std::free.
        std::free (data);
    }
}

} // namespace
