// The game's strategy charts for the Odds window.
#include "game_charts.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "carried.h"
#include "carried_explanation.h"
#include "chart_examples.h"
#include "odds_figures.h"
#include "strategy.h"

namespace drawlet::coach {

namespace {

struct Made {
  std::mutex mutex;
  std::shared_ptr<const strategy::ChartSet> charts;
  std::array<std::shared_ptr<const ChartBook>, 3> books{};
  odds::PayTable payTable;  // the game's, a copy that outlives the program's statics
};

ChartLine LineAt(const strategy::Chart& chart, int index) {
  const strategy::Line& line = chart.lines[static_cast<std::size_t>(index)];
  return {index + 1, line.words, line.held};
}

// The book of one length. The readers keep the set alive and need no engine tables: a hand's
// values are worked out only where two holds of one line have the same ranks.
std::shared_ptr<const ChartBook> BookOf(std::shared_ptr<const strategy::ChartSet> set, const odds::PayTable* payTable,
                                        strategy::Length l,
                                        std::optional<strategy::ChartExplanation> explained = std::nullopt) {
  const strategy::Chart& chart = set->Get(l);
  auto book = std::make_shared<ChartBook>();
  const strategy::ChartScore& score = set->ScoreOf(l);
  for (int i = 0; i < static_cast<int>(chart.lines.size()); ++i) {
    book->lines.push_back(LineAt(chart, i));
    const strategy::LineFigures& f = score.lines[static_cast<std::size_t>(i)];
    book->figures.push_back({chart.lines[static_cast<std::size_t>(i)].ties, f.value, f.DecidesPercent()});
  }
  book->summary = strategy::ScoreText(score);
  char brief[96];
  std::snprintf(brief, sizeof brief, "Loss %.4f %%", score.LossPercent());
  book->brief = brief;
  ExplainLater(*book, set, l, payTable, std::move(explained));
  book->reader.deciding = [set, l, payTable](std::span<const CardCode, kHandSize> hand) -> std::optional<ChartLine> {
    const strategy::Chart& c = set->Get(l);
    const strategy::Decision d = strategy::Decide(c, hand, *payTable);
    if (d.line < 0) return std::nullopt;
    return LineAt(c, d.line);
  };
  book->reader.lineOf = [set, l](std::span<const CardCode, kHandSize> hand, std::uint8_t mask) -> std::optional<ChartLine> {
    const strategy::Chart& c = set->Get(l);
    const int line = strategy::LineOfHold(c, hand, mask);
    if (line < 0) return std::nullopt;
    return LineAt(c, line);
  };
  return book;
}

// Made once and never destroyed: the program may end while a thread still uses it.
Made& Kept() {
  static Made* const made = [] {
    auto* m = new Made;
    m->payTable = session::GamePayTable();
    if (auto set = strategy::ReadCarried(strategy::CarriedGameChartsText(), m->payTable)) {
      m->charts = std::make_shared<const strategy::ChartSet>(std::move(*set));
      for (const strategy::Length l : strategy::kLengths) {
        // Explained when they were made: their example hands and words come with them.
        m->books[static_cast<std::size_t>(l)] = BookOf(
            m->charts, &m->payTable, l, strategy::ReadCarriedExplanation(strategy::CarriedGameExplanationText(), m->charts->Get(l)));
      }
    }
    return m;
  }();
  return *made;
}

}  // namespace

ChartMaker GameCharts() {
  Kept();  // read on the window's thread, before any work starts
  auto ready = [](ChartLength length) { return Kept().books[static_cast<std::size_t>(length)]; };
  auto make = [](ChartLength length, const odds::Tables& tables) {
    Made& made = Kept();
    const auto l = static_cast<strategy::Length>(static_cast<int>(length));
    if (made.books[static_cast<std::size_t>(length)]) return *made.books[static_cast<std::size_t>(length)];
#if defined(__linux__)
    setpriority(PRIO_PROCESS, 0, 5);  // below the table in the queue for the processor
#endif
    std::shared_ptr<const strategy::ChartSet> set;
    {
      const std::lock_guard lock(made.mutex);
      if (!made.charts) made.charts = std::make_shared<const strategy::ChartSet>(strategy::MakeCharts(made.payTable, tables));
      set = made.charts;
    }
    return *BookOf(set, &made.payTable, l);
  };
  return ChartMaker(std::move(make), std::move(ready));
}

}  // namespace drawlet::coach
