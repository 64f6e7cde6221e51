// The platform's error box.
#include "error_box.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <exception>

#include "drawlet_images.h"

namespace drawlet::ui {

void ShowErrorBox(const QString& message, QWidget* parent) {
  // The title is the application's name, never set by the program: Qt takes it from the
  // executable's file name.
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                  parent);
  box.setObjectName(QStringLiteral("ErrorBox"));
  // A box at start-up comes before the table's first paint, which sets the program's icon.
  if (QGuiApplication::windowIcon().isNull()) box.setWindowIcon(images::WindowIcon());
  box.exec();
}

QString DesktopEntryId() { return QStringLiteral(DRAWLET_APP_ID); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  QGuiApplication::setDesktopFileName(DesktopEntryId());
#ifdef DRAWLET_SHIPPED_FONT
  // Where the system has no IPA P Gothic (Windows, macOS) the table's font comes with the
  // program, beside it: the table's layout is measured against that font.
  QFontDatabase::addApplicationFont(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(DRAWLET_SHIPPED_FONT)));
#endif
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    QString message = QString::fromUtf8(e.what());
    if (!message.endsWith(QLatin1Char('.'))) message += QLatin1Char('.');
    ShowErrorBox(message, activeWindow());
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown error."), activeWindow());
  }
  return false;
}

}  // namespace drawlet::ui
