// The update card over the real window: the main menu's item starts a check, the card covers the
// window at every size and takes the keys while it is up, and a picture of each state at 100 %
// and 200 %, saved under the build folder's pictures/update.
#include "support/EditorFixture.h"
#include "support/KeyCounter.h"
#include "support/MenuRows.h"
#include "support/MessagePump.h"
#include "support/PictureFiles.h"
#include "support/UpdateCheckerProbe.h"
#include "support/XErrors.h"
#include "support/XTestInput.h"

#include "update/UpdateListSource.h"

using quorvane::update::Installer;
using quorvane::update::Release;
using quorvane::update::UpdateChecker;
using quorvane::update::UpdateCheckerProbe;
using quorvane::update::UpdateListSource;

namespace
{
const juce::String kEllipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

class UpdateCardInEditor : public EditorTest
{
protected:
    UpdateCardInEditor()
    {
        // Port 1 of this machine: the check is refused at once and never leaves it.
        quorvane::update::core_detail::overrideUpdateListSource (
            UpdateListSource { "https://127.0.0.1:1/updates/manifest.json", {} });
    }

    ~UpdateCardInEditor() override
    {
        editor.reset();
        quorvane::update::core_detail::overrideUpdateListSource (std::nullopt);
    }

    // The window on the X server, as a host shows it.
    clx::Editor& openOnDesktop()
    {
        auto& e = open();
        passXErrorsAsAHostDoes();
        e.addToDesktop (0);
        e.setVisible (true);
        return e;
    }

    // One undo step, as a drag of the horn knob makes it.
    void turnHorn()
    {
        auto& horn = param ("horn");
        horn.beginChangeGesture();
        horn.setValueNotifyingHost (horn.getValue() < 0.5f ? 0.9f : 0.1f);
        horn.endChangeGesture();
    }

    static Release release12()
    {
        Release r;
        r.product = "ClamorexMegaphone";
        r.name = "Hollerdyne";
        r.notes = "Louder honk on the small horn.\nA new bullhorn preset, Stadium Steward.\nThe meters settle faster "
                  "after a loud word.";
        r.version = *quorvane::update::Version::parse ("1.2.0");
        return r;
    }

    static Installer installer12()
    {
        Installer i;
        i.url = "https://updates.quorvane.com/hollerdyne/ClamorexMegaphone-1.2.0-Setup.exe";
        i.size = 48213904;
        i.sha256 = juce::String::repeatedString ("0", 64);
        return i;
    }
};

TEST_F (UpdateCardInEditor, MainMenuItemStartsACheckOnTheCard)
{
    auto& e = open();
    UpdateCheckerProbe probe (e.updateChecker);
    const auto rows = rowsOf (e.mainMenu());

    rowNamed (rows, "Check for updates" + kEllipsis).action();
    ASSERT_NE (probe.card(), nullptr);
    EXPECT_EQ (probe.card()->getParentComponent(), &e);
    EXPECT_EQ (&probe.card()->getLookAndFeel(), &e.editorLook);
    EXPECT_EQ (probe.title().getText(), "Checking for updates" + kEllipsis);

    ASSERT_TRUE (pumpUntil ([&] { return probe.state() == UpdateChecker::failed; }));
    EXPECT_EQ (probe.title().getText(), "Couldn't check for updates");
    // Port 1 is not the list's port, so the address is refused after the attempt.
    EXPECT_EQ (probe.body().getText(), "The update check did not finish (the update address is not https). Try again, "
                                       "or get the latest version from the download page.");
}

TEST_F (UpdateCardInEditor, CardCoversTheWindowAtEverySize)
{
    auto& e = open();
    UpdateCheckerProbe probe (e.updateChecker);
    probe.show (UpdateChecker::updateAvailable, release12(), installer12());

    for (const auto scale : clx::Editor::kSizes)
    {
        SCOPED_TRACE (scale);
        e.setWindowScale (scale);
        EXPECT_EQ (probe.card()->getBounds(), e.getLocalBounds());
        EXPECT_EQ (probe.cardArea().getWidth(), 460);
        EXPECT_EQ (probe.cardArea().getCentre(), e.getLocalBounds().getCentre());

        // In front of everything but JUCE's splash screen, which keeps itself on top.
        for (int i = e.getIndexOfChildComponent (probe.card()) + 1; i < e.getNumChildComponents(); ++i)
            EXPECT_TRUE (e.getChildComponent (i)->isAlwaysOnTop()) << "behind " << e.getChildComponent (i)->getName();
    }
}

// The editor's undo shortcut stands for every key: while the card is up it never reaches the window.
TEST_F (UpdateCardInEditor, KeysStopAtTheCardWhileItIsUp)
{
    auto& e = openOnDesktop();
    auto* peer = e.getPeer();
    ASSERT_NE (peer, nullptr);
    UpdateCheckerProbe probe (e.updateChecker);
    const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 'z');

