#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quorvane::update
{

// True when the bytes are UTF-8 in its strict form: every sequence complete and in its shortest
// form, and no surrogate or code point above U+10FFFF.
bool isStrictUtf8 (const void* data, size_t size);

// The bytes as text when they are strict UTF-8, else nothing.
std::optional<juce::String> strictUtf8Text (const juce::MemoryBlock& bytes);

} // namespace quorvane::update
