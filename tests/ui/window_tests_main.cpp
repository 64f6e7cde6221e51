// The window tests run with the program's own application object on the offscreen
// platform: no display needed.
#include <gtest/gtest.h>

#include "error_box.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  drawlet::ui::Application application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
