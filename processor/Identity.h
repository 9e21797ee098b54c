#pragma once

namespace clx
{

inline constexpr const char* kProductId = "ClamorexMegaphone";
inline constexpr const char* kDisplayName = "Hollerdyne";
inline constexpr const char* kVersion = "1.0.0";

} // namespace clx
