#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace quorvane::update
{

// Where a check fetches the update list and the key that must have signed it.
struct UpdateListSource
{
    juce::String address;
    std::array<unsigned char, 32> publicKey{};
};

// The build's own: "https://" + kUpdateHost + "/updates/manifest.json" and kUpdatePublicKey.
UpdateListSource updateListSource();

namespace core_detail
{
// Tests only: a local server and a key made at test time; no value restores the build's own.
void overrideUpdateListSource (const std::optional<UpdateListSource>& source);
} // namespace core_detail

} // namespace quorvane::update
