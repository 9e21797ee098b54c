#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace quorvane::update
{

// The Ed25519 public key of the party that signs update lists (a build setting).
extern const std::array<unsigned char, 32> kUpdatePublicKey;

// The host serving /updates/manifest.json (a build setting).
extern const char* const kUpdateHost;

// The maker's home page, an https address (a build setting).
extern const char* const kHomePage;

} // namespace quorvane::update
