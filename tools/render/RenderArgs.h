/*
 * Turns the render tool's command line into a Request and builds its help text. One table ties
 * each knob flag to a settings field, while names, units and ranges come from the parameter table,
 * so parsing, messages and help agree. parseArgs walks the words once and hands values to
 * readValue and readPreset, which return an empty string for success and otherwise the reason,
 * which ends the parsing.
 */
#pragma once

#include "engine/KnobMappers.h"
#include "processor/Parameters.h"
#include "processor/Presets.h"

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace render
{

struct Request
{
    std::string input;
    std::string output;
    // Holds the bypass state and the values of the knobs given. A field whose flag is not in knobs
    // has its default here, not the preset's value.
    clx::Settings settings;
    int program = 0;                 // the factory preset the knobs start from
    std::vector<std::string> knobs;  // the flags whose values replace the preset's
    std::string plugin;              // the VST3 bundle; empty means the installed one
};

// Either a request or the one-line reason there is none.
struct ParsedArgs
{
    // True only for a complete request. After a request for help it stays false with an empty
    // error, so help has to be tested as well.
    bool ok = false;
    bool help = false; // the help text was asked for: nothing to render
    Request request;
    std::string error;
};

inline const char* usage()
{
    return "usage: render IN.wav OUT.wav [--preset \"Cheap Bullhorn\" | --preset 0..15] [--horn 50] [--honk 5] "
           "[--drive 45] [--feedback 10] [--mix 100] [--input 0] [--output 0] [--bypass] [--plugin Hollerdyne.vst3]";
}

// Each knob flag is "--" and the parameter's id; its range and unit are the parameter table's.
struct Control
{
    const char* flag;
    float clx::Settings::*field;
};

// The order matters beyond the help text: applyKnobs uses an entry's index as the plug-in's
// parameter index, so a new knob must go in at its parameter's position.
inline const Control controls[] = {
    { "--horn", &clx::Settings::horn },
    { "--honk", &clx::Settings::honk },
    { "--drive", &clx::Settings::drive },
    { "--feedback", &clx::Settings::feedback },
    { "--mix", &clx::Settings::mix },
    { "--input", &clx::Settings::input },
    { "--output", &clx::Settings::output },
};

inline const clx::params::Spec& specOf (const Control& control)
{
    // Skips the two dashes: "--horn" looks up "horn".
    return clx::params::spec (control.flag + 2);
}

inline std::string formatLimit (float value)
{
    auto text = std::to_string (value);
    // to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5". For 100 the
    // cut stops at the point, which protects the zeros before it and is then removed itself.
    text.erase (text.find_last_not_of ('0') + 1);

    if (! text.empty() && text.back() == '.')
        text.pop_back();

    return text;
}

// A whole-token decimal number within the control's range, or the reason it is not one.
inline std::string readValue (const Control& control, const std::string& text, float& value)
{
    double parsed = 0.0;
    const auto* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading spaces. It stops at the first character
    // that does not fit, so for "5dB" stop is short of end and the text is refused.
    const auto [stop, status] = std::from_chars (text.data(), end, parsed);

    // from_chars also accepts "inf" and "nan". A nan would pass the range test below, since both
    // comparisons with it are false.
    if (text.empty() || status != std::errc() || stop != end || ! std::isfinite (parsed))
        return std::string (control.flag) + ": '" + text + "' is not a number";

    const auto& range = specOf (control);

    if (parsed < range.min || parsed > range.max)
        return std::string (control.flag) + ": " + text + " is outside " + formatLimit (range.min) + " to "
             + formatLimit (range.max);

    // Written only on success; after an error the caller's value is unchanged.
    value = (float) parsed;
    return {};
}

// One option of the help text, its meaning in a column of its own.
inline std::string helpLine (const std::string& option, const std::string& meaning)
{
    // Pads the option to 20 columns: "--bypass" gets 12 spaces. An option of 20 or more characters
    // still gets one, so the two texts never touch.
    return "  " + option + std::string (option.size() < 20 ? 20 - option.size() : 1, ' ') + meaning + "\n";
}

inline std::string helpText()
{
    // The list must not be empty: front() needs an element, and size() - 1 would wrap around at
    // zero.
    const auto& presets = clx::presets::all();
    auto text = std::string (usage()) + "\n\n"
              + "Runs IN.wav, mono or stereo, through the Hollerdyne plug-in into OUT.wav. The knobs start from\n"
              + "the factory preset; each knob option given replaces the preset's value.\n\n"
              + helpLine ("--preset NAME|N", "factory preset by name (any case) or number, 0 to "
                                                 + std::to_string (presets.size() - 1) + "; default 0, \""
                                                 + presets.front().name + "\"");

    for (const auto& control : controls)
    {
        const auto& row = specOf (control);
        text += helpLine (std::string (control.flag) + " N", std::string (row.name) + ", " + formatLimit (row.min)
                                                                 + " to " + formatLimit (row.max) + " " + row.unit);
    }

    return text + helpLine ("--bypass", "render with the plug-in bypassed")
         + helpLine ("--plugin PATH", "the VST3 bundle to load; default: the installed Hollerdyne.vst3")
         + helpLine ("--", "end of the options: every word after it is a file name, even one starting with '-'")
         + helpLine ("-h, --help", "show this help");
}

// Matches the whole flag exactly. The pointer refers to the static table, so it stays valid; null
// means the flag is no knob.
inline const Control* findControl (const std::string& flag)
{
    for (const auto& control : controls)
        if (flag == control.flag)
            return &control;

    return nullptr;
}

// A factory preset by its number or its name (in any case), or the reason it names none.
inline std::string readPreset (const std::string& text, int& program)
{
    const auto& presets = clx::presets::all();
    const juce::String given (text);

    // Text made only of digits is always taken as a number, so it is never compared with the
    // names.
    if (given.isNotEmpty() && given.containsOnly ("0123456789"))
    {
        // The length limit keeps long digit strings from overflowing the int and landing on a
        // valid preset. "007" gives 7, while four or more digits become -1 and are reported as out
        // of range.
        const auto number = given.length() <= 3 ? given.getIntValue() : -1;

        if (number >= 0 && number < (int) presets.size())
        {
            program = number;
            return {};
        }

        return "--preset: " + text + " is outside 0 to " + std::to_string (presets.size() - 1);
    }

    for (size_t i = 0; i < presets.size(); ++i)
    {
        if (given.equalsIgnoreCase (presets[i].name))
        {
            program = (int) i;
            return {};
        }
    }

    return "--preset: '" + text + "' is not a factory preset";
}

inline ParsedArgs parseArgs (const std::vector<std::string>& args)
{
    ParsedArgs result;
    std::vector<std::string> files;
    bool optionsEnded = false; // after "--" every word is a file name, so a name may start with '-'

    for (size_t i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // A lone "-" and an empty word count as file names. A negative knob value such as "-6"
        // does not reach this test, because its flag's branch has already consumed it.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
        {
            if (files.size() == 2)
            {
                result.error = "unexpected argument '" + arg + "'";
                return result;
            }

            files.push_back (arg);
        }
        else if (arg == "--")
        {
            optionsEnded = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            // Help wins over whatever follows, but an error in an earlier word has already
            // returned.
            result.help = true;
            return result;
        }
        else if (arg == "--bypass")
        {
            result.request.settings.bypass = true;
        }
        else if (arg == "--preset" || arg == "--plugin")
        {
            // The next word is the value whatever it looks like: "--plugin --bypass" takes
            // "--bypass" as the path.
            if (i + 1 == args.size())
            {
                result.error = arg + " needs a value";
                return result;
            }

            if (arg == "--plugin")
                result.request.plugin = args[++i];
            else
                result.error = readPreset (args[++i], result.request.program);

            if (! result.error.empty())
                return result;
        }
        else if (const auto* control = findControl (arg))
        {
            if (i + 1 == args.size())
            {
                result.error = arg + " needs a value";
                return result;
            }

            // The value goes straight into the field the table points to. If a flag is repeated,
            // the last value stands; its second entry in knobs only sets the same value again.
            result.error = readValue (*control, args[++i], result.request.settings.*control->field);

            if (! result.error.empty())
                return result;

            result.request.knobs.push_back (arg);
        }
        else
        {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }

    // Checked after the loop, since file names and options may come in any order.
    if (files.size() < 2)
    {
        result.error = usage();
        return result;
    }

    result.request.input = files[0];
    result.request.output = files[1];
    result.ok = true;
    return result;
}

} // namespace render
