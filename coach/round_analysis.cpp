// A hand's analysis, and the one walk over the round log.
#include "round_analysis.h"

#include <algorithm>
#include <memory>

namespace drawlet::coach {

void HandAnalysis::Rank(session::RankedHolds& into, std::span<const CardCode, kHandSize> hand,
                        const odds::Tables* tables) {
  if (const session::RankedHolds* known = Known(hand)) {
    if (known != &into) into = *known;
    return;
  }
  into = session::RankHolds(hand, tables);
  ++ranked_;
}

const session::RankedHolds* HandAnalysis::Known(std::span<const CardCode, kHandSize> hand) const {
  for (const session::RankedHolds* h : {&table_, &last_, &other_}) {
    if (h->valid && std::equal(hand.begin(), hand.end(), h->hand.begin())) return h;
  }
  return nullptr;
}

void HandAnalysis::Update(const GameState& state, const session::RoundLog& log, const odds::Tables* tables) {
  onTable_ = state.RoundPhase == AwaitDraw;
  if (onTable_) {
    const auto hand = session::TableHand(state);
    Rank(table_, hand, tables);
    onTable_ = table_.valid;
  }
  if (log.Empty()) {
    hasLast_ = false;
  } else if (!hasLast_ || lastRound_ != log.Size()) {
    const auto dealt = log.Back().Dealt();
    Rank(last_, dealt, tables);
    hasLast_ = last_.valid;
    lastRound_ = log.Size();
  }
}

const session::RankedHolds& HandAnalysis::Of(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables) {
  if (const session::RankedHolds* known = Known(hand)) return *known;
  other_ = session::RankHolds(hand, tables);
  ++ranked_;
  return other_;
}

RoundsTaken TakeRounds(const session::RoundStretch& rounds, const odds::Tables* tables, const ChartReader& chart,
                       const std::vector<std::size_t>& assisted, const HandAnalysis* known) {
  RoundsTaken taken;
  taken.end = rounds.first + rounds.count;
  std::size_t index = rounds.first;
  auto nextAssisted = std::lower_bound(assisted.begin(), assisted.end(), index);
  rounds.ForEach([&](const session::RoundRecord& round) {
    const std::size_t at = index++;
    const auto dealt = round.Dealt();
    const session::RankedHolds* holds = known ? known->Known(dealt) : nullptr;
    session::RankedHolds ranked;
    if (!holds) {
      ranked = session::RankHolds(dealt, tables);
      holds = &ranked;
    }
    if (!holds->valid) return;
    taken.figures.AddHolds(round, *holds);
    while (nextAssisted != assisted.end() && *nextAssisted < at) ++nextAssisted;
    const bool hinted = nextAssisted != assisted.end() && *nextAssisted == at;
    std::optional<Mistake> mistake = MistakeOf(dealt, round.Hold(), round.Bet(), holds->holds, chart);
    const std::optional<ChartLine> deciding =
        mistake ? (mistake->charted ? mistake->bestLine : std::nullopt)
                : (chart.Ready() ? chart.deciding(dealt) : std::nullopt);
    taken.grades.Add(DecisionOf(holds->holds, round.Hold(), deciding, hinted));
    if (mistake) taken.mistakes.push_back(std::move(*mistake));
  });
  return taken;
}

void SessionWalk::Advance(const session::RoundLog& log, const odds::Tables* tables, const HandAnalysis& known) {
  if (!tables || running_ || taken_ >= log.Size()) return;
  if (log.Size() - taken_ <= kAtOnce) {
    Merge(TakeRounds(log.From(taken_), tables, chart_, assisted_, &known));
    return;
  }
  // A long backlog (rounds played before the window opened): taken off this thread, which
  // reads the log's blocks as they stand while rounds go on, and handed back in deliveries
  // small enough that no press waits for one.
  running_ = true;
  const int generation = generation_;
  offload_([this, generation, rounds = log.From(taken_), tables, chart = chart_,
            assisted = assisted_](const Post& post) {
    for (std::size_t done = 0; done < rounds.count; done += kPerDelivery) {
      session::RoundStretch part;
      part.first = rounds.first + done;
      part.count = std::min(kPerDelivery, rounds.count - done);
      part.blocks.assign(rounds.blocks.begin() + static_cast<std::ptrdiff_t>(part.first / session::kRoundBlock -
                                                                              rounds.first / session::kRoundBlock),
                         rounds.blocks.end());
      auto taken = std::make_shared<RoundsTaken>(TakeRounds(part, tables, chart, assisted, nullptr));
      const bool last = done + kPerDelivery >= rounds.count;
      post([this, generation, taken, last] { Delivered(generation, std::move(*taken), last); });
    }
  });
}

void SessionWalk::Delivered(int generation, RoundsTaken taken, bool last) {
  if (generation != generation_) return;  // a reset came between
  Merge(std::move(taken));
  if (last) {
    running_ = false;
    if (listener_.backlogDone) listener_.backlogDone();
  }
}

void SessionWalk::Merge(RoundsTaken taken) {
  if (listener_.beforeTake) listener_.beforeTake(taken);
  ranked_.AddHolds(taken.figures);
  grades_.Add(taken.grades);
  for (Mistake& m : taken.mistakes) mistakes_.Add(std::move(m));
  taken_ = taken.end;
  if (listener_.afterTake) listener_.afterTake(taken);
}

void SessionWalk::Reset(const session::RoundLog& log) {
  if (listener_.beforeReset) listener_.beforeReset();
  taken_ = log.Size();
  start_ = log.Totals();
  ranked_ = {};
  mistakes_.Reset();
  mistakes_.FillLines(chart_);
  grades_.Reset();
  assisted_.clear();
  ++generation_;
  running_ = false;
  if (listener_.afterReset) listener_.afterReset();
}

void SessionWalk::SetChart(const ChartReader& chart) {
  chart_ = chart;
  mistakes_.FillLines(chart);
}

void SessionWalk::MarkAssisted(std::size_t round) {
  if (assisted_.empty() || assisted_.back() < round) assisted_.push_back(round);
}

session::SessionFigures SessionWalk::Figures(const session::RoundLog& log) const {
  session::SessionFigures figures = ranked_;
  figures.SetPlay(log.Totals().Since(start_));
  return figures;
}

}  // namespace drawlet::coach
