/*
 * Turns the build's settings macros into typed constants that other code can use without the
 * settings header.
 */
#include "update/BuildSettings.h"

#include "HollerdyneSettings.h"

namespace quorvane::update
{

const std::array<unsigned char, 32> kUpdatePublicKey { HOLLERDYNE_UPDATE_PUBLIC_KEY_BYTES };

const char* const kUpdateHost = HOLLERDYNE_UPDATE_HOST;

const char* const kHomePage = HOLLERDYNE_HOME_PAGE;

} // namespace quorvane::update
