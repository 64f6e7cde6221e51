// The store of the two options: the key Software\Qultor\Drawlet of the current user with
// one 32-bit integer value per option. On Windows that is the registry key itself; elsewhere
// it is QSettings' native file for organisation "Qultor", application "Drawlet"
// ($XDG_CONFIG_HOME/Qultor/Drawlet.conf, by default under ~/.config).
//
// Used as open, read or write, close, each step of one short-lived object; a failed read or
// write throws SettingsError with the message the player is shown. The values written
// between open and close reach the store together at the close, in one write of the file.
// On Windows the registry store of platform/ does the work, and each value is written to
// the registry at once.
#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

class QSettings;
namespace drawlet::platform {
class OptionStore;
}

namespace drawlet::ui {

class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(const QString& message);
  QString Message() const { return message_; }

 private:
  QString message_;
};

class SettingsStore {
 public:
  inline static const QString kOrganisation = QStringLiteral("Qultor");
  inline static const QString kApplication = QStringLiteral("Drawlet");

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens the key for reading and writing. Without `canCreate` a key that is absent, or
  // that cannot be read and written, does not open (false). With it a missing key is made
  // when the first value is written; whether that works shows on the write.
  bool OpenKey(bool canCreate);

  // Throws SettingsError "'name' の取得に失敗しました." when the value is missing or does not
  // fit in 32 bits, "'name' のデータ型が不正です." when it is not an integer.
  int ReadInteger(const QString& name);
  // Sets the value, stored at CloseKey. Throws SettingsError "'name' の設定に失敗しました."
  // when the key is not open.
  void WriteInteger(const QString& name, int value);

  // Stores what was written, if anything, and closes the key. Throws SettingsError
  // "'name' の設定に失敗しました." naming the first value written since the key was opened
  // when they cannot be stored; then none of them is.
  void CloseKey();

  // Where the key lives on this platform (a file path, or the registry path on Windows).
  static QString Location();

 private:
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<platform::OptionStore> registry_;  // Windows: the key, written at once
  QString firstWritten_;  // the first value written since the key was opened, if any
};

// The three messages, with the value's name in place.
QString ReadFailedMessage(const QString& name);
QString WrongTypeMessage(const QString& name);
QString WriteFailedMessage(const QString& name);

}  // namespace drawlet::ui
