// The options' store: the registry on Windows, the options file elsewhere.
#include "settings_store.h"

#include <utility>

#ifdef Q_OS_WIN
#include "option_store.h"
#include "registry_store.h"
#else
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace drawlet::ui {

SettingsError::SettingsError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

QString ReadFailedMessage(const QString& name) {
  return QStringLiteral("'%1' の取得に失敗しました.").arg(name);
}
QString WrongTypeMessage(const QString& name) {
  return QStringLiteral("'%1' のデータ型が不正です.").arg(name);
}
QString WriteFailedMessage(const QString& name) {
  return QStringLiteral("'%1' の設定に失敗しました.").arg(name);
}

#ifdef Q_OS_WIN

// The registry itself, through the Win32 functions (platform/registry_store.h), which answer
// with what failed; here that becomes the player's message. Each value is written at once.

QString SettingsStore::Location() {
  return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromWCharArray(platform::RegistryStore::kKeyPath);
}

namespace {

[[noreturn]] void Throw(const platform::StoreResult& result) {
  const QString name = QString::fromStdString(result.value);
  switch (result.failure) {
    case platform::StoreFailure::ReadFailed:
      throw SettingsError(ReadFailedMessage(name));
    case platform::StoreFailure::WrongType:
      throw SettingsError(WrongTypeMessage(name));
    default:
      throw SettingsError(WriteFailedMessage(name));
  }
}

}  // namespace

bool SettingsStore::OpenKey(bool canCreate) {
  registry_ = std::make_unique<platform::RegistryStore>();
  return registry_->OpenKey(canCreate);
}

int SettingsStore::ReadInteger(const QString& name) {
  if (!registry_) throw SettingsError(ReadFailedMessage(name));
  const platform::IntegerRead read = registry_->ReadInteger(name.toStdString());
  if (!read.result.ok()) Throw(read.result);
  return read.value;
}

void SettingsStore::WriteInteger(const QString& name, int value) {
  if (!registry_) throw SettingsError(WriteFailedMessage(name));
  const platform::StoreResult result = registry_->WriteInteger(name.toStdString(), value);
  if (!result.ok()) Throw(result);
}

void SettingsStore::CloseKey() {
  if (!registry_) return;
  const platform::StoreResult result = registry_->CloseKey();
  registry_.reset();
  if (!result.ok()) Throw(result);
}

#else  // the options file

namespace {

enum class Parsed { Ok, Missing, TooLong, WrongType };

// A 32-bit value: signed, or the same bits written as unsigned.
Parsed FromWide(qlonglong wide, int& value) {
  if (wide < INT32_MIN || wide > static_cast<qlonglong>(UINT32_MAX)) return Parsed::TooLong;
  value = static_cast<int>(static_cast<std::uint32_t>(wide));
  return Parsed::Ok;
}

Parsed ParseValue(const QVariant& stored, int& value) {
  switch (stored.metaType().id()) {
    case QMetaType::UnknownType:
      // Not there, or "@Invalid()", or a stream that says nothing: QSettings gives no value.
      return Parsed::Missing;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
      return FromWide(stored.toLongLong(), value);
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      // Eight bytes of data are more than a 32-bit value holds.
      return Parsed::TooLong;
    case QMetaType::QString: {
      // The file keeps every value as text; a number that does not fit 32 bits is data too
      // long for the value, anything that is not a number has the wrong type.
      bool ok = false;
      const qlonglong wide = stored.toString().trimmed().toLongLong(&ok, 10);
      if (!ok) {
        // Digits beyond even 64 bits are still a number, just far too long.
        const QString text = stored.toString().trimmed();
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        return digits.match(text).hasMatch() ? Parsed::TooLong : Parsed::WrongType;
      }
      return FromWide(wide, value);
    }
    default:
      return Parsed::WrongType;
  }
}


// ---- Reading the file as QSettings' INI form reads it ----
//
// Step by step as QSettings does, so that every file reads the same in both (a test holds
// the two side by side on generated files): the byte order mark cut off first; the file cut
// into logical lines; the sections gathered by name, a name's parts joined in order with a
// newline between them, before any key is read; each section's lines read again, the last
// setting of a key winning.

// What QSettings skips before a line: space, tab and the line ends (not form feed or
// vertical tab, which belong to the line).
bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One logical line from dataPos: its start, its length and its first '=' outside quotes
// (-1: none). A quoted part, and a backslash before the end of a line, go on over the next
// line; a ';' at the start makes the line a comment, skipped, and one later outside quotes
// ends the line. False at the end of the data.
bool ReadIniLine(QByteArrayView data, qsizetype& dataPos, qsizetype& lineStart, qsizetype& lineLen,
                 qsizetype& equalsPos) {
  const qsizetype dataLen = data.size();
  bool inQuotes = false;
  equalsPos = -1;
  lineStart = dataPos;
  while (lineStart < dataLen && IsLineSpace(data[lineStart])) ++lineStart;
  qsizetype i = lineStart;
  while (i < dataLen) {
    const char ch = data[i++];
    if (ch == '=') {
      if (!inQuotes && equalsPos == -1) equalsPos = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == lineStart + 1) {
        ++lineStart;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (ch == '\\') {
      if (i < dataLen) {
        const char next = data[i++];
        if (i < dataLen && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else if (ch == ';') {
      if (i == lineStart + 1) {
        while (i < dataLen && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < dataLen && IsLineSpace(data[i])) ++i;
        lineStart = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  dataPos = i;
  lineLen = i - lineStart;
  return lineLen > 0;
}

// A key or a section's name: "%XX" and "%UXXXX" stand for the character of that code, a
// backslash for '/'.
void AddUnescapedKey(QByteArrayView key, QString& result) {
  const QString text = QString::fromUtf8(key);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\') {
      result += u'/';
      continue;
    }
    if (c == u'%' && i + 1 < text.size()) {
      const bool wide = text[i + 1] == u'U';
      const qsizetype first = i + (wide ? 2 : 1);
      const qsizetype digits = wide ? 4 : 2;
      bool ok = false;
      const ushort code = first + digits <= text.size() ? QStringView(text).sliced(first, digits).toUShort(&ok, 16) : 0;
      if (ok) {
        result += QChar(code);
        i = first + digits - 1;
        continue;
      }
    }
    result += c;
  }
}

int DigitValue(char c, int base) {
  const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return v < base ? v : -1;
}

QString Chopped(const QString& s, qsizetype keep) {
  // Trailing blanks go, but not those an escape or quotes put there (before `keep`).
  qsizetype end = s.size();
  while (end > keep && (s[end - 1] == u' ' || s[end - 1] == u'\t')) --end;
  return s.left(end);
}

// A value's text as its type: "@Variant(...)" and "@DateTime(...)" are data streams (the
// closing parenthesis read with them, as QSettings reads it), "@ByteArray(...)" and
// "@String(...)" what they enclose, "@Invalid()" no value at all, "@@" an '@'.
QVariant StringToVariant(const QString& s) {
  if (s.startsWith(u'@')) {
    if (s.endsWith(u')')) {
      if (s.startsWith(QLatin1String("@ByteArray("))) return QStringView(s).sliced(11).chopped(1).toLatin1();
      if (s.startsWith(QLatin1String("@String("))) return QStringView(s).sliced(8).chopped(1).toString();
      const bool dateTime = s.startsWith(QLatin1String("@DateTime("));
      if (dateTime || s.startsWith(QLatin1String("@Variant("))) {
        QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        QVariant result;
        stream >> result;
        return result;
      }
      if (s == QLatin1String("@Invalid()")) return QVariant();
      // "@Rect(...)", "@Size(...)", "@Point(...)": no number, as text or as what they say.
    }
    if (s.startsWith(QLatin1String("@@"))) return s.sliced(1);
  }
  return s;
}

// A list's items: texts, unless one starts with a single '@', when each is read as a type.
QVariant ListToVariant(QStringList list) {
  for (QString& item : list) {
    if (!item.startsWith(u'@')) continue;
    if (item.size() < 2 || item[1] != u'@') {
      QVariantList values;
      for (const QString& each : std::as_const(list)) values.append(StringToVariant(each));
      return values;
    }
  }
  for (QString& item : list) {
    if (item.startsWith(u'@')) item.remove(0, 1);
  }
  return list;
}

// A value: blanks around it dropped, quotes keep what they enclose, C escapes, and commas
// outside quotes make it a list.
QVariant UnescapedValue(QByteArrayView text) {
  QStringDecoder utf8(QStringDecoder::Utf8);  // one for the whole value: a mark is dropped at its start only
  QStringList list;
  bool isList = false;
  bool quoted = false;
  bool valueQuoted = false;
  bool atEnd = false;  // the value ended inside an escape: its trailing blanks stay
  QString current;
  qsizetype keep = 0;  // trailing blanks before this index stay
  qsizetype i = 0;
  const qsizetype size = text.size();
  auto skipBlanks = [&] {
    while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipBlanks();
  while (i < size) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
      if (i >= size) {
        atEnd = true;
        break;
      }
      const char e = text[i++];
      static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                             {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                             {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool done = false;
      for (const auto& pair : kEscapes) {
        if (e == pair[0]) {
          current += QLatin1Char(pair[1]);
          done = true;
          break;
        }
      }
      if (!done) {
        const int base = e == 'x' ? 16 : DigitValue(e, 8) >= 0 ? 8 : 0;
        if (base == 16 && i >= size) {
          atEnd = true;
          break;
        }
        if (base == 16 && DigitValue(text[i], 16) < 0) {
          // "\x" without digits stands for nothing
        } else if (base != 0) {
          char16_t code = base == 8 ? static_cast<char16_t>(DigitValue(e, 8)) : 0;
          while (i < size && DigitValue(text[i], base) >= 0) code = static_cast<char16_t>(code * base + DigitValue(text[i++], base));
          current += QChar(code);
        } else if (e == '\n' || e == '\r') {
          if (i < size && (text[i] == '\n' || text[i] == '\r') && text[i] != e) ++i;
        }
      }
      keep = current.size();
    } else if (c == '"') {
      ++i;
      valueQuoted = true;
      quoted = !quoted;
      if (!quoted) {
        keep = current.size();
        skipBlanks();
      }
    } else if (c == ',' && !quoted) {
      list.append(valueQuoted ? current : Chopped(current, keep));
      isList = true;
      current.clear();
      keep = 0;
      valueQuoted = false;
      ++i;
      skipBlanks();
    } else {
      qsizetype j = i + 1;
      while (j < size && text[j] != '\\' && text[j] != '"' && text[j] != ',') ++j;
      current += utf8(text.sliced(i, j - i));
      i = j;
    }
  }
  if (!valueQuoted && !atEnd) current = Chopped(current, keep);
  if (!isList) return StringToVariant(current);
  list.append(current);
  return ListToVariant(list);
}

// A run of the file that belongs to a section: [start, end) of the data.
struct Span {
  qsizetype start = 0;
  qsizetype end = 0;
};

// What the file says, and where, for reading a value and for rewriting one.
struct Contents {
  QMap<QString, QVariant> values;     // every key by its whole name ("beep", "Other/x")
  QHash<QString, Span> lines;         // the line that last sets each key of the top section
  std::vector<Span> topSpans;         // the top section's runs: before any header, and each [General]
  Span topLine{-1, -1};               // the top section's last line, if any
  bool endsInTop = true;              // the last run of the file is the top section's
  qsizetype bodyStart = 0;            // after a UTF-8 byte order mark
};

// The lines of one section (its runs joined as QSettings joins them) into `contents`.
void ReadSection(const QString& prefix, QByteArrayView data, const std::vector<Span>& spans, Contents& contents) {
  QByteArray joined;
  std::vector<qsizetype> at;  // where each run starts in `joined`
  for (const Span& span : spans) {
    if (!joined.isEmpty()) joined += '\n';
    at.push_back(joined.size());
    joined += data.sliced(span.start, span.end - span.start);
  }
  qsizetype pos = 0, lineStart = 0, lineLen = 0, equals = -1;
  while (ReadIniLine(joined, pos, lineStart, lineLen, equals)) {
    const QByteArrayView line = QByteArrayView(joined).sliced(lineStart, lineLen);
    // Where the line is in the file, if it lies inside one run (a quote left open can carry
    // it over a header).
    std::optional<Span> inFile;
    for (std::size_t r = 0; r < spans.size(); ++r) {
      const qsizetype from = at[r], to = at[r] + spans[r].end - spans[r].start;
      if (lineStart >= from && lineStart + lineLen <= to) {
        inFile = Span{spans[r].start + lineStart - from, spans[r].start + lineStart - from + lineLen};
      }
    }
    if (prefix.isEmpty() && inFile) contents.topLine = *inFile;
    if (equals < 0) continue;
    QString name = prefix;
    AddUnescapedKey(line.first(equals - lineStart).trimmed(), name);
    contents.values.insert(name, UnescapedValue(line.sliced(equals - lineStart + 1)));
    if (!prefix.isEmpty()) continue;
    contents.lines.remove(name);
    if (inFile) contents.lines.insert(name, *inFile);
  }
}

Contents Parse(QByteArrayView data) {
  Contents contents;
  // The mark is passed over when looking for sections, but stays at the start of the top
  // section's text: a key on the first line begins with it (and a second mark stays in it).
  if (data.startsWith("\xef\xbb\xbf")) contents.bodyStart = 3;
  QMap<QString, std::vector<Span>> sections;  // by name: "" the top one, else "Name/"
  QString current;
  qsizetype currentStart = 0;
  qsizetype pos = contents.bodyStart, lineStart = 0, lineLen = 0, equals = -1;
  auto flush = [&](qsizetype end) {
    sections[current].push_back(Span{currentStart, end});
    contents.endsInTop = current.isEmpty();
  };
  while (ReadIniLine(data, pos, lineStart, lineLen, equals)) {
    const QByteArrayView line = data.sliced(lineStart, lineLen);
    if (!line.startsWith('[')) continue;
    flush(lineStart);
    qsizetype close = line.indexOf(']');
    if (close < 0) close = lineLen;
    const QByteArrayView name = line.first(close).sliced(1).trimmed();
    current.clear();
    if (name.compare("general", Qt::CaseInsensitive) != 0) {
      if (name.compare("%general", Qt::CaseInsensitive) == 0) {
        current = QString::fromLatin1(name.sliced(1));
      } else {
        AddUnescapedKey(name, current);
      }
      current += u'/';
    }
    currentStart = pos;
  }
  flush(data.size());
  for (auto it = sections.cbegin(); it != sections.cend(); ++it) ReadSection(it.key(), data, it.value(), contents);
  contents.topSpans = sections.value(QString());
  return contents;
}

// The same values: equal, or the same type with the same bytes (a value that is not equal
// to itself, such as a NaN, is still the same value).
bool SameValues(const QMap<QString, QVariant>& a, const QMap<QString, QVariant>& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
    if (i.key() != j.key()) return false;
    if (i.value() == j.value()) continue;
    if (i.value().metaType() != j.value().metaType()) return false;
    QByteArray x, y;
    QDataStream xs(&x, QIODevice::WriteOnly), ys(&y, QIODevice::WriteOnly);
    xs << i.value();
    ys << j.value();
    if (x != y) return false;
  }
  return true;
}

// An empty file, or one of zero bytes only, is what a power cut can leave of a new file
// whose content had not reached the disk: it is taken for no file at all.
bool Unwritten(const QByteArray& data) {
  return std::all_of(data.begin(), data.end(), [](char c) { return c == '\0'; });
}

// Just after the end of the line that goes on to `from`, or -1 at the end of the data.
qsizetype NextLineStart(const QByteArray& data, qsizetype from) {
  for (qsizetype i = from; i < data.size(); ++i) {
    if (data[i] == '\n') return i + 1;
    if (data[i] == '\r') return i + 1 < data.size() && data[i + 1] == '\n' ? i + 2 : i + 1;
  }
  return -1;
}

// The file with `name` set to `value`: its own line rewritten, or a line added to the top
// section; every other byte stays as it was, comments and other programs' sections included
// (where QSettings, rewriting the file, would drop the comments). Each way of doing it is
// checked by reading the result: every key of the file must say what it said, and `name`
// the new value. In a file broken by hand (a quote left open to its end) the line goes
// first; if no way works there is none.
std::optional<QByteArray> WithValue(const QByteArray& data, const QString& name, int value) {
  QByteArray key;
  for (const QChar c : name) {
    const char16_t u = c.unicode();
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.';
    key += plain ? QByteArray(1, static_cast<char>(u))
                 : u < 0x100 ? "%" + QByteArray::number(u, 16).rightJustified(2, '0').toUpper()
                             : "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
  }
  const QByteArray setting = key + '=' + QByteArray::number(value);
  const Contents contents = Parse(data);
  QMap<QString, QVariant> expected = contents.values;
  expected.insert(name, QString::number(value));
  const bool endsInLine = data.size() > contents.bodyStart && (data.endsWith('\n') || data.endsWith('\r'));
  const QByteArray newline = data.contains("\r\n") ? "\r\n" : data.contains('\n') || !data.contains('\r') ? "\n" : "\r";

  std::vector<QByteArray> ways;
  if (const auto it = contents.lines.constFind(name); it != contents.lines.constEnd()) {
    // The line up to its comment, the blanks before the comment kept.
    qsizetype end = it->end;
    while (end > it->start && (data[end - 1] == ' ' || data[end - 1] == '\t')) --end;
    ways.push_back(QByteArray(data).replace(it->start, end - it->start, setting));
  }
  if (data.size() == contents.bodyStart) ways.push_back(data + "[General]" + newline + setting + newline);
  // After the last line of the top section, or where its last run starts.
  const qsizetype after = contents.topLine.end >= 0             ? NextLineStart(data, contents.topLine.end)
                          : contents.topSpans.back().start == 0 ? contents.bodyStart
                                                                : NextLineStart(data, contents.topSpans.back().start);
  ways.push_back(after < 0 ? data + newline + setting + newline : QByteArray(data).insert(after, setting + newline));
  // Before that line, when it runs on to the end (a quote left open).
  if (contents.topLine.start >= 0) ways.push_back(QByteArray(data).insert(contents.topLine.start, setting + newline));
  if (!contents.endsInTop) ways.push_back(data + (endsInLine ? "" : newline) + "[General]" + newline + setting + newline);
  // First of all: after the mark, or before it, where a line after the mark would read
  // differently without it.
  ways.push_back(QByteArray(data).insert(contents.bodyStart, setting + newline));
  if (contents.bodyStart > 0) ways.push_back(setting + newline + data);
  for (const QByteArray& way : ways) {
    if (SameValues(Parse(way).values, expected)) return way;
  }
  return std::nullopt;
}

// ---- The file on the disk ----

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes it now, and says whether the close went well.
  bool reset() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, QByteArray& data) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.append(buffer, n);
  }
}

// The file's data on the disk (macOS has fsync alone).
int SyncData(int fd) {
#ifdef Q_OS_MACOS
  return ::fsync(fd);
#else
  return ::fdatasync(fd);
#endif
}

bool WriteAll(int fd, const QByteArray& data) {
  qsizetype done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// The writers' turn: the system's lock on the folder, held until the folder's descriptor is
// closed or its process ends, however it ends. False where the folder cannot be locked
// (some network file systems): then a writer goes ahead alone, its rename still whole.
bool LockFolder(int folder) {
  while (::flock(folder, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool IsTempName(std::string_view entry, std::string_view file) {
  if (entry.size() != file.size() + 7 || entry.substr(0, file.size()) != file || entry[file.size()] != '.') return false;
  const std::string_view tail = entry.substr(file.size() + 1);
  return std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// What writers killed on the way left, removed by the writer whose turn it is (no other
// writer is on its way then): files of new content never renamed ("Drawlet.conf.XXXXXX"),
// and the lock file earlier versions made ("Drawlet.conf.lock"), which lasted beyond a
// writer killed after making it.
void ClearLeftovers(int folder, const QByteArray& file) {
  const int copy = ::dup(folder);
  if (copy < 0) return;
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    ::close(copy);
    return;
  }
  std::vector<std::string> leftovers;
  const std::string_view name(file.constData(), static_cast<size_t>(file.size()));
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName(entry->d_name);
    if (IsTempName(entryName, name) || entryName == std::string(name) + ".lock") leftovers.emplace_back(entryName);
  }
  ::closedir(listing);
  for (const std::string& leftover : leftovers) ::unlinkat(folder, leftover.c_str(), 0);
}

// A new file beside `file` for its next content, named "<file>.XXXXXX".
int CreateBeside(int folder, const QByteArray& file, QByteArray& name) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    quint64 bits = QRandomGenerator::system()->generate64();
    name = file + '.';
    for (int i = 0; i < 6; ++i, bits /= 62) name += kChars[bits % 62];
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

enum class Flush { Now, Later };

// Sets the values in the file at `path`, keeping everything else in it: under the lock,
// the file's content as it is now, changed, goes to a new file that is renamed over it.
bool Store(const QString& path, const std::vector<std::pair<QString, int>>& values, Flush flush) {
  const QFileInfo info(path);
  const QByteArray file = QFile::encodeName(info.fileName());
  if (!QDir().mkpath(info.absolutePath())) return false;
  const Fd folder(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return false;
  if (LockFolder(folder.get())) ClearLeftovers(folder.get(), file);

  QByteArray data;
  struct stat existing {};
  const bool exists = ::fstatat(folder.get(), file.constData(), &existing, 0) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists) {
    if (!S_ISREG(existing.st_mode) || ::faccessat(folder.get(), file.constData(), W_OK, 0) != 0) return false;
    const Fd in(::openat(folder.get(), file.constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid() || !ReadAll(in.get(), data)) return false;
    if (Unwritten(data)) data.clear();
  }
  for (const auto& [name, value] : values) {
    std::optional<QByteArray> changed = WithValue(data, name, value);
    if (!changed) return false;
    data = std::move(*changed);
  }

  QByteArray temp;
  Fd out(CreateBeside(folder.get(), file, temp));
  if (!out.valid()) return false;
  bool ok = (!exists || ::fchmod(out.get(), existing.st_mode & 07777) == 0) && WriteAll(out.get(), data) &&
            (flush == Flush::Later || SyncData(out.get()) == 0);
  ok = out.reset() && ok;
  ok = ok && ::renameat(folder.get(), temp.constData(), folder.get(), file.constData()) == 0;
  if (!ok) {
    ::unlinkat(folder.get(), temp.constData(), 0);
    return false;
  }
  // The rename itself on the disk; a folder that cannot be synced still has the file.
  if (flush == Flush::Now) ::fsync(folder.get());
  return true;
}

bool ReadFile(const QString& path, QByteArray& data) {
  const Fd in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
  return in.valid() && ReadAll(in.get(), data);
}

}  // namespace

struct SettingsStore::File {
  QString path;
  bool read = false;  // `values` holds what the file said
  QMap<QString, QVariant> values;
  std::vector<std::pair<QString, int>> written;  // in the order written, each name once
};

// Looked up at every open: the folder follows XDG_CONFIG_HOME (or HOME) as they are now.
QString SettingsStore::Location() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/%1/%2.conf").arg(kOrganisation, kApplication);
}

bool SettingsStore::OpenKey(bool canCreate) {
  file_.reset();
  firstWritten_.clear();
  flushLater_ = false;
  auto file = std::make_unique<File>();
  file->path = Location();
  if (!canCreate) {
    // Decided from the file itself: it must be there, be readable and writable, and have
    // been written.
    const QByteArray path = QFile::encodeName(file->path);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(path.constData(), R_OK | W_OK) != 0)
      return false;
    QByteArray data;
    if (!ReadFile(file->path, data) || Unwritten(data)) return false;
    file->values = Parse(data).values;
    file->read = true;
  }
  file_ = std::move(file);
  return true;
}

int SettingsStore::ReadInteger(const QString& name) {
  if (!file_) throw SettingsError(ReadFailedMessage(name));
  for (const auto& [written, value] : file_->written) {
    if (written == name) return value;
  }
  if (!file_->read) {
    QByteArray data;
    if (ReadFile(file_->path, data)) file_->values = Parse(data).values;
    file_->read = true;
  }
  // A value missing from the file reads as QSettings gives it: no value at all.
  return OptionValue(file_->values.value(name), name);
}

int OptionValue(const QVariant& stored, const QString& name) {
  int value = 0;
  switch (ParseValue(stored, value)) {
    case Parsed::Ok:
      return value;
    case Parsed::Missing:
    case Parsed::TooLong:
      throw SettingsError(ReadFailedMessage(name));
    case Parsed::WrongType:
      break;
  }
  throw SettingsError(WrongTypeMessage(name));
}

void SettingsStore::WriteInteger(const QString& name, int value) {
  if (!file_) throw SettingsError(WriteFailedMessage(name));
  auto same = std::find_if(file_->written.begin(), file_->written.end(), [&](const auto& w) { return w.first == name; });
  if (same != file_->written.end()) {
    same->second = value;
  } else {
    file_->written.emplace_back(name, value);
  }
  if (firstWritten_.isEmpty()) firstWritten_ = name;
}

void SettingsStore::CloseKey() {
  // One write for all the values.
  const QString written = std::exchange(firstWritten_, QString());
  const std::unique_ptr<File> file = std::move(file_);
  const Flush flush = std::exchange(flushLater_, false) ? Flush::Later : Flush::Now;
  if (file && !written.isEmpty() && !Store(file->path, file->written, flush)) {
    throw SettingsError(WriteFailedMessage(written));
  }
}

void SettingsStore::FlushToDisk() {
  const QFileInfo info(Location());
  if (const Fd file(::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC)); file.valid()) {
    SyncData(file.get());
  }
  // Its name in the folder, and the folder's in its parent: the folder may be new too.
  for (const QString& folder : {info.absolutePath(), QFileInfo(info.absolutePath()).absolutePath()}) {
    if (const Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid()) {
      ::fsync(dir.get());
    }
  }
}

#endif

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

}  // namespace drawlet::ui
