// The window title follows the user's locale: Japanese as used in Japan, or else Latin.
#include <QLocale>

#include "window_fixture.h"

namespace drawlet::test {
namespace {

const QString kJapanese = QStringLiteral(u"ミルダノール(Drawlet)");
const QString kLatin = QStringLiteral("Mildanor (Drawlet)");

TEST(WindowTitle, OnlyJapaneseInJapanGivesTheJapaneseTitle) {
  const std::pair<const char*, QString> cases[] = {
      {"ja_JP", kJapanese}, {"ja", kJapanese},    {"en_US", kLatin}, {"zh_TW", kLatin}, {"zh_CN", kLatin},
      {"ko_KR", kLatin},    {"en_JP", kLatin},    {"C", kLatin},     {"de_DE", kLatin},
  };
  for (const auto& [name, title] : cases) {
    EXPECT_EQ(ui::WindowTitleFor(QLocale(QString::fromLatin1(name))), title) << name;
  }
}

// Run by CTest once per locale with LC_ALL set and the title it must give (see
// CMakeLists.txt); skipped when run without them.
class SystemLocaleTitle : public WindowTest {};

TEST_F(SystemLocaleTitle, TheWindowTitleComesFromTheUsersLocale) {
  const QString expected = qEnvironmentVariable("DRAWLET_EXPECTED_TITLE");
  if (expected.isEmpty()) GTEST_SKIP() << "needs LC_ALL and DRAWLET_EXPECTED_TITLE";
  TForm1& f = Open(false);
  EXPECT_EQ(f.windowTitle(), expected) << "LC_ALL=" << qgetenv("LC_ALL").toStdString();
}

}  // namespace
}  // namespace drawlet::test
