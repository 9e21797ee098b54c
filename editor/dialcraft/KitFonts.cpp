/*
 * Builds a font from the kit's typeface of the asked weight, or from JUCE's default font when that
 * is null, then applies height and tracking.
 */
#include "editor/dialcraft/KitFonts.h"

namespace dialcraft
{
juce::Font KitFonts::get (bool isBold, float height, float tracking) const
{
    const auto& face = isBold ? bold : regular;
    juce::Font result = face != nullptr ? juce::Font (face)
                                        : juce::Font (height, isBold ? juce::Font::bold : juce::Font::plain);
    result.setHeight (height);
    if (tracking != 0.0f)
        result.setExtraKerningFactor (tracking);
    return result;
}
} // namespace dialcraft
