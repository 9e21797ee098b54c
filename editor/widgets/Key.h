#pragma once

#include "editor/Icons.h"
#include "editor/TextItem.h"

#include <vector>

namespace clx::ui
{
// Small header key showing an icon or a short caption; `on` lights it.
class Key : public juce::Button
{
public:
    explicit Key (Icon iconToShow);
    explicit Key (juce::String captionToShow);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void collectText (std::vector<TextItem>& items) const;

    Icon icon = Icon::menu;
    juce::String caption;
    bool showsIcon = true;
    bool on = false;

private:
    Key (Icon iconToShow, juce::String captionToShow, bool iconMode);
};
} // namespace clx::ui
