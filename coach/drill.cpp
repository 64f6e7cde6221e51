// The drill's dealing and scoring.
#include "drill.h"

#include <algorithm>
#include <numeric>

namespace drawlet::coach {

namespace {

constexpr int kTries = 64;  // candidates per deal before the most wanted one is taken

// Close calls, per credit staked: within 0.02 credits, and within 0.10.
const ExactCredits kVeryClose{kUnitsPerCredit / 50};
const ExactCredits kClose{kUnitsPerCredit / 10};

}  // namespace

int BuiltInKind(std::span<const CardCode, kHandSize> hand, const std::array<odds::HoldValue, 32>& holds) {
  const std::uint8_t mask = holds[0].mask;
  // The category the kept cards make on their own, as far as pairs and better go.
  std::array<int, 14> ranks{};
  int kept = 0;
  for (int i = 0; i < kHandSize; ++i) {
    if (mask & (1u << i)) {
      ++ranks[static_cast<std::size_t>(RankOf(hand[static_cast<std::size_t>(i)]))];
      ++kept;
    }
  }
  int most = 0, pairs = 0;
  for (int n : ranks) {
    most = std::max(most, n);
    pairs += n == 2;
  }
  const int made = most == 4 ? 3 : most == 3 ? (pairs ? 2 : 1) : pairs;  // 0 none, 1 three, 2 full house, ...
  return 11 * kept + made;
}

Drill::Drill(std::uint64_t seed, odds::PayTable table, int bet, const odds::Tables* tables, HandKind kind)
    : engine_(seed), table_(std::move(table)), bet_(bet), tables_(tables), kind_(std::move(kind)) {}

void Drill::SetKind(HandKind kind) {
  kind_ = std::move(kind);
  kinds_.clear();  // the old kinds mean nothing under the new counting
}

DrillHand Drill::Candidate() {
  DrillHand h;
  std::array<CardCode, kDeckSize> deck{};
  std::iota(deck.begin(), deck.end(), 1);
  for (int i = 0; i < kHandSize; ++i) {
    std::uniform_int_distribution<int> pick(i, kDeckSize - 1);
    std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(pick(engine_))]);
    h.cards[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(i)];
  }
  h.holds = odds::AnalyseHand(h.cards, table_, tables_);
  h.kind = kind_ ? kind_(h.cards, h.holds) : BuiltInKind(h.cards, h.holds);
  h.gap = Cost(h.holds[0], h.holds[1], 1);
  return h;
}

double Drill::Weight(const DrillHand& hand) const {
  double kindWeight = 1.0;
  if (const auto it = kinds_.find(hand.kind); it != kinds_.end()) {
    // The share of wrong answers, drawn towards none while the kind has been seen only a few times.
    kindWeight += 3.0 * it->second.wrong / (it->second.seen + 2.0);
  }
  const double closeWeight = hand.gap <= kVeryClose ? 3.0 : hand.gap <= kClose ? 2.0 : 1.0;
  return kindWeight * closeWeight;
}

const DrillHand& Drill::Deal() {
  std::uniform_real_distribution<double> chance(0.0, kMaxWeight);
  DrillHand wanted;
  double wantedWeight = -1.0;
  for (int t = 0; t < kTries; ++t) {
    DrillHand h = Candidate();
    const double w = Weight(h);
    if (chance(engine_) < w) {
      wanted = std::move(h);
      break;
    }
    if (w > wantedWeight) {
      wantedWeight = w;
      wanted = std::move(h);
    }
  }
  hand_ = std::move(wanted);
  dealt_ = true;
  return hand_;
}

DrillAnswer Drill::Submit(std::uint8_t hold) {
  DrillAnswer a;
  if (!dealt_) return a;
  dealt_ = false;
  a.bestMask = hand_.holds[0].mask;
  const int row = RowOf(hand_.holds, static_cast<std::uint8_t>(hold & 31u));
  a.cost = Cost(hand_.holds[0], hand_.holds[static_cast<std::size_t>(row < 0 ? 31 : row)], bet_);
  a.best = a.cost.units <= 0;
  ++stats_.decisions;
  stats_.best += a.best;
  stats_.lost += a.cost;
  Tally& t = kinds_[hand_.kind];
  ++t.seen;
  t.wrong += !a.best;
  return a;
}

void Drill::Reset() {
  stats_ = {};
  kinds_.clear();
  dealt_ = false;
}

}  // namespace drawlet::coach
