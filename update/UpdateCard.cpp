/*
 * Shows the update card over its host and lays it out for the state the checker is in. configure()
 * takes the words for that state from texts(), shows or hides each part, then refreshes the
 * progress and runs the layout. State, release and download numbers are read from the checker
 * whenever they are needed, so a change there shows only after configure() or refreshProgress()
 * has run. Clicks and Escape go back to the checker, while listeners on the host and the desktop
 * keep the keyboard with the card as long as it is showing.
 */
#include "update/UpdateCard.h"

#include <cmath>

namespace quorvane::update
{

namespace
{
const juce::String kEllipsis = juce::String::charToString (0x2026);

// Taken once from the whole width and height, so a centred card that fills a small window keeps 16
// pixels free on each side.
constexpr int kSideMargin = 32;
// The margin still comes off this, so the widest card is 460.
constexpr int kMaxCardWidth = 492;
constexpr int kInset = 22;
constexpr int kButtonRow = 34;

// Decimal megabytes: 52428800 bytes become 52.4288, shown as 52.4.
double megabytes (std::int64_t bytes)
{
    return (double) bytes / 1000000.0;
}
} // namespace

UpdateChecker::Overlay::Bar::Bar()
{
    // Added but not made visible: Bar paints itself and passes this component to drawProgressBar,
    // which needs a juce::ProgressBar to draw for.
    addChildComponent (progressBar);
}

void UpdateChecker::Overlay::Bar::paint (juce::Graphics& g)
{
    // Negative progress means the amount is unknown, and its moving pattern needs steady repaints.
    // Starting the timer from paint also restarts it when a hidden bar is shown again.
    if (progress < 0.0 && isShowing() && ! isTimerRunning())
        startTimerHz (30);

    const auto text = progress < 0.0 ? juce::String() : juce::String (juce::roundToInt (progress * 100.0)) + "%";
    getLookAndFeel().drawProgressBar (g, progressBar, getWidth(), getHeight(), progress, text);
}

void UpdateChecker::Overlay::Bar::resized()
{
    progressBar.setBounds (getLocalBounds());
}

void UpdateChecker::Overlay::Bar::timerCallback()
{
    // The repaint below still runs after the timer stops, so the last moving frame gives way to
    // the real percentage.
    if (progress >= 0.0 || ! isShowing())
        stopTimer();

    repaint();
}

UpdateChecker::Overlay::Overlay (UpdateChecker& owner)
    : checker (owner)
{
    // The card takes the focus itself in states without a primary button, and it catches clicks
    // outside the card area so that they do not reach the components behind it.
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);

    title.setJustificationType (juce::Justification::topLeft);
    body.setJustificationType (juce::Justification::topLeft);
    title.setFont (juce::Font (19.0f, juce::Font::bold));
    body.setFont (juce::Font (14.5f));
    progressText.setFont (juce::Font (13.0f));
    progressText.setJustificationType (juce::Justification::centredLeft);

    notes.setMultiLine (true, true);
    notes.setReadOnly (true);
    notes.setScrollbarsShown (true);
    notes.setCaretVisible (false);
    notes.setFont (juce::Font (14.0f));

    for (auto* button : { &primary, &secondary })
    {
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->setWantsKeyboardFocus (true);
    }

    primary.setComponentID ("primary");
    secondary.setComponentID ("secondary");
    primary.onClick = [this] { checker.primaryClicked(); };
    // One handler serves every label this button gets, Cancel, Later and Close alike; closeCard()
    // has to tell the states apart.
    secondary.onClick = [this] { checker.closeCard(); };

    // Each child starts hidden; configure() decides which ones a state shows.
    for (auto* child :
         std::initializer_list<juce::Component*>{ &title, &body, &notes, &bar, &progressText, &primary, &secondary })
        addChildComponent (child);

    // Both lists hold a plain pointer to this overlay, so the destructor has to take it out of
    // each, and the checker's host must still exist then.
    checker.host.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

UpdateChecker::Overlay::~Overlay()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    checker.host.removeKeyListener (this);
}

// What the card shows in one state.
struct UpdateChecker::Overlay::Texts
{
    // texts() fills these by position, so their order must not change. An empty string hides its
    // label or button, and flags left out stay false.
    juce::String title, body, primary, secondary;
    bool notes = false;
    bool strip = false;
};

