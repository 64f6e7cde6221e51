// The window tests' helpers.
#include "window_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "tform1.h"

namespace drawlet::test {

// Both the old value and whether it was set are kept, because a variable set to empty differs from
// one that is unset; restoring the value alone would lose that.
SettingsFolder::SettingsFolder()
    : previous_(qgetenv("XDG_CONFIG_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
}

SettingsFolder::~SettingsFolder() {
  if (hadPrevious_) {
    qputenv("XDG_CONFIG_HOME", previous_);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

// The folder is made first because QFile does not create directories; if the open fails, nothing
// is written and no error is raised.
void SettingsFolder::Write(const QByteArray& contents) const {
  QDir().mkpath(dir_.path() + QStringLiteral("/Qultor"));
  QFile file(ConfPath());
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(contents);
}

// A missing or unreadable file reads as empty, the same as an empty one.
QByteArray SettingsFolder::Read() const {
  QFile file(ConfPath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

BoxCloser::BoxCloser(WhileOpen whileOpen) : whileOpen_(std::move(whileOpen)) { Arm(); }

// A zero-delay timer runs Poll on the next pass of whichever event loop is running, including the
// nested loop a modal box runs while it is open.
void BoxCloser::Arm() { QTimer::singleShot(0, this, &BoxCloser::Poll); }

void BoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    // Not yet inside a box's loop; give up after a bounded number of passes.
    if (++passes_ < 2000) Arm();
    return;
  }
  // Each box is recorded once, even when whileOpen keeps it open over many passes.
  if (box != current_) {
    current_ = box;
    bool tableVisible = false;
    for (QWidget* w : QApplication::topLevelWidgets()) tableVisible |= qobject_cast<TForm1*>(w) && w->isVisible();
    const QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen.push_back({box->windowTitle(), box->text(), box->icon(), ok != nullptr && box->buttons().size() == 1,
                    box->isModal() || box->windowModality() != Qt::NonModal, tableVisible,
                    !box->windowIcon().isNull()});
  }
  // passes_ is shared with the no-box count and is reset only below, so the 20000 limit includes
  // earlier empty passes; once the limit is reached, the box is pressed even if whileOpen still
  // returns false.
  if (whileOpen_ && !whileOpen_(*box) && ++passes_ < 20000) {
    Arm();
    return;
  }
  current_ = nullptr;
  passes_ = 0;
  // A box without an OK button is rejected so that its loop still ends.
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
    ok->click();
  } else {
    box->reject();
  }
  Arm();  // ready for the next box
}

void SaveScreenshot(const QPixmap& picture, const QString& name) {
  const QString dir = QStringLiteral(DRAWLET_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

QPixmap GrabScreen() {
  // Composed from each window's own rendering, the modal box on top: the offscreen screen
  // has no picture of a box that has not painted yet.
  QScreen* screen = QGuiApplication::primaryScreen();
  QPixmap composed(screen->geometry().size());
  composed.fill(Qt::black);
  QPainter painter(&composed);
  QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Only visible table windows are drawn here; the modal box is left out so that it is drawn
    // last, on top.
    if (w->isVisible() && w != modal && qobject_cast<TForm1*>(w)) painter.drawPixmap(w->geometry().topLeft(), w->grab());
  }
  if (modal != nullptr) painter.drawPixmap(modal->geometry().topLeft(), modal->grab());
  return composed;
}

}  // namespace drawlet::test
