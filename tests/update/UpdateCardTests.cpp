/*
 * Drives the update card through a probe that puts the checker into a chosen state, then reads
 * back the texts, bounds, focus and timers of the card's parts. Most tests size the host first,
 * show a state and check the result, often looping over a table with one row per case. Those about
 * keyboard focus or the moving strip also put the host on the desktop, because both depend on a
 * real window. The checker draws into a host it does not own, so the host has to outlive it.
 */
#include "support/GuiTest.h"
#include "support/KeyCounter.h"
#include "support/MessagePump.h"
#include "support/UpdateCheckerProbe.h"
#include "support/XErrors.h"

#include "editor/LookAndFeel.h"

#include <memory>

using namespace quorvane::update;

namespace
{
const juce::String kEllipsis = juce::String::charToString (0x2026);

Release release12 (const juce::String& notes = "Louder honk.", const juce::String& name = "Hollerdyne")
{
    Release r;
    r.product = "ClamorexMegaphone";
    r.name = name;
    r.notes = notes;
    // The text is a valid version, so the optional can be dereferenced without a test.
    r.version = *Version::parse ("1.2.0");
    return r;
}

Installer installerOf (std::int64_t size)
{
    Installer i;
    i.url = "https://updates.example.com/ClamorexMegaphone-1.2.0-Setup.exe";
    i.size = size;
    // 32 times "ab" gives 64 hex digits, the length of a SHA-256 digest.
    i.sha256 = juce::String::repeatedString ("ab", 32);
    return i;
}

// A checker over a plain host component drawn with the editor's look and feel.
class UpdateCard : public GuiTest
{
protected:
    void hostAt (int width, int height)
    {
        host.setSize (width, height);
    }

    // Gives the host a native window. Without this call host.getPeer() is null and no component in
    // it can hold the keyboard focus, so tests on either must call it before they show a state.
    void putOnScreen()
    {
        passXErrorsAsAHostDoes();
        host.addToDesktop (0);
        host.setVisible (true);
    }

    ~UpdateCard() override
    {
        // The checker goes first, while the host still has its window, because it takes its card
        // out of the host as it is destroyed.
        checker.reset();
        host.removeFromDesktop();
    }

