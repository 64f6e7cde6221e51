// The Odds window's figures from the engine.
#include "odds_figures.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace drawlet::session {

// Gives the Odds window the engine's view of one hand and the tally of a session. GamePayTable
// copies the "drawlet" preset onto the heap on first use. RankHolds asks the engine for a hand's
// 32 holds, best first, and gives neighbours of equal value one rank. SessionFigures counts play
// without the engine through AddPlay or SetPlay. AddHolds finds the drawn hold's row from the
// round's mask with RowOf and adds its expected credits and those of the best hold.
// ExpectedCredits keeps integer sums per number of cards drawn, so nothing is rounded until Value
// divides.
const odds::PayTable& GamePayTable() {
  // Never destroyed: work off the window's thread may still read it while the program ends.
  static const odds::PayTable* const table = new odds::PayTable(*odds::Preset("drawlet"));
  return *table;
}

int RankedHolds::RowOf(std::uint8_t mask) const {
  // -1 makes AddHolds skip the round.
  if (!valid) return -1;
  for (int row = 0; row < kHolds; ++row) {
    if (holds[static_cast<std::size_t>(row)].mask == mask) return row;
  }
  return -1;
}

RankedHolds RankHolds(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables) {
  RankedHolds r;
  try {
    r.holds = odds::AnalyseHand(hand, GamePayTable(), tables);
  } catch (const std::invalid_argument&) {
    // r stays invalid, with all its arrays zeroed.
    return r;  // not five distinct cards: nothing to rank
  }
  r.valid = true;
  std::copy(hand.begin(), hand.end(), r.hand.begin());
  for (std::size_t i = 0; i < r.holds.size(); ++i) {
    // Equal values sit next to each other because holds come best first: values 5, 3, 3, 1 give
    // ranks 1, 2, 2, 4, and only the two 3s are shared.
    const bool sameAsAbove = i > 0 && odds::SameValue(r.holds[i], r.holds[i - 1]);
    r.rank[i] = sameAsAbove ? r.rank[i - 1] : static_cast<int>(i) + 1;
    if (sameAsAbove) r.shared[i] = r.shared[i - 1] = true;
  }
  return r;
}

namespace {

constexpr int kMostDecimals = 12;

// A value as "%.*f" writes it, read back: 0 for a value that rounds to nothing.
double Rounded(double value, int decimals) {
  char buffer[64];
  // Compares values as they would be printed: 0.0004 at 2 decimals prints "0.00" and reads back as
  // 0.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return std::strtod(buffer, nullptr);
}

}  // namespace

int DistinctDecimals(const std::array<odds::HoldValue, kHolds>& holds, int bet) {
  auto value = [&](std::size_t row) { return holds[row].Value() * bet; };
  // Tries 2 to 11 decimals; when none tells the holds apart the answer is 12.
  for (int decimals = 2; decimals < kMostDecimals; ++decimals) {
    bool apart = true;
    for (std::size_t row = 1; row < holds.size() && apart; ++row) {
      if (odds::SameValue(holds[row], holds[row - 1])) continue;
      // 1.231 and 1.234 both print 1.23 at 2 decimals, so 3 are needed; a hold whose loss against
      // the best rounds to 0 also asks for more.
      apart = Rounded(value(row), decimals) != Rounded(value(row - 1), decimals) &&
              Rounded(value(0) - value(row), decimals) != 0.0;
    }
    if (apart) return decimals;
  }
  return kMostDecimals;
}

void ExpectedCredits::Add(const odds::HoldValue& hold, int bet) {
  // at() throws for a drawn count above five instead of writing past the array.
  byDrawn.at(static_cast<std::size_t>(hold.drawn)) += hold.payoutSum * bet;
}

double ExpectedCredits::Value() const {
  double sum = 0;
  for (std::size_t k = 0; k < byDrawn.size(); ++k) {
    // Each sum is divided by the number of draws for that many cards, 47 when one card is drawn.
    sum += static_cast<double>(byDrawn[k]) / static_cast<double>(odds::kDraws[k]);
  }
  return sum;
}

ExpectedCredits& ExpectedCredits::operator+=(const ExpectedCredits& other) {
  for (std::size_t k = 0; k < byDrawn.size(); ++k) byDrawn[k] += other.byDrawn[k];
  return *this;
}

void SessionFigures::AddPlay(const RoundRecord& round, Credits win) {
  ++rounds;
  staked += round.Bet();
  won += win;
  // A round whose code is outside the array still counts toward rounds, stake and win.
  if (round.HandCode() >= 0 && round.HandCode() < kHandCodes) ++got[static_cast<std::size_t>(round.HandCode())];
}

void SessionFigures::SetPlay(const PlayTotals& totals) {
  rounds = totals.rounds;
  staked = totals.staked;
  won = totals.won;
  // Replaces only the play figures; chosen, best and notBest are kept.
  got = totals.got;
}

void SessionFigures::AddHolds(const RoundRecord& round, const RankedHolds& holds) {
  const int row = holds.RowOf(round.Hold());
  if (row < 0) return;
  const odds::HoldValue& drawn = holds.holds[static_cast<std::size_t>(row)];
  chosen.Add(drawn, round.Bet());
  best.Add(holds.Best(), round.Bet());
  // The comparison is by value, so a hold tied with the best does not count.
  if (!odds::SameValue(drawn, holds.Best())) ++notBest;
}

void SessionFigures::AddHolds(const SessionFigures& other) {
  chosen += other.chosen;
  best += other.best;
  // Only the engine's figures are added; the play figures are left as they are.
  notBest += other.notBest;
}

}  // namespace drawlet::session
