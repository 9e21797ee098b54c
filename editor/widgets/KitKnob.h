#pragma once

#include "editor/dialcraft/Knob.h"
#include "editor/TextItem.h"

#include <vector>

namespace clx::ui
{
// The editor's knob: pearl finish, theme accent and the DM Sans faces.
class KitKnob : public dialcraft::Knob
{
public:
    KitKnob (const juce::String& name, dialcraft::KnobSize sizeClass);

    void collectText (std::vector<TextItem>& items) const;
};

const dialcraft::KitFonts& kitFonts();
} // namespace clx::ui
