// Grades by chart line.
#include "grades.h"

#include <algorithm>

namespace drawlet::coach {

Decision DecisionOf(const std::array<odds::HoldValue, 32>& holds, std::uint8_t held,
                    const std::optional<ChartLine>& deciding, bool assisted) {
  Decision d;
  d.deciding = deciding;
  d.assisted = assisted;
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

void Grade::Add(const Grade& other) {
  decisions += other.decisions;
  errors += other.errors;
  assisted += other.assisted;
  assistedErrors += other.assistedErrors;
  givenAway += other.givenAway;
}

namespace {

bool LineBefore(const ChartLine& a, const ChartLine& b) {
  return a.number != b.number ? a.number < b.number : a.words < b.words;
}

}  // namespace

Grade& Grades::Slot(const std::optional<ChartLine>& line) {
  if (!line) return unlined_;
  auto at = std::lower_bound(lines_.begin(), lines_.end(), *line,
                             [](const LineGrade& g, const ChartLine& l) { return LineBefore(*g.line, l); });
  if (at == lines_.end() || *at->line != *line) at = lines_.insert(at, LineGrade{line, {}});
  return at->grade;
}

void Grades::Add(const Decision& decision) {
  whole_.Add(decision);
  Slot(decision.deciding).Add(decision);
}

void Grades::Add(const Grades& other) {
  whole_.Add(other.whole_);
  if (other.unlined_.decisions > 0) unlined_.Add(other.unlined_);
  for (const LineGrade& g : other.lines_) Slot(g.line).Add(g.grade);
}

void Grades::Reset() {
  whole_ = {};
  lines_.clear();
  unlined_ = {};
}

std::vector<LineGrade> Grades::Lines() const {
  std::vector<LineGrade> lines = lines_;
  if (unlined_.decisions > 0) lines.push_back(LineGrade{std::nullopt, unlined_});
  std::stable_sort(lines.begin(), lines.end(), [](const LineGrade& a, const LineGrade& b) {
    if (a.grade.givenAway != b.grade.givenAway) return a.grade.givenAway > b.grade.givenAway;
    return a.grade.errors > b.grade.errors;  // equal: by line number, as kept
  });
  return lines;
}

Grade Grades::Of(const std::optional<ChartLine>& line) const {
  if (!line) return unlined_;
  for (const LineGrade& g : lines_) {
    if (*g.line == *line) return g.grade;
  }
  return {};
}

}  // namespace drawlet::coach
