#pragma once

#include "update/Manifest.h"

#include <array>

namespace quorvane::update
{

// The largest update list the check downloads and the reader takes.
constexpr int kMaxListBytes = 1048576;

// Checks the signed envelope and the payload; the first failure refuses the whole list.
Opened openManifest (const juce::String& text, const std::array<unsigned char, 32>& publicKey);

// Reads the bytes of a downloaded update list, for the check job and the maker's tool alike: more
// than kMaxListBytes, or bytes that are not strict UTF-8, are refused; the text goes to openManifest.
Opened openDownloadedList (const juce::MemoryBlock& bytes, const std::array<unsigned char, 32>& publicKey);

namespace core_detail
{
Opened refuse (Refusal refusal, const juce::String& message);

// Exactly 64 lower-case hexadecimal digits.
bool isHex64 (const juce::String& text);
} // namespace core_detail

} // namespace quorvane::update
