// The options' store over QSettings.
#include "settings_store.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <cstdint>
#include <utility>

#include "option_store.h"
#ifdef Q_OS_WIN
#include "registry_store.h"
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

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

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

#else

// Looked up at every open: the folder follows XDG_CONFIG_HOME (or HOME) as they are now.
QString SettingsStore::Location() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/%1/%2.conf").arg(kOrganisation, kApplication);
}

bool SettingsStore::OpenKey(bool canCreate) {
  settings_.reset();
  firstWritten_.clear();
  const QString path = Location();
  if (!canCreate) {
    // Decided from the file itself: it must be there and be readable and writable.
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile() || !file.isReadable() || !file.isWritable()) return false;
  }
  // An explicit file: QSettings' own per-process path cache does not see later changes of
  // XDG_CONFIG_HOME, and one file means no fallback to Qultor.conf.
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
  settings_->setFallbacksEnabled(false);
  return true;
}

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
#ifdef Q_OS_WIN
      // A registry string: its data is the UTF-16 text with its terminator.
      const qsizetype bytes = (stored.toString().size() + 1) * 2;
      return bytes > 4 ? Parsed::TooLong : Parsed::WrongType;
#else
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
#endif
    }
    default:
      return Parsed::WrongType;
  }
}

}  // namespace

int SettingsStore::ReadInteger(const QString& name) {
  if (!settings_ || !settings_->contains(name)) throw SettingsError(ReadFailedMessage(name));
  int value = 0;
  switch (ParseValue(settings_->value(name), value)) {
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
  if (!settings_) throw SettingsError(WriteFailedMessage(name));
  settings_->setValue(name, value);
  if (firstWritten_.isEmpty()) firstWritten_ = name;
}

void SettingsStore::CloseKey() {
  // One write for all the values: the file is locked, written, flushed to the disk and
  // renamed into place once, not once per value.
  const QString written = std::exchange(firstWritten_, QString());
  if (settings_ && !written.isEmpty()) {
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
      settings_.reset();
      throw SettingsError(WriteFailedMessage(written));
    }
  }
  settings_.reset();
}

#endif  // Q_OS_WIN

}  // namespace drawlet::ui
