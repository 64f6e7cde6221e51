// The title's question on Windows, asked of the process as it started: each CTest row
// (CMakeLists.txt) starts it in another locale and says what the answer must be.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "user_locale.h"

namespace drawlet::test {
namespace {

TEST(UserLocale, JapaneseJapanIsExactly1041) {
  const char* expected = std::getenv("DRAWLET_EXPECTED_JAPANESE");
  if (expected == nullptr) GTEST_SKIP() << "run through ctest, which sets the locale";
  const std::uint32_t id = platform::UserDefaultLocaleId();
  SCOPED_TRACE("user default locale identifier " + std::to_string(id));
  EXPECT_EQ(platform::UserLocaleIsJapaneseJapan(), std::string(expected) == "1");
}

}  // namespace
}  // namespace drawlet::test
