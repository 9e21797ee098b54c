// Pictures of the whole window, idle and with a loud voice, each menu open, the notice card and the
// notices overlay, saved as PNG files under the build folder; each test also checks that its picture
// shows what it should; the menus' rows are measured where they stand on screen. Needs a display
// (run under xvfb-run).
#include "support/EditorFixture.h"
#include "support/MenuRows.h"
#include "support/MessagePump.h"
#include "support/PictureFiles.h"
#include "support/XErrors.h"

#include "editor/Theme.h"

#include <functional>
#include <vector>

namespace
{
// How long the message loop runs for a window or a menu to open or close.
constexpr int kSettleMs = 150;

void saveWindowPicture (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (HOLLERDYNE_WINDOW_PICTURES_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

// Mean of the brightest channel over an area: how lit it looks.
double meanLight (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            sum += juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
        }
    return area.isEmpty() ? 0.0 : sum / (double) (area.getWidth() * area.getHeight());
}

juce::Rectangle<int> onWindow (juce::Rectangle<float> canvasArea, float scale)
{
    return (canvasArea * scale).getSmallestIntegerContainer();
}

// Chooses the item with that text as a click on it does; false when it has nothing to do.
bool choose (const juce::PopupMenu& menu, const char* utf8Text)
{
    const auto rows = rowsOf (menu);
    const auto& row = rowNamed (rows, juce::String (juce::CharPointer_UTF8 (utf8Text)));

    if (row.action == nullptr)
        return false;

    row.action();
    return true;
}

// Where the notice card writes its heading, on a window at its first size.
const juce::Rectangle<int> kNoticeHeading { 270, 243, 200, 30 };

double testSeconds = 0.0;

class WindowPictures : public EditorTest
{
protected:
    ~WindowPictures() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpFor (kSettleMs);
    }

    static juce::Image snapshot (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Refresh ticks on the test clock with these output and input peaks, one per tick.
    void play (clx::Editor& e, const std::vector<float>& levels)
    {
        e.clock = [] { return testSeconds; };
        for (const float level : levels)
        {
            testSeconds += 1.0 / 15.0;
            for (auto& peak : processor.engine.peaks)
                peak.store (level);
            e.refresh();
        }
    }

    // The desktop windows that opened since `before` was taken, oldest first.
    static std::vector<juce::Component*> newWindows (const std::vector<juce::Component*>& before)
    {
        std::vector<juce::Component*> opened;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); std::find (before.begin(), before.end(), c) == before.end())
                opened.push_back (c);
        return opened;
    }

    static std::vector<juce::Component*> desktopWindows() { return newWindows ({}); }

    // The window with the open menus drawn where they stand on screen.
    static juce::Image withMenus (clx::Editor& e, const std::vector<juce::Component*>& menus)
    {
        auto area = e.getScreenBounds();
        for (auto* m : menus)
            area = area.getUnion (m->getScreenBounds());
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff34373eu));
        g.drawImageAt (snapshot (e), e.getScreenX() - area.getX(), e.getScreenY() - area.getY());
        for (auto* m : menus)
            g.drawImageAt (snapshot (*m), m->getScreenX() - area.getX(), m->getScreenY() - area.getY());
        return image;
    }

    clx::Editor& openOnDesktop (float scale = 1.0f)
    {
        auto& e = open();
        e.setWindowScale (scale);
        e.setTopLeftPosition (40, 40);
        passXErrorsAsAHostDoes();
        e.addToDesktop (0);
        e.setVisible (true);
        pumpFor (kSettleMs);
        // A popup menu closes at once while no window of the process has the keyboard focus.
        e.grabKeyboardFocus();
        pumpFor (kSettleMs);
        EXPECT_TRUE (e.hasKeyboardFocus (true)) << "the window has the keyboard focus";
        return e;
    }

    // Shows the menu under its target as the key's click does; the desktop windows it opened.
    static std::vector<juce::Component*> showMenu (clx::Editor& e, juce::PopupMenu menu, juce::Component& target)
    {
        const auto before = desktopWindows();
        e.showMenu (std::move (menu), target);
        pumpFor (kSettleMs);
        return newWindows (before);
    }
};

struct ScaleCase
{
    const char* name;
    float scale;
};

