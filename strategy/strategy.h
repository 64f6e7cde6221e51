// Strategy charts for any pay table: an ordered list of hold patterns; for a dealt hand the
// player holds the highest line present. The charts are generated from the exact values of
// every hold of every deal, and scored exactly over all 2,598,960 deals. Plain C++20, no Qt.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game_state.h"  // CardCode
#include "odds.h"
#include "pattern.h"
#include "words.h"

namespace drawlet::strategy {

enum class Length { Short, Standard, Full };
inline constexpr std::array<Length, 3> kLengths = {Length::Short, Length::Standard, Length::Full};
inline constexpr int kShortLines = 12;     // at most, "Draw five" included
inline constexpr int kStandardLines = 18;  // at most
std::string_view LengthName(Length length);  // "short", "standard", "full"
std::optional<Length> ParseLength(std::string_view text);

struct Chart {
  odds::PayTable table;  // the table it was made for
  PatternRules rules;    // what its patterns tell apart (from that table)
  Length length = Length::Full;
  std::vector<Line> lines;  // highest first; the last one is present in every deal ("Draw five",
                            // or "Any two suited cards")
};

// What one line does over all deals.
struct LineFigures {
  std::int64_t deals = 0;  // deals it decides, of 2,598,960
  double value = 0;        // mean expected payout per credit of the holds it decides
  double DecidesPercent() const;  // the share of all deals it decides
};

// A chart played on a table, exactly, over all 2,598,960 deals.
struct ChartScore {
  odds::Uint128 numerator = 0, denominator = 1;          // return per credit, reduced
  odds::Uint128 bestNumerator = 0, bestDenominator = 1;  // best play on the same table
  std::int64_t misplayed = 0;  // deals where the chart's hold is worth less than the best hold
  std::vector<LineFigures> lines;

  double Percent() const;
  double BestPercent() const;
  double LossPercent() const;  // of the stake
  double LossPer1000() const;  // credits per 1,000 rounds at stake 1
  double MisplayedPercent() const;
};

// A chart's figures in one sentence, for a window: "Return 390.8012 % (best play 390.8156 %):
// loss 0.0144 % of the stake, 0.14 credits per 1,000 rounds at stake 1; 0.10 % of deals
// misplayed."
std::string ScoreText(const ChartScore& score);

// Every deal class's holds with their patterns and exact values on one table: what charts are
// made from and scored on. Building it takes a few tenths of a second.
class TableData;
std::shared_ptr<const TableData> BuildTableData(const odds::PayTable& table, const PatternRules& rules,
                                                const odds::Tables& tables, int threads = 0);

// Scores a chart on the table `on` was built for; `on` must be built with chart.rules.
ChartScore ScoreChart(const Chart& chart, const TableData& on);

// The three charts of a table, shortest first, with their scores on that table.
struct ChartSet {
  std::array<Chart, 3> charts;  // by Length: short, standard, full
  std::array<ChartScore, 3> scores;
  const Chart& Get(Length l) const { return charts[static_cast<int>(l)]; }
  const ChartScore& ScoreOf(Length l) const { return scores[static_cast<int>(l)]; }
};
// threads: 0 = one per core.
ChartSet MakeCharts(const odds::PayTable& table, const odds::Tables& tables, int threads = 0);
ChartSet MakeCharts(const TableData& data, int threads = 0);

// The chart played on one hand: the line that decides it (index into chart.lines) and the
// cards kept (bit i: hand[i]). Two holds of one line with the same ranks (one card of a pair,
// say) go to the one worth more on `on`.
struct Decision {
  int line = -1;
  unsigned mask = 0;
};
Decision Decide(const Chart& chart, std::span<const CardCode, 5> hand, const odds::PayTable& on,
                const odds::Tables* tables = nullptr);
// The line a hold belongs to, or -1 where no line names it (the chart never holds it).
int LineOfHold(const Chart& chart, std::span<const CardCode, 5> hand, unsigned mask);

}  // namespace drawlet::strategy
