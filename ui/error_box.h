// The error box of the platform: a failure the program cannot handle itself, shown with
// the stop icon under the application's name, and the application object that shows any
// error escaping an event handler this way and goes on.
#pragma once

#include <QApplication>
#include <QString>

namespace drawlet::ui {

// Modal; returns when the player has pressed OK.
void ShowErrorBox(const QString& message, QWidget* parent = nullptr);

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace drawlet::ui
