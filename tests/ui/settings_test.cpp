// The two options in the settings store: the first run, toggles that persist, and every way
// the store can fail, each in a settings folder of its own.
#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>

#include "window_fixture.h"

namespace drawlet::test {
namespace {

class SettingsTest : public WindowTest {
 protected:
  // The values as another reader of the store sees them.
  QVariant Stored(const QString& name) {
    QSettings store(settings.ConfPath(), QSettings::IniFormat);
    return store.value(name);
  }
  // Opens the window, pressing OK on any error box, and keeps what those boxes said.
  TForm1& OpenRecordingBoxes(BoxCloser::WhileOpen whileOpen = {}) {
    closer = std::make_unique<BoxCloser>(std::move(whileOpen));
    return Open();
  }
  std::vector<SeenBox>& Boxes() { return closer->seen; }
  void ExpectErrorBox(const SeenBox& box, const QString& message) {
    EXPECT_EQ(box.text, message);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_TRUE(box.okOnly);
    EXPECT_TRUE(box.modal);
    EXPECT_TRUE(box.titleIcon) << "also when the box comes before the table is first painted";
    // The application's name, left for Qt to take from the executable's file name.
    EXPECT_EQ(box.title, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(box.title, QCoreApplication::applicationName());
  }
  std::unique_ptr<BoxCloser> closer;
};

TEST_F(SettingsTest, FirstRunCreatesTheKeyWithBothOptionsOff) {
  ASSERT_FALSE(settings.Exists());
  TForm1& f = OpenRecordingBoxes();
  // Written once the table has been painted, not before it shows.
  QTRY_VERIFY(settings.Exists());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(f.mbeep->isChecked());
  EXPECT_FALSE(f.Mcount->isChecked());
  ASSERT_TRUE(settings.Exists());
  EXPECT_EQ(Stored("beep"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(f.Reg, nullptr);  // freed once the options are loaded
}

TEST_F(SettingsTest, FirstRunWritesTheKeyOnlyOnceTheTableIsPainted) {
  TForm1& f = Open(false);
  EXPECT_FALSE(settings.Exists()) << "nothing written before the window shows";
  f.show();
  QTRY_VERIFY(settings.Exists());
  EXPECT_EQ(Stored("beep"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("0")));
}

TEST_F(SettingsTest, AToggleWritesOnlyItsOwnValueAndSurvivesARestart) {
  settings.Write("[General]\nbeep=7\ncount=0\n");
  OpenRecordingBoxes();
  ASSERT_TRUE(form->mbeep->isChecked());
  form->Mcount->trigger();
  EXPECT_TRUE(form->Mcount->isChecked());
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("1")));
  EXPECT_EQ(Stored("beep"), QVariant(QStringLiteral("7")));  // not rewritten
  form.reset();

  Open();  // the next start
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(form->Mcount->isChecked());
  EXPECT_TRUE(form->mbeep->isChecked());
  form->mbeep->trigger();
  EXPECT_FALSE(form->mbeep->isChecked());
  EXPECT_EQ(Stored("beep"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("1")));
}

TEST_F(SettingsTest, AStoredTwoReadsCheckedAndTheNextToggleWritesZero) {
  settings.Write("[General]\nbeep=0\ncount=2\n");
  TForm1& f = OpenRecordingBoxes();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(f.Mcount->isChecked());
  EXPECT_FALSE(f.mbeep->isChecked());
  f.Mcount->trigger();
  EXPECT_FALSE(f.Mcount->isChecked());
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("0")));
}

TEST_F(SettingsTest, BeepWithoutCountNamesCountUntilCountIsToggledOnce) {
  const QByteArray contents = "[General]\nbeep=1\n";
  settings.Write(contents);
  TForm1& f = OpenRecordingBoxes();
  ASSERT_EQ(Boxes().size(), 1u);
  ExpectErrorBox(Boxes()[0], QStringLiteral("'count' の取得に失敗しました."));
  EXPECT_FALSE(Boxes()[0].tableVisible);  // shown while the window is being made
  EXPECT_TRUE(f.mbeep->isChecked());
  EXPECT_FALSE(f.Mcount->isChecked());
  EXPECT_EQ(settings.Read(), contents);  // nothing written back
  form.reset();

  OpenRecordingBoxes();  // every start, the same box
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, QStringLiteral("'count' の取得に失敗しました."));
  form->Mcount->trigger();
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("1")));
  form.reset();

  OpenRecordingBoxes();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(form->mbeep->isChecked());
  EXPECT_TRUE(form->Mcount->isChecked());
}

