/*
 * Stands in for a native window so that repaint requests can be collected without a screen.
 * RecordedWindow puts a component on the desktop, JUCE asks it for a peer, and repaints of the
 * content then end up in that peer's invalid list. The caller paints those areas and clears the
 * list itself.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window without a screen: it keeps the areas its components ask to repaint, so a benchmark can
// paint exactly what a real window would after a change.
class RecordingPeer : public juce::ComponentPeer
{
public:
    explicit RecordingPeer (juce::Component& owner) : juce::ComponentPeer (owner, 0) {}

    // Grows until the caller clears it. RectangleList keeps its rectangles free of overlap, so an
    // area asked for twice counts once.
    juce::RectangleList<int> invalid;

    void repaint (const juce::Rectangle<int>& area) override { invalid.add (area); }
    void performAnyPendingRepaintsNow() override {}

    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

private:
    juce::Rectangle<int> bounds;
};

// A desktop component on a RecordingPeer, holding one child that fills it.
class RecordedWindow : public juce::Component
{
public:
    explicit RecordedWindow (juce::Component& content)
    {
        setOpaque (true);
        setSize (content.getWidth(), content.getHeight());
        // Added by reference, so the window does not own the content.
        addAndMakeVisible (content);
        // JUCE drops the repaint requests of a component that is not visible, so without this
        // nothing would reach the peer.
        setVisible (true);
        addToDesktop (0);
    }

    ~RecordedWindow() override { removeFromDesktop(); }

    // The cast holds because createNewPeer makes no other type. The window must be on the desktop,
    // as getPeer returns null otherwise.
    RecordingPeer& peer() { return *static_cast<RecordingPeer*> (getPeer()); }

private:
    // Called by addToDesktop; JUCE owns the new peer and removeFromDesktop deletes it.
    juce::ComponentPeer* createNewPeer (int, void*) override { return new RecordingPeer (*this); }
};
