/*
 * Shows two rows of dots and a held peak for a stereo level. push() updates the bars and the peak
 * and asks for a repaint only when the dot counts or the rounded readout change. paint() copies a
 * prerendered unlit image, reveals part of a fully lit one for each row, and draws the readout
 * text live. Both images are built by rebuild() for one pixel scale and are remade after a resize
 * or scale change.
 */
#include "editor/widgets/DotMeter.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace clx::ui
{
namespace
{
constexpr int kDots = 16;
// In the parent's coordinates; rowMid() converts it to this component's own.
constexpr float kFooterMid = 572.0f;
constexpr float kCentreX = 54.0f;

float toDb (float v)
{
    // Zero, negative and NaN levels all end at the -100 floor.
    return v > 0.0f ? std::max (20.0f * std::log10 (v), -100.0f) : -100.0f;
}

float ballistic (float bar, float level, int n)
{
    // Maps -60..0 dB to 0..1, so a level of 0.1 (-20 dB) gives 0.667. Rises are immediate; falls
    // are limited to 0.03 per tick, which is 1.8 dB.
    const float target = juce::jlimit (0.0f, 1.0f, (toDb (level) + 60.0f) / 60.0f);
    return std::max (target, bar - 0.03f * static_cast<float> (n));
}

juce::Font labelFont() { return font (8.5f, true, 1.4f); }
juce::Font readoutFont() { return font (8.0f, false, 0.7f); }
juce::Font rowFont() { return font (6.5f, true, 0.0f); }

void drawDots (juce::Graphics& g, float y, juce::Colour colour)
{
    g.setColour (colour);
    for (int j = 0; j < kDots; ++j)
    {
        const float x = 14.0f + 5.0f * (static_cast<float> (j) + 0.5f);
        g.fillEllipse (x - 1.4f, y - 1.4f, 2.8f, 2.8f);
    }
}
} // namespace

DotMeter::DotMeter (juce::String labelText) : label (std::move (labelText))
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
}

int DotMeter::litDots (float bar)
{
    int count = 0;
    // A dot lights once the bar covers half its sixteenth: the thresholds are 1/32, 3/32 and so on
    // up to 31/32, so a bar of 0.5 lights 8.
    for (int k = 1; k <= kDots; ++k)
        if (bar >= static_cast<float> (2 * k - 1) / 32.0f)
            ++count;
    return count;
}

int DotMeter::readoutKey (float db)
{
    // Tenths of a dB match the single decimal of readoutText(), so push() can compare keys instead
    // of strings; the -INF key lies below any other.
    return db <= -99.0f ? -10000 : juce::roundToInt (db * 10.0f);
}

juce::String DotMeter::readoutText (float db)
{
    return db <= -99.0f ? juce::String ("-INF DB") : juce::String (db, 1) + " DB";
}

void DotMeter::push (float left, float right, int ticks)
{
    const int n = std::max (ticks, 1);
    barL = ballistic (barL, left, n);
    barR = ballistic (barR, right, n);

    const float peak = toDb (std::max ({ left, right, 0.0f }));
    holdTicks -= n;
    // A peak at or above the held one replaces it at once and restarts the 30-tick hold. After the
    // hold the readout falls 1 dB per tick until it meets the current peak, which then starts a
    // new hold: from -6 with a -20 signal it shows -7, -8 and so on.
    if (holdTicks <= 0 || peak >= peakDb)
    {
        const float fallen = peakDb - static_cast<float> (n);
        peakDb = peak >= fallen ? peak : fallen;
        if (peak >= peakDb)
            holdTicks = 30;
    }

    const int l = litDots (barL);
    const int r = litDots (barR);
    const int readout = readoutKey (peakDb);
    if (l != shownL || r != shownR || readout != shownReadout)
    {
        shownL = l;
        shownR = r;
        shownReadout = readout;
        repaint();
    }
}

float DotMeter::rowMid() const
{
    return kFooterMid - static_cast<float> (getY());
}

void DotMeter::rebuild (float scale)
{
    builtScale = scale;
    const int w = std::max (1, juce::roundToInt (static_cast<float> (getWidth()) * scale));
    const int h = std::max (1, juce::roundToInt (static_cast<float> (getHeight()) * scale));
    baseImage = juce::Image (juce::Image::RGB, w, h, true);
    litImage = juce::Image (juce::Image::ARGB, w, h, true);

    const float mid = rowMid();
    {
        juce::Graphics g (baseImage);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.fillAll (col::black);
        drawDots (g, mid - 4.0f, col::track);
        drawDots (g, mid + 4.0f, col::track);
        drawLine (g, "L", rowFont(), 6.0f, mid - 4.0f, juce::Justification::centred, col::soft);
        drawLine (g, "R", rowFont(), 6.0f, mid + 4.0f, juce::Justification::centred, col::soft);
        drawLine (g, label, labelFont(), kCentreX, mid - 18.0f, juce::Justification::centred, col::white);
    }
    {
        juce::Graphics g (litImage);
        g.addTransform (juce::AffineTransform::scale (scale));
        drawDots (g, mid - 4.0f, col::white);
        drawDots (g, mid + 4.0f, col::white);
    }
}

void DotMeter::paint (juce::Graphics& g)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (std::abs (s - builtScale) > 0.001f || baseImage.isNull())
        rebuild (s);

    const float mid = rowMid();
    {
        juce::Graphics::ScopedSaveState physical (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / s));
        g.drawImageAt (baseImage, 0, 0);

        const auto drawLitRow = [&] (float bar, float top) {
            const int n = litDots (bar);
            if (n <= 0)
                return;
            juce::Graphics::ScopedSaveState clipped (g);
            // The clip ends between two dots: for n = 3 it reaches 29, past the third dot's edge
            // at 27.9 and short of the fourth's at 30.1.
            g.reduceClipRegion (
                juce::Rectangle<float> (0.0f, top * s, (14.0f + 5.0f * static_cast<float> (n)) * s, 6.0f * s)
                    .getSmallestIntegerContainer());
            g.drawImageAt (litImage, 0, 0);
        };
        drawLitRow (barL, mid - 7.0f);
        drawLitRow (barR, mid + 1.0f);
    }

    g.setColour (col::soft);
    arrange (readoutText (peakDb), readoutFont(), kCentreX, mid + 18.0f, juce::Justification::centred).draw (g);
}

void DotMeter::resized()
{
    // Clearing baseImage alone is enough, since paint() tests it and rebuild() makes both images.
    baseImage = {};
}

void DotMeter::collectText (std::vector<TextItem>& items) const
{
    const auto origin = getPosition().toFloat();
    const float mid = rowMid();
    const auto add = [&] (const juce::String& text, const juce::Font& f, float x, float y, float centreX) {
        TextItem item;
        item.text = text;
        // Measured in local coordinates, then moved to the parent's. The positions repeat those
        // used in rebuild() and paint() and must change with them.
        item.ink = measureLine (text, f, x, y, juce::Justification::centred) + origin;
        item.role = "meter";
        item.centreX = centreX;
        items.push_back (item);
    };
    add (label, labelFont(), kCentreX, mid - 18.0f, origin.x + kCentreX);
    add (readoutText (peakDb), readoutFont(), kCentreX, mid + 18.0f, origin.x + kCentreX);
    add ("L", rowFont(), 6.0f, mid - 4.0f, -1.0f);
    add ("R", rowFont(), 6.0f, mid + 4.0f, -1.0f);
}
} // namespace clx::ui
