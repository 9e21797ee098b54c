/*
 * A timer polls the processor and brings the window in line with it, mostly repainting only what
 * changed. Each refresh drains the engine's peaks into the meters, moves the light envelopes, and
 * then picks the next timer rate from the results, so that order matters. Key commands and the
 * power button change the processor first and call refresh themselves, so the window answers
 * without waiting for a tick.
 */
#include "editor/window/Editor.h"

#include <cmath>

namespace clx
{
namespace
{
void setLit (ui::Key& key, bool on)
{
    if (key.on != on)
    {
        key.on = on;
        key.repaint();
    }
}
} // namespace

void Editor::timerCallback()
{
    refresh();
}

void Editor::refresh()
{
    const auto name = processorRef.presetDisplayName();
    const bool isFactory = processorRef.currentPreset >= 0;
    if (name != presetWell.presetName || isFactory != presetWell.factory)
    {
        presetWell.presetName = name;
        presetWell.factory = isFactory;
        presetWell.repaint();
    }

    const int slot = processorRef.activeSlot;
    setLit (slotAKey, slot == 0);
    setLit (slotBKey, slot == 1);

    undoKey.setEnabled (processorRef.history.canUndo());
    redoKey.setEnabled (processorRef.history.canRedo());

    const bool engaged = bypassValue() < 0.5f;
    if (engaged != powerKey.engaged)
    {
        powerKey.engaged = engaged;
        powerKey.repaint();
    }

    auto& peaks = processorRef.engine.peaks;
    // Exchanging with zero takes the highest peak since the last refresh and restarts the
    // measurement in one step; a separate load and store could lose a peak raised in between.
    const float inL = peaks[Engine::inputLeft].exchange (0.0f);
    const float inR = peaks[Engine::inputRight].exchange (0.0f);
    const float outL = peaks[Engine::outputLeft].exchange (0.0f);
    const float outR = peaks[Engine::outputRight].exchange (0.0f);
    inMeter.push (inL, inR, 2);
    outMeter.push (outL, outR, 2);

    const double now = clock();
    // The first tick has no earlier time and assumes 1/30 s. Later steps are held to 0..0.5 s, so
    // a 3 s stall counts as 0.5 s.
    double dt = 1.0 / 30.0;
    if (lastTickSeconds > 0.0)
        dt = juce::jlimit (0.0, 0.5, now - lastTickSeconds);
    lastTickSeconds = now;

    updateMotion (juce::jmax (outL, outR), juce::jmax (inL, inR), dt);

    if (honkKnob->subText)
    {
        auto sub = honkKnob->subText (honkKnob->getValue());
        if (sub != honkSubText)
        {
            honkSubText = std::move (sub);
            honkKnob->repaint();
        }
    }

    // This comes last because it reads the bars and envelopes updated above.
    chooseRate();
}

void Editor::updateMotion (float outLevel, float inLevel, double dt)
{
    // A bypassed plug-in leaves the logo and the stage dark.
    const float x = bypassValue() < 0.5f ? outLevel : 0.0f;
    // Deriving the factor from dt makes the fade independent of the timer rate: two ticks of half
    // the length decay as much as one whole tick.
    const float decay = (float) std::exp (-dt / 0.3);
    const float level = juce::Decibels::gainToDecibels (x, -100.0f);

    // The light is 0 at -42 dB, 0.5 at -24 dB and 1 at -6 dB.
    const float target = juce::jlimit (0.0f, 1.0f, (level + 42.0f) / 36.0f);
    logoLight = juce::jmax (logoLight * decay, target);
    if (logoLight < 0.004f)
        logoLight = 0.0f;

    // The kick test needs the envelope from before this level is taken in; against the updated
    // envelope, x could never be 1.5 times larger.
    const float decayed = glowEnvelope * decay;
    glowEnvelope = x < decayed ? decayed : x;

    sinceKickSeconds += dt;
    // A level of 0.3 (about -10.5 dB) over a decayed envelope of 0.18 passes, since 1.5 * 0.18 is
    // 0.27. The 0.14 s gap stops one hit from firing twice.
    if (x > 0.0f && level > -14.0f && x > 1.5f * decayed && sinceKickSeconds > 0.14)
    {
        kickLevel = 1.0f;
        sinceKickSeconds = 0.0;
    }
    else
    {
        kickLevel *= (float) std::exp (-dt / 0.05);
        // Exponential decay only creeps towards zero, and chooseRate waits for exactly zero before
        // it slows the timer.
        if (kickLevel < 0.03f)
            kickLevel = 0.0f;
    }

    motionStage.setLevels (logoLight, kickLevel);
    logoBadge.setLight (logoLight);

    // Silence follows the signal itself, before the bypass gate.
    const float loudest = juce::jmax (inLevel, outLevel);
    if (loudest > 0.0f && 20.0f * std::log10 (loudest) >= -70.0f)
        silentSeconds = 0.0;
    else
        silentSeconds += dt;
}

void Editor::chooseRate()
{
    const bool idle = silentSeconds > 1.0 && motionStage.glowLevel <= 0.0f && kickLevel <= 0.0f
                      && inMeter.barL <= 0.0f && inMeter.barR <= 0.0f && outMeter.barL <= 0.0f
                      && outMeter.barR <= 0.0f;
    const int rate = isShowing() && ! idle ? 15 : 4;

    if (rate != rateHz)
    {
        rateHz = rate;
        startTimerHz (rate);
    }
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown())
        return false;

    // With Ctrl held, X reports the control character (0x1a for Z) as the text: the letter is the key code.
    auto c = key.getTextCharacter();
    if (c < 0x20)
        c = (juce::juce_wchar) key.getKeyCode();
    c = juce::CharacterFunctions::toLowerCase (c);

    // Shift+Z must be tested before plain Z, or it would undo instead of redo.
    if (c == 'y' || (c == 'z' && mods.isShiftDown()))
        processorRef.history.redo();
    else if (c == 'z')
        processorRef.history.undo();
    else
        return false;

    refresh();
    return true;
}

void Editor::togglePower()
{
    auto& bypass = *processorRef.apvts.getParameter ("bypass");
    // The gesture brackets the change so that the host can record it as one edit.
    bypass.beginChangeGesture();
    bypass.setValueNotifyingHost (bypass.getValue() >= 0.5f ? 0.0f : 1.0f);
    bypass.endChangeGesture();
    refresh();
}

float Editor::bypassValue() const
{
    return processorRef.apvts.getRawParameterValue ("bypass")->load();
}

double Editor::highResolutionSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace clx
