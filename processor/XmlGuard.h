#pragma once

#include <cstddef>

namespace clx
{

// Checks for outside XML text (host states, preset files) before JUCE 7.0.5 parses it: its String
// and parser read past the end of a malformed UTF-8 sequence and of an entity they cannot expand,
// its parser never returns from a processing instruction followed by text inside an element, and
// it recurses once per nested element until the thread's stack runs out.

// The most elements open at once in outside XML; our own files and states nest three at most.
constexpr int kMaxXmlDepth = 64;

// The first four checks below; the host-state reader adds the exponent check.
bool isSafeXmlText (const void* data, std::size_t size) noexcept;

// True when the bytes up to the first zero byte (or all of them) are well-formed UTF-8.
bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept;

// True when no processing instruction ("<?") follows the start of the root element.
bool hasNoInstructionInContent (const void* data, std::size_t size) noexcept;

// True when every '&' starts one of XML's five named entities or a numeric character reference.
bool hasOnlyPlainEntities (const void* data, std::size_t size) noexcept;

// True when JUCE's parser would never have more than kMaxXmlDepth elements open at once. It follows
// the parser's steps, which carry on after an error, over text that passed the three checks above.
bool hasNoDeepNesting (const void* data, std::size_t size) noexcept;

// True when no number has an exponent of more than six significant digits, on which JUCE's
// number reader overflows an int.
bool hasNoLongExponent (const void* data, std::size_t size) noexcept;

} // namespace clx
