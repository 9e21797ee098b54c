// What a live editor reports about itself: its regions, texts, controls and knob lookups, and the layout
// rules those reports must keep at every window size and for every factory preset.
#include "support/EditorFixture.h"
#include "support/XErrors.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <cmath>

namespace
{
using Obstacle = clx::Editor::Obstacle;

// Width gets ten times the slack of the other three values. The checks are EXPECT, so one bad
// rectangle reports all its wrong sides at once.
void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-2f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f) << what;
}

// Keeps the reported order, so the caller can tell equal names apart by index. An unknown name
// gives an empty vector, so only index the result for a name that must have been reported.
std::vector<Obstacle> named (const std::vector<Obstacle>& all, const juce::String& name)
{
    std::vector<Obstacle> found;
    for (const auto& o : all)
        if (o.name == name)
            found.push_back (o);
    return found;
}

TEST_F (EditorTest, ObstaclesAtTheDefaultLayout)
{
    auto& e = open();
    const auto all = e.obstacles();

    // The order is part of the contract: the checks below pick regions by index, and ownership()
    // pairs its owners with regions by the same order. Twelve keys follow the seven knobs, which
    // makes index 9 the third key, the preset well.
    const char* expectedNames[] { "HORN", "HONK",  "DRIVE", "FEEDBACK", "MIX",   "INPUT",  "OUTPUT",   "key", "key",
                                 "key",  "key",   "key",   "key",      "key",   "key",    "key",      "key", "key",
                                 "key",  "meter", "meter", "meter",    "meter", "engage", "wordmark", "logo" };
    // This has to stop the test on a mismatch, because the loop below reads both lists with one
    // index.
    ASSERT_EQ (all.size(), std::size (expectedNames));
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ (all[i].name, expectedNames[i]) << i;

    // A knob's region is the square around its disc: centre (168, 292) and diameter 160 give the
    // corner 168 - 80 = 88, 292 - 80 = 212.
    expectRect (all[0].bounds, { 88.0f, 212.0f, 160.0f, 160.0f }, "horn");
    EXPECT_TRUE (all[0].round);
    expectRect (all[3].bounds, { 756.0f, 446.0f, 72.0f, 72.0f }, "feedback");
    expectRect (all[4].bounds, { 284.0f, 560.0f, 24.0f, 24.0f }, "mix");
    expectRect (all[9].bounds, { 300.0f, 7.0f, 208.0f, 26.0f }, "preset well");
    EXPECT_FALSE (all[9].round);

    const auto meters = named (all, "meter");
    // Each meter reports two rows, left before right and IN before OUT, with 8 pixels from one
    // row's top to the next.
    expectRect (meters[0].bounds, { 30.0f, 566.6f, 80.0f, 2.8f }, "IN left row");
    expectRect (meters[1].bounds, { 30.0f, 574.6f, 80.0f, 2.8f }, "IN right row");
    expectRect (meters[2].bounds, { 146.0f, 566.6f, 80.0f, 2.8f }, "OUT left row");

    const auto engage = named (all, "engage");
    expectRect (engage[0].bounds, { 912.0f, 560.0f, 24.0f, 24.0f }, "engage");
    EXPECT_TRUE (engage[0].round);

    // The expected width below follows from the image's shape: 9 pixels high times 987 / 101 gives
    // 87.95. Replacing the image with one of other proportions changes that number.
    ASSERT_EQ (e.logicalCanvas.wordmarkImage.getWidth(), 987);
    ASSERT_EQ (e.logicalCanvas.wordmarkImage.getHeight(), 101);
    expectRect (named (all, "wordmark")[0].bounds, { 16.0f, 8.0f, 87.95f, 9.0f }, "wordmark");

    // The logo is held to a least width and to its slot, not to exact bounds, so its outline may
    // change within those limits.
    const auto logo = named (all, "logo")[0].bounds;
    EXPECT_GT (logo.getWidth(), 100.0f);
    EXPECT_TRUE (clx::ui::kLogoSlot.contains (logo)) << logo.toString();
}

