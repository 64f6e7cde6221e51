// The user's default locale identifier.
#include "user_locale.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace drawlet::platform {

std::uint32_t UserDefaultLocaleId() { return static_cast<std::uint32_t>(GetUserDefaultLCID()); }

}  // namespace drawlet::platform

#endif  // _WIN32
