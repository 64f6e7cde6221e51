// The Odds window's memory as every tab is opened: its resident set with the window open and
// its figures in, then after each tab has been shown (the chart at each length among them),
// with the peak. Offscreen; a short session of scripted rounds on the table.
//
//   odds_tabs_bench [ROUNDS]     (default 200)
// odds_tabs_bench_made is the same window without the charts the program carries: they are
// made from the engine's tables as the window first wants them, for comparison.
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "carried.h"
#include "carried_explanation.h"
#include "chart_panel.h"
#include "coach_section.h"
#include "game_charts.h"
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
    for (std::size_t i = 0; i < rounds; ++i) {
      std::iota(deck.begin(), deck.end(), 1);
      std::shuffle(deck.begin(), deck.end(), random);
      log_.Add(session::RoundRecord({deck[0], deck[1], deck[2], deck[3], deck[4]},
                                    static_cast<std::uint8_t>(random() % 32), static_cast<int>(random() % kHandCodes),
                                    1 + static_cast<int>(random() % kMaxBet)));
    }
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

// VmRSS and VmHWM of this process, in KiB.
long Status(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
  }
  return -1;
}

void Settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

#if defined(DRAWLET_BENCH_WITHOUT_CARRIED_CHARTS)
// Stands for the carried charts and their explanation: none, so that the window makes them.
const char* drawlet::strategy::CarriedGameChartsText() { return ""; }
const char* drawlet::strategy::CarriedGameExplanationText() { return ""; }
#endif

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::size_t rounds = argc > 1 ? static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10)) : 200;
  LogTable table(rounds);
  ui::OddsWindow window(table);
  window.show();
  QElapsedTimer since;
  since.start();
  while ((!window.SessionComplete() || !window.TableFigures()) && since.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  Settle(500);
  const long open = Status("VmRSS:"), openPeak = Status("VmHWM:");
  std::printf("window open, its figures in (%zu rounds): resident %ld KiB, peak %ld KiB\n", rounds, open, openPeak);
  QTabWidget* tabs = window.Coach()->Tabs();
  ui::ChartPanel* chart = window.Coach()->Chart();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    if (tabs->currentWidget() == chart) {
      for (const auto length : {ui::ChartLength::Short, ui::ChartLength::Full, ui::ChartLength::Standard}) {
        chart->SetLength(length);
        since.restart();
        while (!chart->Ready() && since.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      }
    }
    Settle(300);
    std::printf("  tab %d (%s): resident %ld KiB\n", i, tabs->tabText(i).toUtf8().constData(), Status("VmRSS:"));
  }
  Settle(500);
  const long after = Status("VmRSS:"), peak = Status("VmHWM:");
  std::printf("every tab opened: resident %ld KiB (%+ld KiB), peak %ld KiB (%+ld KiB over the open window's peak)\n",
              after, after - open, peak, peak - openPeak);
  return 0;
}
