// The user's locale as the window title asks for it: on Windows the user's default locale
// identifier, where 1041 is Japanese as used in Japan.
#pragma once

#include <cstdint>

namespace drawlet::platform {

inline constexpr std::uint32_t kJapaneseJapan = 1041;

#ifdef _WIN32
// GetUserDefaultLCID(): the user's regional format, not the display language.
std::uint32_t UserDefaultLocaleId();
// Exactly 1041: not the language alone, nor another country, nor another East Asian locale.
inline bool UserLocaleIsJapaneseJapan() { return UserDefaultLocaleId() == kJapaneseJapan; }
#endif

}  // namespace drawlet::platform
