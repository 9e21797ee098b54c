/*
 * Tests the overlay that shows the third-party notices over the editor window: its layout, the
 * ways to open and close it, and its painting. Opening creates the text view and the close button.
 * Dismissing hides the overlay at once but leaves the release of those children to a posted call,
 * so tests that look at the release must pump the messages first. The fixture keeps a window and a
 * hidden overlay of the same size, which makes window and overlay coordinates equal.
 */
#include "support/GuiTest.h"
#include "support/MessagePump.h"

#include "editor/qornotices/Overlay.h"

#include "QorNoticesData.h"

#include <memory>

namespace
{
using Rect = juce::Rectangle<int>;

juce::String embeddedNotices()
{
    // getNamedResource writes the byte count here, and the text is decoded by that count instead
    // of up to a terminating zero.
    int size = 0;
    const char* data = QorNoticesData::getNamedResource ("THIRDPARTYNOTICES_txt", size);
    return juce::String::fromUTF8 (data, size);
}

// The overlay as the editor holds it: a hidden child covering the whole window.
class NoticesOverlayTest : public GuiTest
{
protected:
    NoticesOverlayTest()
    {
        window.addChildComponent (overlay);
        resizeWindow (960, 600);
    }

    void resizeWindow (int w, int h)
    {
        window.setSize (w, h);
        // The overlay does not follow its parent by itself, so its bounds are set again after each
        // change of the window's size.
        overlay.setBounds (window.getLocalBounds());
    }

    juce::MouseEvent pressAt (juce::Point<int> position)
    {
        const auto at = position.toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The position and time of the press are also passed as those of the mouse-down, which
        // makes this a fresh single click without a drag. The overlay is both receiver and
        // originator, so no coordinates are converted.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &overlay,
                                 &overlay, now, at, now, 1, false);
    }

    // The window is declared first and so destroyed last, which lets the overlay leave a parent
    // that still exists.
    juce::Component window;
    qornotices::Overlay overlay;
};

TEST_F (NoticesOverlayTest, CardAndChildrenFollowTheWindowInItsOwnPixels)
{
    struct Case
    {
        const char* name;
        int w, h;
        Rect card, title, text, close;
    };
    // The card keeps 20 units of margin on each side, is at most 720 by 560 and at least 200 by
    // 160. In the window of 720 by 450 it becomes 680 by 410. In the one of 101 by 99 the minimum
    // wins, and (101 - 200) / 2 = -49.5 is cut to -49.
    const Case cases[] = {
        { "default window", 960, 600, { 120, 20, 720, 560 }, { 136, 20, 688, 40 }, { 136, 64, 688, 460 },
          { 728, 534, 96, 28 } },
        { "smallest window", 720, 450, { 20, 20, 680, 410 }, { 36, 20, 648, 40 }, { 36, 64, 648, 310 },
          { 588, 384, 96, 28 } },
        { "largest window keeps the card's size", 1920, 1200, { 600, 320, 720, 560 }, { 616, 320, 688, 40 },
          { 616, 364, 688, 460 }, { 1208, 834, 96, 28 } },
        { "narrower than the card centres by truncation", 101, 99, { -49, -30, 200, 160 }, { -33, -30, 168, 40 },
          { -33, 14, 168, 60 }, { 39, 84, 96, 28 } },
    };

    // The children exist only once the overlay is open. The first case repeats the size set by the
    // fixture, so it checks the layout made by open, and the later ones check the layout made by
    // resizing.
    overlay.open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        resizeWindow (c.w, c.h);
        const auto g = overlay.geometry();
        EXPECT_EQ (g.card, c.card);
        EXPECT_EQ (g.title, c.title);
        EXPECT_EQ (g.text, c.text);
        EXPECT_EQ (g.close, c.close);
        ASSERT_NE (overlay.textView, nullptr);
        EXPECT_EQ (overlay.textView->getBounds(), c.text);
        EXPECT_EQ (overlay.closeButton->getBounds(), c.close);
    }
}