    // Declaration order matters from here on: the checker is built from the host and the look and
    // feel, and the probe from the checker. Members are destroyed in reverse, so what the checker
    // refers to is still alive when it goes.
    clx::ui::LookAndFeel look;
    juce::Component host;
    std::unique_ptr<UpdateChecker> checker = std::make_unique<UpdateChecker> ("ClamorexMegaphone", "1.0.0", host, &look);
    UpdateCheckerProbe probe { *checker };
};

struct TextsCase
{
    const char* name;
    int state;
    Release release;
    const char* title;
    const char* body;
    // An empty string here or in secondary means that the button must be hidden. Its caption is
    // then not checked.
    const char* primary;
    const char* secondary;
    bool notes;
    // Covers the progress bar and the text under it, which are expected to appear and vanish
    // together.
    bool strip;
};

// Every state's texts, buttons and parts, including the fallbacks for a missing name.
TEST_F (UpdateCard, EachStateShowsItsTextsAndButtons)
{
    hostAt (960, 600);
    const auto noName = release12 ("", "");

    const TextsCase cases[] = {
        { "checking", UpdateChecker::checking, {}, "Checking for updates…",
          "Asking the Quorvane update server for the latest version.", "", "Cancel", false, false },
        { "upToDateWithEntry", UpdateChecker::upToDate, release12(), "You're up to date (1.0.0)",
          "There is no newer version of Hollerdyne.", "OK", "", false, false },
        { "upToDateNoEntry", UpdateChecker::upToDate, {}, "You're up to date (1.0.0)",
          "There is no newer version of this plug-in.", "OK", "", false, false },
        { "updateAvailable", UpdateChecker::updateAvailable, release12(), "Version 1.2.0 is available",
          "You have 1.0.0. What's new:", "Download and install", "Later", true, false },
        { "downloading", UpdateChecker::downloading, release12(), "Downloading Hollerdyne 1.2.0…",
          "You can keep working while it downloads.", "", "Cancel", false, true },
        { "downloadingNoName", UpdateChecker::downloading, noName, "Downloading this plug-in 1.2.0…",
          "You can keep working while it downloads.", "", "Cancel", false, true },
        { "verifying", UpdateChecker::verifying, release12(), "Checking the download…",
          "Making sure it is exactly the signed release.", "", "", false, true },
        { "readyToInstall", UpdateChecker::readyToInstall, release12(), "Close your DAW to finish",
          "The installer opens next. Save your session and quit your DAW (and any other app using Hollerdyne) "
          "before you click Install -- a plug-in that is in use cannot be replaced.",
          "Open the installer", "Later", false, false },
        { "installerOpen", UpdateChecker::installerOpen, release12(), "The installer is open",
          "Save your work, close your DAW, then follow the installer's steps. Hollerdyne 1.2.0 is ready the next "
          "time you open your DAW.",
          "OK", "", false, false },
        { "failed", UpdateChecker::failed, release12(), "Some title", "Some body.", "Open download page", "Close",
          false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The last two arguments go to every state, but only the failed row expects them on the
        // card. The other rows thereby also check that their fixed texts are not replaced by what
        // is passed in.
        probe.show (c.state, c.release, installerOf (1000), 0, "Some title", "Some body.");

        ASSERT_TRUE (probe.card()->isVisible());
        EXPECT_EQ (probe.card()->getParentComponent(), &host);
        EXPECT_EQ (probe.card()->getBounds(), host.getLocalBounds());
        // Some titles end in a real ellipsis character and must be decoded as UTF-8. The body
        // texts are plain ASCII, which is what JUCE's constructor from a char pointer expects.
        EXPECT_EQ (probe.title().getText(), juce::String::fromUTF8 (c.title));
        EXPECT_EQ (probe.body().getText(), juce::String (c.body));
        EXPECT_EQ (probe.primary().isVisible(), juce::String (c.primary).isNotEmpty());
        EXPECT_EQ (probe.secondary().isVisible(), juce::String (c.secondary).isNotEmpty());

        if (probe.primary().isVisible())
            EXPECT_EQ (probe.primary().getButtonText(), juce::String (c.primary));

        if (probe.secondary().isVisible())
            EXPECT_EQ (probe.secondary().getButtonText(), juce::String (c.secondary));

        EXPECT_EQ (probe.notes().isVisible(), c.notes);
        EXPECT_EQ (probe.bar().isVisible(), c.strip);
        EXPECT_EQ (probe.progressText().isVisible(), c.strip);
    }
}

TEST_F (UpdateCard, NotesShowTheReleaseNotesOrSayThereAreNone)
{
    hostAt (960, 600);

    probe.show (UpdateChecker::updateAvailable, release12 ("Louder honk.\nA new preset."));
    EXPECT_EQ (probe.notes().getText(), "Louder honk.\nA new preset.");
    EXPECT_TRUE (probe.notes().isReadOnly());

    // Empty notes must produce a placeholder. The card is already up with other notes, so this
    // also checks that the old text is replaced.
    probe.show (UpdateChecker::updateAvailable, release12 (""));
    EXPECT_EQ (probe.notes().getText(), "(No release notes.)");
}

TEST_F (UpdateCard, HiddenStateHidesTheCard)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::upToDate);
    probe.show (UpdateChecker::hidden);

    // Hiding keeps the card object and only makes it invisible, so the same card can be shown
    // again.
    ASSERT_NE (probe.card(), nullptr);
    EXPECT_FALSE (probe.card()->isVisible());
}

struct ProgressCase
{
    const char* name;
    int state;
    std::int64_t size, bytes;
    // The fraction done, from 0 to 1, or -1 when there is no percentage to show.
    double progress;
    const char* text;
};

