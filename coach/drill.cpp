// The drill's dealing and scoring.
#include "drill.h"

#include <algorithm>
#include <numeric>

namespace drawlet::coach {

namespace {

constexpr int kTries = 64;  // candidates per deal before the most wanted one is taken
// A lesson's deal: the deals looked at for the line it aims at before any of its lines will
// do (the rarest line of a chart decides about 1 deal in 4,000); and for a close call.
constexpr int kLessonTries = 200000;
constexpr int kLessonLimit = 4 * kLessonTries;
constexpr int kCloseCallTries = 2000;
constexpr int kCloseCallShare = 4;  // one lesson hand in 4 is meant to be a close call

// Very close calls, per credit staked: within 0.02 credits.
const ExactCredits kVeryClose{kUnitsPerCredit / 50};

bool Contains(const std::vector<int>& lines, int line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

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

void Drill::SetChart(ChartReader chart) {
  if (chart_.Ready()) grades_.Reset();  // another chart's line numbers
  chart_ = std::move(chart);
  lesson_.clear();  // line numbers of another chart
  SetKind({});  // with a chart, a hand's kind is its deciding line
}

void Drill::SetLesson(std::vector<int> lines) {
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  lesson_ = std::move(lines);
}

std::vector<int> Drill::WeakestLines(int count) const {
  std::vector<int> weakest;
  for (const LineGrade& g : grades_.Lines()) {
    if (static_cast<int>(weakest.size()) == count) break;
    if (g.line && g.grade.errors > 0) weakest.push_back(g.line->number);
  }
  return weakest;
}

std::array<CardCode, kHandSize> Drill::Cards() {
  std::array<CardCode, kHandSize> cards{};
  std::array<CardCode, kDeckSize> deck{};
  std::iota(deck.begin(), deck.end(), 1);
  for (int i = 0; i < kHandSize; ++i) {
    std::uniform_int_distribution<int> pick(i, kDeckSize - 1);
    std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(pick(engine_))]);
    cards[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(i)];
  }
  return cards;
}

DrillHand Drill::Analysed(const std::array<CardCode, kHandSize>& cards) const {
  DrillHand h;
  h.cards = cards;
  h.holds = odds::AnalyseHand(h.cards, table_, tables_);
  if (chart_.Ready()) h.line = chart_.deciding(h.cards);
  h.kind = kind_ ? kind_(h.cards, h.holds) : chart_.Ready() ? (h.line ? h.line->number : 0) : BuiltInKind(h.cards, h.holds);
  h.gap = Cost(h.holds[0], h.holds[1], 1);
  return h;
}

DrillHand Drill::Candidate() { return Analysed(Cards()); }

bool Drill::Taught(int line) const { return Contains(lesson_, line); }

bool Drill::CloseCall(const DrillHand& hand) const {
  for (std::size_t row = 1; row < hand.holds.size(); ++row) {
    if (Cost(hand.holds[0], hand.holds[row], 1) > kClose) break;
    const auto line = chart_.lineOf(hand.cards, hand.holds[row].mask);
    if (line && Taught(line->number)) return true;
  }
  return false;
}

bool Drill::Teaches(const DrillHand& hand) const {
  if (!InLesson()) return true;
  const auto line = chart_.deciding(hand.cards);
  return (line && Taught(line->number)) || CloseCall(hand);
}

DrillHand Drill::LessonHand() {
  // Now and then a close call: a hand another line decides, where a hold on a line of the
  // lesson comes within kClose of the best. A hand of the lesson's lines met on the way will do.
  std::optional<std::array<CardCode, kHandSize>> any;
  if (std::uniform_int_distribution<int>(0, kCloseCallShare - 1)(engine_) == 0) {
    for (int t = 0; t < kCloseCallTries; ++t) {
      const auto cards = Cards();
      const auto line = chart_.deciding(cards);
      if (line && Taught(line->number)) {
        if (!any) any = cards;
        continue;
      }
      DrillHand h = Analysed(cards);
      if (CloseCall(h)) return h;
    }
  }
  // Else a line of the lesson, the ones the player gets wrong more likely, every line as likely
  // as another however rare it is among deals.
  std::vector<double> weights;
  for (int line : lesson_) {
    DrillHand probe;
    probe.kind = line;
    probe.gap = ExactCredits{kClose.units + 1};
    weights.push_back(Weight(probe));
  }
  const int aim = lesson_[static_cast<std::size_t>(std::discrete_distribution<int>(weights.begin(), weights.end())(engine_))];
  // Every line of a chart decides some deals; lines that none of many deals has (not a line
  // of this chart) leave the free drill's hand.
  for (int t = 0; t < kLessonTries || (!any && t < kLessonLimit); ++t) {
    const auto cards = Cards();
    const auto line = chart_.deciding(cards);
    if (!line || !Taught(line->number)) continue;
    if (line->number == aim) return Analysed(cards);
    if (!any) any = cards;
  }
  return any ? Analysed(*any) : Candidate();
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
  if (InLesson()) {
    hand_ = LessonHand();
    dealt_ = true;
    return hand_;
  }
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
  a.hold = static_cast<std::uint8_t>(hold & 31u);
  a.bestMask = hand_.holds[0].mask;
  const int row = RowOf(hand_.holds, a.hold);
  a.cost = Cost(hand_.holds[0], hand_.holds[static_cast<std::size_t>(row < 0 ? 31 : row)], bet_);
  a.best = a.cost.units <= 0;
  ++stats_.decisions;
  stats_.best += a.best;
  stats_.lost += a.cost;
  Tally& t = kinds_[hand_.kind];
  ++t.seen;
  t.wrong += !a.best;
  if (chart_.Ready()) {
    a.charted = true;
    a.heldLine = chart_.lineOf(hand_.cards, a.hold);
    a.bestLine = chart_.deciding(hand_.cards);  // the chart now, whichever it was at the deal
  }
  grades_.Add(DecisionOf(hand_.holds, a.hold, a.bestLine, false));
  return a;
}

void Drill::Reset() {
  stats_ = {};
  grades_.Reset();
  kinds_.clear();
  dealt_ = false;
}

}  // namespace drawlet::coach
