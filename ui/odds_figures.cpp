// The Odds window's figures from the engine.
#include "odds_figures.h"

#include <stdexcept>

namespace drawlet::ui {

// Built once, on the first call, and the same object is returned to every caller after that.
const odds::PayTable& GamePayTable() {
  static const odds::PayTable table = *odds::Preset("drawlet");
  return table;
}

int RankedHolds::RowOf(std::uint8_t mask) const {
  if (!valid) return -1;
  for (int row = 0; row < kHolds; ++row) {
    if (holds[static_cast<std::size_t>(row)].mask == mask) return row;
  }
  return -1;
}

// The holds keep AnalyseHand's order. A hold equal in value to the one above takes its rank and
// marks both as shared, so values A > B = C > D rank 1, 2, 2, 4.
RankedHolds RankHolds(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables) {
  RankedHolds r;
  try {
    r.holds = odds::AnalyseHand(hand, GamePayTable(), tables);
  } catch (const std::invalid_argument&) {
    return r;  // not five distinct cards: nothing to rank
  }
  r.valid = true;
  std::copy(hand.begin(), hand.end(), r.hand.begin());
  for (std::size_t i = 0; i < r.holds.size(); ++i) {
    const bool sameAsAbove = i > 0 && odds::SameValue(r.holds[i], r.holds[i - 1]);
    r.rank[i] = sameAsAbove ? r.rank[i - 1] : static_cast<int>(i) + 1;
    if (sameAsAbove) r.shared[i] = r.shared[i - 1] = true;
  }
  return r;
}

void ExpectedCredits::Add(const odds::HoldValue& hold, int bet) {
  byDrawn.at(static_cast<std::size_t>(hold.drawn)) += hold.payoutSum * bet;
}

// Each bucket keeps the payout totals for one count of drawn cards. Dividing each by its
// odds::kDraws entry and summing gives the expectation.
double ExpectedCredits::Value() const {
  double sum = 0;
  for (std::size_t k = 0; k < byDrawn.size(); ++k) {
    sum += static_cast<double>(byDrawn[k]) / static_cast<double>(odds::kDraws[k]);
  }
  return sum;
}

// Rounds, stakes, wins and in-range hand codes are always counted. The chosen and best
// expectations are added only when the round's hold is found among valid ranked holds, and a hold
// tied in value with the best is not counted in notBest.
void SessionFigures::Add(const RoundRecord& round, const RankedHolds& holds) {
  ++rounds;
  staked += round.bet;
  won += round.win;
  if (round.handCode >= 0 && round.handCode < kHandCodes) ++got[static_cast<std::size_t>(round.handCode)];
  const int row = holds.RowOf(round.hold);
  if (row < 0) return;
  const odds::HoldValue& drawn = holds.holds[static_cast<std::size_t>(row)];
  chosen.Add(drawn, round.bet);
  best.Add(holds.Best(), round.bet);
  if (!odds::SameValue(drawn, holds.Best())) ++notBest;
}

double HandCodeProbability(const odds::TableReturn& table, int handCode) {
  return table.HandCodeProbability(handCode);
}

}  // namespace drawlet::ui