TEST_F (NoticesOverlayTest, OpenShowsTheNoticesReadOnlyWithACloseButton)
{
    // Without keyboard focus the overlay would not be given the Escape key.
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());
    EXPECT_EQ (overlay.textView, nullptr);
    EXPECT_EQ (overlay.closeButton, nullptr);

    // The colours are set before open, as the checks below expect the new text view to carry them.
    // Its outline is the text colour at an alpha of 0.2.
    overlay.wellColour = juce::Colour (0xFF141517);
    overlay.textColour = juce::Colours::white;
    overlay.open();

    EXPECT_TRUE (overlay.isVisible());
    ASSERT_NE (overlay.textView, nullptr);
    ASSERT_NE (overlay.closeButton, nullptr);

    const auto& view = *overlay.textView;
    const auto text = view.getText();
    EXPECT_EQ (text, embeddedNotices());
    EXPECT_TRUE (text.startsWith ("Hollerdyne third-party notices\n"));
    EXPECT_TRUE (view.isReadOnly());
    EXPECT_TRUE (view.isMultiLine());
    EXPECT_FALSE (view.isCaretVisible());
    EXPECT_TRUE (view.isVisible());
    // A caret at 0 means that the view starts at the top of the text and not at its end.
    EXPECT_EQ (view.getCaretPosition(), 0);
    EXPECT_EQ (view.getFont().getHeight(), 12.0f);
    EXPECT_EQ (view.getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_EQ (view.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFF141517));
    EXPECT_EQ (view.findColour (juce::TextEditor::outlineColourId), juce::Colours::white.withAlpha (0.2f));

    auto& close = *overlay.closeButton;
    EXPECT_EQ (close.getButtonText(), "Close");
    EXPECT_TRUE (close.isVisible());
    EXPECT_EQ (close.findColour (juce::TextButton::buttonColourId), overlay.accentColour);
    EXPECT_EQ (close.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (NoticesOverlayTest, EscapeAloneClosesAndIsConsumed)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool consumed;
    };
    // A KeyPress compares its modifiers too, so Escape with Shift, Ctrl or Alt is another key. It
    // must be reported as not consumed, which leaves it to other handlers.
    const Case cases[] = {
        { "escape", juce::KeyPress (juce::KeyPress::escapeKey), true },
        { "shift escape", juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false },
        { "ctrl escape", juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { "alt escape", juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), false },
        { "return", juce::KeyPress (juce::KeyPress::returnKey), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Opening again for each case undoes the closing done by an earlier one.
        overlay.open();
        EXPECT_EQ (overlay.keyPressed (c.key), c.consumed);
        EXPECT_EQ (overlay.isVisible(), ! c.consumed);
    }
}

// The card holds its left and top edges, not its right and bottom ones.
TEST_F (NoticesOverlayTest, APressOutsideTheCardCloses)
{
    struct Case
    {
        const char* name;
        juce::Point<int> at;
        bool closes;
    };
    // The card covers x 120 to 839 and y 20 to 579 in the default window. The right edge 120 + 720
    // = 840 and the bottom edge 20 + 560 = 580 are the first positions outside it.
    const Case cases[] = {
        { "left edge", { 120, 300 }, false },  { "top edge", { 480, 20 }, false },
        { "inside", { 480, 300 }, false },     { "last pixel inside", { 839, 579 }, false },
        { "right edge", { 840, 300 }, true },  { "bottom edge", { 480, 580 }, true },
        { "left of the card", { 119, 300 }, true }, { "corner of the window", { 0, 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        overlay.open();
        overlay.mouseDown (pressAt (c.at));
        EXPECT_EQ (overlay.isVisible(), ! c.closes);
    }
}

TEST_F (NoticesOverlayTest, CloseHidesAtOnceAndReleasesTheChildrenLater)
{
    overlay.open();
    // The handler runs inside a call on the button itself. Releasing the button there would
    // destroy it, and the handler with it, during that call, so both children must still exist
    // afterwards.
    overlay.closeButton->onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_NE (overlay.textView, nullptr);
    EXPECT_NE (overlay.closeButton, nullptr);

    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (overlay.textView, nullptr);
    EXPECT_EQ (overlay.closeButton, nullptr);
    EXPECT_EQ (overlay.getNumChildComponents(), 0);

    overlay.open();
    // One run of the posted calls has to deliver both the click and the release that the click
    // posts in its turn.
    overlay.closeButton->triggerClick(); // a real click, itself posted
    ASSERT_TRUE (runPostedCalls());
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.textView, nullptr);
}

TEST_F (NoticesOverlayTest, ReopeningBeforeTheReleaseKeepsTheViewAndAfterItReloads)
{
    overlay.open();
    // The changed text serves as a marker: it survives as long as the view is kept and is gone
    // once open loads the notices afresh.
    overlay.textView->setText ("scribbled over", false);
    auto* firstView = overlay.textView.get();

    overlay.dismiss();
    overlay.open();
    // The release posted by dismiss is still delivered here, but it must leave the children alone
    // because the overlay is open again.
    ASSERT_TRUE (runPostedCalls());

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.textView.get(), firstView);
    EXPECT_EQ (overlay.textView->getText(), "scribbled over");

    overlay.dismiss();
    ASSERT_TRUE (runPostedCalls());
    ASSERT_EQ (overlay.textView, nullptr);

    overlay.open();
    ASSERT_NE (overlay.textView, nullptr);
    EXPECT_EQ (overlay.textView->getText(), embeddedNotices());
}

