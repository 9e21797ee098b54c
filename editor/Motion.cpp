/*
 * Paints a stage with a glow and burst rays, and a badge with a lit logo, from images cached in
 * physical pixels. Setting a level only rounds it to a step and asks for a repaint when that step
 * changes. paint compares the display's pixel scale with builtScale and calls rebuild when they
 * differ, so the costly cropping, blurring and path drawing are not repeated for each level.
 * setScene sets builtScale to 0 to force the same rebuild.
 */
#include "editor/Motion.h"

#include "editor/SceneCrop.h"
#include "editor/Theme.h"

namespace clx::ui
{
namespace
{
// Blurs at a quarter of the size, about a sixteenth of the pixels, then scales back to w by h. The
// small copy keeps at least 4 pixels a side.
juce::Image softGlow (const juce::Image& source, float radius)
{
    const int w = source.getWidth(), h = source.getHeight();
    auto small = source.rescaled (juce::jmax (4, w / 4), juce::jmax (4, h / 4), juce::Graphics::highResamplingQuality)
                     .convertedToFormat (juce::Image::ARGB);

    // The kernel size is odd so that it has a centre: radius 7 gives 2 * 2 + 1 = 5, radius 9 gives
    // 7, and beyond 28 the limit of 15 holds.
    const int n = juce::jlimit (3, 15, 2 * (int) std::ceil (radius / 4.0f) + 1);
    juce::ImageConvolutionKernel kernel (n);
    kernel.createGaussianBlur (juce::jmax (radius / 8.0f, 0.6f));
    kernel.applyToImage (small, small, small.getBounds());

    return small.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
}

// Draws a cached image one image pixel to one physical pixel.
void blit (juce::Graphics& g, const juce::Image& image, float scale, float opacity, juce::Rectangle<int> clip)
{
    g.saveState();
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));

    // The transform is already in force, so clip counts in image pixels. An empty clip means the
    // whole image.
    if (clip.getWidth() > 0 && clip.getHeight() > 0)
        g.reduceClipRegion (clip);

    g.setOpacity (opacity);
    g.drawImageAt (image, 0, 0);
    g.restoreState();
}

// NaN fails the comparison and gives 0, as negative levels do.
float unitLevel (float level) { return level > 0.0f ? juce::jmin (level, 1.0f) : 0.0f; }

// Ink bounds grown by a margin, widened to whole pixels and kept inside the image.
juce::Rectangle<int> inkBounds (const juce::Path& path, float margin, int w, int h)
{
    return path.getBounds().expanded (margin).getSmallestIntegerContainer().getIntersection ({ 0, 0, w, h });
}

float physicalScale (juce::Graphics& g) { return g.getInternalContext().getPhysicalPixelScaleFactor(); }
} // namespace

