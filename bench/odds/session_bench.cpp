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

void Run(std::size_t rounds) {
  LogTable table(rounds);
  const auto& log = table.Rounds().Rounds();
  std::printf("%zu rounds: the log holds %zu bytes (%zu a round, %zu reserved)\n", rounds,
              log.size() * sizeof(session::RoundRecord), sizeof(session::RoundRecord),
              log.capacity() * sizeof(session::RoundRecord));

  QElapsedTimer clock;
  clock.start();
  ui::OddsWindow window(table);
  window.show();
  const double opening = Ms(clock.nsecsElapsed());
  QSignalSpy backlog(&window, &ui::OddsWindow::backlogDone);
  // Every pass of the event loop timed, until the session's figures are all in.
  double longest = 0;
  QElapsedTimer since;
  since.start();
  qint64 tablesAt = -1;
  while (!window.SessionComplete()) {
    clock.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    longest = std::max(longest, Ms(clock.nsecsElapsed()));
    if (tablesAt < 0 && window.TablesReady()) tablesAt = since.nsecsElapsed();
    if (since.elapsed() > 120000) break;
  }
  const double all = Ms(since.nsecsElapsed());
  std::printf("  window's thread: opening %.2f ms, longest event while the figures come %.2f ms\n", opening, longest);
  std::printf("  tables built after %.0f ms, the session's figures all in after %.0f ms (%s)\n", Ms(tablesAt), all,
              backlog.count() > 0 ? "ranked off the window's thread" : "ranked on the window's thread");

  // One more round, as the table adds it after a draw.
  std::mt19937 random(5);
  std::vector<CardCode> deck(kDeckSize);
  table.AddRound(random, deck);
  clock.restart();
  window.Refresh();
  std::printf("  a round after that: %.3f ms on the window's thread\n", Ms(clock.nsecsElapsed()));

  // The old window's pass: every round ranked on the window's thread, at the first look.
  clock.restart();
  const session::SessionFigures old = session::HoldFigures(log, *odds::BuildTables(0));
  std::printf("  the same rounds ranked in one pass (the old window's thread): %.0f ms, %d not the best\n",
              Ms(clock.nsecsElapsed()), old.notBest);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
  if (sizes.empty()) sizes = {50000, 1000000};
  for (std::size_t n : sizes) Run(n);
  return 0;
}
