#pragma once

#include "editor/TextItem.h"

#include <vector>

namespace clx::ui
{
// The ENGAGE switch: a disc with the power icon, lit while the effect is in.
class PowerKey : public juce::Button
{
public:
    PowerKey();

    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void collectText (std::vector<TextItem>& items) const;

    bool engaged = true;
};
} // namespace clx::ui