    turnHorn();
    ASSERT_EQ (processor.history.undoList().size(), 1u);

    probe.show (UpdateChecker::upToDate);
    ASSERT_TRUE (probe.primary().hasKeyboardFocus (false));
    peer->handleKeyPress (undo);
    EXPECT_EQ (processor.history.undoList().size(), 1u) << "the undo key went past the card";

    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (probe.state(), UpdateChecker::hidden);
    EXPECT_FALSE (probe.card()->isVisible());

    e.grabKeyboardFocus();
    peer->handleKeyPress (undo);
    EXPECT_EQ (processor.history.undoList().size(), 0u) << "without the card the key should reach the window";

    e.removeFromDesktop();
}

// The menu item of that text in the open popup menu, as the menu tells it to accessibility clients.
juce::Component* menuItemNamed (juce::Component& menu, const juce::String& text)
{
    for (auto* item : menu.getChildren())
        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return item;

    return nullptr;
}

struct MenuKeysCase
{
    const char* name;
    bool undoFirst;
};

// Real clicks and keys on the X server: the menu key opens the main menu through showMenu, a click
// on its item starts a check, and the popup's window takes and gives back the keyboard focus, which
// JUCE then hands to what had it before the popup: a knob behind the card. The check waits on a
// server that never answers, so the card stays at "Checking for updates…".
TEST_F (UpdateCardInEditor, EscapeStopsACheckStartedFromTheMainMenu)
{
    XTestInput input;
    ASSERT_TRUE (input.ready()) << "no X test extension";
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));
    quorvane::update::core_detail::overrideUpdateListSource (UpdateListSource {
        "http://127.0.0.1:" + juce::String (silent.getBoundPort()) + "/updates/manifest.json", {} });

    auto& e = openOnDesktop();
    pumpFor (150);
    e.grabKeyboardFocus();
    UpdateCheckerProbe probe (e.updateChecker);

    // Listens before the card does: a key that gets past the card reaches the window's own
    // shortcuts (undo among them) through here.
    KeyCounter windowKeys;
    e.addKeyListener (&windowKeys);
    const MenuKeysCase cases[] = { { "undoThenEscape", true }, { "escape", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        turnHorn();
        const auto steps = processor.history.undoList().size();

        input.click (e.menuKey);
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 3000));
        pumpFor (300); // a menu takes no click in its first 250 ms
        auto* item = menuItemNamed (*juce::Component::getCurrentlyModalComponent(), "Check for updates" + kEllipsis);
        ASSERT_NE (item, nullptr);
        input.click (*item);
        ASSERT_TRUE (pumpUntil ([&] { return probe.state() == UpdateChecker::checking && probe.card()->isShowing(); }));
        pumpFor (150);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is still open";

        if (c.undoFirst)
        {
            input.type ({ XTestInput::kControl, XTestInput::kZ });
            pumpFor (150);
            EXPECT_EQ (windowKeys.count, 0) << "the undo key reached the window";
            EXPECT_EQ (processor.history.undoList().size(), steps);
            EXPECT_EQ (probe.state(), UpdateChecker::checking);
            EXPECT_TRUE (probe.card()->hasKeyboardFocus (true)) << "the focus stayed behind the card";
        }

        input.type ({ XTestInput::kEscape });
        ASSERT_TRUE (pumpUntil ([&] { return probe.state() == UpdateChecker::hidden; }, 3000)) << "Escape did nothing";
        EXPECT_FALSE (probe.card()->isVisible());
        EXPECT_FALSE (probe.jobRunning());
        EXPECT_EQ (processor.history.undoList().size(), steps);
        EXPECT_EQ (windowKeys.count, 0) << "a key went past the card";
    }

    input.type ({ XTestInput::kControl, XTestInput::kZ });
    EXPECT_TRUE (pumpUntil ([&] { return windowKeys.count == 1; }, 3000))
        << "without the card the key should reach the window";

    // The counter takes the keys it sees; without it the same real key reaches the shortcuts.
    e.removeKeyListener (&windowKeys);
    const auto steps = processor.history.undoList().size();
    input.type ({ XTestInput::kControl, XTestInput::kZ });
    EXPECT_TRUE (pumpUntil ([&] { return processor.history.undoList().size() + 1 == steps; }, 3000))
        << "a real Ctrl+Z should undo";
    e.removeFromDesktop();
}

