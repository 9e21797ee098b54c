/*
 * Paints the fixed 960 by 600 artwork behind the widgets: the header down to y 40, the scene to
 * 544 and the footer to 600. paint finds the bands the clip touches and hands them to their own
 * methods. Coordinates are logical pixels, because the editor scales the canvas with a transform.
 * The scene crop is cached per pixel scale, and footer values are formatted while painting and
 * left in the editor's footTexts. footValue and headerTitle also serve the text report, which has
 * to agree with the picture.
 */
#include "editor/window/CanvasTexts.h"
#include "editor/window/Editor.h"
#include "editor/window/ValueTexts.h"

#include "editor/SceneCrop.h"
#include "editor/TextLayout.h"

namespace clx
{
namespace canvas
{
// Index 0 is the mix, so 49.6 becomes "50 %"; the input and output levels go through db.
juce::String footValue (const ui::KitKnob& knob, int index)
{
    const double value = knob.getValue();
    return index == 0 ? juce::String (juce::roundToInt (value)) + " %" : db (value);
}
} // namespace canvas

namespace
{
constexpr float kBodyTop = 40.0f, kFooterTop = 544.0f, kBottom = 600.0f;

void paintSubtitle (juce::Graphics& g)
{
    // The dark copy goes first, 0.6 to the right of and 0.9 below the light one, which then covers
    // all but its edge. Its position is written out, so it must move along with kDescriptorX and
    // kDescriptorY.
    const auto centred = juce::Justification::horizontallyCentred;
    ui::drawLine (g, canvas::kSubtitle, canvas::descriptorFont(), 481.68f, 136.9f, centred,
                  juce::Colours::black.withAlpha (0.7f));
    ui::drawLine (g, canvas::kSubtitle, canvas::descriptorFont(), canvas::kDescriptorX, canvas::kDescriptorY, centred,
                  ui::col::white.withAlpha (0.62f));
}
} // namespace

Editor::Canvas::Canvas (Editor& ownerEditor)
    : owner (ownerEditor),
      scene1x (ui::image ("scene@1x.jpg")),
      scene2x (ui::image ("scene@2x.jpg")),
      wordmarkImage (ui::image ("quorvane-wordmark-white.png"))
{
    setOpaque (true);
}

void Editor::Canvas::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();
    // The stage and the badge are opaque and repaint often; under them there is nothing to do.
    if (owner.motionStage.getBounds().contains (clip) || owner.logoBadge.getBounds().contains (clip))
        return;
    if ((float) (clip.getX() + clip.getWidth()) <= 0.0f)
        return;

    const float top = (float) clip.getY();
    const float bottom = (float) (clip.getY() + clip.getHeight());
    const bool usable = clip.getX() <= 959 && clip.getWidth() > 0 && clip.getHeight() > 0;
    // The comparisons are strict, so a clip that merely meets a band's edge leaves it out: rows
    // 585 to 599, repainted for a foot knob's value, reach the footer alone.
    const auto touches
        = [&] (float bandTop, float bandBottom) { return usable && bottom > bandTop && top < bandBottom; };

    if (touches (kBodyTop, kFooterTop))
        paintBody (g);
    if (touches (0.0f, kBodyTop))
        paintHeader (g);
    if (touches (kFooterTop, kBottom))
        paintFooter (g);
}

void Editor::Canvas::paintBody (juce::Graphics& g)
{
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (scene1x.isValid() && scene2x.isValid())
    {
        // The crop is made on the first paint and again when the pixel scale moves by more than
        // 0.001, for example after a window resize. Other repaints reuse it.
        if (std::abs (pixelScale - bodyCropScale) > 0.001f || ! bodyCropImage.isValid())
        {
            bodyCropImage = ui::sceneCrop (scene1x, scene2x, { 0, 40, 960, 504 }, pixelScale);
            bodyCropScale = pixelScale;
        }
        // Drawn one to one in device pixels, so the scene is never resampled while painting.
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / pixelScale));
        // With the scale undone, the position must be in device pixels too: at 1.5 the scene
        // starts at row 60, not 40.
        g.drawImageAt (bodyCropImage, 0, juce::roundToInt (pixelScale * kBodyTop), false);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b1c20), 480.0f, 80.0f, juce::Colour (0xff070709),
                                                 480.0f, 540.0f, false));
        g.fillRect (juce::Rectangle<float> (0.0f, kBodyTop, 960.0f, kFooterTop - kBodyTop));
    }

    paintSubtitle (g);
}

void Editor::Canvas::paintHeader (juce::Graphics& g)
{
    g.setColour (ui::col::black);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 960.0f, kBodyTop));

    if (wordmarkImage.isValid())
    {
        // The height is fixed at 9 and the width keeps the image's proportions: 300 by 30 would
        // give 90. obstacles repeats this rule.
        const float width = (float) wordmarkImage.getWidth() * 9.0f / (float) wordmarkImage.getHeight();
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (wordmarkImage, { 16.0f, 8.0f, width, 9.0f });
    }

    static const TitleFit fit = headerTitle();
    const auto left = juce::Justification::left;
    const auto r = ui::drawLine (g, canvas::kTitle, canvas::titleFont (fit.size, true), canvas::kTitleX,
                                 canvas::kTitleY, left, ui::col::white);
    if (fit.withSubtitle)
        ui::drawLine (g, canvas::kSubtitle, canvas::titleFont (fit.size, false),
                      r.getX() + r.getWidth() + 0.5f * fit.size, canvas::kTitleY, left, ui::col::soft);
}

void Editor::Canvas::paintFooter (juce::Graphics& g)
{
    g.setColour (ui::col::black);
    g.fillRect (juce::Rectangle<float> (0.0f, kFooterTop, 960.0f, kBottom - kFooterTop));
    g.setColour (ui::col::faint);
    g.fillRect (juce::Rectangle<float> (256.0f, 556.0f, 1.0f, 32.0f));

    const ui::KitKnob* knobs[] { owner.mixKnob.get(), owner.inputKnob.get(), owner.outputKnob.get() };
    const auto centred = juce::Justification::horizontallyCentred;
    for (int i = 0; i < 3; ++i)
    {
        ui::drawLine (g, knobs[i]->getName(), canvas::footCaptionFont(), kFootX[i], canvas::kFootCaptionY, centred,
                      ui::col::white);
        owner.footTexts[(size_t) i] = canvas::footValue (*knobs[i], i);
        ui::drawLine (g, owner.footTexts[(size_t) i], canvas::footValueFont(), kFootX[i], canvas::kFootValueY, centred,
                      ui::col::soft);
    }
}

// Tries the sizes from large to small and takes the first at which title, gap and subtitle end by
// x 224. If 10.75 is still too wide, the title stands alone at 12. The gap of half the size is
// repeated in paintHeader and textItems; if it differed there, the fit measured here would not
// hold.
Editor::TitleFit Editor::headerTitle()
{
    const auto left = juce::Justification::left;
    for (const float size : { 12.0f, 11.75f, 11.5f, 11.25f, 11.0f, 10.75f })
    {
        const auto a
            = ui::measureLine (canvas::kTitle, canvas::titleFont (size, true), canvas::kTitleX, canvas::kTitleY, left);
        const auto b = ui::measureLine (canvas::kSubtitle, canvas::titleFont (size, false),
                                        a.getX() + a.getWidth() + 0.5f * size, canvas::kTitleY, left);
        // 224 is where the header keys' room begins (the menu key starts at 232).
        if (b.getX() + b.getWidth() <= 224.0f)
            return { size, true };
    }
    return { 12.0f, false };
}
} // namespace clx
