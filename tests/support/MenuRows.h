#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// One popup-menu item as a test sees it.
struct MenuRow
{
    juce::String text;
    bool enabled = false, ticked = false, separator = false, header = false;
    bool isSubMenu = false;
    std::vector<MenuRow> subRows; // the submenu's own rows, copied, so they outlive the menu
    std::function<void()> action;

    // "text", with " (off)" when disabled, " (ticked)" when ticked and " >" for a submenu;
    // "---" for a separator and "# text" for a section header.
    juce::String describe() const
    {
        if (separator)
            return "---";
        if (header)
            return "# " + text;
        return text + (enabled ? "" : " (off)") + (ticked ? " (ticked)" : "") + (isSubMenu ? " >" : "");
    }
};

// The items of a menu, in order, each submenu with its own rows.
inline std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
    {
        const auto& item = it.getItem();
        const auto* sub = item.subMenu.get();
        rows.push_back ({ item.text, item.isEnabled, item.isTicked, item.isSeparator, item.isSectionHeader,
                          sub != nullptr, sub != nullptr ? rowsOf (*sub) : std::vector<MenuRow>(), item.action });
    }
    return rows;
}

inline std::vector<juce::String> describe (const std::vector<MenuRow>& rows)
{
    std::vector<juce::String> texts;
    for (const auto& row : rows)
        texts.push_back (row.describe());
    return texts;
}

// The row with that text; fails the test when there is none.
inline const MenuRow& rowNamed (const std::vector<MenuRow>& rows, const juce::String& text)
{
    for (const auto& row : rows)
        if (row.text == text)
            return row;
    ADD_FAILURE() << "no menu item " << text;
    static const MenuRow none;
    return none;
}
