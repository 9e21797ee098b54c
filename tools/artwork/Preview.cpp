#include "Artwork.h"

namespace artwork
{
// The scene with the lit rim glow and the logo on top, as the editor shows them at full level.
juce::Image drawPreview (int scale, const juce::String& svg)
{
    auto picture = drawScene (scale).convertedToFormat (juce::Image::ARGB);
    juce::Graphics g (picture);
    const auto s = (float) scale;
    g.drawImageAt (drawRimGlow (scale), 448 * scale, (164 - kSceneTop) * scale);

    if (auto xml = juce::parseXML (svg))
        for (auto* path : xml->getChildWithTagNameIterator ("path"))
        {
            auto p = juce::Drawable::parseSVGPath (path->getStringAttribute ("d"));
            const bool letters = path->getStringAttribute ("id") == "letters";
            g.setColour (letters ? juce::Colours::white : juce::Colour (0xffffc61a));
            g.fillPath (p, juce::AffineTransform::translation (300.0f, 52.0f - kSceneTop).scaled (s));
        }

    return picture;
}
} // namespace artwork
