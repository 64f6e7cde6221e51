// The Odds window opened on a long session: how long the window's thread is held by the
// session figures at the opening and at each round after it, how long the backlog takes off
// that thread, and what the log of the rounds costs in memory; beside it, the whole backlog
// ranked on the window's thread, as one pass of the old window did.
//
//   odds_session_bench [ROUNDS...]     (default: 50000 1000000), offscreen
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "odds_window.h"
#include "pay_table.h"
#include "table_link.h"

namespace {

using namespace drawlet;

// A table of the bench's own: a log of scripted rounds, nothing to play.
class LogTable : public ui::TableLink {
 public:
  explicit LogTable(std::size_t rounds) {
    log_.SetPayRates(kPayRates);
    std::mt19937 random(17);
    std::vector<CardCode> deck(kDeckSize);
    for (std::size_t i = 0; i < rounds; ++i) AddRound(random, deck);
  }
  void AddRound(std::mt19937& random, std::vector<CardCode>& deck) {
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), random);
    log_.Add(session::RoundRecord({deck[0], deck[1], deck[2], deck[3], deck[4]},
                                  static_cast<std::uint8_t>(random() % 32), static_cast<int>(random() % kHandCodes),
                                  1 + static_cast<int>(random() % kMaxBet)));
  }
  const GameState& GameView() const override { return state_; }
  const session::RoundLog& Rounds() const override { return log_; }
  QWidget& TableWindow() override { return window_; }
  void HoldCards(std::uint8_t) override {}
  void AddTableKeys(QWidget&) override {}

 private:
  GameState state_;
  session::RoundLog log_;
  QWidget window_;
};

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// Times every event the window's thread handles: the longest of the calls that bring the
// engine's results back (QEvent::MetaCall) apart from the longest of the rest (paints and such).
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    QElapsedTimer clock;
    clock.start();
    const bool done = QApplication::notify(receiver, event);
    const double ms = Ms(clock.nsecsElapsed());
    double& longest = type == QEvent::MetaCall ? longestResult : longestOther;
    longest = std::max(longest, ms);
    return done;
  }
  double longestResult = 0, longestOther = 0;
};

void Run(std::size_t rounds) {
  LogTable table(rounds);
  const session::RoundLog& log = table.Rounds();
  std::printf("%zu rounds: %zu bytes a round, the log's blocks hold %zu bytes\n", rounds, sizeof(session::RoundRecord),
              log.BytesHeld());

  QElapsedTimer clock;
  clock.start();
  ui::OddsWindow window(table);
  window.show();
  const double opening = Ms(clock.nsecsElapsed());
  QSignalSpy backlog(&window, &ui::OddsWindow::backlogDone);
  auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
  app->longestResult = app->longestOther = 0;
  // The events of the window's thread timed, until the session's figures are all in.
  QElapsedTimer since;
  since.start();
  qint64 tablesAt = -1;
  while (!window.SessionComplete() || !window.TableFigures()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (tablesAt < 0 && window.TablesReady()) tablesAt = since.nsecsElapsed();
    if (since.elapsed() > 120000) break;
  }
  const double all = Ms(since.nsecsElapsed());
  std::printf("  window's thread: opening %.2f ms; then the longest result handled %.2f ms, the longest other event"
              " (the first paints among them) %.2f ms\n",
              opening, app->longestResult, app->longestOther);
  std::printf("  tables built after %.0f ms, the session's figures all in after %.0f ms (%s)\n", Ms(tablesAt), all,
              backlog.count() > 0 ? "ranked off the window's thread" : "ranked on the window's thread");

  // More rounds, as the table adds them after each draw: the longest refresh.
  std::mt19937 random(5);
  std::vector<CardCode> deck(kDeckSize);
  double longestRound = 0;
  for (int i = 0; i < 100; ++i) {
    table.AddRound(random, deck);
    clock.restart();
    window.Refresh();
    longestRound = std::max(longestRound, Ms(clock.nsecsElapsed()));
  }
  std::printf("  a round after that: at most %.3f ms on the window's thread (100 rounds)\n", longestRound);

  // The old window's pass: every round ranked on the window's thread, at the first look.
  clock.restart();
  const session::SessionFigures old = session::HoldFigures(log.From(0), *odds::BuildTables(0));
  std::printf("  the same rounds ranked in one pass (the old window's thread): %.0f ms, %d not the best\n",
              Ms(clock.nsecsElapsed()), old.notBest);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication application(argc, argv);
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
  if (sizes.empty()) sizes = {50000, 1000000};
  for (std::size_t n : sizes) Run(n);
  return 0;
}
