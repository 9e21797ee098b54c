/*
 * Builds the menus and carries out what they start: loading and saving presets, resizing the
 * window and showing notices. A menu is built anew when its key is clicked, so its ticks and
 * disabled items match the state at that moment. Menus and file dialogs are asynchronous: showMenu
 * and launchChooser return at once, and the work follows in the item's lambda or in savePresetTo
 * and loadPresetFrom. A failed file operation ends in showNotice.
 */
#include "editor/window/Editor.h"

#include "processor/Identity.h"
#include "processor/Parameters.h"
#include "processor/Presets.h"

namespace clx
{
namespace
{
// The dialog itself asks before replacing a file, and savePresetTo does not ask again.
constexpr int kSaveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::warnAboutOverwriting;
constexpr int kLoadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

juce::String withEllipsis (const juce::String& text)
{
    return text + juce::String::charToString ((juce::juce_wchar) 0x2026);
}
} // namespace

void Editor::showMenu (juce::PopupMenu menu, juce::Component& target)
{
    menu.setLookAndFeel (&editorLook);
    // Without a parent component the menu gets a desktop window of its own, so it can reach beyond
    // the plug-in window.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target).withParentComponent (nullptr));
}

juce::PopupMenu Editor::mainMenu()
{
    juce::PopupMenu menu;
    menu.addItem ("Reset to default", [this] {
        processorRef.resetToDefault();
        refresh();
    });
    menu.addSeparator();
    menu.addItem (withEllipsis ("Save preset"), [this] { openSavePreset(); });
    menu.addItem (withEllipsis ("Load preset"), [this] { openLoadPreset(); });
    menu.addSeparator();
    menu.addItem (withEllipsis ("Check for updates"), [this] { updateChecker.checkNow(); });
    return menu;
}

juce::PopupMenu Editor::presetMenu()
{
    const auto& all = presets::all();
    const int current = processorRef.currentPreset;

    juce::PopupMenu menu;
    for (const auto& category : presets::categories())
    {
        juce::PopupMenu sub;
        // The whole list is scanned for each category, so i stays the index into presets::all,
        // which currentPreset and loadFactoryPreset use. A preset with index 7 loads as 7 even
        // when it is the first in its submenu.
        for (int i = 0; i < (int) all.size(); ++i)
        {
            if (category != all[(size_t) i].category)
                continue;
            sub.addItem (all[(size_t) i].name, true, i == current, [this, i] {
                processorRef.loadFactoryPreset (i);
                refresh();
            });
        }
        menu.addSubMenu (category, sub, true);
    }
    menu.addSeparator();
    menu.addItem (withEllipsis ("Load preset"), [this] { openLoadPreset(); });
    return menu;
}

juce::PopupMenu Editor::sizeMenu()
{
    // The scale comes from a whole number of pixels, so the tick allows a difference below 0.01: a
    // width of 1205 gives about 1.255 and ticks 125 %. A window dragged to a size in between ticks
    // nothing.
    const float current = (float) getWidth() / 960.0f;

    juce::PopupMenu menu;
    for (const float s : kSizes)
        menu.addItem (juce::String (juce::roundToInt (100.0f * s)) + " %", sizeFits (s), std::abs (current - s) < 0.01f,
                      [this, s] { setWindowScale (s); });
    return menu;
}

juce::PopupMenu Editor::settingsMenu()
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Window size", sizeMenu(), true);
    menu.addSeparator();
    qornotices::addMenuItem (menu, noticesOverlay);
    menu.addSeparator();
    menu.addItem (withEllipsis (juce::String ("About ") + kDisplayName), [this] { showAbout(); });
    menu.addItem (juce::String ("Version ") + kVersion, false, false, [] {});
    return menu;
}

juce::PopupMenu Editor::helpMenu()
{
    // The entries are there to be read and do nothing when chosen; being enabled, they are not
    // greyed out. New parameters appear by themselves through params::specs.
    juce::PopupMenu menu;
    menu.addSectionHeader ("Controls");
    for (const auto& s : params::specs())
        menu.addItem (juce::String (s.name) + ": " + s.help, true, false, [] {});
    menu.addItem ("ENGAGE: the megaphone in or out, click-free.", true, false, [] {});
    return menu;
}

void Editor::openSavePreset()
{
    const auto folder = ClamorexProcessor::presetFolder();
    // The folder may not exist before the first save, and the dialog is to open in it. An existing
    // folder is left as it is.
    folder.createDirectory();
    launchChooser ("Save preset", folder.getChildFile (processorRef.presetDisplayName().toLowerCase()),
                   "*.brayolapreset", kSaveFlags, &Editor::savePresetTo);
}

void Editor::openLoadPreset()
{
    const auto folder = ClamorexProcessor::presetFolder();
    folder.createDirectory();
    launchChooser ("Load preset", folder, "*.brayolapreset;*.megaphonepreset;*.dinwhistlepreset;*.clxmpreset",
                   kLoadFlags, &Editor::loadPresetFrom);
}

// The platform's own dialog; a new chooser closes the previous one without calling it back.
void Editor::launchChooser (const juce::String& title, const juce::File& initial, const juce::String& patterns,
                            int flags, void (Editor::*onChosen) (const juce::File&))
{
    // With a hook set, it receives the request and no dialog opens. onChosen is not called in that
    // case, so the caller has to pass a file to savePresetTo or loadPresetFrom directly.
    if (chooserHook)
    {
        chooserHook (flags, patterns, initial);
        return;
    }

    // The dialog is still open when launchAsync returns, so the chooser has to live on in a
    // member. After a cancel getResult gives an empty file, on which both handlers return early.
    chooser = std::make_unique<juce::FileChooser> (title, initial, patterns, true, false, nullptr);
    chooser->launchAsync (flags, [this, onChosen] (const juce::FileChooser& c) { (this->*onChosen) (c.getResult()); });
}

void Editor::savePresetTo (const juce::File& file)
{
    if (file == juce::File())
        return;

    // The next timer tick shows the saved name; a save changes nothing else the window shows.
    juce::String error;
    if (! processorRef.savePresetFile (file, error))
        showNotice ("Preset not saved", error);
}

void Editor::loadPresetFrom (const juce::File& file)
{
    if (file == juce::File())
        return;

    juce::String error;
    if (! processorRef.loadPresetFile (file, error))
        showNotice ("Preset not loaded", error);
    // This runs after a failed load too. showNotice does not wait for the user, so the refresh
    // happens while the card is up.
    refresh();
}

void Editor::showNotice (const juce::String& heading, const juce::String& text)
{
    noticeCard.heading = heading;
    noticeCard.bodyText = text;
    noticeCard.setVisible (true);
    noticeCard.toFront (true);
    // If the card is already visible, setVisible changes nothing, and this call is what brings the
    // new text onto the screen.
    noticeCard.repaint();
}

void Editor::showAbout()
{
    showNotice (kDisplayName, juce::String ("Version ") + kVersion
                                  + ". A handheld megaphone for your voice: band, honk, drive and slap.\n"
                                  + "Quorvane, " + kMakerDomain);
}
} // namespace clx