TEST_F (EditorTest, ArtworkWithoutItsShapesTakesNoRegion)
{
    auto& e = open();
    // Both pieces are emptied after the editor is open, so obstacles() must look at the artwork
    // when it is called and not at a list made earlier.
    e.logicalCanvas.wordmarkImage = {};
    e.logoBadge.letters.clear();
    const auto all = e.obstacles();
    EXPECT_TRUE (named (all, "wordmark").empty());
    EXPECT_TRUE (named (all, "logo").empty());
    // With the last two entries gone, the disc that stood before them ends the list.
    EXPECT_EQ (all.back().name, "engage");
}

TEST_F (EditorTest, TextItemsReportTheFootTextsTitleAndDescriptorLast)
{
    auto& e = open();
    auto& input = param ("input");
    // 3.25 lies halfway between two texts of one decimal, and the table below expects it to read
    // +3.3 DB. No refresh follows, so the text has to track the parameter without one.
    input.setValueNotifyingHost (input.convertTo0to1 (3.25f));
    const auto items = e.textItems();
    ASSERT_FALSE (items.empty());

    // The header subtitle can carry the same words, so the descriptor is identified by its place
    // at the end and by its role.
    const auto& last = items.back();
    EXPECT_EQ (last.text, "VOICE MEGAPHONE EFFECT");
    EXPECT_EQ (last.role, "descriptor");
    // The anchor is the middle of the 960-pixel canvas, while the ink is expected about one pixel
    // to its right, so the two are checked apart.
    EXPECT_FLOAT_EQ (last.centreX, 480.0f);
    EXPECT_NEAR (last.ink.getCentreX(), 481.08f, 1.5f);

    const struct
    {
        const char* text;
        const char* role;
        // centreX is checked against both the anchor and the middle of the ink; y is the middle of
        // the ink only. Around the foot knobs' centre line at 572, captions sit 19.5 above (552.5)
        // and values 19.5 below (591.5).
        float centreX, y;
    } foot[] { { "MIX", "label", 296.0f, 552.5f },    { "100 %", "value", 296.0f, 591.5f },
              { "INPUT", "label", 372.0f, 552.5f },  { "+3.3 DB", "value", 372.0f, 591.5f },
              { "OUTPUT", "label", 444.0f, 552.5f }, { "0.0 DB", "value", 444.0f, 591.5f } };
    for (const auto& f : foot)
    {
        // Takes the first item with this text, so a value chosen here must not also be shown by a
        // widget reported earlier.
        const auto found = std::find_if (items.begin(), items.end(), [&] (const auto& i) { return i.text == f.text; });
        ASSERT_NE (found, items.end()) << f.text;
        EXPECT_EQ (found->role, f.role) << f.text;
        EXPECT_FLOAT_EQ (found->centreX, f.centreX) << f.text;
        EXPECT_NEAR (found->ink.getCentreX(), f.centreX, 1.0f) << f.text;
        EXPECT_NEAR (found->ink.getCentreY(), f.y, 0.75f) << f.text;
        // An empty allowed area means the text has no area of its own, and expectLayoutHolds()
        // then skips the area check for it.
        EXPECT_TRUE (found->allowed.isEmpty()) << f.text;
    }

    // Whether the subtitle is shown depends on the header fit, so the test asks for that result
    // and accepts either outcome.
    const auto fit = clx::Editor::headerTitle();
    const auto title = std::find_if (items.begin(), items.end(), [] (const auto& i) { return i.text == "BRAYOLA"; });
    ASSERT_NE (title, items.end());
    EXPECT_NEAR (title->ink.getX(), 16.0f, 1.5f);
    // The title starts at the left margin of 16 and is not set around a centre, and -1 is the
    // value expected in that case.
    EXPECT_FLOAT_EQ (title->centreX, -1.0f);
    const auto subtitles
        = std::count_if (items.begin(), items.end(), [] (const auto& i) { return i.text == "VOICE MEGAPHONE EFFECT"; });
    // The descriptor always accounts for one match, so a shown subtitle makes it two.
    EXPECT_EQ (subtitles, fit.withSubtitle ? 2 : 1);
    if (fit.withSubtitle)
    {
        // The subtitle is reported directly before the descriptor, hence second from the end.
        const auto& subtitle = *(items.end() - 2);
        EXPECT_EQ (subtitle.text, "VOICE MEGAPHONE EFFECT");
        EXPECT_GT (subtitle.ink.getX(), title->ink.getRight());
        EXPECT_LE (subtitle.ink.getRight(), 224.0f);
    }
}

