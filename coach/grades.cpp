// Grades by chart line.
#include "grades.h"

#include <algorithm>

namespace drawlet::coach {

Decision DecisionOf(const std::array<odds::HoldValue, 32>& holds, std::uint8_t held,
                    const std::optional<ChartLine>& deciding, bool assisted) {
  Decision d;
  d.deciding = deciding;
  d.assisted = assisted;
  // Row 0 is the best hold, so only a later row can cost anything. A missing row (negative) and a
  // hold that ties the best both leave cost at zero, so neither counts as an error.
  const int row = RowOf(holds, held);
  if (row > 0) {
    const ExactCredits cost = Cost(holds[0], holds[static_cast<std::size_t>(row)], 1);
    if (cost.units > 0) d.cost = cost;
  }
  return d;
}

int Grade::Right() const {
  // An error made after a hint counts once, among the errors.
  return decisions - errors - assisted + assistedErrors;
}

double Grade::ErrorsPer100() const {
  return decisions == 0 ? 0.0 : 100.0 * errors / decisions;
}

double Grade::GivenAwayPer100() const {
  // Example: 0.5 credits given away over 20 decisions gives 100 × 0.5 / 20 = 2.5 per 100 hands.
  return decisions == 0 ? 0.0 : 100.0 * givenAway.Value() / decisions;
}

double Grade::ShareRight() const {
  return decisions == 0 ? 0.0 : static_cast<double>(Right()) / decisions;
}

void Grade::Add(const Decision& decision) {
  ++decisions;
  const bool error = decision.cost.units > 0;
  if (error) {
    ++errors;
    givenAway += decision.cost;
  }
  if (decision.assisted) {
    ++assisted;
    if (error) ++assistedErrors;
  }
}

void Grades::Add(const Decision& decision) {
  whole_.Add(decision);
  if (!decision.deciding) {
    unlined_.Add(decision);
    return;
  }
  const int number = decision.deciding->number;
  // lines_ stays sorted by line number. lower_bound finds the line's grade or the place to insert
  // a new one, and Lines() relies on that order to break ties.
  auto at = std::lower_bound(lines_.begin(), lines_.end(), number,
                             [](const LineGrade& g, int n) { return g.line->number < n; });
  if (at == lines_.end() || at->line->number != number) at = lines_.insert(at, LineGrade{decision.deciding, {}});
  at->grade.Add(decision);
}

void Grades::Reset() {
  whole_ = {};
  lines_.clear();
  unlined_ = {};
}

std::vector<LineGrade> Grades::Lines() const {
  std::vector<LineGrade> lines = lines_;
  // The unlined grade is appended after every charted line, and stable_sort keeps it there, so
  // among equals it comes last.
  if (unlined_.decisions > 0) lines.push_back(LineGrade{std::nullopt, unlined_});
  std::stable_sort(lines.begin(), lines.end(), [](const LineGrade& a, const LineGrade& b) {
    if (a.grade.givenAway != b.grade.givenAway) return a.grade.givenAway > b.grade.givenAway;
    return a.grade.errors > b.grade.errors;  // equal: by line number, as kept
  });
  return lines;
}

Grade Grades::Of(const std::optional<ChartLine>& line) const {
  if (!line) return unlined_;
  // A linear search by line number. A line that decided nothing yields a default Grade with all
  // counts zero.
  for (const LineGrade& g : lines_) {
    if (g.line->number == line->number) return g.grade;
  }
  return {};
}

}  // namespace drawlet::coach
