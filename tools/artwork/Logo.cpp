/*
 * Draws the wordmark from hand-placed polygons and returns it as SVG text. Each letter is built
 * from parts above and below a horizontal cut, in its own 30-unit box. letters() moves them to
 * their places in the word, pathData() turns the polygons into path commands, and logoSvg() wraps
 * those in the document. The slot of light in the cut is a separate shape, so it can be coloured
 * apart from the letters.
 */
#include "Artwork.h"

#include <vector>

namespace artwork
{
namespace
{
using Polygon = std::vector<juce::Point<float>>;
using Glyph = std::vector<Polygon>;

// Stencil letters 30 units wide, cut through at 33.5 to 38.5 where the light sits.
constexpr float kTop = 14.5f, kCutTop = 33.5f, kCutBottom = 38.5f, kBottom = 57.5f;

Polygon box (float x0, float y0, float x1, float y1) { return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } }; }

Polygon mirrored (const Polygon& p)
{
    Polygon out;
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        out.push_back ({ it->x, kTop + kBottom - it->y });
    return out;
}

// Runs along the outer edge and back along the inner one, so the hollow needs no second path. Both
// legs end at the cut, where the mirrored copy takes over.
Polygon archTop() { return { { 0, 33.5f }, { 0, 22.5f }, { 8, 14.5f }, { 22, 14.5f }, { 30, 22.5f }, { 30, 33.5f }, { 23, 33.5f }, { 23, 25.4f }, { 19.1f, 21.5f }, { 10.9f, 21.5f }, { 7, 25.4f }, { 7, 33.5f } }; }
Polygon bowlTop() { return { { 0, 14.5f }, { 20, 14.5f }, { 30, 24.5f }, { 30, 33.5f }, { 23, 33.5f }, { 23, 27.4f }, { 17.1f, 21.5f }, { 7, 21.5f }, { 7, 33.5f }, { 0, 33.5f } }; }
Polygon stemTop (float x) { return box (x, kTop, x + 7, kCutTop); }
Polygon stemBottom (float x) { return box (x, kCutBottom, x + 7, kBottom); }
Polygon armTop() { return { { 0, 14.5f }, { 30, 14.5f }, { 30, 21.5f }, { 7, 21.5f }, { 7, 33.5f }, { 0, 33.5f } }; }
Polygon footBottom (float right) { return { { 0, 38.5f }, { 7, 38.5f }, { 7, 50.5f }, { right, 50.5f }, { right, 57.5f }, { 0, 57.5f } }; }
Polygon barAboveCut (float x0, float x1) { return box (x0, 27.0f, x1, kCutTop); }

// Shapes start at x = 0. A character without a case gives no polygons, so it would leave a blank
// space in the word.
Glyph glyph (char c)
{
    switch (c)
    {
        // The bar runs from 9 to 21 between stems that end at 7 and start at 23, which leaves a
        // stencil gap of 2 on both sides.
        case 'H': return { stemTop (0), stemBottom (0), stemTop (23), stemBottom (23), barAboveCut (9, 21) };
        case 'O': return { archTop(), mirrored (archTop()) };
        case 'L': return { stemTop (0), footBottom (28) };
        case 'E': return { armTop(), barAboveCut (9, 24), footBottom (30) };
        case 'R': return { bowlTop(), stemBottom (0), { { 13, 38.5f }, { 21, 38.5f }, { 30, 57.5f }, { 22, 57.5f } } };
        case 'D': return { bowlTop(), mirrored (bowlTop()) };
        case 'Y': return { { { 0, 14.5f }, { 7.5f, 14.5f }, { 15, 27 }, { 22.5f, 14.5f }, { 30, 14.5f }, { 18.5f, 33.5f }, { 11.5f, 33.5f } },
                           box (11.5f, kCutBottom, 18.5f, kBottom) };
        case 'N': return { { { 0, 14.5f }, { 8.5f, 14.5f }, { 19, 33.5f }, { 11, 33.5f }, { 7, 26.26f }, { 7, 33.5f }, { 0, 33.5f } },
                           stemBottom (0), stemTop (23),
                           { { 30, 57.5f }, { 21.5f, 57.5f }, { 11, 38.5f }, { 19, 38.5f }, { 23, 45.41f }, { 23, 38.5f }, { 30, 38.5f } } };
        default: return {};
    }
}

// Zeros go first and the point second, so 12 goes from 12.00 to 12. and then 12, and the zero of
// 30 is kept. Trimming both at once would turn 30 into 3.
juce::String number (float v) { return juce::String (v, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); }

// Every polygon becomes its own closed subpath, so many shapes can share one path element.
juce::String pathData (const std::vector<Polygon>& polygons)
{
    juce::StringArray parts;

    for (const auto& poly : polygons)
    {
        juce::String d;
        for (size_t i = 0; i < poly.size(); ++i)
            d << (i == 0 ? "M" : " L") << number (poly[i].x) << " " << number (poly[i].y);
        parts.add (d + " Z");
    }

    return parts.joinIntoString (" ");
}

std::vector<Polygon> letters()
{
    std::vector<Polygon> all;
    const juce::String word ("HOLLERDYNE");

    for (int i = 0; i < word.length(); ++i)
        for (auto poly : glyph ((char) word[i]))
        {
            // The first letter starts at 12 and the tenth at 12 + 34 * 9 = 318, ending at 348,
            // which leaves 12 units free at both ends of the 360-unit view. A longer word needs a
            // wider view, and the light slot's fixed position moved to suit.
            for (auto& p : poly)
                p.x += 12.0f + 34.0f * (float) i;
            all.push_back (poly);
        }

    return all;
}

// The lit slot: the cut through the D and into the Y glows.
Polygon lightSlot() { return { { 228, 34 }, { 267, 34 }, { 265, 38 }, { 226, 38 } }; }
} // namespace

// drawPreview tells the letters from the light by the id "letters", so a renamed id changes the
// preview's colours.
juce::String logoSvg()
{
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360 72\" width=\"360\" height=\"72\">\n"
        << "<!-- Hollerdyne wordmark: geometric stencil capitals 30 units wide on a 34-unit pitch, cut at mid-height;"
           " the cut through D and Y holds the accent slot that lights up with the level. -->\n"
        << "<path id=\"letters\" fill=\"#ffffff\" d=\"" << pathData (letters()) << "\"/>\n"
        << "<path id=\"accent\" fill=\"#ffcc00\" d=\"" << pathData ({ lightSlot() }) << "\"/>\n"
        << "<path id=\"light\" fill=\"#ffcc00\" fill-opacity=\"0\" d=\"" << pathData ({ lightSlot() }) << "\"/>\n"
        << "</svg>\n";
    return svg;
}
} // namespace artwork
