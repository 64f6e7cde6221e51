// The count-up's alert sound: the sound system is reached on the first beep only, and a
// sound system that does not answer is not asked again at every tick.
#include <gtest/gtest.h>

#include <QByteArray>

#include "alert_sound.h"

namespace {

TEST(AlertSound, ReachesTheSoundSystemOnFirstUseAndGivesUpOnItForGoodAfterAFailure) {
  const QByteArray previous = qgetenv("CANBERRA_DRIVER");
  qputenv("CANBERRA_DRIVER", "no-such-driver");  // libcanberra cannot open this one
  {
    drawlet::ui::AlertSound sound;
    EXPECT_EQ(sound.OpenAttempts(), 0);
    EXPECT_FALSE(sound.UsesFallback());
    for (int tick = 0; tick < 20; ++tick) sound.Play();
    EXPECT_EQ(sound.OpenAttempts(), 1);
    EXPECT_TRUE(sound.UsesFallback());
  }
  if (previous.isEmpty()) {
    qunsetenv("CANBERRA_DRIVER");
  } else {
    qputenv("CANBERRA_DRIVER", previous);
  }
}

}  // namespace
