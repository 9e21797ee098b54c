/*
 * Keeps undo and redo lists of steps, each holding the full parameter set before and after a
 * change. Steps come from gestures observed as a listener or from a checkpoint and commit pair,
 * and both routes add them through push. Undo and redo move a step between the lists and write its
 * values under a guard that keeps gestures raised by those writes from being recorded. List access
 * is locked, while parameter writes and the change callback happen outside that lock.
 */
#include "processor/History.h"

#include "processor/Parameters.h"

namespace clx
{

namespace
{

constexpr size_t kMaxSteps = 128;
// Measured between gesture ends: ends at 1000 and 1500 ms may merge, ends at 1000 and 1650 ms may
// not.
constexpr juce::uint32 kMergeWindowMs = 649;

// Float equality per element, so a NaN never compares equal.
bool sameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (! (a[i] == b[i]))
            return false;

    return true;
}

bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

} // namespace

History::History (juce::AudioProcessorValueTreeState& state, Clock clockToUse)
    : clock (clockToUse)
{
    for (const auto& id : params::allIds())
    {
        if (auto* parameter = state.getParameter (id))
        {
            // The order of params defines the positions in every snapshot, so it must stay fixed
            // while steps exist. Ids without a parameter are skipped.
            params.add (parameter);
            parameter->addListener (this);
        }
    }
}

History::~History()
{
    for (auto* parameter : params)
        parameter->removeListener (this);
}

std::vector<float> History::snapshot() const
{
    std::vector<float> values;
    values.reserve ((size_t) params.size());

    for (auto* parameter : params)
        values.push_back (parameter->getValue());

    return values;
}

// A second checkpoint before the commit replaces the first.
void History::checkpoint()
{
    auto values = snapshot();
    const juce::ScopedLock lock (listLock);
    pending = std::move (values);
    armed = true;
}

void History::commit (const juce::String&)
{
    auto after = snapshot();
    bool recorded = false;
    {
        const juce::ScopedLock lock (listLock);

        if (! armed)
            return;

        // Disarming makes a repeated commit do nothing. The index -1 keeps a later gesture from
        // merging into this step.
        armed = false;
        recorded = push ({ pending, std::move (after), clock(), -1 });
    }

    if (recorded)
        changed();
}

// Needs listLock held by the caller. Equal sets are rejected first, so a change without effect
// does not discard the redo list.
bool History::push (Step step)
{
    if (sameValues (step.before, step.after))
        return false;

    undoSteps.push_back (std::move (step));

    while (undoSteps.size() > kMaxSteps)
        undoSteps.pop_front();

    redoSteps.clear();
    return true;
}

void History::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (writing > 0 || ! onMessageThread())
        return;

    if (gestureIsStarting)
    {
        auto values = snapshot();
        const juce::ScopedLock lock (listLock);

        // Overlapping gestures form one step: if A begins, B begins, A ends and B ends, the
        // snapshot and index come from A's start and the step is recorded at B's end.
        if (gestureDepth++ == 0)
        {
            pending = std::move (values);
            gestureParam = parameterIndex;
        }
        return;
    }

    endGesture();
}

void History::endGesture()
{
    {
        const juce::ScopedLock lock (listLock);

        // An end without a counted start is ignored, for example when the start arrived during a
        // guarded write.
        if (gestureDepth == 0 || --gestureDepth > 0)
            return;
    }

    const juce::uint32 now = clock();
    auto values = snapshot();
    bool listsChanged = true;
    {
        const juce::ScopedLock lock (listLock);

        // Merging also requires that nothing changed between the gestures, hence the comparison
        // with pending. The unsigned difference survives a wrap of the millisecond counter: from
        // 4294967290 to 10 is 16 ms.
        const bool merge = ! undoSteps.empty()
                        && redoSteps.empty()
                        && gestureParam >= 0
                        && undoSteps.back().paramIndex == gestureParam
                        && (juce::uint32) (now - undoSteps.back().timeMs) <= kMergeWindowMs
                        && sameValues (undoSteps.back().after, pending);

        if (merge)
        {
            auto& newest = undoSteps.back();
            newest.after = std::move (values);
            newest.timeMs = now;

            // A merged gesture that returns to the starting values leaves nothing to undo, so the
            // step is dropped.
            if (sameValues (newest.before, newest.after))
                undoSteps.pop_back();
        }
        else
        {
            listsChanged = push ({ pending, std::move (values), now, gestureParam });
        }
    }

    if (listsChanged)
        changed();
}

void History::write (const std::vector<float>& target, const std::vector<float>& current)
{
    const ScopedHistoryWrite guard (*this);

    for (int j = 0; j < params.size(); ++j)
    {
        const auto index = (size_t) j;

        if (index >= target.size() || index >= current.size())
            break;

        // Compares the two sides of the step, not the live values, so a parameter the step did not
        // change keeps whatever value it has since received.
        if (! (target[index] == current[index]))
            params[j]->setValueNotifyingHost (target[index]);
    }
}

void History::undo()
{
    moveNewest (undoSteps, redoSteps, false);
}

void History::redo()
{
    moveNewest (redoSteps, undoSteps, true);
}

// Takes the newest step of one list, writes the values it leads to and keeps it on the other list.
void History::moveNewest (std::deque<Step>& from, std::deque<Step>& to, bool forward)
{
    // Held to the end so that another whole-set change cannot interleave, whereas listLock is
    // released during the write because setting parameters calls listeners.
    const juce::ScopedLock operation (operationLock);
    Step step;
    {
        const juce::ScopedLock lock (listLock);

        if (from.empty())
            return;

        step = from.back();
        from.pop_back();
    }

    if (forward)
        write (step.after, step.before);
    else
        write (step.before, step.after);
    {
        const juce::ScopedLock lock (listLock);
        to.push_back (std::move (step));
    }
    changed();
}

// Leaves pending and the gesture count alone, so a gesture in progress is still recorded when it
// ends.
void History::clear()
{
    {
        const juce::ScopedLock lock (listLock);
        undoSteps.clear();
        redoSteps.clear();
    }
    changed();
}

bool History::canUndo() const
{
    const juce::ScopedLock lock (listLock);
    return ! undoSteps.empty();
}

bool History::canRedo() const
{
    const juce::ScopedLock lock (listLock);
    return ! redoSteps.empty();
}

std::deque<History::Step> History::undoList() const
{
    const juce::ScopedLock lock (listLock);
    return undoSteps;
}

std::deque<History::Step> History::redoList() const
{
    const juce::ScopedLock lock (listLock);
    return redoSteps;
}

void History::changed()
{
    if (onChange)
        onChange();
}

ScopedHistoryWrite::ScopedHistoryWrite (History& h)
    : history (h), raised (onMessageThread())
{
    // The thread test is stored once, so the destructor lowers the counter exactly when it was
    // raised; being a counter, it lets guards nest.
    if (raised)
        ++history.writing;
}

ScopedHistoryWrite::~ScopedHistoryWrite()
{
    if (raised)
        --history.writing;
}

} // namespace clx
