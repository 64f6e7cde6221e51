// The store of the two options: the key Software\Qultor\Drawlet of the current user with
// one 32-bit integer value per option. On Windows that is the registry key itself; elsewhere
// it is the file $XDG_CONFIG_HOME/Qultor/Drawlet.conf (by default under ~/.config; on macOS
// ~/Library/Preferences), in the INI form QSettings reads and writes: the values under
// [General], one `name=value` a line.
//
// Used as open, read or write, close, each step of one short-lived object; a failed read or
// write throws SettingsError with the message the player is shown. The values written
// between open and close reach the file together at the close, in one write of the file.
// On Windows the registry store of platform/ does the work, and each value is written to
// the registry at once.
//
// The file is never written in place: the new content goes to a file of its own beside it
// (Drawlet.conf.XXXXXX), which is renamed over it, so a reader, or the next start after a
// crash, finds the old content or the new, never part of one. Writers take turns through a
// lock the system holds on the folder for as long as the writer's process lives, so a
// writer that is killed leaves no lock behind; the next writer clears what such a writer
// left in the folder.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

#ifdef Q_OS_WIN
namespace drawlet::platform {
class OptionStore;
}
#endif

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

  // For a write that must be quick (the first run's, before the window shows): the next
  // CloseKey puts the file in place without waiting for the disk, and FlushToDisk, called
  // later, waits for the disk. Until then a power cut can leave the new file empty, which
  // OpenKey takes for no file at all: for the first run's values that is a first run
  // again, never a broken file. FlushToDisk never fails: the file is in place whatever the
  // disk answers. The registry reaches the disk on its own: on Windows both do nothing.
#ifdef Q_OS_WIN
  void FlushLater() {}
  static void FlushToDisk() {}
#else
  void FlushLater() { flushLater_ = true; }
  static void FlushToDisk();
#endif

 private:
#ifdef Q_OS_WIN
  std::unique_ptr<platform::OptionStore> registry_;  // the key, written at once
#else
  struct File;  // the file as read, and the values waiting for CloseKey
  std::unique_ptr<File> file_;
  bool flushLater_ = false;
#endif
  QString firstWritten_;  // the first value written since the key was opened, if any
};

#ifndef Q_OS_WIN
// A value of the options file as QSettings gives it (no value when it is missing), taken as
// an option's 32-bit value; throws SettingsError with the message of a read that fails, as
// ReadInteger does. The store reads every value so.
int OptionValue(const QVariant& stored, const QString& name);
#endif

// The three messages, with the value's name in place.
QString ReadFailedMessage(const QString& name);
QString WrongTypeMessage(const QString& name);
QString WriteFailedMessage(const QString& name);

}  // namespace drawlet::ui
