// Helpers for the window tests: a settings folder of each test's own,
// modal boxes pressed from inside their event loop, and screenshots.
#pragma once

#include <QColor>
#include <QDir>
#include <QRect>
#include <QSize>
#include <QFile>
#include <QMessageBox>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "cards.h"
#include "scripted_cards.h"
#include "game_state.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name(QColor::HexArgb).toStdString(); }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace drawlet::test {

// Points XDG_CONFIG_HOME at a fresh folder for as long as it lives.
class SettingsFolder {
 public:
  SettingsFolder();
  ~SettingsFolder();
  QString Root() const { return dir_.path(); }
  QString ConfPath() const { return dir_.path() + QStringLiteral("/Qultor/Drawlet.conf"); }
  bool Exists() const { return QFile::exists(ConfPath()); }
  void Write(const QByteArray& contents) const;
  QByteArray Read() const;

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
  bool hadPrevious_;
};

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  bool okOnly;  // a single button, OK
  bool modal;
  bool tableVisible;  // whether any table window was on screen behind it
  bool titleIcon;     // the box has the program's icon for its title bar
};

// Looks for a modal message box on each pass of the event loop while it lives, records it,
// gives it to `whileOpen` and presses OK when that returns true (false: look again on the
// next pass). Every look is bounded.
class BoxCloser : public QObject {
 public:
  using WhileOpen = std::function<bool(QMessageBox&)>;
  explicit BoxCloser(WhileOpen whileOpen = {});
  std::vector<SeenBox> seen;

 private:
  void Arm();
  void Poll();
  WhileOpen whileOpen_;
  QMessageBox* current_ = nullptr;
  int passes_ = 0;
};

// Screenshots go to the build folder, for a person to look at.
void SaveScreenshot(const QPixmap& picture, const QString& name);
// The whole offscreen screen: every window at its place, a message box included.
QPixmap GrabScreen();

}  // namespace drawlet::test