TEST_F (UpdateCard, StripShowsMegabytesOrChecksWithoutAPercentage)
{
    // Megabytes are counted in millions of bytes and rounded to one decimal: 12345678 bytes read
    // as 12.3 MB, and half of that, 6172839, as 6.2 MB with a progress of exactly 0.5.
    hostAt (960, 600);

    const ProgressCase cases[] = {
        { "start", UpdateChecker::downloading, 12345678, 0, 0.0, "0.0 of 12.3 MB" },
        { "partWay", UpdateChecker::downloading, 12345678, 6172839, 0.5, "6.2 of 12.3 MB" },
        { "done", UpdateChecker::downloading, 12345678, 12345678, 1.0, "12.3 of 12.3 MB" },
        { "verifying", UpdateChecker::verifying, 12345678, 12345678, -1.0, "Checking size and checksum…" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        probe.show (c.state, release12(), installerOf (c.size), c.bytes);
        EXPECT_DOUBLE_EQ (probe.bar().progress, c.progress);
        EXPECT_EQ (probe.progressText().getText(), juce::String::fromUTF8 (c.text));
    }
}

struct LayoutCase
{
    const char* name;
    int width, height;
    int state;
    int cardWidth;
    int notesHeight; // 0: notes hidden
    bool cappedAtHostHeight;
};

// The rows fit a card 460 wide, or the host's width less 32 if that is smaller: a 400-pixel host
// gives 368. The notes take up the slack in height, from 48 to 140 pixels. In the 200-pixel host
// even the shortest notes do not leave enough room, and the card stops at 200 - 32 = 168.
TEST_F (UpdateCard, CardSizeFollowsTheHost)
{
    const LayoutCase cases[] = {
        { "wideHost", 960, 600, UpdateChecker::upToDate, 460, 0, false },
        { "narrowHost", 400, 600, UpdateChecker::upToDate, 368, 0, false },
        { "tallHostGivesNotesTheirMost", 960, 1200, UpdateChecker::updateAvailable, 460, 140, false },
        { "shortHostGivesNotesTheirLeast", 960, 200, UpdateChecker::updateAvailable, 460, 48, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hostAt (c.width, c.height);
        probe.show (c.state, release12());

        const auto area = probe.cardArea();
        EXPECT_EQ (area.getWidth(), c.cardWidth);
        EXPECT_EQ (area.getCentre(), host.getLocalBounds().getCentre());
        // 44 is the inner margin of 22 taken off both sides.
        EXPECT_EQ (probe.title().getWidth(), c.cardWidth - 44);
        EXPECT_EQ (probe.title().getX(), area.getX() + 22);
        EXPECT_EQ (probe.title().getY(), area.getY() + 22);
        EXPECT_EQ (probe.body().getY(), probe.title().getBottom() + 8);
        EXPECT_EQ (probe.body().getWidth(), c.cardWidth - 44);

        if (c.notesHeight > 0)
        {
            EXPECT_EQ (probe.notes().getHeight(), c.notesHeight);
            EXPECT_EQ (probe.notes().getY(), probe.body().getBottom() + 10);
        }

        if (c.cappedAtHostHeight)
            EXPECT_EQ (area.getHeight(), c.height - 32);
        else
            EXPECT_LT (area.getHeight(), c.height - 32);
    }
}

// Works the narrow case through to the text: 400 - 32 = 368 for the card, then 368 - 44 = 324 for
// the body and the notes alike.
TEST_F (UpdateCard, NarrowHostLeavesTextWidth324)
{
    hostAt (400, 600);
    probe.show (UpdateChecker::updateAvailable, release12());

    EXPECT_EQ (probe.cardArea().getWidth(), 368);
    EXPECT_EQ (probe.body().getWidth(), 324);
    EXPECT_EQ (probe.notes().getWidth(), 324);
}

TEST_F (UpdateCard, StripSitsUnderTheBody)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::downloading, release12(), installerOf (1000));

    EXPECT_EQ (probe.bar().getY(), probe.body().getBottom() + 14);
    EXPECT_EQ (probe.bar().getHeight(), 18);
    EXPECT_EQ (probe.progressText().getY(), probe.bar().getBottom() + 6);
    EXPECT_EQ (probe.progressText().getHeight(), 18);
}

struct ButtonRowCase
{
    const char* name;
    int state;
    bool primary, secondary;
};

