#pragma once

#include "editor/TextItem.h"

#include <vector>

namespace clx::ui
{
// The button that shows the current preset's name and whether it is a factory or a user preset.
class PresetWell : public juce::Button
{
public:
    PresetWell();

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void collectText (std::vector<TextItem>& items) const;

    juce::String presetName { "CHEAP BULLHORN" };
    bool factory = true;
};
} // namespace clx::ui
