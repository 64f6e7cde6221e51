// The Odds window opened on a long session: the longest event the window's thread handles in
// each thing a player does — opening the window, the backlog coming back, each new round,
// switching tabs, sorting and selecting in the Mistakes tab, picking a chart line, saving the
// CSV, a Reset — for two players: one whose every round is a mistake, and one who errs in a
// tenth of the rounds. Beside it, what the log and the mistakes hold in memory, and the
// whole backlog taken in one pass on one thread.
//
//   odds_session_bench [ROUNDS...]     (default: 50000 1000000), offscreen
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "cards.h"
#include "coach_section.h"
#include "mistakes_panel.h"
#include "odds_window.h"
#include "pay_table.h"
#include "round_analysis.h"
#include "table_link.h"
#include "tform1.h"

namespace {

using namespace drawlet;

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

long RssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

// A table of the bench's own: a log of scripted rounds, nothing to play. `errs`: the share of
// rounds whose hold is worth less than the best (1: every one).
class LogTable : public ui::TableLink {
 public:
  LogTable(std::size_t rounds, double errs, const odds::Tables& tables) : errs_(errs), tables_(tables) {
    window_.setGeometry(40, 40, 640, 480);  // the table window's default size
    log_.SetPayRates(kPayRates);
    for (std::size_t i = 0; i < rounds; ++i) AddRound();
  }
  void AddRound() {
    std::iota(deck_.begin(), deck_.end(), 1);
    std::shuffle(deck_.begin(), deck_.end(), random_);
    const std::array<CardCode, kHandSize> dealt = {deck_[0], deck_[1], deck_[2], deck_[3], deck_[4]};
    const session::RankedHolds holds = session::RankHolds(dealt, &tables_);
    std::uint8_t hold = holds.Best().mask;
    // A mistake: any hold below the best ones.
    int worse = 0;
    while (worse < session::kHolds && holds.rank[static_cast<std::size_t>(worse)] == 1) ++worse;
    if (worse < session::kHolds && std::uniform_real_distribution<double>(0, 1)(random_) < errs_) {
      const auto row = static_cast<std::size_t>(worse + static_cast<int>(random_() % static_cast<unsigned>(session::kHolds - worse)));
      hold = holds.holds[row].mask;
    }
    log_.Add(session::RoundRecord(dealt, hold, static_cast<int>(random_() % kHandCodes), 1 + static_cast<int>(random_() % kMaxBet)));
  }
  const GameState& GameView() const override { return state_; }
  const session::RoundLog& Rounds() const override { return log_; }
  QWidget& TableWindow() override { return window_; }
  void HoldCards(std::uint8_t) override {}
  void AddTableKeys(QWidget&) override {}

 private:
  double errs_;
  const odds::Tables& tables_;
  std::mt19937 random_{17};
  std::vector<CardCode> deck_ = std::vector<CardCode>(kDeckSize);
  GameState state_;
  session::RoundLog log_;
  QWidget window_;
};

// Times every event the window's thread handles; the longest since the last Take().
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    QElapsedTimer clock;
    clock.start();
    const int type = event->type();
    const bool done = QApplication::notify(receiver, event);
    const double ms = Ms(clock.nsecsElapsed());
    longest = std::max(longest, ms);
    // DRAWLET_BENCH_SLOW=ms: each event longer than that, by its type and receiver.
    if (slow > 0 && ms > slow) std::fprintf(stderr, "    slow event: type %d to %s (%s): %.2f ms\n", type,
                                          receiver->metaObject()->className(),
                                          qPrintable(receiver->objectName() + QLatin1Char('<') +
                                                     (receiver->parent() ? receiver->parent()->objectName() + QLatin1Char('<') +
                                                      (receiver->parent()->parent() ? receiver->parent()->parent()->objectName() : QString()) : QString())),
                                          ms);
    return done;
  }
  double Take() {
    const double l = longest;
    longest = 0;
    return l;
  }
  double longest = 0;
  double slow = qEnvironmentVariableIntValue("DRAWLET_BENCH_SLOW");
};

TimedApplication& App() { return *static_cast<TimedApplication*>(QCoreApplication::instance()); }

// The longest of: `action` itself (as the handler of a press runs it) and every event it leaves
// to the window's thread, handled until the queue is empty.
template <typename F>
double Longest(F&& action) {
  App().Take();
  QElapsedTimer clock;
  clock.start();
  action();
  const double own = Ms(clock.nsecsElapsed());
  QCoreApplication::processEvents();
  return std::max(own, App().Take());
}

struct Row {
  std::string what;
  double ms;
};

