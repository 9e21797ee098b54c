/*
 * Keeps one constant colour table, built on first call and returned by reference. Values are ARGB,
 * so the 0x24 entry is mostly transparent.
 */
#include "editor/dialcraft/Inks.h"

namespace dialcraft
{
const Inks& inks()
{
    static const Inks table { { juce::Colour (0xfff4f4f5u), juce::Colour (0xffa7a9b0u), juce::Colour (0xff6c6e76u),
                                juce::Colour (0xff0c0d0fu), juce::Colour (0xff1b1c20u), juce::Colour (0xff2a2c31u),
                                juce::Colour (0x24ffffffu), juce::Colour (0xff0b0b0du) } };
    return table;
}
} // namespace dialcraft
