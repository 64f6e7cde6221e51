// The window tests run with the program's own application object on the offscreen
// platform: no display needed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "error_box.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The run's own folders: each test points XDG_CONFIG_HOME at one of its own as well, and
  // nothing here may touch the user's settings.
  QTemporaryDir run;
  QDir(run.path()).mkpath(QStringLiteral("config"));
  QDir(run.path()).mkpath(QStringLiteral("runtime"));
  QFile::setPermissions(run.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(run.path() + QStringLiteral("/config")));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path() + QStringLiteral("/runtime")));
  drawlet::ui::Application application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
