// The mistakes list and its CSV form.
#include "mistakes.h"

#include <algorithm>
#include <charconv>

namespace drawlet::coach {

std::string LineText(const std::optional<ChartLine>& line) {
  if (!line) return "no line: never the best hold";
  return "line " + std::to_string(line->number) + ": " + line->words;
}

std::optional<Mistake> MistakeOf(std::span<const CardCode, kHandSize> hand, std::uint8_t held, int bet,
                                 const std::array<odds::HoldValue, 32>& holds, const ChartReader& chart) {
  const int row = RowOf(holds, held);
  if (row < 0) return std::nullopt;
  const ExactCredits cost = Cost(holds[0], holds[static_cast<std::size_t>(row)], bet);
  if (cost.units <= 0) return std::nullopt;
  Mistake m;
  std::copy(hand.begin(), hand.end(), m.hand.begin());
  m.held = held;
  m.best = holds[0].mask;
  m.bet = bet;
  m.cost = cost;
  if (chart.Ready()) {
    m.charted = true;
    m.heldLine = chart.lineOf(hand, held);
    m.bestLine = chart.deciding(hand);
  }
  return m;
}

void MistakeList::Add(Mistake mistake) {
  mistake.order = ++added_;
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), mistake,
                                   [](const Mistake& a, const Mistake& b) { return a.cost > b.cost; });
  entries_.insert(at, std::move(mistake));
}

void MistakeList::FillLines(const ChartReader& chart) {
  if (!chart.Ready()) return;
  for (Mistake& m : entries_) {
    if (m.charted) continue;
    m.heldLine = chart.lineOf(m.hand, m.held);
    m.bestLine = chart.deciding(m.hand);
    m.charted = true;
  }
}

std::string CardsText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  std::string text;
  for (int i = 0; i < kHandSize; ++i) {
    if ((mask & (1u << i)) == 0) continue;
    if (!text.empty()) text += ' ';
    text += odds::CardText(hand[static_cast<std::size_t>(i)]);
  }
  return text.empty() ? "nothing" : text;
}

std::string CostText(ExactCredits cost) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, cost.Value());
  return std::string(buffer, result.ptr);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string MistakeList::Csv() const {
  std::string csv = "Hand,Stake,Held,Best hold,Cost (credits),Line of the hold,Line that decides\r\n";
  for (const Mistake& m : entries_) {
    const std::string fields[] = {
        CardsText(m.hand, 31), std::to_string(m.bet), CardsText(m.hand, m.held), CardsText(m.hand, m.best),
        CostText(m.cost), m.charted ? LineText(m.heldLine) : std::string(),
        m.charted && m.bestLine ? LineText(m.bestLine) : std::string(),
    };
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) csv += ',';
      csv += CsvField(f);
      first = false;
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace drawlet::coach
