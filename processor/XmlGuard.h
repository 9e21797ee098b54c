#pragma once

#include <cstddef>

namespace clx
{

// Checks for outside XML text (host states, preset files) before JUCE 7.0.5 parses it: its String
// and parser read past the end of a malformed UTF-8 sequence, and its parser never returns from a
// processing instruction that is followed by text inside an element.

// True when the bytes up to the first zero byte (or all of them) are well-formed UTF-8.
bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept;

// True when no processing instruction ("<?") follows the start of the root element.
bool hasNoInstructionInContent (const void* data, std::size_t size) noexcept;

} // namespace clx
