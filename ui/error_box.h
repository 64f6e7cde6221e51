// The error box of the platform: a failure the program cannot handle itself, shown with
// the stop icon under the application's name, and the application object that shows any
// error escaping an event handler this way and goes on. The application object also names
// the desktop entry the program is started from.
#pragma once

#include <QApplication>
#include <QString>

namespace drawlet::ui {

// Modal; returns when the player has pressed OK.
void ShowErrorBox(const QString& message, QWidget* parent = nullptr);

// The desktop entry's id (packaging/<id>.desktop): the Wayland app id, the launcher's icon.
QString DesktopEntryId();

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace drawlet::ui
