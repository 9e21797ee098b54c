#pragma once

#include "engine/PortEffect.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace quorvane::fxports::detail
{

using CanDoSet = std::set<std::string, std::less<>>;

inline constexpr std::size_t kParameterTextLength = 8;
inline constexpr std::size_t kProgramNameLength = 24;
inline constexpr std::size_t kEffectTextLength = 64;

// Copies text up to its end or `width` bytes, zero-fills up to `width` and writes a zero at [width].
void writeText (char* dest, const char* text, std::size_t width) noexcept;

// Formats value with "%.2f" and delivers at most 8 characters of it.
void writeDisplay (char* dest, double value) noexcept;

// The capability set every port reports.
CanDoSet standardCanDos();

int canDoAnswer (const CanDoSet& canDos, const char* text) noexcept;

// Parameter values in index order in a block from the C allocator; returns its size in bytes.
int writeChunk (PortEffect& port, void** data) noexcept;

// Reads numParams floats in index order and stores each clamped to [0, 1].
void readChunk (PortEffect& port, const void* data) noexcept;

} // namespace quorvane::fxports::detail
