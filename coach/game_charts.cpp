// The game's strategy charts for the Odds window.
#include "game_charts.h"

#include <cstdio>
#include <memory>
#include <mutex>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "chart_examples.h"
#include "odds_figures.h"
#include "strategy.h"

namespace drawlet::coach {

namespace {

struct Made {
  std::mutex mutex;
  std::shared_ptr<const strategy::ChartSet> charts;
  odds::PayTable payTable;  // the game's, a copy that outlives the program's statics
};

// Made once and never destroyed: the program may end while a thread still uses it.
Made& Kept() {
  static Made* const made = [] {
    auto* m = new Made;
    m->payTable = session::GamePayTable();
    return m;
  }();
  return *made;
}

std::shared_ptr<const strategy::ChartSet> Charts(const odds::Tables& tables) {
  Made& made = Kept();
  const std::lock_guard lock(made.mutex);
  if (!made.charts) made.charts = std::make_shared<const strategy::ChartSet>(strategy::MakeCharts(made.payTable, tables));
  return made.charts;
}

ChartLine LineAt(const strategy::Chart& chart, int index) {
  return {index + 1, chart.lines[static_cast<std::size_t>(index)].words};
}

}  // namespace

ChartMaker GameCharts() {
  Kept();  // the pay table copied on the window's thread, before any work starts
  return [](ChartLength length, const odds::Tables& tables) {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, 0, 5);  // below the table in the queue for the processor
#endif
    const std::shared_ptr<const strategy::ChartSet> set = Charts(tables);
    const auto l = static_cast<strategy::Length>(static_cast<int>(length));
    const strategy::Chart& chart = set->Get(l);
    ChartBook book;
    const strategy::ChartScore& score = set->ScoreOf(l);
    for (int i = 0; i < static_cast<int>(chart.lines.size()); ++i) {
      book.lines.push_back(LineAt(chart, i));
      const strategy::LineFigures& f = score.lines[static_cast<std::size_t>(i)];
      book.figures.push_back({chart.lines[static_cast<std::size_t>(i)].ties, f.value, f.DecidesPercent()});
    }
    book.summary = strategy::ScoreText(score);
    char brief[96];
    std::snprintf(brief, sizeof brief, "Loss %.4f %%", score.LossPercent());
    book.brief = brief;
    AddExamples(book, chart, Kept().payTable, tables);
    // The readers keep the set alive; the tables are kept for the run.
    book.reader.deciding = [set, l, tables = &tables](std::span<const CardCode, kHandSize> hand) -> std::optional<ChartLine> {
      const strategy::Chart& c = set->Get(l);
      const strategy::Decision d = strategy::Decide(c, hand, Kept().payTable, tables);
      if (d.line < 0) return std::nullopt;
      return LineAt(c, d.line);
    };
    book.reader.lineOf = [set, l](std::span<const CardCode, kHandSize> hand,
                                  std::uint8_t mask) -> std::optional<ChartLine> {
      const strategy::Chart& c = set->Get(l);
      const int line = strategy::LineOfHold(c, hand, mask);
      if (line < 0) return std::nullopt;
      return LineAt(c, line);
    };
    return book;
  };
}

}  // namespace drawlet::coach
