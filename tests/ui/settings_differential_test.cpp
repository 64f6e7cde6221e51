// The options file read by the store and by QSettings side by side: generated files of every
// shape a person, another version or a broken disk can leave, each read by both for "beep"
// and "count", then toggled, and read again by QSettings. The files that once read
// differently stay here by name.
#include <QCoreApplication>
#include <QtGlobal>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "settings_store.h"

// Texts in failures as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace drawlet::test {
namespace {

using ui::SettingsError;
using ui::SettingsStore;

// ---- Files of every shape, from a fixed seed ----

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  QByteArray File() {
    const int shape = Below(100);
    if (shape == 0) return QByteArray();
    if (shape == 1) return QByteArray(Below(40) + 1, '\0');
    QByteArray file;
    const int marks = Pick({0, 0, 0, 0, 0, 0, 1, 1, 2});
    for (int i = 0; i < marks; ++i) file += "\xef\xbb\xbf";
    // One way of ending lines for most files; some mix them.
    newline_ = Pick<const char*>({"\n", "\n", "\n", "\r\n", "\r\n", "\r"});
    mixed_ = Below(8) == 0;
    const int lines = Below(9) + 1;
    for (int i = 0; i < lines; ++i) file += Line();
    if (Below(5) == 0 && !file.isEmpty()) file.chop(1);  // no end to the last line
    return file;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  template <typename T>
  T Pick(std::initializer_list<T> choices) {
    return choices.begin()[Below(static_cast<int>(choices.size()))];
  }
  QByteArray Newline() { return mixed_ ? QByteArray(Pick<const char*>({"\n", "\r\n", "\r", "\n\r"})) : newline_; }
  QByteArray Blank() { return Pick<const char*>({"", "", "", " ", "  ", "\t", " \t ", "\f", "\v"}); }

  QByteArray Header() {
    return Pick<const char*>({"[General]", "[General]", "[general]", "[GENERAL]", "[GeNeRaL]", "[ General ]",
                              "[General] ; the options", "[General]beep=1", "[Other]", "[Other]", "[other]",
                              "[%General]", "[Gen%65ral]", "[General", "[]", "[Odds]", "[\"General\"]",
                              "[General\\x]", "[\fGeneral]"});
  }

  QByteArray Key() {
    return Pick<const char*>({"beep", "beep", "beep", "count", "count", "count", "Beep", "BEEP", "b%65ep",
                              "%62eep", "%U0062eep", "c%6Funt", "be\\ep", "\"beep\"", "be ep", "beep;",
                              "\xef\xbb\xbf" "beep", "\fbeep", "beep\v", "x", "other", "%", "%U00", "b\xffp",
                              "count\\", "\\count"});
  }

  QByteArray Value() {
    switch (Below(5)) {
      case 0:
        return Pick<const char*>({"0", "1", "2", "-1", "7", "4294967295", "-2147483648", "2147483648",
                                  "4294967296", "99999999999", "123456789012345678901234567890", "+1", "01",
                                  "0x1", "1.5", "1e3", " 1 ", "\t0\t"});
      case 1:
        return Pick<const char*>({"\"1\"", "\" 1 \"", "\"\"", "\"1", "1\"", "\"1\" ", "\"0\"x", "1;x",
                                  "\"1;x\"", "1,2", "1,", ",1", "\"1,2\"", "1 , 2", "1\\", "1 \\", "1 \\x",
                                  "\\x31", "\\x", "\\061", "\\0", "\\u0031", "\\\n1", "1\\\r\n", "\\n1",
                                  "\\t1", "1\\t", "\\ 1", "\\\"1\\\""});
      case 2:
        return Pick<QByteArray>({QByteArray("@Variant(\0\0\0\x02\0\0\0\x05)", 18),
                                 QByteArray("@Variant(\0\0\0\x02\0\0\0)", 17),
                                 QByteArray("@DateTime(\0\0\0\x02\0\0\0\x05)", 19),
                                 QByteArray("@Variant(\0\0\0\x81\0\0\0\x05)", 18),
                                 QByteArray("@Variant(\0\0\0\x04\0\0\0\0\0\0\0\x05)", 22),
                                 QByteArray("@Variant(\0\0\0\x0a\0\0\0\x02\0\x31)", 20), "@Variant(garbage)",
                                 "@ByteArray(1)", "@String(1)", "@String( 1 )", "@Invalid()", "@@1", "@1",
                                 "@Rect(1 2 3 4)", "@Size(1 2)", "@", "@Variant(", "@@Variant(x)", "1,@Invalid()",
                                 "@String(1),2"});
      case 3:
        return Pick<QByteArray>({QByteArray("1\0", 2), QByteArray("\0", 1), "\xff", "1\xc3", "\xc3\xa9",
                                 "\xef\xbb\xbf" "1", "1\f", "1\v", "\f1", "\v0", "1\f ", "\x85", "\xe2\x80\xae" "1",
                                 "abc", "", "one"});
      default:
        return QByteArray(Pick({300, 5000, 70000}), Pick({'1', ' ', 'z', '"'}));
    }
  }

  QByteArray Line() {
    switch (Below(12)) {
      case 0:
      case 1:
        return Blank() + Header() + Blank() + Newline();
      case 2:
        return Blank() + Pick<const char*>({";", "; beep=1", ";[Other]", "# beep=1", ";\"", "  ; count=0"}) +
               Newline();
      case 3:
        return Pick<QByteArray>({"", " ", "\t", "\f", "\v", QByteArray("\0\0", 2), "=", "==", "\"", "\\",
                                 "[", "]", ";", "%", ",", "beep", "=1"}) +
               Newline();
      case 4: {
        // Bytes of the characters the form gives a meaning to, at random.
        static constexpr char kChars[] = "=;\"\\[] \t\r\n\f\v\0\xff\xc3%,@10beCK";
        static const QByteArray kBytes(kChars, sizeof kChars - 1);  // the NUL inside counts, the last does not
        QByteArray noise;
        for (int i = Below(20) + 1; i > 0; --i) noise += kBytes[Below(static_cast<int>(kBytes.size()))];
        return noise + Newline();
      }
      default:
        return Blank() + Key() + Blank() + "=" + Blank() + Value() + Blank() +
               (Below(6) == 0 ? QByteArray(" ; note") : QByteArray()) + Newline();
    }
  }

  std::mt19937 random_;
  QByteArray newline_ = "\n";
  bool mixed_ = false;
};

// ---- The two readers ----

// What a read of the value comes to: "value N", or the message of the read that fails.
QString Verdict(const std::function<int()>& read) {
  try {
    return QStringLiteral("value %1").arg(read());
  } catch (const SettingsError& error) {
    return error.Message();
  }
}

const QString kFirstRun = QStringLiteral("no file: a first run");

// The same value: equal, or the same type and the same bytes (a NaN is not equal to itself).
bool Same(const QVariant& a, const QVariant& b) {
  if (a == b) return true;
  if (a.metaType() != b.metaType()) return false;
  QByteArray x, y;
  QDataStream xs(&x, QIODevice::WriteOnly), ys(&y, QIODevice::WriteOnly);
  xs << a;
  ys << b;
  return x == y;
}

class OptionsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // QSettings and the store read the streams of "@Variant(...)" values, and Qt says so
    // of every one it cannot make sense of: thousands of lines, none of them a failure.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/Qultor")));
    path_ = SettingsStore::Location();
    ASSERT_EQ(path_, dir_.path() + QStringLiteral("/Qultor/Drawlet.conf"));
  }

  void Write(const QByteArray& data) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
  }
  QByteArray Read() {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
  }

  // QSettings on these bytes, under a name it has never read (it keeps what it read of a
  // file by its name); the copy goes with it.
  struct QtReader {
    QString path;
    std::unique_ptr<QSettings> settings;
    ~QtReader() {
      settings.reset();
      QFile::remove(path);
    }
  };
  std::unique_ptr<QtReader> Qt(const QByteArray& data) {
    auto reader = std::make_unique<QtReader>();
    reader->path = dir_.path() + QStringLiteral("/qt-%1.conf").arg(++copies_);
    QFile file(reader->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return nullptr;
    file.close();
    reader->settings = std::make_unique<QSettings>(reader->path, QSettings::IniFormat);
    return reader;
  }

  QString Ours(const QString& name) {
    SettingsStore store;
    if (!store.OpenKey(false)) return kFirstRun;
    return Verdict([&] { return store.ReadInteger(name); });
  }
  static QString Theirs(QSettings& settings, const QString& name) {
    return Verdict([&] { return ui::OptionValue(settings.value(name), name); });
  }

  struct Outcome {
    QString beep, count;  // the store's verdicts
    bool toggled = false;  // the toggle of beep was stored
  };

  // Reads the file both ways, then toggles beep as the menu does and reads it again in
  // QSettings: every key says what it said, and beep the new value; or the toggle was
  // refused with the write's message and the file is as it was.
  Outcome Check(const QByteArray& data) {
    Outcome outcome;
    Write(data);
    const auto beforeCopy = Qt(data);
    if (!beforeCopy) {
      ADD_FAILURE() << "cannot copy the file";
      return outcome;
    }
    QSettings& before = *beforeCopy->settings;
    outcome.beep = Ours(QStringLiteral("beep"));
    outcome.count = Ours(QStringLiteral("count"));
    if (outcome.beep == kFirstRun) {
      // Only a file with nothing written in it, which QSettings finds empty too.
      EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](char c) { return c == '\0'; }));
      EXPECT_TRUE(before.allKeys().isEmpty());
    } else {
      EXPECT_EQ(outcome.beep, Theirs(before, QStringLiteral("beep")));
      EXPECT_EQ(outcome.count, Theirs(before, QStringLiteral("count")));
    }

    const int next = outcome.beep == QStringLiteral("value 0") || !outcome.beep.startsWith(u'v') ? 1 : 0;
    try {
      SettingsStore store;
      store.OpenKey(true);
      store.WriteInteger(QStringLiteral("beep"), next);
      store.FlushLater();  // (no wait for the disk ten thousand times)
      store.CloseKey();
      outcome.toggled = true;
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.Message(), ui::WriteFailedMessage(QStringLiteral("beep")));
      EXPECT_EQ(Read(), data) << "a refused toggle changed the file";
      return outcome;
    }
    const QByteArray written = Read();
    const auto afterCopy = Qt(written);
    if (!afterCopy) {
      ADD_FAILURE() << "cannot copy the file";
      return outcome;
    }
    QSettings& after = *afterCopy->settings;
    QStringList keys = before.allKeys();
    if (!keys.contains(QStringLiteral("beep"))) keys.append(QStringLiteral("beep"));
    keys.sort();
    QStringList keysAfter = after.allKeys();
    keysAfter.sort();
    EXPECT_EQ(keysAfter, keys);
    for (const QString& key : std::as_const(keys)) {
      // QSettings looks a key up by its plain form: "/beep" (from a section "[]") is "beep".
      const QString plain = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
      if (plain.isEmpty()) continue;
      const QVariant expected = plain == QStringLiteral("beep") ? QVariant(QString::number(next)) : before.value(key);
      EXPECT_TRUE(Same(after.value(key), expected))
          << key.toStdString() << ": " << after.value(key).toString().left(60).toStdString();
    }
    EXPECT_EQ(Theirs(after, QStringLiteral("beep")), QStringLiteral("value %1").arg(next));
    // QSettings, writing the file itself, would drop every comment: the store keeps them.
    // (Where a quote or a backslash can carry a value over lines, a line that starts with
    // ';' may be a value's.)
    for (const QByteArray& line : data.contains('"') || data.contains('\\') ? QByteArrayList() : data.split('\n')) {
      if (line.trimmed().startsWith(';') && !line.contains('\r')) {
        EXPECT_TRUE(written.contains(line)) << "the comment " << line.toStdString() << " is gone";
      }
    }
    return outcome;
  }

  // In memory where the system has a place for it: ten thousand files written and renamed
  // need not wait for a disk.
  QTemporaryDir dir_{QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/drawlet-options-XXXXXX")
                                                                          : QDir::tempPath() + QStringLiteral("/drawlet-options-XXXXXX")};
  QString path_;
  int copies_ = 0;
};

