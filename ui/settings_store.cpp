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

enum class Parsed { Ok, TooLong, WrongType };

// A 32-bit value: signed, or the same bits written as unsigned.
Parsed FromWide(qlonglong wide, int& value) {
  if (wide < INT32_MIN || wide > static_cast<qlonglong>(UINT32_MAX)) return Parsed::TooLong;
  value = static_cast<int>(static_cast<std::uint32_t>(wide));
  return Parsed::Ok;
}

Parsed ParseValue(const QVariant& stored, int& value) {
  switch (stored.metaType().id()) {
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// One logical line: from its first character that is not blank to the end of the line, or
// to a ';' outside quotes, which starts a comment. A quoted part, and a backslash before
// the end of a line, go on over the next line. Comment lines are skipped.
struct Line {
  qsizetype start = 0;
  qsizetype length = 0;
  qsizetype equals = -1;  // the first '=' outside quotes, or -1
};

bool NextLine(QByteArrayView data, qsizetype& pos, Line& line) {
  const qsizetype size = data.size();
  qsizetype start = pos;
  while (start < size && IsBlank(data[start])) ++start;
  line.equals = -1;
  bool quoted = false;
  qsizetype i = start;
  while (i < size) {
    const char c = data[i++];
    if (c == '=') {
      if (!quoted && line.equals < 0) line.equals = i - 1;
    } else if (c == '\n' || c == '\r') {
      if (!quoted) {
        --i;
        break;
      }
    } else if (c == '\\') {
      if (i < size) {
        const char next = data[i++];
        if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';') {
      if (i == start + 1) {
        while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < size && IsBlank(data[i])) ++i;
        start = i;
      } else if (!quoted) {
        --i;
        break;
      }
    }
  }
  pos = i;
  line.start = start;
  line.length = i - start;
  return line.length > 0;
}

// A key: "%XX" and "%UXXXX" stand for the character of that code, a backslash for '/'.
QString UnescapedKey(QByteArrayView key) {
  const QString text = QString::fromUtf8(key);
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\') {
      result += u'/';
      continue;
    }
    if (c == u'%') {
      const bool wide = i + 1 < text.size() && text[i + 1] == u'U';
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
  return result;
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

QVariant StringToVariant(const QString& s) {
  if (s.startsWith(u'@') && s.endsWith(u')')) {
    if (s.startsWith(QLatin1String("@String("))) return s.mid(8).chopped(1);
    if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
      QByteArray bytes = s.mid(s.indexOf(u'(') + 1).chopped(1).toLatin1();
      QDataStream stream(&bytes, QIODevice::ReadOnly);
      stream.setVersion(QDataStream::Qt_4_0);
      QVariant result;
      stream >> result;
      return result;
    }
    if (s.startsWith(QLatin1String("@ByteArray("))) return s.mid(11).chopped(1).toLatin1();
  }
  // Every other form is a text or a type that is no number; as text it reads the same.
  return s;
}

// A value: blanks around it dropped, quotes keep what they enclose, C escapes, and commas
// outside quotes make it a list.
QVariant UnescapedValue(QByteArrayView text) {
  QStringDecoder utf8(QStringDecoder::Utf8);  // one for the whole value: a mark is dropped at its start only
  QStringList list;
  bool isList = false;
  bool quoted = false;
  bool valueQuoted = false;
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
      if (i >= size) break;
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
        if (base == 16 && (i >= size || DigitValue(text[i], 16) < 0)) {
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
  if (!valueQuoted) current = Chopped(current, keep);
  if (!isList) return StringToVariant(current);
  list.append(current);
  QVariantList values;
  for (const QString& item : list) values.append(StringToVariant(item));
  return values;
}

// What the file says, and where, for reading a value and for rewriting one.
struct Contents {
  QHash<QString, QVariant> values;  // the values of [General] (and before any section)
  QHash<QString, std::pair<qsizetype, qsizetype>> lines;  // the line that sets each, its last
  qsizetype generalEnd = -1;         // the end of the first [General] section's last line
  qsizetype firstHeaderStart = -1;   // where the first section header starts, if any
  qsizetype bodyStart = 0;           // after a UTF-8 byte order mark
};

Contents Parse(QByteArrayView data) {
  Contents contents;
  if (data.startsWith("\xef\xbb\xbf")) contents.bodyStart = 3;
  qsizetype pos = 0;
  bool general = true;  // what comes before any section belongs to [General]
  int generalHeaders = 0;
  Line line;
  while (NextLine(data, pos, line)) {
    if (line.start == 0 && contents.bodyStart == 3) {
      // The mark belongs to the first line; blanks after it stay in the line.
      line.start = 3;
      line.length -= 3;
      if (line.length == 0) continue;
    }
    const QByteArrayView text = data.sliced(line.start, line.length);
    if (text.startsWith('[')) {
      const qsizetype close = text.indexOf(']');
      const QByteArrayView name = (close < 0 ? text.sliced(1) : text.sliced(1, close - 1)).trimmed();
      general = name.compare("general", Qt::CaseInsensitive) == 0;
      if (contents.firstHeaderStart < 0) contents.firstHeaderStart = line.start;
      if (general) ++generalHeaders;
      if (general && generalHeaders == 1) contents.generalEnd = line.start + line.length;
      continue;
    }
    if (general && generalHeaders == 1) contents.generalEnd = line.start + line.length;
    if (!general || line.equals < 0) continue;
    QByteArrayView key = data.sliced(line.start, line.equals - line.start);
    while (!key.isEmpty() && IsBlank(key.back())) key.chop(1);
    const QString name = UnescapedKey(key);
    contents.values.insert(name, UnescapedValue(data.sliced(line.equals + 1, line.start + line.length - line.equals - 1)));
    contents.lines.insert(name, {line.start, line.length});
  }
  return contents;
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

// The file with `name` set to `value`: its own line rewritten, or a line added to
// [General]; every other byte stays as it was. Each way of doing it is checked by reading
// the result: the file must say what it said, and the new value. In a file broken by hand
// (a quote left open to its end) the line goes first; if no way works there is none.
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
  QHash<QString, QVariant> expected = contents.values;
  expected.insert(name, QString::number(value));

  std::vector<QByteArray> ways;
  if (const auto it = contents.lines.constFind(name); it != contents.lines.constEnd()) {
    qsizetype length = it->second;
    while (length > 0 && IsBlank(data[it->first + length - 1])) --length;  // blanks before a comment stay
    ways.push_back(QByteArray(data).replace(it->first, length, setting));
  } else if (contents.generalEnd >= 0) {
    // After the last line of the [General] section.
    const qsizetype at = NextLineStart(data, contents.generalEnd);
    ways.push_back(at < 0 ? data + '\n' + setting + '\n' : QByteArray(data).insert(at, setting + '\n'));
  } else if (contents.firstHeaderStart >= 0) {
    ways.push_back(QByteArray(data).insert(contents.firstHeaderStart, setting + '\n'));
  } else if (data.size() == contents.bodyStart) {
    ways.push_back(data + "[General]\n" + setting + '\n');
  } else {
    ways.push_back(data + (data.endsWith('\n') || data.endsWith('\r') ? "" : "\n") + setting + '\n');
  }
  ways.push_back(QByteArray(data).insert(contents.bodyStart, setting + '\n'));
  for (const QByteArray& way : ways) {
    if (Parse(way).values == expected) return way;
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
  QHash<QString, QVariant> values;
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
  const auto stored = file_->values.constFind(name);
  if (stored == file_->values.constEnd()) throw SettingsError(ReadFailedMessage(name));
  int value = 0;
  switch (ParseValue(*stored, value)) {
    case Parsed::Ok:
      return value;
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
