// The floor of the start-up benchmark: the least Qt 6 window of the game's shape, a
// QMainWindow with a menu bar over a green 430 x 340 client area and nothing else.
// With --emblem it also swaps a 32 x 32 picture every 800 ms, as the game's emblem does,
// the floor for the game's idle CPU.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstring>

#include "table.h"  // the table green

namespace {

const QColor kTableGreen = QColor::fromRgb(static_cast<QRgb>(drawlet::kGreen));

QPixmap disc(QColor colour) {
  QPixmap p(32, 32);
  p.fill(kTableGreen);
  QPainter paint(&p);
  paint.setBrush(colour);
  paint.drawEllipse(6, 6, 20, 20);
  return p;
}

}  // namespace

int main(int argc, char **argv) {
  const bool emblem = argc > 1 && std::strcmp(argv[1], "--emblem") == 0;
  QApplication app(argc, argv);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Startup floor"));
  QMenu *game = window.menuBar()->addMenu(QStringLiteral("GAME"));
  game->addAction(QStringLiteral("Exit"), &app, &QApplication::quit);

  auto *client = new QWidget;
  client->setFixedSize(430, 340);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, kTableGreen);
  client->setPalette(palette);
  client->setAutoFillBackground(true);
  window.setCentralWidget(client);

  QTimer timer;
  QPixmap frames[2];
  int frame = 0;
  if (emblem) {
    frames[0] = disc(Qt::red);
    frames[1] = disc(Qt::blue);
    auto *picture = new QLabel(client);
    picture->setGeometry(384, 12, 32, 32);
    picture->setPixmap(frames[0]);
    QObject::connect(&timer, &QTimer::timeout, picture, [&frames, &frame, picture] {
      frame ^= 1;
      picture->setPixmap(frames[frame]);
    });
    timer.start(800);
  }

  window.show();
  return app.exec();
}
