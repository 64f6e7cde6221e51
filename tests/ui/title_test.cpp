// The window title follows the user's regional format: Japanese as used in Japan, or else
// Latin; the display language plays no part.
#include <QLocale>
#include <map>
#include <string>

#include "window_fixture.h"

namespace drawlet::test {
namespace {

// The title expected for Japanese in Japan; every other locale in these tests expects kLatin.
const QString kJapanese = QStringLiteral(u"ミルダノール(Drawlet)");
const QString kLatin = QStringLiteral("Mildanor (Drawlet)");

// Only the language and territory together choose the title: en_JP is in Japan but not Japanese,
// and zh_TW, zh_CN and ko_KR are not Japanese, so each gets the Latin title, while a bare "ja" is
// expected to count as Japan.
TEST(WindowTitle, OnlyJapaneseInJapanGivesTheJapaneseTitle) {
  const std::pair<const char*, QString> cases[] = {
      {"ja_JP", kJapanese}, {"ja", kJapanese},    {"en_US", kLatin}, {"zh_TW", kLatin}, {"zh_CN", kLatin},
      {"ko_KR", kLatin},    {"en_JP", kLatin},    {"C", kLatin},     {"de_DE", kLatin},
  };
  for (const auto& [name, title] : cases) {
    EXPECT_EQ(ui::WindowTitleFor(QLocale(QString::fromLatin1(name))), title) << name;
  }
}

// The cases fix the lookup order: LC_ALL, then LC_TIME, then LC_NUMERIC, then LANG, else "C".
// LANGUAGE, LC_MESSAGES, LC_CTYPE and LC_COLLATE never decide it, and an empty value is passed
// over as if unset.
TEST(WindowTitle, TheRegionalFormatIsLcAllElseAFormatCategoryElseLang) {
  struct Case {
    const char* why;
    std::map<std::string, std::string> environment;
    const char* format;
  };
  const Case cases[] = {
      {"nothing set", {}, "C"},
      {"LANG alone", {{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {"LANGUAGE is the display language only", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, "en_US.UTF-8"},
      {"LC_MESSAGES is the display language only", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}},
       "en_US.UTF-8"},
      {"LC_TIME before LANG", {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {"LC_NUMERIC before LANG", {{"LANG", "ja_JP.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, "de_DE.UTF-8"},
      {"LC_TIME before LC_NUMERIC", {{"LC_NUMERIC", "de_DE.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {"LC_ALL before everything",
       {{"LC_ALL", "en_US.UTF-8"}, {"LC_TIME", "ja_JP.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en_US.UTF-8"},
      {"an empty LC_ALL counts as unset", {{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {"LC_CTYPE and LC_COLLATE are not the format", {{"LC_CTYPE", "ja_JP.UTF-8"}, {"LC_COLLATE", "ja_JP.UTF-8"}},
       "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The lookup reads the case's map, not the process environment, so no case changes the real
    // variables; a name missing from the map comes back as an empty array, the same as an empty
    // value.
    const QString name = ui::RegionalFormatName([&](const char* variable) {
      const auto found = c.environment.find(variable);
      return found == c.environment.end() ? QByteArray() : QByteArray::fromStdString(found->second);
    });
    EXPECT_EQ(name, QString::fromLatin1(c.format));
  }
}

// Run by CTest once per environment with the title it must give (see CMakeLists.txt);
// skipped when run without one.
class SystemLocaleTitle : public WindowTest {};

TEST_F(SystemLocaleTitle, TheWindowTitleComesFromTheUsersLocale) {
  const QString expected = qEnvironmentVariable("DRAWLET_EXPECTED_TITLE");
  // An empty variable skips the test rather than failing it, so plain runs without CTest pass.
  if (expected.isEmpty()) GTEST_SKIP() << "needs DRAWLET_EXPECTED_TITLE";
  // The window is built but not shown: the title is expected to be set while the window is made.
  TForm1& f = Open(false);
  EXPECT_EQ(f.windowTitle(), expected);
}

}  // namespace
}  // namespace drawlet::test