// Chooses which of the editor's three lookup functions a case calls: slider(), knob() or
// footKnob().
enum class Lookup
{
    slider,
    knob,
    foot
};

struct LookupCase
{
    Lookup lookup;
    const char* id;
    const char* expectedName;
};

TEST_F (EditorTest, KnobLookupsMatchExactIdsAndFallBack)
{
    auto& e = open();
    // Each lookup has its own fallback: slider() and knob() give FEEDBACK, footKnob() gives
    // OUTPUT. The cases with changed capitals show that ids are case-sensitive, and "mix" through
    // knob() or "feedback" through footKnob() shows that an id known to one lookup can be unknown
    // to another.
    const LookupCase cases[] {
        { Lookup::slider, "horn", "HORN" },     { Lookup::slider, "honk", "HONK" },
        { Lookup::slider, "drive", "DRIVE" },   { Lookup::slider, "feedback", "FEEDBACK" },
        { Lookup::slider, "mix", "MIX" },       { Lookup::slider, "input", "INPUT" },
        { Lookup::slider, "output", "OUTPUT" }, { Lookup::slider, "Mix", "FEEDBACK" },
        { Lookup::slider, "", "FEEDBACK" },     { Lookup::knob, "horn", "HORN" },
        { Lookup::knob, "drive", "DRIVE" },     { Lookup::knob, "mix", "FEEDBACK" },
        { Lookup::knob, "HONK", "FEEDBACK" },   { Lookup::foot, "mix", "MIX" },
        { Lookup::foot, "input", "INPUT" },     { Lookup::foot, "feedback", "OUTPUT" },
        { Lookup::foot, "Input", "OUTPUT" },
    };
    for (const auto& c : cases)
    {
        const auto* found = c.lookup == Lookup::slider ? e.slider (c.id)
                            : c.lookup == Lookup::knob ? e.knob (c.id)
                                                       : e.footKnob (c.id);
        // The fallback means that even an unknown or empty id yields a knob, never null.
        ASSERT_NE (found, nullptr) << c.id;
        EXPECT_EQ (found->getName(), c.expectedName) << (int) c.lookup << " " << c.id;
    }
}

TEST_F (EditorTest, InteractiveControlsAreTheTwentyControlsInOrder)
{
    auto& e = open();
    // Same order as the regions, but with the meters and artwork left out: seven knobs, twelve
    // keys, then the power key. The comparison is by pointer, so it checks identity as well as
    // order.
    const std::vector<juce::Component*> expected{
        e.hornKnob.get(),  e.honkKnob.get(),   e.driveKnob.get(), e.feedbackKnob.get(), e.mixKnob.get(),
        e.inputKnob.get(), e.outputKnob.get(), &e.menuKey,        &e.saveKey,           &e.presetWell,
        &e.prevKey,        &e.nextKey,         &e.slotAKey,       &e.slotBKey,          &e.copyKey,
        &e.undoKey,        &e.redoKey,         &e.settingsKey,    &e.helpKey,           &e.powerKey
    };
    EXPECT_EQ (e.interactiveControls(), expected);
    // JUCE bounds are relative to the parent, so a shared direct parent puts all these controls in
    // one coordinate system.
    for (auto* c : e.interactiveControls())
        EXPECT_EQ (c->getParentComponent(), &e.logicalCanvas) << c->getName();
}

TEST_F (EditorTest, PhysicalScaleOffScreenIsTheWindowScale)
{
    auto& e = open();
    // The premise of the test: without a peer there is no platform scale to multiply in.
    ASSERT_EQ (e.getPeer(), nullptr);
    for (const float scale : clx::Editor::kSizes)
    {
        e.setWindowScale (scale);
        EXPECT_NEAR (e.physicalScale(), scale, 1.0e-4f) << scale;
    }
}

// Every display reports this platform scale while the object lives.
class ScopedDisplayScale
{
public:
    // The copy is made in the initialiser, before the body overwrites any scale, so it holds the
    // original values.
    explicit ScopedDisplayScale (double scale) : saved (list().displays)
    {
        for (auto& d : list().displays)
            d.scale = scale;
    }

