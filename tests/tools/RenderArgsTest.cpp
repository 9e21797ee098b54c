/*
 * Checks the render tool's command line at two levels. Most tests call render::parseArgs and
 * compare its flags, its error text and the request it fills in; the last one runs the built
 * program through runTool and compares exit code and output. Messages and help lines are compared
 * whole, so a changed wording, range or default has to be changed here too.
 */
#include "support/ToolRun.h"

#include "tools/render/RenderArgs.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One command line and its expected outcome. A help row has an empty error like a good one, so the
// help flag is what tells them apart.
struct Case
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    const char* error; // empty when the arguments are good
    bool help = false;
};

// The rows also settle which fault is reported. The word after an option is taken as its value
// even when it starts with a dash: -24 is a good --input, while --bypass after --drive is "not a
// number". A number is judged whole before its range, so 50% fails as text and 100.5 fails as
// outside 0 to 100. For presets, 99999999999 counts as a number out of range, but -1 is treated as
// an unknown name.
const Case cases[] = {
    { "files_only", { "in.wav", "out.wav" }, "" },
    { "every_option", { "in.wav", "out.wav", "--horn", "80", "--honk", "8", "--drive", "100", "--feedback", "0",
                        "--mix", "50.5", "--input", "-24", "--output", "24", "--bypass" }, "" },
    { "options_first", { "--horn", "0", "in.wav", "out.wav" }, "" },
    { "no_arguments", {}, render::usage() },
    { "one_file", { "in.wav" }, render::usage() },
    { "three_files", { "in.wav", "out.wav", "more.wav" }, "unexpected argument 'more.wav'" },
    { "missing_value", { "in.wav", "out.wav", "--drive" }, "--drive needs a value" },
    { "not_a_number", { "in.wav", "out.wav", "--horn", "loud" }, "--horn: 'loud' is not a number" },
    { "trailing_text", { "in.wav", "out.wav", "--mix", "50%" }, "--mix: '50%' is not a number" },
    { "empty_value", { "in.wav", "out.wav", "--mix", "" }, "--mix: '' is not a number" },
    { "nan_value", { "in.wav", "out.wav", "--honk", "nan" }, "--honk: 'nan' is not a number" },
    { "infinite_value", { "in.wav", "out.wav", "--output", "inf" }, "--output: 'inf' is not a number" },
    { "horn_above_range", { "in.wav", "out.wav", "--horn", "100.5" }, "--horn: 100.5 is outside 0 to 100" },
    { "honk_above_range", { "in.wav", "out.wav", "--honk", "9" }, "--honk: 9 is outside 0 to 8" },
    { "feedback_below_range", { "in.wav", "out.wav", "--feedback", "-1" }, "--feedback: -1 is outside 0 to 100" },
    { "input_below_range", { "in.wav", "out.wav", "--input", "-25" }, "--input: -25 is outside -24 to 24" },
    { "unknown_option", { "in.wav", "out.wav", "--loudness", "3" }, "unknown option '--loudness'" },
    { "option_as_value_is_checked", { "in.wav", "out.wav", "--drive", "--bypass" }, "--drive: '--bypass' is not a number" },
    { "preset_by_number", { "in.wav", "out.wav", "--preset", "12" }, "" },
    { "preset_by_name_in_any_case", { "in.wav", "out.wav", "--preset", "feedback SQUEAL" }, "" },
    { "preset_number_too_big", { "in.wav", "out.wav", "--preset", "16" }, "--preset: 16 is outside 0 to 15" },
    { "preset_number_huge", { "in.wav", "out.wav", "--preset", "99999999999" }, "--preset: 99999999999 is outside 0 to 15" },
    { "preset_negative", { "in.wav", "out.wav", "--preset", "-1" }, "--preset: '-1' is not a factory preset" },
    { "preset_unknown_name", { "in.wav", "out.wav", "--preset", "Loud Hailer" }, "--preset: 'Loud Hailer' is not a factory preset" },
    { "preset_needs_a_value", { "in.wav", "out.wav", "--preset" }, "--preset needs a value" },
    { "plugin_needs_a_value", { "in.wav", "out.wav", "--plugin" }, "--plugin needs a value" },
    { "help", { "--help" }, "", true },
    { "help_short", { "-h" }, "", true },
    { "help_among_files_and_knobs", { "in.wav", "--horn", "80", "-h", "out.wav" }, "", true },
    { "help_with_one_dash_is_unknown", { "-help" }, "unknown option '-help'" },
    { "files_after_the_end_of_options", { "--horn", "80", "--", "-in.wav", "--help" }, "" },
    { "no_option_after_the_end_of_options", { "in.wav", "--", "out.wav", "--bypass" }, "unexpected argument '--bypass'" },
    { "end_of_options_alone", { "--" }, render::usage() },
};

class RenderArgsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P (RenderArgsTest, AcceptsGoodArgumentsAndNamesTheFault)
{
    const auto& c = GetParam();
    const auto parsed = render::parseArgs (c.args);

    // A help request is neither ok nor an error: ok is false and the error is empty. A caller
    // therefore has to look at help before it reports a fault.
    EXPECT_EQ (parsed.ok, std::string (c.error).empty() && ! c.help);
    EXPECT_EQ (parsed.help, c.help);
    EXPECT_EQ (parsed.error, c.error);
}

// Names each test after its row instead of its index, so a failure reads as files_only and not as
// 0.
INSTANTIATE_TEST_SUITE_P (Args, RenderArgsTest, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.name); });

// The expected defaults are written out here and not read from the processor, so a changed default
// shows up as a failure.
TEST (RenderArgs, DefaultsAreTheParameterDefaults)
{
    const auto parsed = render::parseArgs ({ "a.wav", "b.wav" });
    ASSERT_TRUE (parsed.ok);

    const auto& s = parsed.request.settings;
    EXPECT_EQ (parsed.request.input, "a.wav");
    EXPECT_EQ (parsed.request.output, "b.wav");
    EXPECT_EQ (s.horn, 50.0f);
    EXPECT_EQ (s.honk, 5.0f);
    EXPECT_EQ (s.drive, 45.0f);
    EXPECT_EQ (s.feedback, 10.0f);
    EXPECT_EQ (s.mix, 100.0f);
    EXPECT_EQ (s.input, 0.0f);
    EXPECT_EQ (s.output, 0.0f);
    EXPECT_FALSE (s.bypass);
}

// Each value differs from its default and from the other values, so an option that is ignored or
// stored in the wrong field fails.
TEST (RenderArgs, ValuesLandInTheirFields)
{
    const auto parsed = render::parseArgs ({ "--horn", "80", "--honk", "2.5", "--drive", "100", "--feedback", "70",
                                             "--mix", "40", "--input", "-6", "--output", "3", "--bypass", "i.wav", "o.wav" });
    ASSERT_TRUE (parsed.ok) << parsed.error;

    const auto& s = parsed.request.settings;
    EXPECT_EQ (s.horn, 80.0f);
    // 2.5 has an exact binary form, as the whole numbers here do, so comparing floats for equality
    // is sound.
    EXPECT_EQ (s.honk, 2.5f);
    EXPECT_EQ (s.drive, 100.0f);
    EXPECT_EQ (s.feedback, 70.0f);
    EXPECT_EQ (s.mix, 40.0f);
    EXPECT_EQ (s.input, -6.0f);
    EXPECT_EQ (s.output, 3.0f);
    EXPECT_TRUE (s.bypass);
    // Only the knob options that were given are listed; the --bypass switch is not one of them.
    EXPECT_EQ (parsed.request.knobs,
               (std::vector<std::string> { "--horn", "--honk", "--drive", "--feedback", "--mix", "--input", "--output" }));
}

TEST (RenderArgs, WordsAfterTheEndOfOptionsAreFileNames)
{
    // The first -- ends the options and is dropped. The second is then a plain word and becomes
    // the output name.
    const auto parsed = render::parseArgs ({ "--bypass", "--", "-take.wav", "--" });
    ASSERT_TRUE (parsed.ok) << parsed.error;
    EXPECT_EQ (parsed.request.input, "-take.wav");
    EXPECT_EQ (parsed.request.output, "--");
    EXPECT_TRUE (parsed.request.settings.bypass);
}

struct PresetCase
{
    const char* text;
    int program;
};

