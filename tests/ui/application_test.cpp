// The application object names the desktop entry that packaging installs, so that desktops
// match the window to the entry and its icon.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>

#include "error_box.h"

namespace drawlet::test {
namespace {

TEST(DesktopEntry, TheProgramHandsTheIdOfTheEntryThatIsInstalled) {
  const QString id = QGuiApplication::desktopFileName();
  EXPECT_EQ(id, ui::DesktopEntryId());
  QFile entry(QStringLiteral(DRAWLET_PACKAGING_DIR "/") + id + QStringLiteral(".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << "no desktop entry named " << id.toStdString();
  EXPECT_TRUE(entry.readAll().contains("\nIcon=" + id.toUtf8() + "\n"));
  EXPECT_TRUE(QFile::exists(QStringLiteral(DRAWLET_PACKAGING_DIR "/") + id + QStringLiteral(".metainfo.xml")));
}

}  // namespace
}  // namespace drawlet::test
