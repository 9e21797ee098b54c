#pragma once

#include "update/UpdateChecker.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvane::update
{

// The card the checker talks through: it dims the whole host and shows a rounded card with a
// title, a text, the release notes, a progress strip and up to two buttons. While it shows, it
// keeps the host's keys and keyboard focus to itself.
class UpdateChecker::Overlay : public juce::Component, private juce::KeyListener, private juce::FocusChangeListener
{
public:
    // The progress strip: a fill with a percentage, or a moving strip while progress is -1.
    class Bar : public juce::Component, public juce::Timer
    {
    public:
        Bar();

        void paint (juce::Graphics& g) override;
        void resized() override;

        double progress = 0.0;

    private:
        void timerCallback() override;

        // The hidden bar only carries the look and feel's drawProgressBar argument; its own
        // value never moves, the strip passes progress itself.
        double barValue = 0.0;
        juce::ProgressBar progressBar { barValue };
    };

    explicit Overlay (UpdateChecker& owner);
    ~Overlay() override;

    // Texts, visibility, layout and focus from the checker's state.
    void configure();

    // The strip and its line of text from the checker's progress.
    void refreshProgress();

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    struct Texts;

    // A key that reached the host from behind the card.
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void globalFocusChanged (juce::Component* focused) override;
    void takeFocus();

    Texts texts() const;
    int textHeight (const juce::Label& label, int width) const;
    void placeColumn (int textWidth, int titleHeight, int bodyHeight, int notesHeight);
    void placeButtons();

    UpdateChecker& checker;
    juce::Label title;
    juce::Label body;
    juce::Label progressText;
    juce::TextEditor notes;
    Bar bar;
    juce::TextButton primary;
    juce::TextButton secondary;
    juce::Rectangle<int> cardArea;

    friend struct UpdateCheckerProbe;
};

} // namespace quorvane::update
