// The two options in the settings store: the first run, toggles that persist, every way the
// store can fail, what killed writers leave behind, and writers side by side, each in a
// settings folder of its own.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <atomic>
#include <thread>

#include "settings_store.h"
#include "window_fixture.h"

namespace drawlet::test {
namespace {

QVariant StoredBy(const SettingsFolder& folder, const QString& name) {
  static int copies = 0;
  const QString copy = folder.Root() + QStringLiteral("/read-%1.conf").arg(++copies);
  if (!QFile::copy(folder.ConfPath(), copy)) return QVariant();
  const QVariant value = QSettings(copy, QSettings::IniFormat).value(name);
  QFile::remove(copy);
  return value;
}

// Everything in the options' folder.
QStringList FolderEntries(const SettingsFolder& folder) {
  return QDir(folder.Root() + QStringLiteral("/Qultor")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SettingsTest : public WindowTest {
 protected:
  // The values as another reader of the store sees them: QSettings, on a copy of the file
  // under a name it has not read before (it keeps what it read of each file by name).
  QVariant Stored(const QString& name) { return StoredBy(settings, name); }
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

TEST_F(SettingsTest, FirstRunCreatesTheKeyWithBothOptionsOffBeforeTheWindowShows) {
  ASSERT_FALSE(settings.Exists());
  closer = std::make_unique<BoxCloser>();
  TForm1& f = Open(false);
  ASSERT_TRUE(settings.Exists()) << "written while the window is being made";
  EXPECT_EQ(settings.Read(), "[General]\nbeep=0\ncount=0\n");
  EXPECT_EQ(Stored("beep"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(Stored("count"), QVariant(QStringLiteral("0")));
  EXPECT_EQ(FolderEntries(settings), QStringList{QStringLiteral("Drawlet.conf")});
  EXPECT_FALSE(f.mbeep->isChecked());
  EXPECT_FALSE(f.Mcount->isChecked());
  EXPECT_EQ(f.Reg, nullptr);  // freed once the options are loaded
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(settings.Read(), "[General]\nbeep=0\ncount=0\n");  // once, before
}

TEST_F(SettingsTest, AFileWithNothingInItIsAFirstRunAndAnyContentIsRead) {
  // A power cut before a new file reached the disk leaves it empty, or on some file
  // systems zero bytes: the next start writes it again. What someone wrote is read.
  struct Case {
    QByteArray stored;
    const char* message;  // nullptr: taken for a first run
  };
  const Case cases[] = {
      {QByteArray(), nullptr},
      {QByteArray(25, '\0'), nullptr},
      {QByteArray("\n"), "'beep' の取得に失敗しました."},
      {QByteArray("[General]\n"), "'beep' の取得に失敗しました."},
      {QByteArray("\0beep=1\ncount=1\n", 17), "'beep' の取得に失敗しました."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toHex().toStdString());
    SettingsFolder own;
    own.Write(c.stored);
    BoxCloser boxes;
    form = std::make_unique<TForm1>(cards);
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.seen.empty());
      EXPECT_EQ(own.Read(), "[General]\nbeep=0\ncount=0\n");
    } else {
      ASSERT_EQ(boxes.seen.size(), 1u);
      EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8(c.message));
      EXPECT_EQ(own.Read(), c.stored);  // nothing written back
    }
    form.reset();
  }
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
  ASSERT_EQ(Boxes().size(), 1u);  // the first write fails; "count" is not tried
  ExpectErrorBox(Boxes()[0], QStringLiteral("'beep' の設定に失敗しました."));
  EXPECT_FALSE(Boxes()[0].tableVisible);  // shown while the window is being made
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


TEST_F(SettingsTest, WhatAKilledWriterLeftNeitherHoldsUpTheNextToggleNorStays) {
  // A writer killed after making its lock file (earlier versions: one that only counted as
  // stale half a minute later), and one killed between writing and renaming.
  settings.Write("[General]\nbeep=0\ncount=1\n");
  const QString folder = settings.Root() + QStringLiteral("/Qultor/");
  for (const char* name : {"Drawlet.conf.lock", "Drawlet.conf.Xy12Zq"}) {
    QFile planted(folder + QLatin1String(name));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    if (QByteArray(name).endsWith("Zq")) planted.write("[General]\nbeep=1\n");
  }
  QFile unrelated(folder + QStringLiteral("Drawlet.conf.notes"));  // not a name a writer makes
  ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
  unrelated.close();

  TForm1& f = OpenRecordingBoxes();  // a start reads past them
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(f.Mcount->isChecked());
  f.mbeep->trigger();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(settings.Read(), "[General]\nbeep=1\ncount=1\n");
  EXPECT_EQ(FolderEntries(settings), (QStringList{QStringLiteral("Drawlet.conf"), QStringLiteral("Drawlet.conf.notes")}));
}

TEST_F(SettingsTest, AWriteChangesItsOwnLineAndKeepsEveryOtherByte) {
  // What another version, or a person, put in the file stays; the value goes to [General].
  struct Case {
    const char* name;
    QByteArray before;
    QByteArray after;  // with count set to 1
  };
  const Case cases[] = {
      {"this program's own", "[General]\nbeep=0\ncount=0\n", "[General]\nbeep=0\ncount=1\n"},
      {"comments, blanks and CRLF", "; mine\r\n[General]\r\n  count = 0 ; off\r\nbeep=1\r\n",
       "; mine\r\n[General]\r\n  count=1 ; off\r\nbeep=1\r\n"},
      {"the last of two lines wins", "[General]\ncount=5\ncount=0\n", "[General]\ncount=5\ncount=1\n"},
      {"missing, other sections", "[General]\nbeep=1\n; the odds\n[Odds]\ncount=7\n",
       "[General]\nbeep=1\ncount=1\n; the odds\n[Odds]\ncount=7\n"},
      {"no [General], a section", "beep=1\n[Odds]\nx=2\n", "beep=1\ncount=1\n[Odds]\nx=2\n"},
      {"no section at all, no last newline", "beep=1", "beep=1\ncount=1\n"},
      {"lower-case general, no last newline", "[general]\nbeep=0", "[general]\nbeep=0\ncount=1\n"},
      {"a value over two lines", "[General]\ncount=\"0,\n0\"\nbeep=0\n", "[General]\ncount=1\nbeep=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFolder own;
    own.Write(c.before);
    ui::SettingsStore store;
    ASSERT_TRUE(store.OpenKey(true));
    store.WriteInteger(QStringLiteral("count"), 1);
    store.CloseKey();
    EXPECT_EQ(own.Read(), c.after);
    EXPECT_EQ(StoredBy(own, QStringLiteral("count")), QVariant(QStringLiteral("1")));
  }
}

TEST(SettingsStoreTogether, TwoWritersAtOnceNeitherLoseAValueNorLeaveAPartFile) {
  // Two instances toggling at once, each its own option: every write reads the file as it
  // is and renames the new one over it, in turns. A writer that read the file before the
  // other's write renamed its own over it would undo that write.
  SettingsFolder folder;
  folder.Write("[General]\nbeep=0\ncount=0\n");
  constexpr int kWrites = 60;
  std::atomic<bool> done{false};
  std::atomic<int> lost{0}, broken{0}, failed{0};
  auto writer = [&](const QString& name) {
    for (int i = 1; i <= kWrites; ++i) {
      try {
        ui::SettingsStore store;
        store.OpenKey(true);
        store.WriteInteger(name, i);
        store.CloseKey();
      } catch (const ui::SettingsError&) {
        ++failed;
      }
      ui::SettingsStore check;
      if (!check.OpenKey(false) || check.ReadInteger(name) != i) ++lost;
    }
  };
  std::thread reader([&] {
    while (!done) {
      // Whenever it is looked at, the file is a whole one with both values.
      const QByteArray seen = folder.Read();
      if (!seen.startsWith("[General]\n") || !seen.contains("\nbeep=") || !seen.contains("\ncount=") || !seen.endsWith('\n'))
        ++broken;
    }
  });
  std::thread beep(writer, QStringLiteral("beep"));
  std::thread count(writer, QStringLiteral("count"));
  beep.join();
  count.join();
  done = true;
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(broken, 0);
  ui::SettingsStore last;
  ASSERT_TRUE(last.OpenKey(false));
  EXPECT_EQ(last.ReadInteger(QStringLiteral("beep")), kWrites);
  EXPECT_EQ(last.ReadInteger(QStringLiteral("count")), kWrites);
  EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("Drawlet.conf")});
}

}  // namespace
}  // namespace drawlet::test
