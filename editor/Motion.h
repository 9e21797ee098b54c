#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace clx::ui
{
// The megaphone's bell: the rim glows with the output level and a burst of strokes flashes on kicks.
class MotionStage : public juce::Component
{
public:
    MotionStage();

    void setScene (const juce::Image& at1x, const juce::Image& at2x);
    void setLevels (float glow, float burst);

    // The nine burst strokes around the rim, in canvas units.
    static juce::Path burstPath();

    void rebuild (float scale);
    void paint (juce::Graphics&) override;

    juce::Image scene1x, scene2x;
    juce::Image base, glowImage, burstImage;
    std::vector<juce::Image> frames;
    juce::Rectangle<int> burstBounds;
    float builtScale = 0.0f;
    float glowLevel = 0.0f, burstLevel = 0.0f;
    int glowStep = -1, burstStep = -1;
};

// The product logo over its piece of the scene, with a light shape that breathes with the level.
class LogoBadge : public juce::Component
{
public:
    LogoBadge();

    void setScene (const juce::Image& at1x, const juce::Image& at2x);
    void setLight (float level);

    void rebuild (float scale);
    void paint (juce::Graphics&) override;

    juce::Image scene1x, scene2x;
    juce::Image base, litImage;
    juce::Rectangle<int> lightBounds;
    juce::Path letters, accent, light;
    float builtScale = 0.0f;
    float lightOpacity = 0.75f;
    int lightStep = -1;
};
} // namespace clx::ui
