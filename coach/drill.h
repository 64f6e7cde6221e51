// The drill: practice hands from a generator of its own (never the game's), dealt more often
// where the player goes wrong and where the best two holds are close; or, in a lesson, only
// hands decided by the lines picked and close calls against them. Its accuracy and the
// credits it lost per 100 decisions; each answer with its hold's line and the best hold's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <optional>
#include <span>
#include <vector>

#include "chart_lines.h"
#include "credits.h"
#include "game_state.h"
#include "grades.h"
#include "odds.h"

namespace drawlet::coach {

// The kind of a hand, as the drill counts the player's mistakes: the number of the chart line
// that decides it, once a chart is there (SetChart); until then BuiltInKind.
using HandKind = std::function<int(std::span<const CardCode, kHandSize> hand, const std::array<odds::HoldValue, 32>& holds)>;
// The best hold's category of the dealt cards kept and how many cards it keeps: 11 * kept + category.
int BuiltInKind(std::span<const CardCode, kHandSize> hand, const std::array<odds::HoldValue, 32>& holds);

struct DrillHand {
  std::array<CardCode, kHandSize> cards{};
  std::array<odds::HoldValue, 32> holds{};
  int kind = 0;
  ExactCredits gap;  // the best hold against the second best, per credit staked
  std::optional<ChartLine> line;  // with a chart: the line that decides the hand
};

struct DrillAnswer {
  bool best = false;  // the hold was worth as much as the best
  ExactCredits cost;  // at the drill's stake
  std::uint8_t hold = 0;
  std::uint8_t bestMask = 0;
  bool charted = false;               // the lines below were read from a chart
  std::optional<ChartLine> heldLine;  // nullopt: the hold is on no line
  std::optional<ChartLine> bestLine;  // the line that decides the hand
};

struct DrillStats {
  int decisions = 0;
  int best = 0;
  ExactCredits lost;
  double Accuracy() const { return decisions ? 100.0 * best / decisions : 0.0; }  // per cent
  double LostPer100() const { return decisions ? 100.0 * lost.Value() / decisions : 0.0; }
  bool operator==(const DrillStats&) const = default;
};

class Drill {
 public:
  // tables: the engine's tables, or nullptr (slower); kind: empty for BuiltInKind.
  Drill(std::uint64_t seed, odds::PayTable table, int bet = 1, const odds::Tables* tables = nullptr,
        HandKind kind = {});

  const DrillHand& Deal();  // a new hand
  bool Dealt() const { return dealt_; }
  const DrillHand& Hand() const { return hand_; }
  // The player's hold for the hand dealt; the hand is then done (Deal the next). A Submit
  // with no hand dealt answers a default and counts nothing.
  DrillAnswer Submit(std::uint8_t hold);

  const DrillStats& Stats() const { return stats_; }
  void Reset();  // the figures, the grades and the kinds' counts; the generator runs on

  void SetTables(const odds::Tables* tables) { tables_ = tables; }
  void SetKind(HandKind kind);
  // The chart the drill reads: a hand's kind is then the line that decides it, and the answers
  // name their lines. The lesson, the kinds' counts and any SetKind start again, and so do the
  // grades by line when another chart replaces one.
  void SetChart(ChartReader chart);
  const ChartReader& Chart() const { return chart_; }

  // A lesson: from the next Deal, only hands decided by these lines of the chart (their
  // numbers) and close calls against them; empty, or no chart, is the free drill.
  void SetLesson(std::vector<int> lines);
  const std::vector<int>& Lesson() const { return lesson_; }
  bool InLesson() const { return !lesson_.empty() && chart_.Ready(); }
  // A hand a lesson deals: decided by one of its lines, or a close call against them (a hold on
  // one of them within kClose of the best).
  bool Teaches(const DrillHand& hand) const;
  // The drill's grades by the line that decides each hand (at a stake of 1), since the chart
  // was first set or changed.
  const Grades& LineGrades() const { return grades_; }
  // The lines the player gets wrong most, worst first as the grades go, at most `count`; only
  // lines with an error.
  std::vector<int> WeakestLines(int count) const;

  // How strongly a hand is wanted, 1 .. kMaxWeight: more for a kind the player gets wrong
  // (by its share of wrong answers), more for a close call.
  double Weight(const DrillHand& hand) const;
  static constexpr double kMaxWeight = 12.0;
  // A close call, per credit staked: the best hold and another within this much.
  static constexpr ExactCredits kClose{kUnitsPerCredit / 10};

 private:
  std::array<CardCode, kHandSize> Cards();
  DrillHand Analysed(const std::array<CardCode, kHandSize>& cards) const;
  DrillHand Candidate();
  DrillHand LessonHand();
  bool Taught(int line) const;
  bool CloseCall(const DrillHand& hand) const;

  std::mt19937_64 engine_;
  odds::PayTable table_;
  int bet_;
  const odds::Tables* tables_;
  HandKind kind_;
  ChartReader chart_;
  std::vector<int> lesson_;
  bool dealt_ = false;
  DrillHand hand_;
  DrillStats stats_;
  Grades grades_;
  struct Tally {
    int seen = 0;
    int wrong = 0;
  };
  std::map<int, Tally> kinds_;
};

}  // namespace drawlet::coach