UpdateChecker::Overlay::Texts UpdateChecker::Overlay::texts() const
{
    const auto& release = checker.latest;
    const auto name = release.name.isEmpty() ? juce::String ("this plug-in") : release.name;
    const auto v = release.version.toString();
    const auto& current = checker.currentVersion;

    switch (checker.state)
    {
        case checking:
            return { "Checking for updates" + kEllipsis,
                     "Asking the Quorvane update server for the latest version.",
                     {},
                     "Cancel" };

        case upToDate:
            return { "You're up to date (" + current + ")", "There is no newer version of " + name + ".", "OK", {} };

        case updateAvailable:
            return { "Version " + v + " is available", "You have " + current + ". What's new:", "Download and install",
                     "Later", true };

        case downloading:
            return { "Downloading " + name + " " + v + kEllipsis,
                     "You can keep working while it downloads.",
                     {},
                     "Cancel",
                     false,
                     true };

        // Neither button has a label, so this state offers no way to cancel, and keyPressed
        // ignores Escape in it too.
        case verifying:
            return { "Checking the download" + kEllipsis,
                     "Making sure it is exactly the signed release.",
                     {},
                     {},
                     false,
                     true };

        case readyToInstall:
            return { "Close your DAW to finish",
                     "The installer opens next. Save your session and quit your DAW (and any other app using " + name
                         + ") before you click Install -- a plug-in that is in use cannot be replaced.",
                     "Open the installer", "Later" };

        case installerOpen:
            return { "The installer is open",
                     "Save your work, close your DAW, then follow the installer's steps. " + name + " " + v
                         + " is ready the next time you open your DAW.",
                     "OK",
                     {} };

        // The checker supplies both texts, since only it knows what went wrong.
        case failed: return { checker.errorTitle, checker.errorBody, "Open download page", "Close" };

        default: return {};
    }
}

void UpdateChecker::Overlay::configure()
{
    const auto t = texts();
    const auto& notesText = checker.latest.notes;

    title.setText (t.title, juce::dontSendNotification);
    body.setText (t.body, juce::dontSendNotification);
    notes.setText (notesText.isEmpty() ? juce::String ("(No release notes.)") : notesText);
    primary.setButtonText (t.primary);
    secondary.setButtonText (t.secondary);

    // Visibility is settled before resized() runs, because the layout gives hidden parts no
    // height.
    title.setVisible (t.title.isNotEmpty());
    body.setVisible (t.body.isNotEmpty());
    notes.setVisible (t.notes);
    bar.setVisible (t.strip);
    progressText.setVisible (t.strip);
    primary.setVisible (t.primary.isNotEmpty());
    secondary.setVisible (t.secondary.isNotEmpty());

    refreshProgress();
    // Called by hand: the overlay's own size has not changed, so JUCE would not call it.
    resized();
    repaint();

    // The button that had the focus may just have been hidden, so the focus is placed anew for
    // this state.
    if (isShowing())
        takeFocus();
}

void UpdateChecker::Overlay::takeFocus()
{
    // With the focus on the primary button, Return presses it. Without one the overlay takes the
    // focus, so that Escape still arrives.
    if (primary.isVisible())
        primary.grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

void UpdateChecker::Overlay::refreshProgress()
{
    juce::String text;

    // configure() comes through here in every state; outside downloading and verifying the result
    // goes to parts that are hidden.
    if (checker.state == verifying)
    {
        // Any negative value selects the moving pattern and leaves out the percentage.
        bar.progress = -1.0;
        text = "Checking size and checksum" + kEllipsis;
    }
    else
    {
        bar.progress = checker.downloadFraction;
        text = juce::String (megabytes (checker.downloadedBytes), 1) + " of "
               + juce::String (megabytes (checker.installer.size), 1) + " MB";
    }

    progressText.setText (text, juce::dontSendNotification);
    bar.repaint();
}

void UpdateChecker::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    const auto area = cardArea.toFloat();
    g.setColour (background);
    g.fillRoundedRectangle (area, 10.0f);

    // Moved in by half a pixel, so the one-pixel line lies wholly inside the filled card; jmax
    // keeps a tiny card from giving a negative size.
    const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f,
                                          juce::jmax (0.0f, area.getWidth() - 1.0f),
                                          juce::jmax (0.0f, area.getHeight() - 1.0f));
    g.setColour (background.contrasting (0.18f));
    g.drawRoundedRectangle (outline, 10.0f, 1.0f);
}

bool UpdateChecker::Overlay::keyPressed (const juce::KeyPress& key)
{
    // Escape closes through the secondary button where there is one; a busy state stops its job.
    if (key == juce::KeyPress::escapeKey && (secondary.isVisible() || checker.state != verifying))
        checker.closeCard();

    // Every key is taken, so none reaches the host while the card has the focus.
    return true;
}