    // Puts back the whole list, since the desktop object is shared by every test in the process.
    ~ScopedDisplayScale() { list().displays = saved; }

private:
    // getDisplays() returns a const reference, and the cast is what allows the shared list to be
    // changed in place.
    static juce::Displays& list() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    juce::Array<juce::Displays::Display> saved;
};

TEST_F (EditorTest, PhysicalScaleOnScreenIncludesThePlatformScale)
{
    passXErrorsAsAHostDoes();
    // Set before the editor gets its peer and destroyed at the end of the test, after the window
    // has left the desktop.
    ScopedDisplayScale doubled (2.0);
    auto& e = open();
    e.setWindowScale (1.5f);
    e.addToDesktop (0);
    ASSERT_NE (e.getPeer(), nullptr);
    // Confirms that the peer took up the changed display scale; otherwise the next check would
    // fail for a misleading reason. The expected result is 1.5 * 2.0 = 3.0.
    ASSERT_DOUBLE_EQ (e.getPeer()->getPlatformScaleFactor(), 2.0);
    EXPECT_NEAR (e.physicalScale(), 3.0f, 1.0e-4f);
    e.removeFromDesktop();
}

// Rectangles and the ellipses inscribed in round ones: do their areas share any point?
bool insideOval (juce::Point<float> p, juce::Rectangle<float> oval, float slack)
{
    // Offsets are divided by the half axes, so the edge of the oval lies at exactly 1 whatever its
    // size. Positive slack lets points slightly outside count as inside, negative slack leaves out
    // the edge itself.
    const auto c = oval.getCentre();
    const float dx = (p.x - c.x) / (oval.getWidth() / 2.0f), dy = (p.y - c.y) / (oval.getHeight() / 2.0f);
    return dx * dx + dy * dy <= 1.0f + slack;
}

bool rectTouchesOval (juce::Rectangle<float> r, juce::Rectangle<float> oval)
{
    const auto c = oval.getCentre();
    // Clamping the oval's centre to the rectangle gives the rectangle's point nearest to it, or
    // the centre itself if that lies inside. For the horn disc, centre (168, 292) and radius 80, a
    // rectangle starting at (230, 360) gives 0.775 squared + 0.85 squared = 1.32, so it is clear
    // of the disc although it cuts the disc's bounding square.
    const juce::Point<float> nearest{ juce::jlimit (r.getX(), r.getRight(), c.x),
                                      juce::jlimit (r.getY(), r.getBottom(), c.y) };
    // The bounding test also drops empty rectangles, which intersect nothing. The negative slack
    // keeps mere contact from counting as overlap.
    return r.intersects (oval) && insideOval (nearest, oval, -1.0e-4f);
}

bool overlaps (juce::Rectangle<float> a, bool aRound, juce::Rectangle<float> b, bool bRound)
{
    if (aRound && bRound)
    {
        // Every round region here is a circle: a knob disc or the power disc.
        const float reach = (a.getWidth() + b.getWidth()) / 2.0f;
        // Strictly less, so discs that only touch are apart. HORN and DRIVE have centres 190 apart
        // and a reach of (160 + 72) / 2 = 116.
        return a.getCentre().getDistanceFrom (b.getCentre()) < reach;
    }
    // The helper takes the rectangle first and the oval second, so the arguments swap when a is
    // the round one.
    if (aRound)
        return rectTouchesOval (b, a);
    if (bRound)
        return rectTouchesOval (a, b);
    return a.intersects (b);
}

// For a round area the four corners are enough: an oval is convex, so a rectangle whose corners
// are inside lies inside entirely.
bool within (juce::Rectangle<float> ink, juce::Rectangle<float> area, bool round)
{
    // A thousandth of a pixel absorbs float rounding in the reported bounds.
    if (round)
        return insideOval (ink.getTopLeft(), area, 1.0e-3f) && insideOval (ink.getTopRight(), area, 1.0e-3f)
               && insideOval (ink.getBottomLeft(), area, 1.0e-3f) && insideOval (ink.getBottomRight(), area, 1.0e-3f);
    return area.expanded (1.0e-3f).contains (ink);
}

