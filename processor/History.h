#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <functional>
#include <vector>

namespace clx
{

// Undo and redo of parameter changes: user gestures it observes itself, and whole-set changes
// that the processor brackets with checkpoint() and commit().
class History : public juce::AudioProcessorParameter::Listener
{
public:
    using Clock = juce::uint32 (*)();

    struct Step
    {
        std::vector<float> before;
        std::vector<float> after;
        juce::uint32 timeMs = 0;
        int paramIndex = -1;
    };

    explicit History (juce::AudioProcessorValueTreeState& state, Clock clock = &juce::Time::getMillisecondCounter);
    ~History() override;

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    std::vector<float> snapshot() const;
    void checkpoint();
    void commit (const juce::String& label);
    void undo();
    void redo();
    void clear();
    bool canUndo() const;
    bool canRedo() const;
    void write (const std::vector<float>& target, const std::vector<float>& current);

    // Copies of the two lists, for inspection.
    std::deque<Step> undoList() const;
    std::deque<Step> redoList() const;

    std::function<void()> onChange;

    // Raised around the owner's own parameter writes on the message thread; only that thread
    // touches it, so a write on a host thread can never swallow a message-thread gesture.
    int writing = 0;

    // Held by every whole-set change (undo, redo, the owner's presets, slots and state) so that
    // changes from the message thread and from host threads never interleave.
    juce::CriticalSection operationLock;

private:
    bool push (Step step);
    void moveNewest (std::deque<Step>& from, std::deque<Step>& to, bool forward);
    void endGesture();
    void changed();

    juce::Array<juce::AudioProcessorParameter*> params;
    Clock clock;

    // Guards the fields below; never held while parameters are set or callbacks run.
    juce::CriticalSection listLock;
    std::deque<Step> undoSteps;
    std::deque<Step> redoSteps;
    std::vector<float> pending;
    bool armed = false;
    int gestureDepth = 0;
    int gestureParam = -1;

    JUCE_DECLARE_NON_COPYABLE (History)
};

// Raises a history's writing guard for the lifetime of the object when made on the message thread.
class ScopedHistoryWrite
{
public:
    explicit ScopedHistoryWrite (History& history);
    ~ScopedHistoryWrite();

private:
    History& history;
    bool raised;

    JUCE_DECLARE_NON_COPYABLE (ScopedHistoryWrite)
};

} // namespace clx