void Run(std::size_t rounds, double errs, const odds::Tables& tables) {
  QElapsedTimer setup;
  setup.start();
  LogTable table(rounds, errs, tables);
  const session::RoundLog& log = table.Rounds();
  std::printf("%zu rounds, %s (%.0f s to deal them):\n", rounds,
              errs >= 1.0 ? "every one a mistake" : "a player who errs in a tenth of the rounds", setup.elapsed() / 1000.0);
  std::vector<Row> rows;
  const long rssBefore = RssKiB();

  std::unique_ptr<ui::OddsWindow> window;
  rows.push_back({"opening the window", Longest([&] {
                    // As the table opens it: placed beside the table window, then shown.
                    window = std::make_unique<ui::OddsWindow>(table);
                    window->PlaceBesideTable();
                    window->show();
                  })});
  ui::OddsWindow& w = *window;
  // The backlog, off the window's thread, comes back in parts: the longest event meanwhile.
  QElapsedTimer since;
  since.start();
  App().Take();
  // Waiting blocks until the next event: the window's thread takes no processor from the backlog.
  while (!w.SessionComplete() && since.elapsed() < 1200000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double backlogMs = Ms(since.nsecsElapsed());
  rows.push_back({"while the backlog comes back (every event)", App().Take()});
  const coach::SessionWalk& walk = w.Walk();
  const std::size_t mistakes = walk.Mistakes().Size();

  double round = 0;
  for (int i = 0; i < 100; ++i) {
    round = std::max(round, Longest([&] {
      table.AddRound();
      w.Refresh();
    }));
  }
  rows.push_back({"a new round (the longest of 100)", round});

  ui::CoachSection& coach = *w.Coach();
  QTabWidget* tabs = coach.Tabs();
  double tab = 0;
  for (int i = 0; i < tabs->count(); ++i) tab = std::max(tab, Longest([&] { tabs->setCurrentIndex(i); }));
  tab = std::max(tab, Longest([&] { tabs->setCurrentWidget(coach.MistakesView()); }));
  rows.push_back({"switching tabs (each tab)", tab});

  ui::MistakesPanel& panel = *coach.MistakesView();
  QHeaderView* head = panel.List()->horizontalHeader();
  double sort = 0;
  for (int i = 0; i < 2; ++i) sort = std::max(sort, Longest([&] { emit head->sectionClicked(ui::MistakesModel::CostColumn); }));
  rows.push_back({"sorting the mistakes by cost (both ways)", sort});

  double select = 0;
  const int count = panel.List()->model()->rowCount();
  for (const int row : {0, count / 2, count - 1, 1}) {
    if (row < 0 || row >= count) continue;
    select = std::max(select, Longest([&] { panel.List()->setCurrentIndex(panel.List()->model()->index(row, 0)); }));
  }
  rows.push_back({"selecting a mistake (its hand's holds shown)", select});

  double line = 0;
  for (int row = 1; row < std::min(panel.Lines()->topLevelItemCount(), 6); ++row) {
    line = std::max(line, Longest([&] { panel.Lines()->setCurrentItem(panel.Lines()->topLevelItem(row)); }));
  }
  line = std::max(line, Longest([&] { panel.Lines()->setCurrentItem(panel.Lines()->topLevelItem(0)); }));
  rows.push_back({"picking a chart line (its mistakes listed)", line});

  QTemporaryDir dir;
  QSignalSpy saved(&panel, &ui::MistakesPanel::saved);
  QElapsedTimer saving;
  saving.start();
  double save = Longest([&] { panel.SaveInBackground(dir.filePath(QStringLiteral("mistakes.csv"))); });
  App().Take();
  while (saved.count() == 0 && saving.elapsed() < 1200000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  save = std::max(save, App().Take());
  const double savedMs = Ms(saving.nsecsElapsed());
  rows.push_back({"saving the CSV (the press, and every event until it is saved)", save});

  const long rssAfter = RssKiB();
  const std::size_t listBytes = walk.Mistakes().BytesHeld();
  rows.push_back({"Reset", Longest([&] { w.ResetSession(); })});

  for (const Row& r : rows) std::printf("  %-66s %8.2f ms\n", r.what.c_str(), r.ms);
  std::printf("  the backlog all in after %.0f ms off the window's thread; the CSV (%lld bytes) saved after %.0f ms\n",
              backlogMs, static_cast<long long>(QFileInfo(dir.filePath(QStringLiteral("mistakes.csv"))).size()), savedMs);
  std::printf("  %zu mistakes; memory: %zu bytes a logged round (the log holds %zu bytes), %zu bytes a mistake"
              " (the list holds %.1f MB); RSS %ld -> %ld KiB with the window open and filled\n",
              mistakes, sizeof(session::RoundRecord), log.BytesHeld(), coach::MistakeList::kBytesPerMistake,
              static_cast<double>(listBytes) / 1e6, rssBefore, rssAfter);
  window.reset();

  // The same rounds taken in one pass on one thread, as the window's walk would at once.
  QElapsedTimer pass;
  pass.start();
  const coach::RoundsTaken all = coach::TakeRounds(log.From(0), &tables, {}, {}, nullptr);
  std::printf("  the same rounds taken in one pass on one thread: %.0f ms, %zu mistakes\n\n", Ms(pass.nsecsElapsed()),
              all.mistakes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is made, into a file too
  TimedApplication application(argc, argv);
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
  if (sizes.empty()) sizes = {50000, 1000000};
  // The Odds window opens from the table's Help menu: the table is on the screen and painted
  // first, as in the game (its settings in a folder of the bench's own, its beep silent), so
  // the first window's figures do not take in the process's own start (the font database) or
  // the table's.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  SeededCardGenerator cards(2026);
  TForm1 game(cards);
  game.SetAlertSound([] {});
  game.show();
  if (!QTest::qWaitForWindowExposed(&game)) return 1;
  // And what the table does once it is on the screen (its icon read, on a first run its
  // options waited onto the disk) is done before the figures start.
  QElapsedTimer shown;
  shown.start();
  while (game.windowIcon().isNull() && shown.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  QCoreApplication::processEvents();
  const auto tables = odds::BuildTables(0);
  for (std::size_t n : sizes) {
    Run(n, 1.0, *tables);
    Run(n, 0.1, *tables);
  }
  return 0;
}
