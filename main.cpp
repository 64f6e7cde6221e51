// Program entry: the application object, the card generator seeded from the clock, the
// table window Form1 (its start-up runs before it is first shown), and the event loop.
#include <QGuiApplication>

#include "cards.h"
#include "error_box.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  drawlet::ClockCardGenerator generator;  // seeded from the clock as it is built
  drawlet::ui::Application application(argc, argv);
  // The desktop entry this program is started from (the Wayland app id, the launcher's icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.qultor.Drawlet"));
  TForm1 Form1(generator);
  Form1.show();
  return application.exec();
}