// Filled from the right: a lone secondary keeps the 10-pixel gap where the primary would be.
TEST_F (UpdateCard, ButtonRowFillsFromTheRight)
{
    hostAt (960, 600);

    const ButtonRowCase cases[] = {
        { "upToDateOnlyOk", UpdateChecker::upToDate, true, false },
        { "installerOpenOnlyOk", UpdateChecker::installerOpen, true, false },
        { "checkingOnlyCancel", UpdateChecker::checking, false, true },
        { "downloadingOnlyCancel", UpdateChecker::downloading, false, true },
        { "updateAvailableBoth", UpdateChecker::updateAvailable, true, true },
        { "failedBoth", UpdateChecker::failed, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        probe.show (c.state, release12(), installerOf (1000), 0, "Title", "Body.");

        // Rebuilds the expected row from the card's outline: 22 pixels in from the edges, the
        // lowest 34 of what is left. In this 960-pixel host the card spans 250 to 710, so the row
        // ends at 688.
        const auto row = probe.cardArea().reduced (22).removeFromBottom (34);
        auto right = row.getRight();

        // The primary has to come first, because its left edge is the starting point for the
        // secondary.
        const std::pair<bool, juce::TextButton*> buttons[] { { c.primary, &probe.primary() },
                                                             { c.secondary, &probe.secondary() } };

        for (auto [shown, button] : buttons)
        {
            ASSERT_EQ (button->isVisible(), shown);

            // Taken off even when the primary is hidden, so a lone Cancel ends at 688 - 10 = 678.
            if (button == &probe.secondary())
                right -= 10;

            if (! shown)
                continue;

            EXPECT_EQ (button->getRight(), right);
            EXPECT_EQ (button->getY(), row.getY());
            EXPECT_EQ (button->getHeight(), 34);
            // Short captions are widened to 72 before the padding of 24 is added, so no button is
            // narrower than 96.
            EXPECT_EQ (button->getWidth(), juce::jmax (button->getBestWidthForHeight (34), 72) + 24);
            right = button->getX();
        }
    }
}

TEST_F (UpdateCard, CardFollowsTheHostAndAHiddenCardIsSizedWhenShownAgain)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::upToDate);

    // There is no call to show after this resize, so the card must follow its host by itself.
    host.setSize (1200, 750);
    EXPECT_EQ (probe.card()->getBounds(), host.getLocalBounds());
    EXPECT_EQ (probe.cardArea().getCentre(), host.getLocalBounds().getCentre());

    probe.show (UpdateChecker::hidden);
    // Nothing is claimed about the bounds while the card is hidden. They only have to be right
    // once it is shown again.
    host.setSize (720, 450);
    EXPECT_FALSE (probe.card()->isVisible());

    probe.show (UpdateChecker::upToDate);
    EXPECT_EQ (probe.card()->getBounds(), host.getLocalBounds());
    EXPECT_EQ (probe.cardArea().getCentre(), host.getLocalBounds().getCentre());
}

struct EscapeCase
{
    const char* name;
    int state;
    int after;
};

// Calls keyPressed directly, so no window or focus is needed. A result of true means the key was
// consumed and goes no further, which is required even for keys that do nothing here, such as undo
// and Return. While verifying, Escape is consumed as well but leaves the state as it was.
TEST_F (UpdateCard, EscapeClosesExceptWhileVerifyingAndEveryKeyIsTaken)
{
    hostAt (960, 600);

    const EscapeCase cases[] = {
        { "checking", UpdateChecker::checking, UpdateChecker::hidden },
        { "upToDate", UpdateChecker::upToDate, UpdateChecker::hidden },
        { "updateAvailable", UpdateChecker::updateAvailable, UpdateChecker::hidden },
        { "downloading", UpdateChecker::downloading, UpdateChecker::hidden },
        { "verifying", UpdateChecker::verifying, UpdateChecker::verifying },
        { "readyToInstall", UpdateChecker::readyToInstall, UpdateChecker::hidden },
        { "installerOpen", UpdateChecker::installerOpen, UpdateChecker::hidden },
        { "failed", UpdateChecker::failed, UpdateChecker::hidden },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        probe.show (c.state, release12(), installerOf (1000), 0, "Title", "Body.");

        EXPECT_TRUE (probe.card()->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_TRUE (probe.card()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (probe.state(), c.state);

        EXPECT_TRUE (probe.card()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (probe.state(), c.after);
        EXPECT_EQ (probe.card()->isVisible(), c.after != UpdateChecker::hidden);
    }
}

TEST_F (UpdateCard, ClicksOnTheDimmedAreaDoNothing)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::upToDate);

    bool clicksSelf = false, clicksChildren = false;
    probe.card()->getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_TRUE (clicksSelf);
    EXPECT_TRUE (clicksChildren);
    // The card's box starts 250 pixels from the left in this host, so (5, 5) lies on the dimmed
    // part. Finding the card there means a click lands on it and not on the host behind.
    EXPECT_EQ (probe.card()->getComponentAt (5, 5), probe.card());
}

struct FocusCase
{
    const char* name;
    int state;
    bool primaryTakesFocus;
};

TEST_F (UpdateCard, FocusGoesToThePrimaryButtonElseToTheCard)
{
    hostAt (960, 600);
    putOnScreen();

    const FocusCase cases[] = {
        { "upToDate", UpdateChecker::upToDate, true },
        { "updateAvailable", UpdateChecker::updateAvailable, true },
        { "checking", UpdateChecker::checking, false },
        { "verifying", UpdateChecker::verifying, false },
        { "failed", UpdateChecker::failed, true },
    };

    // All rows share one window, so the order counts: "checking" follows a state whose primary
    // button had the focus, and the focus must move from that now hidden button to the card.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        probe.show (c.state, release12(), installerOf (1000), 0, "Title", "Body.");

        auto* expected = c.primaryTakesFocus ? static_cast<juce::Component*> (&probe.primary()) : probe.card();
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), expected);
    }
}

