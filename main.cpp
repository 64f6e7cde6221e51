// Program entry: the application object, the card generator seeded from the clock, the
// table window Form1 (its start-up runs before it is first shown), and the event loop.
#include "cards.h"
#include "error_box.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  drawlet::ClockCardGenerator generator;  // seeded from the clock as it is built
  drawlet::ui::Application application(argc, argv);  // it names the desktop entry, too
  TForm1 Form1(generator);
  Form1.show();
  return application.exec();
}