TEST (RenderArgs, PresetsAreFoundByNumberOrNameAndDefaultToTheFirst)
{
    // Covers both ends of the number range, and names in their own and in lower case. The number
    // 15 and the name "cupped hands" must lead to the same program.
    const PresetCase cases[] = { { "0", 0 }, { "15", 15 }, { "Cheap Bullhorn", 0 }, { "cupped hands", 15 }, { "Hot Crunch", 8 } };

    for (const auto& c : cases)
    {
        const auto parsed = render::parseArgs ({ "i.wav", "o.wav", "--preset", c.text, "--plugin", "x/Hollerdyne.vst3" });
        ASSERT_TRUE (parsed.ok) << c.text << ": " << parsed.error;
        EXPECT_EQ (parsed.request.program, c.program) << c.text;
        EXPECT_EQ (parsed.request.plugin, "x/Hollerdyne.vst3");
        // Neither a preset nor a plug-in path counts as a knob.
        EXPECT_TRUE (parsed.request.knobs.empty());
    }

    const auto plain = render::parseArgs ({ "i.wav", "o.wav" });
    EXPECT_EQ (plain.request.program, 0);
    EXPECT_EQ (plain.request.plugin, "");
}

TEST (RenderArgs, HelpGivesEachOptionItsRangeAndUnit)
{
    const auto help = render::helpText();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // help opens with the usage line.
    EXPECT_EQ (help.rfind (std::string (render::usage()) + "\n", 0), 0u) << help;
    EXPECT_NE (help.find ("mono or stereo"), std::string::npos);

    // Listed in the order they must appear. Each text includes its line end, so extra words after
    // it would fail the match.
    const char* lines[] = {
        "  --preset NAME|N     factory preset by name (any case) or number, 0 to 15; default 0, \"Cheap Bullhorn\"\n",
        "  --horn N            HORN, 0 to 100 %\n",
        "  --honk N            HONK, 0 to 8 dB\n",
        "  --drive N           DRIVE, 0 to 100 %\n",
        "  --feedback N        FEEDBACK, 0 to 100 %\n",
        "  --mix N             MIX, 0 to 100 %\n",
        "  --input N           INPUT, -24 to 24 dB\n",
        "  --output N          OUTPUT, -24 to 24 dB\n",
        "  --bypass            render with the plug-in bypassed\n",
        "  --plugin PATH       the VST3 bundle to load; default: the installed Hollerdyne.vst3\n",
        "  --                  end of the options: every word after it is a file name, even one starting with '-'\n",
        "  -h, --help          show this help\n",
    };

    // Zero is a fair start because the usage line comes first, so even the first option is found
    // beyond it.
    size_t last = 0;
    for (const auto* line : lines)
    {
        const auto at = help.find (line);
        ASSERT_NE (at, std::string::npos) << line << "in:\n" << help;
        // A line found before its predecessor means the order has changed.
        EXPECT_GT (at, last) << line;
        last = at;
    }
}

// The command as a user types it: help is an answer, not a fault.
TEST (RenderCommand, HelpExitsCleanlyAndFaultsDoNot)
{
    struct RunCase
    {
        const char* name;
        juce::StringArray args;
        int exitCode;
        std::string output;
    };
    // Help exits with 0 and bad arguments with 2. runTool collects standard output and error
    // together, so these rows do not tell which of the two a text went to.
    const RunCase runs[] = {
        { "help", { "--help" }, 0, render::helpText() },
        { "help_short", { "-h" }, 0, render::helpText() },
        { "help_among_files", { "in.wav", "out.wav", "--help" }, 0, render::helpText() },
        { "no_arguments", {}, 2, std::string ("render: ") + render::usage() + "\n" },
        { "unknown_option", { "in.wav", "out.wav", "--loud" }, 2, "render: unknown option '--loud'\n" },
    };

    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.name);
        // The build defines the macro as the tool's path. A program that does not start gives exit
        // code -1 and no output, which fails the row.
        const auto result = runTool (HOLLERDYNE_RENDER_TOOL, run.args);
        EXPECT_EQ (result.exitCode, run.exitCode);
        EXPECT_EQ (result.output.toStdString(), run.output);
    }
}

} // namespace