TEST_F (UpdateCard, CardThatIsNotOnScreenTakesNoFocus)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::upToDate);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The message is evaluated only if the check fails, and a null pointer passes it, so getName
    // is not called on null.
    EXPECT_TRUE (focused == nullptr || ! probe.card()->isParentOf (focused)) << focused->getName();
    EXPECT_FALSE (probe.card()->hasKeyboardFocus (true));
}

// Something behind the card that takes the keyboard focus, as the window's last focused knob does
// when the window gets the keyboard back from a popup menu, hands it back to the card; a key that
// lands there first is still the card's.
TEST_F (UpdateCard, FocusTakenFromBehindTheCardComesBackAndItsKeysAreTheCards)
{
    hostAt (960, 600);
    putOnScreen();
    juce::Component behind;
    behind.setWantsKeyboardFocus (true);
    host.addAndMakeVisible (behind);
    behind.setBounds (0, 0, 40, 40);
    KeyCounter hostKeys; // listens before the card, so it counts what gets past it
    // JUCE asks the most recently added key listener first, so this one has to be in place before
    // the card is first shown.
    host.addKeyListener (&hostKeys);
    const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 'z');

    // A state without a primary button, so the focus belongs to the card itself.
    probe.show (UpdateChecker::checking);
    ASSERT_TRUE (probe.card()->hasKeyboardFocus (false));

    behind.grabKeyboardFocus();
    ASSERT_TRUE (behind.hasKeyboardFocus (false));
    // The key is delivered straight away, before any posted call has run. It must reach the card
    // even though the focus is still behind, and must also bring the focus back.
    host.getPeer()->handleKeyPress (undo);
    EXPECT_EQ (hostKeys.count, 0) << "the key went past the card";
    EXPECT_TRUE (probe.card()->hasKeyboardFocus (false)) << "a key from behind leaves the focus there";

    behind.grabKeyboardFocus();
    // The second way back, with no key involved: running the posted calls is enough to return the
    // focus.
    ASSERT_TRUE (runPostedCalls());
    EXPECT_TRUE (probe.card()->hasKeyboardFocus (false)) << "the focus stayed behind the card";

    behind.grabKeyboardFocus();
    host.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (probe.state(), UpdateChecker::hidden) << "Escape from behind did not reach the card";

    // A hidden card leaves the keys and the focus alone.
    behind.grabKeyboardFocus();
    host.getPeer()->handleKeyPress (undo);
    ASSERT_TRUE (runPostedCalls());
    // Exactly one, from the undo just sent. The earlier undo and the Escape would have raised the
    // count had they gone past the card.
    EXPECT_EQ (hostKeys.count, 1);
    EXPECT_TRUE (behind.hasKeyboardFocus (false));

    // The counter is a local and dies before the host, which would otherwise keep a dangling
    // pointer to it.
    host.removeKeyListener (&hostKeys);
}

// The strip moves on its own timer only while it has no percentage and is on screen.
TEST_F (UpdateCard, MovingStripRunsItsTimerOnlyWhileVerifyingOnScreen)
{
    hostAt (960, 600);
    putOnScreen();

    probe.show (UpdateChecker::verifying, release12(), installerOf (1000), 1000);
    // Taking a snapshot paints the host at once, so the strip is drawn without waiting for the
    // window system.
    host.createComponentSnapshot (host.getLocalBounds());
    EXPECT_DOUBLE_EQ (probe.bar().progress, -1.0);
    EXPECT_TRUE (probe.bar().isTimerRunning());

    probe.show (UpdateChecker::readyToInstall, release12(), installerOf (1000), 1000);
    // The timer may take a moment to stop after the strip is hidden, so messages are run for 150
    // ms before it is checked.
    pumpFor (150);
    EXPECT_FALSE (probe.bar().isTimerRunning());
}

