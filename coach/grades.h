// Grades of a stretch of play by chart line: for each line that decides a hand, how many
// decisions it decided, how many of them were errors (a hold worth less than the best), how
// many were made after a hint, and what the errors gave away per credit staked; and the
// stretch as a whole in the figures a player knows: errors per 100 hands, credits given away
// per 100 hands at a stake of 1, the share of decisions right. Live play and the drill keep
// one each.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart_lines.h"
#include "credits.h"
#include "odds.h"

namespace drawlet::coach {

// One decision as the grades take it.
struct Decision {
  std::optional<ChartLine> deciding;  // the line that decides the hand; nullopt: no chart yet
  ExactCredits cost;                  // what the hold gave away at a stake of 1; 0 for a best hold
  bool assisted = false;              // made after a hint: never counted as right
};

// The decision of holding `held` in a hand of the 32 ranked `holds` (AnalyseHand).
Decision DecisionOf(const std::array<odds::HoldValue, 32>& holds, std::uint8_t held,
                    const std::optional<ChartLine>& deciding, bool assisted);

// The figures of a group of decisions: a chart line's, or the whole stretch's.
struct Grade {
  int decisions = 0;
  int errors = 0;    // the hold was worth less than the best
  int assisted = 0;  // made after a hint, errors among them
  int assistedErrors = 0;  // made after a hint and still an error
  ExactCredits givenAway;  // by the errors, at a stake of 1

  // Neither an error nor made after a hint.
  int Right() const;
  double ErrorsPer100() const;     // errors per 100 hands; 0 before any
  double GivenAwayPer100() const;  // credits given away per 100 hands at a stake of 1
  double ShareRight() const;       // right decisions over all of them, 0..1; 0 before any
  void Add(const Decision& decision);
  bool operator==(const Grade&) const = default;
};

struct LineGrade {
  std::optional<ChartLine> line;  // nullopt: the decisions made before a chart was there
  Grade grade;
  bool operator==(const LineGrade&) const = default;
};

class Grades {
 public:
  void Add(const Decision& decision);
  void Reset();

  const Grade& Whole() const { return whole_; }
  // The lines that decided at least one hand, worst first: the most credits given away, then
  // the most errors, then the line higher on the chart; decisions without a chart come last
  // among equals.
  std::vector<LineGrade> Lines() const;
  // The grade of one line (nullopt: the decisions without a chart); empty if it decided none.
  Grade Of(const std::optional<ChartLine>& line) const;

 private:
  Grade whole_;
  std::vector<LineGrade> lines_;  // by line number
  Grade unlined_;
};

}  // namespace drawlet::coach