TEST_F(OptionsFileTest, TenThousandGeneratedFilesReadAsQSettingsReadsThemAndToggleWhereItLooks) {
  Generator generator(20261217);
  int firstRuns = 0, values = 0;
  std::vector<int> refused;
  for (int n = 0; n < 10000; ++n) {
    const QByteArray data = generator.File();
    SCOPED_TRACE(testing::Message() << "file " << n << ": " << data.left(200).toPercentEncoding(" =[];,@").toStdString());
    const Outcome outcome = Check(data);
    if (!outcome.toggled) refused.push_back(n);
    if (!outcome.toggled && refused.size() <= 8) std::printf("refused %d: %s\n", n, data.left(300).toPercentEncoding().constData());
    firstRuns += outcome.beep == kFirstRun ? 1 : 0;
    values += outcome.beep.startsWith(u'v') ? 1 : 0;
    if (HasFailure()) break;  // the first file that differs says enough
  }
  // The files are of every kind: read values, failed reads and first runs all occur.
  EXPECT_GT(values, 1000);
  EXPECT_GT(firstRuns, 10);
  // A toggle is refused only where no line can say the value (none of these files).
  EXPECT_EQ(refused, std::vector<int>{});
}

TEST_F(OptionsFileTest, TheFilesThatOnceReadDifferently) {
  struct Case {
    const char* name;
    QByteArray data;
    const char* beep;
    const char* count;
  };
  const Case cases[] = {
      {"a mark, then a blank before the first header: the keys are [Other]'s",
       "\xef\xbb\xbf [Other]\nbeep=1\ncount=1\n", "'beep' の取得に失敗しました.", "'count' の取得に失敗しました."},
      {"two marks: the second is part of the key", "\xef\xbb\xbf\xef\xbb\xbf" "beep=1\ncount=1\n",
       "'beep' の取得に失敗しました.", "value 1"},
      {"a date-time stream, read as the newer stream it is",
       QByteArray("beep=@DateTime(\0\0\0\x2\0\0\0\x5)\ncount=0\n", 33), "value 1321", "value 0"},
      {"a form feed after the value", "[General]\nbeep=0\f\ncount=0\n", "value 0", "value 0"},
      {"a vertical tab after the value", "[General]\nbeep=0\v\ncount=0\n", "value 0", "value 0"},
      {"a form feed before the key belongs to the key", "[General]\n\fbeep=1\ncount=0\n", "value 1", "value 0"},
      {"[general] twice, the later line wins", "[general]\nbeep=1\n[Other]\nbeep=0\n[GENERAL]\nbeep=2\ncount=0\n",
       "value 2", "value 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Check(c.data);
    EXPECT_EQ(outcome.beep, QString::fromUtf8(c.beep));
    EXPECT_EQ(outcome.count, QString::fromUtf8(c.count));
    EXPECT_TRUE(outcome.toggled);
  }
}

}  // namespace
}  // namespace drawlet::test
