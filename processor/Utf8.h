#pragma once

#include <cstddef>

namespace clx
{

// True when the bytes up to the first zero byte (or all of them) are well-formed UTF-8. Outside
// text is checked with it first, as JUCE 7.0.5's String and XML parser read past the end of a
// malformed sequence.
bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept;

} // namespace clx
