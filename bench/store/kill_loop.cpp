// Kills a writer of the options file again and again at random moments, and after each kill
// looks at what it left: whether the file still reads whole, what else lies in the folder,
// how long the next toggle takes, and whether that toggle cleared the folder.
//
//   store_kill_loop [KILLS (2000)] [MAX DELAY IN MICROSECONDS (4000)]
//
// The writer is a child process toggling "beep" and "count" one after the other through the
// settings store, as the Option menu does; it is killed (SIGKILL) a random time after it
// starts. The options' folder is a temporary one (XDG_CONFIG_HOME). Prints the counts and
// the times of the next toggles (median, 99th percentile, longest), beside those of 200
// toggles with nothing left behind, taken first.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings_store.h"

using drawlet::ui::SettingsError;
using drawlet::ui::SettingsStore;

namespace {

void Toggle(const QString& name, int value) {
  SettingsStore store;
  store.OpenKey(true);
  store.WriteInteger(name, value);
  store.CloseKey();
}

// Whether the next start reads both values without an error box.
bool ReadsWhole() {
  try {
    SettingsStore store;
    if (!store.OpenKey(false)) return false;
    store.ReadInteger(QStringLiteral("beep"));
    store.ReadInteger(QStringLiteral("count"));
    return true;
  } catch (const SettingsError&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int maxDelayUs = argc > 2 ? std::atoi(argv[2]) : 4000;
  QTemporaryDir root;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()));
  const QString folder = root.path() + QStringLiteral("/Qultor");
  Toggle(QStringLiteral("beep"), 0);
  Toggle(QStringLiteral("count"), 0);

  // What a toggle takes when nothing was left behind, to compare with.
  std::vector<double> plainMs;
  for (int i = 0; i < 200; ++i) {
    QElapsedTimer timer;
    timer.start();
    Toggle(QStringLiteral("beep"), i % 2);
    plainMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(plainMs.begin(), plainMs.end());

  int broken = 0, leftLock = 0, leftTemp = 0, leftAfterNext = 0, failedNext = 0;
  std::vector<double> nextMs;
  for (int k = 0; k < kills; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int i = 1;; ++i) Toggle(i % 2 ? QStringLiteral("beep") : QStringLiteral("count"), (i / 2) % 2);
    }
    ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(maxDelayUs + 1)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    if (!ReadsWhole()) ++broken;
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    leftLock += before.contains(QStringLiteral("Drawlet.conf.lock"));
    leftTemp += std::count_if(before.begin(), before.end(), [](const QString& n) {
                  return n.startsWith(QStringLiteral("Drawlet.conf.")) && n != QStringLiteral("Drawlet.conf.lock");
                }) > 0;
    QElapsedTimer timer;
    timer.start();
    try {
      Toggle(QStringLiteral("beep"), k % 2);
    } catch (const SettingsError&) {
      ++failedNext;
    }
    nextMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    leftAfterNext += QDir(folder).entryList(QDir::Files | QDir::Hidden).size() > 1;
    if ((k + 1) % 100 == 0) std::fprintf(stderr, "%d kills\n", k + 1);
  }
  std::sort(nextMs.begin(), nextMs.end());
  const auto at = [&](double q) { return nextMs[static_cast<size_t>(q * static_cast<double>(nextMs.size() - 1))]; };
  std::printf("kills: %d (each a random 0 to %d us after the writer started)\n", kills, maxDelayUs);
  std::printf("file did not read whole after the kill: %d\n", broken);
  std::printf("kills that left a lock file: %d, a temporary file: %d\n", leftLock, leftTemp);
  std::printf("next toggle: failed %d; median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", failedNext, at(0.5),
              at(0.99), nextMs.back());
  std::printf("a toggle with nothing left behind (200): median %.2f ms, longest %.2f ms\n", plainMs[plainMs.size() / 2],
              plainMs.back());
  std::printf("next toggles longer than 1 s: %d\n",
              static_cast<int>(std::count_if(nextMs.begin(), nextMs.end(), [](double ms) { return ms > 1000; })));
  std::printf("folder not clear after the next toggle: %d\n", leftAfterNext);
  return broken == 0 && failedNext == 0 ? 0 : 1;
}