// Who each text and each region belongs to. A text may sit on the regions of the control that draws it
// (a knob's value on its own cap, a key's caption in its key, a meter's L and R beside its rows, ENGAGE
// by its disc) and the footer caption and value belong to their foot knob, which the canvas draws them
// for. The header title, its subtitle and the embossed descriptor belong to nothing: they must clear
// every control and the artwork. The wordmark and logo are owned by the canvas and the badge, which
// report no texts of their own, so nothing may touch them.
struct Ownership
{
    // Both run parallel to the reports: texts[t] owns items[t] and obstacles[r] owns regions[r]. A
    // null text owner means the text belongs to no control. The pointers are borrowed and last
    // only as long as the editor.
    std::vector<const juce::Component*> texts, obstacles;
};

// Rebuilds the order in which textItems() visits the widgets by asking each widget for its own
// texts. A widget that gains a text, or a change in the report order, must be followed here, or
// the owners after it shift to the wrong texts.
Ownership ownership (clx::Editor& e, const std::vector<clx::ui::TextItem>& items, const std::vector<Obstacle>& regions)
{
    Ownership o;
    // Adds one owner per text the widget reports and compares each with the item at the same
    // position, which is what detects a changed order.
    const auto collected = [&] (const juce::Component* owner, auto collect)
    {
        std::vector<clx::ui::TextItem> own;
        collect (own);
        for (const auto& item : own)
        {
            // The number of owners so far is also the index of the next text.
            const auto at = o.texts.size();
            EXPECT_LT (at, items.size());
            if (at < items.size())
                EXPECT_EQ (items[at].text, item.text) << "texts are reported widget by widget, in order";
            o.texts.push_back (owner);
        }
    };
    for (const auto* k : { e.hornKnob.get(), e.honkKnob.get(), e.driveKnob.get(), e.feedbackKnob.get() })
        collected (k, [k] (auto& v) { k->collectText (v); });
    // These texts are drawn by the canvas, so there is no widget to ask: two entries per knob
    // stand for caption and value, and their order is not compared here.
    for (const auto* k : { e.mixKnob.get(), e.inputKnob.get(), e.outputKnob.get() })
        o.texts.insert (o.texts.end(), 2, k);
    for (const auto* k : { &e.slotAKey, &e.slotBKey, &e.copyKey, &e.helpKey })
        collected (k, [k] (auto& v) { k->collectText (v); });
    collected (&e.presetWell, [&] (auto& v) { e.presetWell.collectText (v); });
    collected (&e.inMeter, [&] (auto& v) { e.inMeter.collectText (v); });
    collected (&e.outMeter, [&] (auto& v) { e.outMeter.collectText (v); });
    collected (&e.powerKey, [&] (auto& v) { e.powerKey.collectText (v); });
    // What remains, the title, the subtitle if shown and the descriptor, gets no owner. The list
    // is now exactly as long as items, so it can be indexed with them.
    o.texts.resize (items.size(), nullptr);

    // Same order as obstacles(). Each meter appears twice because it reports two rows.
    const juce::Component* regionOwners[] {
        e.hornKnob.get(),  e.honkKnob.get(),   e.driveKnob.get(), e.feedbackKnob.get(), e.mixKnob.get(),
        e.inputKnob.get(), e.outputKnob.get(), &e.menuKey,        &e.saveKey,           &e.presetWell,
        &e.prevKey,        &e.nextKey,         &e.slotAKey,       &e.slotBKey,          &e.copyKey,
        &e.undoKey,        &e.redoKey,         &e.settingsKey,    &e.helpKey,           &e.inMeter,
        &e.inMeter,        &e.outMeter,        &e.outMeter,       &e.powerKey,          &e.logicalCanvas,
        &e.logoBadge
    };
    // A fatal ASSERT is not possible in a function that returns a value, so the copy below limits
    // itself to the shorter count and stays inside both lists.
    EXPECT_EQ (regions.size(), std::size (regionOwners));
    o.obstacles.assign (std::begin (regionOwners),
                        std::begin (regionOwners)
                            + (std::ptrdiff_t) juce::jmin (regions.size(), std::size (regionOwners)));
    return o;
}