// A release still queued when the overlay goes must not touch it.
TEST_F (NoticesOverlayTest, AReleasePostedBeforeTheOverlayDiesDoesNothing)
{
    auto doomed = std::make_unique<qornotices::Overlay>();
    window.addChildComponent (*doomed);
    doomed->open();
    doomed->dismiss();
    // The overlay is destroyed while its release is still in the queue, so that call has to notice
    // this before it uses the overlay. The one child left in the window is the fixture's own
    // overlay.
    doomed.reset();
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST_F (NoticesOverlayTest, MenuItemOpensTheOverlayWhileItLives)
{
    auto held = std::make_unique<qornotices::Overlay>();
    window.addChildComponent (*held);
    held->setBounds (window.getLocalBounds());

    juce::PopupMenu menu;
    qornotices::addMenuItem (menu, *held);

    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    const auto& item = items.getItem();
    // The bytes e2 80 a6 are the UTF-8 form of the ellipsis, so the text has to be read as UTF-8.
    EXPECT_EQ (item.text, juce::String (juce::CharPointer_UTF8 ("Third-party notices\xe2\x80\xa6")));
    EXPECT_TRUE (item.isEnabled);
    EXPECT_FALSE (item.isTicked);
    EXPECT_FALSE (items.next());

    ASSERT_TRUE (item.action != nullptr);
    item.action();
    EXPECT_TRUE (held->isVisible());
    EXPECT_NE (held->textView, nullptr);

    held.reset();
    // The menu keeps its action after the overlay is gone, so calling it then must do nothing.
    item.action();
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST_F (NoticesOverlayTest, PaintDimsTheWindowAndDrawsTheCardAndTitle)
{
    overlay.cardColour = juce::Colour (0xFF0D0E10);
    overlay.textColour = juce::Colours::white;
    // The overlay is not opened and paint is called directly, so no children cover the card. The
    // pixel at (120, 20) is the card's own corner, yet it must show the dimmed window, as the
    // corner is left uncovered.
    juce::Image image (juce::Image::ARGB, 960, 600, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        overlay.paint (g);
    }

    // White under black at 0.55 leaves 0.45 of it, give or take the renderer's rounding.
    for (const auto at : { juce::Point<int> (5, 5), juce::Point<int> (120, 20), juce::Point<int> (900, 300) })
        EXPECT_NEAR (image.getPixelAt (at.x, at.y).getRed(), 0.45 * 255, 2.0) << at.toString();

    EXPECT_EQ (image.getPixelAt (480, 300), juce::Colour (0xFF0D0E10));
    EXPECT_EQ (image.getPixelAt (130, 40), juce::Colour (0xFF0D0E10)) << "left of the title's inset";

    // The card is far darker than a brightness of 0.9, so only pixels of the title count. The low
    // bound of 100 leaves room for differences in font and smoothing.
    int lit = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 136; x < 824; ++x)
            lit += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (lit, 100) << "the title is drawn in the text colour";
}
} // namespace
