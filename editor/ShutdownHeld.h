#pragma once

#include <juce_events/juce_events.h>

#include <utility>

namespace clx::ui
{
namespace detail
{
// Owns one value until JUCE's shut-down deletes it, and then forgets itself in its owner's pointer.
template <typename Value>
class ShutdownHolder final : private juce::DeletedAtShutdown
{
public:
    ShutdownHolder (Value made, ShutdownHolder*& ownerSlot)
        : value (std::move (made)),
          slot (ownerSlot)
    {
    }
    ~ShutdownHolder() override { slot = nullptr; }

    Value value;

private:
    ShutdownHolder*& slot;
};
} // namespace detail

// The value that make() gives, made on first use and deleted when JUCE shuts its GUI down, so that
// a plug-in unloaded and loaded again in one host process makes it afresh. Each lambda holds its own.
template <typename Make>
auto& heldUntilShutdown (Make make)
{
    using Holder = detail::ShutdownHolder<decltype (make())>;
    static Holder* holder = nullptr;

    if (holder == nullptr)
        holder = new Holder (make(), holder);

    return holder->value;
}
} // namespace clx::ui
