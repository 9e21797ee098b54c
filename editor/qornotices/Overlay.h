/*
 * Shows the embedded notices text on a card over a dimmed editor. open() creates the text view and
 * close button on demand, lays them out and takes the focus; dismiss() hides the sheet and posts a
 * release of those children. Painting, child layout and the outside-click test take their
 * rectangles from the same geometryFor(), so they agree at each size.
 */
#pragma once

#include "QorNoticesData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qornotices
{
// Where the card and its parts sit inside the overlay's bounds.
struct Geometry
{
    juce::Rectangle<int> card;
    juce::Rectangle<int> title;
    juce::Rectangle<int> text;
    juce::Rectangle<int> close;
};

// The card keeps between 200 x 160 and 720 x 560 whatever the window's size, centred in it.
inline Geometry geometryFor (juce::Rectangle<int> bounds)
{
    // Clamping comes before the 20-pixel margin on each side is taken off. Bounds of 1000 x 500
    // give a 720 x 460 card at offset 140, 20; bounds 100 wide still give a 200-wide card, which
    // then overhangs by 50 on both sides.
    const int cw = juce::jlimit (240, 760, bounds.getWidth());
    const int ch = juce::jlimit (200, 600, bounds.getHeight());
    const int cardW = cw - 40;
    const int cardH = ch - 40;

    Geometry g;
    g.card = { bounds.getX() + (bounds.getWidth() - cardW) / 2, bounds.getY() + (bounds.getHeight() - cardH) / 2,
               cardW, cardH };
    g.title = { g.card.getX() + 16, g.card.getY(), juce::jmax (0, cardW - 32), juce::jmin (40, cardH) };
    g.text = { g.card.getX() + 16, g.card.getY() + 44, cardW - 32, cardH - 100 };
    g.close = { g.card.getRight() - 112, g.card.getBottom() - 46, 96, 28 };
    return g;
}

// The embedded notices, or an empty text when the table does not hold them.
inline juce::String noticesText()
{
    for (int i = 0; i < QorNoticesData::namedResourceListSize; ++i)
    {
        // The String on the left makes this compare characters, not pointers. The index is shared
        // with namedResourceList, which supplies the lookup name.
        if (juce::String ("THIRD-PARTY-NOTICES.txt") != QorNoticesData::originalFilenames[i])
            continue;

        int size = 0;
        const char* data = QorNoticesData::getNamedResource (QorNoticesData::namedResourceList[i], size);
        return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
    }

    return {};
}

// The sheet that shows the third-party notices over the editor, in the window's own pixels.
class Overlay : public juce::Component
{
public:
    Overlay()
    {
        setWantsKeyboardFocus (true);
        setInterceptsMouseClicks (true, true);
    }

    Geometry geometry() const { return geometryFor (getLocalBounds()); }

    void open()
    {
        if (textView == nullptr)
        {
            addTextView();
            addCloseButton();
        }

        // Called directly because new children have no bounds yet, and showing the overlay does
        // not by itself trigger a resize.
        resized();
        setVisible (true);
        toFront (true);
        grabKeyboardFocus();
    }

    // The children stay until the posted release, so a quick reopen finds them ready.
    void dismiss()
    {
        setVisible (false);
        // Posted rather than done at once because the close button's own onClick leads here, and
        // deleting the button inside its callback would destroy the running object. By the time
        // the lambda runs the overlay may be deleted or open again; both are checked.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Overlay> (this)]
                                         {
                                             if (safe != nullptr && ! safe->isVisible())
                                                 safe->release();
                                         });
    }

    void paint (juce::Graphics& g) override
    {
        const auto layout = geometry();
        g.fillAll (juce::Colours::black.withAlpha (0.55f));
        g.setColour (cardColour);
        g.fillRoundedRectangle (layout.card.toFloat(), 8.0f);
        g.setColour (textColour);
        g.setFont (juce::Font (15.0f, juce::Font::bold));
        g.drawText ("Third-party notices", layout.title, juce::Justification::centredLeft, true);
    }

    void resized() override
    {
        // Resizes can arrive before open() or after release(), when there is nothing to place.
        if (textView == nullptr || closeButton == nullptr)
            return;

        const auto layout = geometry();
        closeButton->setBounds (layout.close);
        textView->setBounds (layout.text);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // Escape with a modifier, like other keys, is reported as unused.
        if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
            return false;

        dismiss();
        return true;
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Clicks on the children go to them, so this sees the bare card and the dimmed surround;
        // only the latter closes the sheet.
        if (! geometry().card.contains (event.getPosition()))
            dismiss();
    }

    juce::Colour cardColour { 0xFF1C1E22 };
    juce::Colour textColour { 0xFFE8E8E8 };
    juce::Colour accentColour { 0xFF3A78F2 };
    juce::Colour wellColour { 0xFF121417 };
    std::unique_ptr<juce::TextEditor> textView;
    std::unique_ptr<juce::TextButton> closeButton;

private:
    void addTextView()
    {
        textView = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
        textView->setMultiLine (true, false);
        textView->setReadOnly (true);
        textView->setCaretVisible (false);
        textView->setScrollbarsShown (true);
        textView->setColour (juce::TextEditor::backgroundColourId, wellColour);
        textView->setColour (juce::TextEditor::textColourId, textColour);
        textView->setColour (juce::TextEditor::outlineColourId, textColour.withAlpha (0.2f));
        textView->setColour (juce::TextEditor::focusedOutlineColourId, textColour.withAlpha (0.2f));
        // Font and colours precede setText() because a TextEditor applies them to text as it is
        // inserted.
        textView->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain));
        textView->setText (noticesText(), false);
        textView->moveCaretToTop (false);
        addAndMakeVisible (*textView);
    }

    void addCloseButton()
    {
        closeButton = std::make_unique<juce::TextButton> ("Close");
        closeButton->setColour (juce::TextButton::buttonColourId, accentColour);
        closeButton->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        closeButton->onClick = [this] { dismiss(); };
        closeButton->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*closeButton);
    }

    void release()
    {
        // An empty textView is what makes the next open() build both children again.
        textView.reset();
        closeButton.reset();
    }
};

// The settings menu's entry; choosing it after the overlay has gone does nothing.
inline void addMenuItem (juce::PopupMenu& menu, Overlay& overlay)
{
    menu.addItem (juce::String (juce::CharPointer_UTF8 ("Third-party notices\xe2\x80\xa6")), true, false,
                  [safe = juce::Component::SafePointer<Overlay> (&overlay)]
                  {
                      if (safe != nullptr)
                          safe->open();
                  });
}
} // namespace qornotices
