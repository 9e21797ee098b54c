#pragma once

#include "engine/Effect.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quorvane::fxports::detail
{

using Factory = std::function<std::unique_ptr<Effect> (std::uint64_t seed)>;

// Stores factory under name, replacing any earlier one; does not register the built-ins.
bool registerEffect (const char* name, Factory factory);

// The built-ins, Drive first.
void registerAll();
bool register_Drive();
bool register_TapeSlap();

} // namespace quorvane::fxports::detail