void PrintTo (const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowAtScale : public WindowPictures, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P (WindowAtScale, IdleAndWithALoudVoice)
{
    const auto& c = GetParam();
    auto& e = open();
    e.setWindowScale (c.scale);
    ASSERT_EQ (e.getWidth(), juce::roundToInt (960.0f * c.scale));

    const auto idle = snapshot (e);
    saveWindowPicture (idle, juce::String ("window-idle-") + c.name);
    EXPECT_GT (brightest (idle, onWindow ({ 16.0f, 8.0f, 88.0f, 9.0f }, c.scale)), 200) << "wordmark";
    EXPECT_GT (brightest (idle, onWindow ({ 16.0f, 20.0f, 70.0f, 18.0f }, c.scale)), 200) << "title";
    EXPECT_GT (meanLight (idle, onWindow ({ 0.0f, 150.0f, 960.0f, 380.0f }, c.scale)), 10.0) << "the scene";

    // A voice that holds loud, drops away and comes back with a shout, so the burst flashes too.
    std::vector<float> voice (12, 0.7f);
    voice.insert (voice.end(), 3, 0.05f);
    voice.push_back (1.0f);
    play (e, voice);

    const auto loud = snapshot (e);
    saveWindowPicture (loud, juce::String ("window-loud-") + c.name);
    // The badge's light glows over the accent bar only, in the badge's own built pixels.
    const auto& badge = e.logoBadge;
    ASSERT_FLOAT_EQ (badge.builtScale, c.scale);
    const auto light = onWindow (badge.lightBounds.toFloat() / c.scale + clx::ui::kLogoSlot.getPosition(), c.scale);
    EXPECT_GT (meanLight (loud, light), meanLight (idle, light) + 1.0) << "the logo lights up";
    const auto stage = onWindow (clx::ui::kStage.toFloat(), c.scale);
    EXPECT_GT (meanLight (loud, stage), meanLight (idle, stage)) << "the stage glows";
    const auto outRows = onWindow ({ 146.0f, 566.0f, 80.0f, 12.0f }, c.scale);
    EXPECT_GT (meanLight (loud, outRows), meanLight (idle, outRows) + 5.0) << "the OUT meter lights";
}

const ScaleCase kScaleCases[] { { "75", 0.75f }, { "100", 1.0f }, { "150", 1.5f }, { "200", 2.0f } };

INSTANTIATE_TEST_SUITE_P (Sizes, WindowAtScale, ::testing::ValuesIn (kScaleCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct MenuCase
{
    const char* name;
    std::function<juce::PopupMenu (clx::Editor&)> menu;
    std::function<juce::Component& (clx::Editor&)> target;
    int downSteps; // keyboard steps to the item whose submenu opens; 0 leaves it closed
    float scale = 1.0f;
};

void PrintTo (const MenuCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuPictures : public WindowPictures, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P (MenuPictures, OpenUnderTheirKey)
{
    const auto& c = GetParam();
    auto& e = openOnDesktop (c.scale);
    const auto before = desktopWindows();

    auto& target = c.target (e);
    auto menus = showMenu (e, c.menu (e), target);
    ASSERT_EQ (menus.size(), 1u) << "one menu window";

    if (c.downSteps > 0)
    {
        for (int i = 0; i < c.downSteps; ++i)
            menus[0]->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menus[0]->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        pumpFor (kSettleMs);
        menus = newWindows (before);
        ASSERT_EQ (menus.size(), 2u) << "the submenu opened beside the menu";
    }

    const auto picture = withMenus (e, menus);
    saveWindowPicture (picture, juce::String ("menu-") + c.name);

    const auto menu = snapshot (*menus.back());
    EXPECT_GT (menu.getWidth(), 60);
    EXPECT_GT (brightest (menu, menu.getBounds()), 180) << "the items are written";
    EXPECT_NEAR (menus[0]->getScreenY(), target.getScreenBounds().getBottom(), 12) << "opens under its key";
}

const MenuCase kMenuCases[] {
    { "main", [] (clx::Editor& e) { return e.mainMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.menuKey; }, 0 },
    { "preset-bullhorn", [] (clx::Editor& e) { return e.presetMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.presetWell; }, 1 },
    { "settings-size", [] (clx::Editor& e) { return e.settingsMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.settingsKey; }, 1 },
    { "help", [] (clx::Editor&) { return clx::Editor::helpMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.helpKey; }, 0 },
    { "main-75", [] (clx::Editor& e) { return e.mainMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.menuKey; }, 0, 0.75f },
    { "main-200", [] (clx::Editor& e) { return e.mainMenu(); },
      [] (clx::Editor& e) -> juce::Component& { return e.menuKey; }, 0, 2.0f },
};

INSTANTIATE_TEST_SUITE_P (Menus, MenuPictures, ::testing::ValuesIn (kMenuCases),
                          [] (const auto& info)
                          {
                              auto name = std::string (info.param.name);
                              std::replace (name.begin(), name.end(), '-', '_');
                              return name;
                          });

// A menu grows once with the window: an ordinary row is 28 pixels times the scale on screen, as the
// look's own figures say, and JUCE does not scale it again by its key's place in the scaled canvas.
class MenuRowsOnScreen : public WindowPictures, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P (MenuRowsOnScreen, AreTwentyEightPixelsTimesTheScale)
{
    const auto& c = GetParam();
    auto& e = openOnDesktop (c.scale);
    const auto menus = showMenu (e, e.mainMenu(), e.menuKey);
    ASSERT_EQ (menus.size(), 1u) << "one menu window";

    // Reset, separator, save, load, separator, update check: save and load are two ordinary rows in a row.
    auto& window = *menus[0];
    ASSERT_EQ (window.getNumChildComponents(), 6);
    const auto save = window.getChildComponent (2)->getScreenBounds();
    const auto load = window.getChildComponent (3)->getScreenBounds();
    const int row = juce::roundToInt (28.0f * c.scale);
    EXPECT_EQ (save.getHeight(), row) << "row height";
    EXPECT_EQ (load.getY() - save.getY(), row) << "row pitch";
}

const ScaleCase kRowCases[] { { "75", 0.75f }, { "100", 1.0f }, { "200", 2.0f } };

INSTANTIATE_TEST_SUITE_P (Menus, MenuRowsOnScreen, ::testing::ValuesIn (kRowCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WindowPictures, NoticeCardWithTheAboutText)
{
    auto& e = open();
    ASSERT_TRUE (choose (e.settingsMenu(), "About Hollerdyne\xe2\x80\xa6"));
    ASSERT_TRUE (e.noticeCard.isVisible());

    const auto picture = snapshot (e);
    saveWindowPicture (picture, "notice-about");
    EXPECT_GT (brightest (picture, kNoticeHeading), 200) << "the heading";
    EXPECT_LT (meanLight (picture, { 0, 150, 200, 300 }), 60.0) << "the window is dimmed";
}

TEST_F (WindowPictures, NoticeCardAfterAFailedLoad)
{
    auto& e = open();
    const auto broken = scratch.getChildFile ("broken.brayolapreset");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));
    e.loadPresetFrom (broken);
    ASSERT_TRUE (e.noticeCard.isVisible());
    EXPECT_EQ (e.noticeCard.heading, "Preset not loaded");
    EXPECT_TRUE (e.noticeCard.bodyText.isNotEmpty());

    const auto picture = snapshot (e);
    saveWindowPicture (picture, "notice-load-failed");
    EXPECT_GT (brightest (picture, kNoticeHeading), 200) << "the heading";
    EXPECT_GT (brightest (picture, { 270, 280, 400, 40 }), 120) << "the sentence";
}

TEST_F (WindowPictures, NoticesOverlayOverTheWindow)
{
    auto& e = openOnDesktop();
    ASSERT_TRUE (choose (e.settingsMenu(), "Third-party notices\xe2\x80\xa6"));
    pumpFor (kSettleMs);
    ASSERT_TRUE (e.noticesOverlay.isVisible());

    const auto picture = snapshot (e);
    saveWindowPicture (picture, "notices-overlay");
    const auto card = e.noticesOverlay.geometry();
    EXPECT_GT (brightest (picture, card.title), 180) << "the title";
    EXPECT_GT (brightest (picture, card.text), 120) << "the notices text";
    EXPECT_GT (brightest (picture, card.close), 120) << "the close button";
}
} // namespace