// Paints the same state as the test before but without a window: being painted is not enough to
// start the timer.
TEST_F (UpdateCard, StripOffScreenStartsNoTimer)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::verifying, release12(), installerOf (1000), 1000);
    host.createComponentSnapshot (host.getLocalBounds());
    EXPECT_FALSE (probe.bar().isTimerRunning());
}

TEST_F (UpdateCard, DestroyingTheCheckerRemovesTheCard)
{
    hostAt (960, 600);
    probe.show (UpdateChecker::upToDate);
    ASSERT_EQ (host.getNumChildComponents(), 1);

    // Only the host may be used after this, since the probe was built from the checker that is now
    // gone. The fixture resets the pointer again later, which does nothing when it is already
    // null.
    checker.reset();
    EXPECT_EQ (host.getNumChildComponents(), 0);
}

struct NewerOsCase
{
    const char* name;
    const char* platformKey;
    const char* minOs;
    // Empty when the system's version is unknown. The sentence then leaves out the part about this
    // computer.
    std::optional<Version> osVersion;
    const char* title;
    const char* body;
};

// The operating system's word follows the platform key, and the system's version is named when known.
TEST_F (UpdateCard, NeedsNewerOsNamesTheSystemAndItsVersion)
{
    hostAt (960, 600);

    const NewerOsCase cases[] = {
        { "macKnown", "mac-universal", "12", Version::parse ("11.7"), "Version 1.2.0 needs a newer macOS",
          "It needs macOS 12 or later, and this computer has 11.7. The version you have keeps working." },
        { "windowsKnown", "win-x64", "10.0.19041", Version::parse ("10.0.17763"), "Version 1.2.0 needs a newer Windows",
          "It needs Windows 10.0.19041 or later, and this computer has 10.0.17763. The version you have keeps working." },
        { "linuxUnknown", "linux-x64", "6.1", std::nullopt, "Version 1.2.0 needs a newer Linux",
          "It needs Linux 6.1 or later. The version you have keeps working." },
        { "minOsAsWritten", "mac-universal", "v012.0", Version::parse ("11"), "Version 1.2.0 needs a newer macOS",
          "It needs macOS v012.0 or later, and this computer has 11. The version you have keeps working." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Verdict verdict;
        verdict.kind = Verdict::needsNewerOs;
        verdict.release = release12();
        verdict.installer = installerOf (1000);
        // The minimum is shown just as the manifest wrote it, so "v012.0" stays as it is, while
        // the computer's own version is printed from its parsed form.
        verdict.installer.minOs = c.minOs;

        // Hands in a finished verdict, so the message is tested without a real check. The outcome
        // counts as failed, which is why the button offers the download page.
        probe.checked (verdict, c.platformKey, c.osVersion);
        EXPECT_EQ (probe.state(), UpdateChecker::failed);
        EXPECT_EQ (probe.title().getText(), juce::String (c.title));
        EXPECT_EQ (probe.body().getText(), juce::String (c.body));
        EXPECT_EQ (probe.primary().getButtonText(), "Open download page");
    }
}

TEST (UpdateCheckerVersion, UnparsableVersionFailsWithoutAJob)
{
    // This test does not use the fixture, so it starts JUCE itself. The initialiser comes first so
    // that it is destroyed last, after the components.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component host;
    host.setSize (960, 600);
    UpdateChecker checker ("ClamorexMegaphone", "dev", host, nullptr);
    UpdateCheckerProbe probe (checker);

    checker.checkNow();

    // Checked right after checkNow with no messages run in between, so the failure has to be
    // reported at once and not from a job.
    EXPECT_EQ (probe.state(), UpdateChecker::failed);
    EXPECT_FALSE (probe.jobRunning());
    EXPECT_EQ (probe.title().getText(), "Couldn't check for updates");
    EXPECT_EQ (probe.body().getText(), "This build's version (dev) is not a version number.");
}
} // namespace