struct PictureCase
{
    const char* name;
    int state;
    std::int64_t bytes;
    const char* errorTitle = "";
    const char* errorBody = "";
};

void PrintTo (const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

const PictureCase pictureCases[] = {
    { "checking", UpdateChecker::checking, 0 },
    { "up-to-date", UpdateChecker::upToDate, 0 },
    { "update-available", UpdateChecker::updateAvailable, 0 },
    { "downloading", UpdateChecker::downloading, 19285561 },
    { "verifying", UpdateChecker::verifying, 48213904 },
    { "ready-to-install", UpdateChecker::readyToInstall, 48213904 },
    { "installer-open", UpdateChecker::installerOpen, 48213904 },
    { "failed", UpdateChecker::failed, 0, "Couldn't check for updates",
      "No answer from the update server (are you online?). Check your internet connection and try again, or get the "
      "latest version from the download page." },
    { "failed-server-answered", UpdateChecker::failed, 0, "Couldn't check for updates",
      "The update server answered 404. Try again later, or get the latest version from the download page." },
    { "download-failed", UpdateChecker::failed, 0, "The download didn't finish",
      "The update could not be downloaded: the download stopped part way (4000000 of 5000000 bytes). Nothing was "
      "installed. Try again, or get the installer from the download page." },
};

class UpdateCardPicture : public UpdateCardInEditor, public testing::WithParamInterface<PictureCase>
{
};

// Each state over the real window at both ends of the size menu; the dimmed window stays dark
// around a lit card whose title is drawn in white.
TEST_P (UpdateCardPicture, ShowsTheCardOverTheDimmedWindow)
{
    const auto& c = GetParam();
    auto& e = open();
    UpdateCheckerProbe probe (e.updateChecker);
    const auto folder = juce::File (HOLLERDYNE_WINDOW_PICTURES_DIR).getSiblingFile ("update");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        e.setWindowScale (scale);
        probe.show (UpdateChecker::hidden);
        const auto plain = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);

        probe.show (c.state, release12(), installer12(), c.bytes, c.errorTitle, c.errorBody);
        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);

        const auto name = juce::String (c.name) + "@" + juce::String (juce::roundToInt (scale * 100.0f));
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }

        // The logo stands above the card in every state, so it shows whether the window is dimmed.
        const auto area = probe.cardArea();
        const auto logo = (juce::Rectangle<int> (300, 52, 360, 72) * scale).getIntersection ({ 0, 0, e.getWidth(), area.getY() });
        ASSERT_FALSE (logo.isEmpty());
        EXPECT_LT (brightest (image, logo), brightest (plain, logo) * 6 / 10) << "the window is not dimmed";
        EXPECT_GT (brightest (image, probe.title().getBounds()), 200) << "no title ink";
        EXPECT_EQ (image.getPixelAt (area.getCentreX(), area.getY() + 3).getARGB(), 0xff0d0e10u) << "no card";
    }
}

INSTANTIATE_TEST_SUITE_P (States, UpdateCardPicture, testing::ValuesIn (pictureCases),
                          [] (const auto& info) { return juce::String (info.param.name).replace ("-", "_").toStdString(); });
} // namespace