// When the window gets the keyboard back, JUCE hands the focus to what had it before, which may sit
// behind the card (after a popup menu, say); that key is the card's, and so is the focus from then on.
bool UpdateChecker::Overlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // While the card is hidden the key goes on to the host as usual.
    if (! isShowing())
        return false;

    keyPressed (key);

    // The key may have closed the card, so this is asked again before the focus is taken.
    if (isShowing())
        takeFocus();

    return true;
}

void UpdateChecker::Overlay::globalFocusChanged (juce::Component*)
{
    // Takes the focus back only when it went to something else under the same parent; focus in
    // another window is left alone. takeFocus() leads back here, but by then the card has the
    // focus and the test fails.
    if (isShowing() && ! hasKeyboardFocus (true) && getParentComponent()->hasKeyboardFocus (true))
        takeFocus();
}

int UpdateChecker::Overlay::textHeight (const juce::Label& label, int width) const
{
    if (! label.isVisible())
        return 0;

    juce::AttributedString text;
    text.append (label.getText(), label.getFont());
    juce::TextLayout layout;
    layout.createLayout (text, (float) width);
    return (int) std::ceil (layout.getHeight()) + 4;
}

void UpdateChecker::Overlay::resized()
{
    // A window 800 wide gives a card of 460 and text of 416; one 400 wide gives 368 and 324.
    const auto cardWidth = juce::jmin (getWidth(), kMaxCardWidth) - kSideMargin;
    const auto textWidth = cardWidth - 2 * kInset;
    const auto titleHeight = textHeight (title, textWidth);
    const auto bodyHeight = textHeight (body, textWidth);

    // 44 is the inset above and below, and 54 is the button row of 34 with 20 above it. These sums
    // must match the gaps in placeColumn.
    const auto contentHeight = 44 + titleHeight + (bodyHeight > 0 ? 8 + bodyHeight : 0)
                               + (primary.isVisible() || secondary.isVisible() ? 54 : 0) + (bar.isVisible() ? 56 : 0);
    auto notesHeight = 0;

    if (notes.isVisible())
    {
        // The notes get what the other parts leave, less a gap of 10, between 48 and 140: a spare
        // 100 gives 90, a spare 200 gives 140, and anything under 58 gives 48.
        const auto spare = (getHeight() - kSideMargin) - contentHeight;
        notesHeight = spare >= 58 ? juce::jmin (spare, 150) - 10 : 48;
    }

    // The cap keeps the card inside the overlay even when the least notes height no longer fits.
    const auto cardHeight
        = juce::jmin (contentHeight + (notesHeight > 0 ? notesHeight + 10 : 0), getHeight() - kSideMargin);
    const auto centre = getLocalBounds().getCentre();
    cardArea = { centre.x - cardWidth / 2, centre.y - cardHeight / 2, cardWidth, cardHeight };

    // Both start from cardArea, so it has to be set before them.
    placeColumn (textWidth, titleHeight, bodyHeight, notesHeight);
    placeButtons();
}

void UpdateChecker::Overlay::placeColumn (int textWidth, int titleHeight, int bodyHeight, int notesHeight)
{
    auto column = cardArea.reduced (kInset);
    const auto take
        = [&] (juce::Component& c, int height) { c.setBounds (column.removeFromTop (height).withWidth (textWidth)); };

    take (title, titleHeight);

    if (bodyHeight > 0)
    {
        column.removeFromTop (8);
        take (body, bodyHeight);
    }

    if (notesHeight > 0)
    {
        column.removeFromTop (10);
        take (notes, notesHeight);
    }

    // 14 + 18 + 6 + 18 is the 56 that resized() reserved for the bar and its text.
    if (bar.isVisible())
    {
        column.removeFromTop (14);
        take (bar, 18);
        column.removeFromTop (6);
        take (progressText, 18);
    }
}

// Filled from the right; the gap before the secondary button stays when there is no primary.
void UpdateChecker::Overlay::placeButtons()
{
    auto row = cardArea.reduced (kInset).removeFromBottom (kButtonRow);
    // At least 96 wide: a best width of 60 is raised to 72 before the 24 is added, while 110 gives
    // 134.
    const auto place = [&] (juce::TextButton& b)
    { b.setBounds (row.removeFromRight (juce::jmax (b.getBestWidthForHeight (kButtonRow), 72) + 24)); };

    if (primary.isVisible())
        place (primary);

    if (secondary.isVisible())
    {
        row.removeFromRight (10);
        place (secondary);
    }
}

} // namespace quorvane::update