MotionStage::MotionStage()
{
    // Opaque tells JUCE not to paint what lies behind, so paint has to cover the whole area.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void MotionStage::setScene (const juce::Image& at1x, const juce::Image& at2x)
{
    scene1x = at1x;
    scene2x = at2x;
    builtScale = 0.0f;
    repaint();
}

void MotionStage::setLevels (float glow, float burst)
{
    glowLevel = unitLevel (glow);
    burstLevel = unitLevel (burst);
    // Levels fall on 21 steps, 0 to 20: 0.49 and 0.52 both become 10, so moving between them
    // causes no repaint, while 0.54 becomes 11.
    const int newGlow = juce::roundToInt (glowLevel * 20.0f);
    const int newBurst = juce::roundToInt (burstLevel * 20.0f);

    if (newGlow != glowStep || newBurst != burstStep)
    {
        glowStep = newGlow;
        burstStep = newBurst;
        repaint();
    }
}

juce::Path MotionStage::burstPath()
{
    constexpr float cx = 543.54f, cy = 306.74f;
    constexpr float angles[] = { -108, -88, -68, -48, -28, -8, 12, 32, 50 };
    juce::Path p;

    for (int j = 0; j < 9; ++j)
    {
        const float a = angles[j] * (juce::MathConstants<float>::pi / 180.0f);
        // u and v are the ray's direction along the axes of an ellipse tilted by about 6 degrees,
        // with half-axes 70.4 and 101.2; r is the distance from its centre to its edge. At -88
        // degrees r is about 101, so that ray runs from 1.13 r = 114 to 1.32 r = 133.
        const float u = -0.105f * std::sin (a) - 0.9945f * std::cos (a);
        const float v = -0.9945f * std::sin (a) + 0.105f * std::cos (a);
        const float r = 1.0f / std::sqrt ((u / 70.4f) * (u / 70.4f) + (v / 101.2f) * (v / 101.2f));
        const float px = r * std::cos (a), py = r * std::sin (a);
        const float outer = j % 2 == 0 ? 1.25f : 1.32f;
        p.startNewSubPath (cx + 1.13f * px, cy + 1.13f * py);
        p.lineTo (cx + outer * px, cy + outer * py);
    }

    return p;
}

void MotionStage::rebuild (float scale)
{
    builtScale = scale;
    base = sceneCrop (scene1x, scene2x, kStage, scale);
    const int w = base.getWidth(), h = base.getHeight();
    const int w1 = juce::jmax (1, w), h1 = juce::jmax (1, h);

    // One slot per glow step, emptied here because the old frames hold the old scene or scale.
    // paint fills them as they are needed.
    frames.assign (21, juce::Image());

    glowImage = juce::Image (juce::Image::ARGB, w1, h1, true);
    // Above 1x the 2x picture is used; at 1x it also serves when the 1x one does not load. With
    // neither, glowImage stays transparent and the frames show the bare scene.
    auto rim = scale > 1.01f ? image ("rimglow@2x.png") : image ("rimglow@1x.png");
    if (! rim.isValid() && scale <= 1.01f)
        rim = image ("rimglow@2x.png");

    if (rim.isValid())
    {
        juce::Graphics g (glowImage);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (rim, { 0.0f, 0.0f, (float) w, (float) h }, juce::RectanglePlacement::stretchToFit);
    }

    burstImage = juce::Image (juce::Image::ARGB, w1, h1, true);

    auto path = burstPath();
    // Moved first, then scaled: at scale 2 the burst's centre (543.54, 306.74) lands on (191.08,
    // 285.48). The other way round, the offset would not grow with the scale.
    path.applyTransform (juce::AffineTransform::translation (-448.0f, -164.0f).scaled (scale));

    juce::Image strokes (juce::Image::ARGB, w1, h1, true);
    {
        juce::Graphics g (strokes);
        g.setColour (juce::Colours::white);
        g.strokePath (path, juce::PathStrokeType (2.6f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto glow = softGlow (strokes, 7.0f * scale);
    burstBounds = inkBounds (path, 16.0f * scale, w, h);

    juce::Graphics g (burstImage);
    g.setColour (col::accent);
    // The last argument makes the image a mask for the current colour. Drawing it twice
    // strengthens the halo: a coverage of 0.5 becomes 1 - 0.5 * 0.5 = 0.75.
    g.drawImageAt (glow, 0, 0, true);
    g.drawImageAt (glow, 0, 0, true);
    g.setColour (juce::Colour (0xfffff3c4));
    g.drawImageAt (strokes, 0, 0, true);
}

void MotionStage::paint (juce::Graphics& g)
{
    const float s = physicalScale (g);

    if (std::abs (s - builtScale) > 0.001f || ! base.isValid())
        rebuild (s);

    const int i = juce::jlimit (0, 20, glowStep);
    // A reference, so a frame composed below stays cached for its step. The glow is mixed in at
    // step * 0.92 / 20, which is 0.46 at step 10.
    auto& frame = frames[(size_t) i];

    if (frame.isNull())
    {
        frame = base.createCopy();

        if (glowStep > 0)
        {
            juce::Graphics fg (frame);
            fg.setOpacity ((float) i * 0.92f / 20.0f);
            fg.drawImageAt (glowImage, 0, 0);
        }
    }

    blit (g, frame, s, 1.0f, {});

    if (burstStep > 0)
        blit (g, burstImage, s, (float) burstStep / 20.0f, burstBounds);
}

LogoBadge::LogoBadge()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);

    int size = 0;
    const char* data = resource ("brayola-logo.svg", size);
    const auto text = data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();

    // Without the resource, or with text that is not XML, the three paths stay empty. Only path
    // elements directly under the root are searched, and they are matched by id.
    if (auto xml = juce::parseXML (text))
    {
        for (auto* e = xml->getChildByName ("path"); e != nullptr; e = e->getNextElementWithTagName ("path"))
        {
            const auto id = e->getStringAttribute ("id");
            auto* target = id == "letters" ? &letters : id == "accent" ? &accent : id == "light" ? &light : nullptr;

            if (target != nullptr)
                *target = juce::Drawable::parseSVGPath (e->getStringAttribute ("d"));
        }
    }
}

void LogoBadge::setScene (const juce::Image& at1x, const juce::Image& at2x)
{
    scene1x = at1x;
    scene2x = at2x;
    builtScale = 0.0f;
    repaint();
}

void LogoBadge::setLight (float level)
{
    const float m = unitLevel (level);
    // Level 0 gives 63.75, rounded to 64, level 0.5 gives 75 and level 1 gives 86, so the opacity
    // moves between 0.64 and 0.86 in steps of 0.01.
    const int step = juce::roundToInt (75.0f * (1.0f + 0.15f * (2.0f * m - 1.0f)));

    if (step != lightStep)
    {
        lightStep = step;
        lightOpacity = (float) step / 100.0f;
        repaint();
    }
}

void LogoBadge::rebuild (float scale)
{
    builtScale = scale;
    base = sceneCrop (scene1x, scene2x, getBounds(), scale);
    const int w = base.getWidth(), h = base.getHeight();
    const float fw = (float) w, fh = (float) h;

    const auto toPixels = juce::AffineTransform::scale (scale);
    auto l = letters, a = accent, li = light;
    l.applyTransform (toPixels);
    a.applyTransform (toPixels);
    li.applyTransform (toPixels);
    // Letters and accent are joined to cast one shadow, which is painted before both fills so that
    // neither darkens the other.
    auto shape = l;
    shape.addPath (a);

    {
        juce::Graphics g (base);

        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.42f), fw / 2, fh / 2,
                                                 juce::Colours::transparentBlack, fw / 2, fh, true));
        g.fillEllipse (0.0f, -fh / 4, fw, 1.5f * fh);

        juce::DropShadow (juce::Colours::black.withAlpha (0.8f), juce::roundToInt (3.0f * scale),
                          { 0, juce::roundToInt (1.5f * scale) })
            .drawForPath (g, shape);

        const auto lb = l.getBounds();
        juce::ColourGradient metal (juce::Colour (0xfffdfdfe), lb.getX(), lb.getY(),
                                    juce::Colour (0xffa9b3c1), lb.getX() + 0.12f * lb.getWidth(), lb.getBottom(), false);
        metal.addColour (0.55, juce::Colour (0xffdfe4ea));
        g.setGradientFill (metal);
        g.fillPath (l);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.strokePath (l, juce::PathStrokeType (0.6f * scale));

        const auto ab = a.getBounds();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffe066), ab.getX(), ab.getY(),
                                                 juce::Colour (0xffd99a00), ab.getRight(), ab.getBottom(), false));
        g.fillPath (a);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (a, juce::PathStrokeType (0.6f * scale));
    }

    const int w1 = juce::jmax (1, w), h1 = juce::jmax (1, h);
    juce::Image mask (juce::Image::ARGB, w1, h1, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (li);
    }

    const auto glow = softGlow (mask, 9.0f * scale);
    lightBounds = inkBounds (li, 24.0f * scale, w, h);

    // Kept apart from base, so a light change only alters the opacity this image is blended with
    // and needs no rebuild.
    litImage = juce::Image (juce::Image::ARGB, w1, h1, true);
    juce::Graphics g (litImage);
    g.setColour (col::accent);
    g.drawImageAt (glow, 0, 0, true);
    g.drawImageAt (glow, 0, 0, true);
}

void LogoBadge::paint (juce::Graphics& g)
{
    const float s = physicalScale (g);

    if (std::abs (s - builtScale) > 0.001f || ! base.isValid())
        rebuild (s);

    blit (g, base, s, 1.0f, {});
    blit (g, litImage, s, lightOpacity, lightBounds);
}
} // namespace clx::ui
