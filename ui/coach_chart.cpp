// The game's strategy charts for the Odds window.
#include "coach_chart.h"

#include <memory>
#include <mutex>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "odds_figures.h"
#include "strategy.h"

namespace drawlet::ui {

namespace {

// One chart set is made per run, on the first call, while that call holds the lock. Callers on any
// thread wait for it and then share the same set.
std::shared_ptr<const strategy::ChartSet> Charts() {
  static std::mutex once;
  static std::shared_ptr<const strategy::ChartSet> made;
  const std::lock_guard lock(once);
  if (!made) made = std::make_shared<const strategy::ChartSet>(strategy::MakeCharts(session::GamePayTable(), odds::SharedTables()));
  return made;
}

coach::ChartLine LineAt(const strategy::Chart& chart, int index) {
  return {index + 1, chart.lines[static_cast<std::size_t>(index)].words};
}

}  // namespace

ChartMaker GameCharts() {
  return [](ChartLength length) {
#if defined(__linux__)
    // This runs on Linux only; elsewhere the maker runs at the usual priority.
    setpriority(PRIO_PROCESS, 0, 5);  // below the table in the queue for the processor
#endif
    const std::shared_ptr<const strategy::ChartSet> set = Charts();
    // The value passes through int unchanged, so ChartLength and strategy::Length must number
    // their lengths alike.
    const auto l = static_cast<strategy::Length>(static_cast<int>(length));
    const strategy::Chart& chart = set->Get(l);
    ChartBook book;
    for (int i = 0; i < static_cast<int>(chart.lines.size()); ++i) book.lines.push_back(LineAt(chart, i));
    // The readers keep the set alive; the tables are built by then.
    book.reader.deciding = [set, l](std::span<const CardCode, kHandSize> hand) -> std::optional<coach::ChartLine> {
      const strategy::Chart& c = set->Get(l);
      const strategy::Decision d = strategy::Decide(c, hand, session::GamePayTable(), &odds::SharedTables());
      // A negative line means no chart line decides the hand, so the reader gives no line.
      if (d.line < 0) return std::nullopt;
      return LineAt(c, d.line);
    };
    book.reader.lineOf = [set, l](std::span<const CardCode, kHandSize> hand,
                                  std::uint8_t mask) -> std::optional<coach::ChartLine> {
      const strategy::Chart& c = set->Get(l);
      const int line = strategy::LineOfHold(c, hand, mask);
      if (line < 0) return std::nullopt;
      return LineAt(c, line);
    };
    return book;
  };
}

}  // namespace drawlet::ui
