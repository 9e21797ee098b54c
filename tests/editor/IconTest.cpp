/*
 * Compares the editor's icon paths with coordinates worked out by hand. Each Case runs through one
 * parameterised test, which builds the path, breaks it down with the helpers below and checks
 * stroke width, sub-path count, chosen vertices and bounds. The last test covers values that name
 * no icon, and also draws one into an image to read its pixels.
 */
#include "support/GuiTest.h"

#include "editor/Icons.h"

#include <cmath>
#include <vector>

namespace
{
using clx::ui::Icon;

// Only move and line targets are collected, so the end of a curve segment can't be asked for in
// mustPassThrough.
std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

int subPaths (const juce::Path& path)
{
    int count = 0;
    for (juce::Path::Iterator it (path); it.next();)
        count += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return count;
}

bool hasVertex (const std::vector<juce::Point<float>>& points, juce::Point<float> p)
{
    for (const auto q : points)
        if (q.getDistanceFrom (p) < 2.0e-3f)
            return true;
    return false;
}

// Expected values are final coordinates, with centre and scale already applied. mustPassThrough
// need not list every vertex; a stray point outside the list goes unnoticed unless it moves the
// bounds.
struct Case
{
    const char* name;
    Icon icon;
    juce::Point<float> centre;
    float scale;
    float strokeWidth;
    int subPaths;
    std::vector<juce::Point<float>> mustPassThrough;
    juce::Rectangle<float> bounds;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

class IconGeometry : public ::testing::TestWithParam<Case>
{
};

TEST_P (IconGeometry, BuildsTheIconAroundItsCentre)
{
    const auto& c = GetParam();
    const auto path = clx::ui::iconPath (c.icon, c.centre, c.scale);
    const auto points = vertices (path);

    EXPECT_FLOAT_EQ (clx::ui::iconStrokeWidth (c.icon) * c.scale, c.strokeWidth);
    EXPECT_EQ (subPaths (path), c.subPaths);
    for (const auto p : c.mustPassThrough)
        EXPECT_TRUE (hasVertex (points, p)) << "missing " << p.x << ", " << p.y;

    const auto b = path.getBounds();
    EXPECT_NEAR (b.getX(), c.bounds.getX(), 2.0e-3f);
    EXPECT_NEAR (b.getY(), c.bounds.getY(), 2.0e-3f);
    EXPECT_NEAR (b.getRight(), c.bounds.getRight(), 2.0e-3f);
    EXPECT_NEAR (b.getBottom(), c.bounds.getBottom(), 2.0e-3f);
}

// The start of the undo arc: radius 6 about (0, 1) at 160 degrees, with the sine subtracted
// because y grows downward. It comes to about (-5.638, -1.052).
const float kArcStartX = 6.0f * std::cos (juce::degreesToRadians (160.0f));
const float kArcStartY = 1.0f - 6.0f * std::sin (juce::degreesToRadians (160.0f));

// Offsets are scaled, then moved to the centre: in the first case (-3, -6) at scale 2 about (100,
// 50) gives (94, 38). The undo arc is expected as 15 straight steps over 250 degrees, so its
// rightmost vertex is step 10, at -6.67 degrees and x 5.96, short of the circle's 6. Redo negates
// x, which swaps the left and right edges. Case names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (
    Icons, IconGeometry,
    ::testing::Values (
        Case { "next_at_scale_2", Icon::next, { 100, 50 }, 2.0f, 3.6f, 1, { { 94, 38 }, { 106, 50 }, { 94, 62 } },
               { 94, 38, 12, 24 } },
        Case { "prev", Icon::prev, { 0, 0 }, 1.0f, 1.8f, 1, { { 3, -6 }, { -3, 0 }, { 3, 6 } }, { -3, -6, 6, 12 } },
        Case { "menu", Icon::menu, { 10, 10 }, 1.0f, 1.6f, 3, { { 3, 5 }, { 17, 10 }, { 17, 15 } }, { 3, 5, 14, 10 } },
        Case { "save_on_a_key", Icon::save, { 0, 0 }, 0.82f, 1.23f, 3,
               { { -7 * 0.82f, -7 * 0.82f }, { 4 * 0.82f, -7 * 0.82f }, { 7 * 0.82f, -4 * 0.82f }, { 4 * 0.82f, 2 * 0.82f } },
               { -5.74f, -5.74f, 11.48f, 11.48f } },
        Case { "undo", Icon::undo, { 0, 0 }, 1.0f, 1.6f, 2,
               { { kArcStartX, kArcStartY }, { 0, 7 }, { kArcStartX - 0.6f, kArcStartY - 4.8f },
                 { kArcStartX + 4.6f, kArcStartY - 0.6f } },
               juce::Rectangle<float>::leftTopRightBottom (kArcStartX - 0.6f, kArcStartY - 4.8f,
                                                           6.0f * std::cos (juce::degreesToRadians (160.0f - 10.0f * 250.0f / 15.0f)), 7.0f) },
        Case { "redo_is_mirrored", Icon::redo, { 0, 0 }, 1.0f, 1.6f, 2,
               { { -kArcStartX, kArcStartY }, { 0, 7 }, { -kArcStartX + 0.6f, kArcStartY - 4.8f },
                 { -kArcStartX - 4.6f, kArcStartY - 0.6f } },
               juce::Rectangle<float>::leftTopRightBottom (-6.0f * std::cos (juce::degreesToRadians (160.0f - 10.0f * 250.0f / 15.0f)),
                                                           kArcStartY - 4.8f, -kArcStartX + 0.6f, 7.0f) },
        Case { "settings_gear", Icon::settings, { 0, 0 }, 1.0f, 1.3f, 2,
               { { 7.2f, 0 }, { 7.2f * std::cos (juce::degreesToRadians (15.0f)), 7.2f * std::sin (juce::degreesToRadians (15.0f)) },
                 { 5.6f * std::cos (juce::degreesToRadians (22.5f)), 5.6f * std::sin (juce::degreesToRadians (22.5f)) } },
               { -7.2f, -7.2f, 14.4f, 14.4f } },
        Case { "help_ring", Icon::help, { 20, 20 }, 1.0f, 1.3f, 1, {}, { 12.5f, 12.5f, 15, 15 } },
        Case { "power_on_the_power_key", Icon::power, { 84, 28 }, 0.85f, 1.53f, 2,
               { { 84, 28 - 7.5f * 0.85f }, { 84, 28 }, { 84, 28 + 7 * 0.85f } },
               { 84 - 6 * 0.85f, 28 - 7.5f * 0.85f, 12 * 0.85f, 14.5f * 0.85f } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (IconGeometry, UnknownIconBuildsNothing)
{
    EXPECT_TRUE (clx::ui::iconPath (static_cast<Icon> (9), { 10, 10 }, 1.0f).isEmpty());
    EXPECT_TRUE (clx::ui::iconPath (static_cast<Icon> (-1), { 10, 10 }, 2.0f).isEmpty());

    juce::ScopedJuceInitialiser_GUI gui;
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        // The Graphics object ends with this block, so its drawing is complete before the pixels
        // are read.
        juce::Graphics g (image);
        clx::ui::drawIcon (g, static_cast<Icon> (9), { 10, 10 }, juce::Colours::white, 1.0f);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}
} // namespace
