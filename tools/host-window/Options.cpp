/*
 * Reads the command line into Options in one pass, where the first word that does not fit ends it
 * with a reason. The bundle is checked after the loop, so --plugin can replace a default that is
 * absent.
 */
#include "Options.h"

namespace hostwindow
{

namespace
{

juce::File defaultBundle()
{
   #ifdef HOLLERDYNE_VST3_BUNDLE
    return juce::File (HOLLERDYNE_VST3_BUNDLE);
   #else
    return {};
   #endif
}

// Signs and exponents are refused here, because the later conversion reports no errors.
bool isNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789.");
}

} // namespace

std::optional<Options> parseOptions (const juce::StringArray& args, juce::String& error)
{
    Options options;
    options.bundle = defaultBundle();

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        // Past the end, StringArray returns an empty string, so a flag in last place is caught
        // below as lacking its value.
        const auto value = args[i + 1];
        const bool takesValue = flag == "--plugin" || flag == "--scale" || flag == "--seconds";

        if (takesValue && value.isEmpty())
        {
            error = flag + " needs a value";
            return std::nullopt;
        }

        if (flag == "--plugin")
            options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (flag == "--scale" && isNumber (value) && value.getFloatValue() >= 0.75f && value.getFloatValue() <= 2.0f)
            options.scale = value.getFloatValue();
        else if (flag == "--seconds" && isNumber (value))
            options.seconds = value.getDoubleValue();
        else if (flag == "--audio")
            options.audio = true;
        else
        {
            // Values that fail their check also land here: "--scale 3" yields "cannot use '--scale
            // 3'".
            error = "cannot use '" + flag + (takesValue ? " " + value : juce::String()) + "'";
            return std::nullopt;
        }

        if (takesValue)
            ++i;
    }

    if (! options.bundle.isDirectory())
    {
        error = "no plug-in bundle at '" + options.bundle.getFullPathName() + "'";
        return std::nullopt;
    }

    return options;
}

} // namespace hostwindow
