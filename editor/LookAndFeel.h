/*
 * Declares the hooks that JUCE calls to measure and paint menus, tooltips and the resizer. Their
 * shared state is scale: the menu methods read it on each call, so a new value must be set before
 * a menu is measured, or its sizes and its painting differ. JUCE takes no ownership of a look and
 * feel, so the object has to live as long as components use it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clx::ui
{
// The editor's look: popup menus, tooltips, the corner resizer and JUCE's own widgets in the theme.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // The icon and textColour arguments are ignored.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    bool shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    // The result stays within parentArea and is shrunk to it when the tip is larger.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    // The window scale (editor width / 960); every popup-menu size grows with it.
    float scale = 1.0f;
};
} // namespace clx::ui