TEST_F(SettingsTest, NoBeepSkipsCountAndNamesBeep) {
  const QByteArray contents = "[General]\ncount=1\n";
  settings.Write(contents);
  TForm1& f = OpenRecordingBoxes([](QMessageBox&) {
    SaveScreenshot(GrabScreen(), QStringLiteral("5-settings-error"));
    return true;
  });
  ASSERT_EQ(Boxes().size(), 1u);
  ExpectErrorBox(Boxes()[0], QStringLiteral("'beep' の取得に失敗しました."));
  EXPECT_FALSE(f.mbeep->isChecked());
  EXPECT_FALSE(f.Mcount->isChecked());  // not read
  EXPECT_EQ(settings.Read(), contents);
  // Play goes on after OK.
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.DRAW->isEnabled());
}

TEST_F(SettingsTest, AValueThatIsNotA32BitIntegerIsRefusedWithItsOwnMessage) {
  struct Case {
    const char* stored;
    const char* message;  // nullptr: read fine
    bool checked;
  };
  const Case cases[] = {
      {"abc", "'beep' のデータ型が不正です.", false},
      {"1.5", "'beep' のデータ型が不正です.", false},
      {"\"\"", "'beep' のデータ型が不正です.", false},
      {"1, 2", "'beep' のデータ型が不正です.", false},
      {"99999999999", "'beep' の取得に失敗しました.", false},
      {"123456789012345678901234567890", "'beep' の取得に失敗しました.", false},
      {"-1", nullptr, true},
      {"4294967295", nullptr, true},
      {"0", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SettingsFolder own;  // a fresh store for each value
    own.Write(QByteArray("[General]\nbeep=") + c.stored + "\ncount=1\n");
    BoxCloser boxes;
    form = std::make_unique<TForm1>(cards);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.seen.empty());
      EXPECT_TRUE(form->Mcount->isChecked());
    } else {
      ASSERT_EQ(boxes.seen.size(), 1u);
      ExpectErrorBox(boxes.seen[0], QString::fromUtf8(c.message));
      EXPECT_FALSE(form->Mcount->isChecked());
    }
    EXPECT_EQ(form->mbeep->isChecked(), c.checked);
    form.reset();
  }
}

TEST_F(SettingsTest, WhenTheStoreCannotBeWrittenTheBoxNamesTheValueAndTheMarkStillFlips) {
  // A file where the folder must be: no store can be made there, not even by root.
  {
    QFile blocker(settings.Root() + QStringLiteral("/Qultor"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  TForm1& f = OpenRecordingBoxes();
  QTRY_COMPARE(Boxes().size(), 1u);  // once the table is painted
  ASSERT_EQ(Boxes().size(), 1u);     // the first write fails; "count" is not tried
  ExpectErrorBox(Boxes()[0], QStringLiteral("'beep' の設定に失敗しました."));
  EXPECT_FALSE(f.mbeep->isChecked());
  EXPECT_FALSE(f.Mcount->isChecked());

  f.Mcount->trigger();
  ASSERT_EQ(Boxes().size(), 2u);
  ExpectErrorBox(Boxes()[1], QStringLiteral("'count' の設定に失敗しました."));
  EXPECT_TRUE(Boxes()[1].tableVisible);
  EXPECT_TRUE(f.Mcount->isChecked());  // for this run
  EXPECT_TRUE(QFileInfo(settings.Root() + QStringLiteral("/Qultor")).isFile());
  EXPECT_EQ(f.Reg, nullptr);
}

}  // namespace
}  // namespace drawlet::test
