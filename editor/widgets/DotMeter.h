#pragma once

#include "editor/TextItem.h"

#include <vector>

namespace clx::ui
{
// Level meter: two rows of sixteen dots for left and right and a held peak readout.
class DotMeter : public juce::Component
{
public:
    explicit DotMeter (juce::String labelText);

    // One refresh tick's peak amplitudes (1 = full scale), standing for `ticks` meter ticks.
    void push (float left, float right, int ticks);
    void rebuild (float scale);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void collectText (std::vector<TextItem>& items) const;

    juce::String label;
    juce::Image baseImage;
    juce::Image litImage;
    float builtScale = 0.0f;
    float barL = 0.0f;
    float barR = 0.0f;
    float peakDb = -100.0f;
    int holdTicks = 0;
    int shownL = -1;
    int shownR = -1;
    int shownReadout = -1;

    static int litDots (float bar);
    static int readoutKey (float peakDb);
    static juce::String readoutText (float peakDb);

private:
    float rowMid() const;
};
} // namespace clx::ui
