/*
 * Holds the plug-in's identity strings; the product id also names the saved state and marks preset
 * files.
 */
#pragma once

#include "HollerdyneSettings.h"

namespace clx
{

inline constexpr const char* kProductId = "ClamorexMegaphone";
inline constexpr const char* kDisplayName = "Hollerdyne";
inline constexpr const char* kVersion = HOLLERDYNE_VERSION;
inline constexpr const char* kMakerDomain = HOLLERDYNE_MAKER_DOMAIN;

} // namespace clx