// Reads the editor as it is now, so callers refresh it after changing parameters.
void expectLayoutHolds (clx::Editor& e)
{
    const auto items = e.textItems();
    const auto regions = e.obstacles();
    const auto owners = ownership (e, items, regions);
    // The reports are in logical canvas units, so the same 960 by 600 limit applies at every
    // window size.
    const juce::Rectangle<float> canvas{ 0.0f, 0.0f, 960.0f, 600.0f };

    for (size_t t = 0; t < items.size(); ++t)
    {
        const auto& item = items[t];
        const auto what = "\"" + item.text + "\" (" + item.role + ") ink " + item.ink.toString();
        EXPECT_TRUE (within (item.ink, canvas, false)) << what << " leaves the canvas";
        if (! item.allowed.isEmpty())
            EXPECT_TRUE (within (item.ink, item.allowed, item.round))
                << what << " leaves its area " << item.allowed.toString() << (item.round ? " (round)" : "");

        // A text is excused only from the regions of its own owner; one without an owner is tested
        // against all of them.
        for (size_t r = 0; r < owners.obstacles.size(); ++r)
            if (owners.texts[t] == nullptr || owners.texts[t] != owners.obstacles[r])
                EXPECT_FALSE (overlaps (item.ink, false, regions[r].bounds, regions[r].round))
                    << what << " overlaps " << regions[r].name << " " << regions[r].bounds.toString();
    }

    // Visits each pair once. There is no exception for a shared owner, so a meter's two rows must
    // be apart too: the first ends at 566.6 + 2.8 = 569.4, the second starts at 574.6.
    for (size_t a = 0; a < regions.size(); ++a)
        for (size_t b = a + 1; b < regions.size(); ++b)
            EXPECT_FALSE (overlaps (regions[a].bounds, regions[a].round, regions[b].bounds, regions[b].round))
                << regions[a].name << " " << regions[a].bounds.toString() << " overlaps " << regions[b].name << " "
                << regions[b].bounds.toString();
}

// A positive freeWidth decides the window size and scale is then ignored; zero selects scale.
struct SizeCase
{
    const char* name;
    float scale;
    int freeWidth;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// SizeCase.
void PrintTo (const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorLayout : public EditorTest, public ::testing::WithParamInterface<SizeCase>
{
protected:
    // Takes a position from 0 to 1 within each parameter's range. Bypass is left alone because it
    // is a switch and not a knob.
    void setAll (float normalised)
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged != nullptr && ranged->getParameterID() != "bypass")
                ranged->setValueNotifyingHost (normalised);
    }
};

TEST_P (EditorLayout, TextsKeepToTheirAreasAndClearOtherRegions)
{
    const auto& c = GetParam();
    auto& e = open();
    // 1.6 is the canvas ratio 960 / 600, so a width of 1000 gives a height of 625, a scale of
    // about 1.04 between two of the listed sizes.
    if (c.freeWidth > 0)
        e.setSize (c.freeWidth, juce::roundToInt ((float) c.freeWidth / 1.6f));
    else
        e.setWindowScale (c.scale);

    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        // Adds the preset's name to any failure reported inside expectLayoutHolds(), which does
        // not know which preset is loaded.
        SCOPED_TRACE ("preset " + processor.getProgramName (i).toStdString());
        processor.loadFactoryPreset (i);
        e.refresh();
        expectLayoutHolds (e);
    }
    // Both ends of the ranges give value texts that the presets need not reach.
    for (const float extreme : { 0.0f, 1.0f })
    {
        SCOPED_TRACE ("every knob at " + std::to_string (extreme));
        setAll (extreme);
        // Some texts depend on another knob, such as honk's sub-text on horn, and are brought up
        // to date by the refresh.
        e.refresh();
        expectLayoutHolds (e);
    }
}

// The names become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
const SizeCase kSizeCases[] {
    { "size75", 0.75f, 0 }, { "size100", 1.0f, 0 }, { "size125", 1.25f, 0 },
    { "size150", 1.5f, 0 }, { "size200", 2.0f, 0 }, { "free1000", 0.0f, 1000 },
};

INSTANTIATE_TEST_SUITE_P (WindowSizes, EditorLayout, ::testing::ValuesIn (kSizeCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
