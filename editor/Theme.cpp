/*
 * Finds embedded files by their original names and turns them into typefaces, fonts and images.
 * font asks typeface for the weight, which loads it on first use through loadTypeface and resource
 * and then keeps it in a slot. A missing file is not an error: it ends in JUCE's default font or a
 * null image.
 */
#include "editor/Theme.h"

#include "BinaryData.h"
#include "editor/ShutdownHeld.h"

namespace clx::ui
{
namespace detail
{
// A failed load leaves the slot null, so the next call searches again.
juce::Typeface::Ptr loadTypeface (juce::Typeface::Ptr& slot, const char* fileName)
{
    if (slot != nullptr)
        return slot;

    int size = 0;

    if (auto* data = resource (fileName, size))
        slot = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));

    return slot;
}

juce::Font makeFont (juce::Typeface::Ptr face, float height, bool bold, float tracking)
{
    juce::Font f = face != nullptr ? juce::Font (face)
                                   : juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    f.setHeight (height);

    // JUCE takes kerning as a proportion of the height, so 2 px at height 10 becomes 0.2.
    if (tracking != 0.0f)
        f.setExtraKerningFactor (tracking / height);

    return f;
}
} // namespace detail

const char* resource (const char* fileName, int& size)
{
    const juce::String wanted (fileName);

    // The two name lists run in parallel, so the index of the original name also gives the
    // resource name.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (wanted == juce::String (BinaryData::originalFilenames[i]))
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

    size = 0;
    return nullptr;
}

juce::Typeface::Ptr typeface (bool bold)
{
    struct Faces
    {
        juce::Typeface::Ptr regular, bold;
    };
    // Released with JUCE's shut-down: a typeface kept past it is reported as a leak.
    auto& faces = heldUntilShutdown ([] { return Faces(); });

    return bold ? detail::loadTypeface (faces.bold, "DMSans-Bold.ttf")
                : detail::loadTypeface (faces.regular, "DMSans-Regular.ttf");
}

juce::Font font (float height, bool bold, float tracking)
{
    return detail::makeFont (typeface (bold), height, bold, tracking);
}

juce::Image image (const char* fileName)
{
    int size = 0;

    if (auto* data = resource (fileName, size))
        return juce::ImageCache::getFromMemory (data, size);

    return {};
}
} // namespace clx::ui
