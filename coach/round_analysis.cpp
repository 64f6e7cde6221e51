// A hand's analysis, and the one walk over the round log.
#include "round_analysis.h"

#include <algorithm>
#include <memory>

namespace drawlet::coach {

// A hand already held by one of the three slots is copied over instead of ranked again. The copy
// is skipped when `into` is that very slot.
void HandAnalysis::Rank(session::RankedHolds& into, std::span<const CardCode, kHandSize> hand,
                        const odds::Tables* tables) {
  if (const session::RankedHolds* known = Known(hand)) {
    if (known != &into) into = *known;
    return;
  }
  into = session::RankHolds(hand, tables);
  // This counts engine runs only, so HandsRanked() tells how often the cache missed.
  ++ranked_;
}

const session::RankedHolds* HandAnalysis::Known(std::span<const CardCode, kHandSize> hand) const {
  for (const session::RankedHolds* h : {&table_, &last_, &other_}) {
    // Only valid slots match. The five cards are compared position by position, so the same cards
    // in another order count as a new hand.
    if (h->valid && std::equal(hand.begin(), hand.end(), h->hand.begin())) return h;
  }
  return nullptr;
}

void HandAnalysis::Update(const GameState& state, const session::RoundLog& log, const odds::Tables* tables) {
  onTable_ = state.RoundPhase == AwaitDraw;
  if (onTable_) {
    const auto hand = session::TableHand(state);
    Rank(table_, hand, tables);
    // OnTable() answers only while the game waits for the draw and the ranking came out valid.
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
  // On a miss, other_ is overwritten, so a reference returned earlier for another hand now reads
  // this one.
  if (const session::RankedHolds* known = Known(hand)) return *known;
  other_ = session::RankHolds(hand, tables);
  ++ranked_;
  return other_;
}

RoundsTaken TakeRounds(const session::RoundStretch& rounds, const odds::Tables* tables, const ChartReader& chart,
                       const std::vector<std::size_t>& assisted, const HandAnalysis* known) {
  RoundsTaken taken;
  // `end` covers the whole stretch, invalid rounds included.
  taken.end = rounds.first + rounds.count;
  std::size_t index = rounds.first;
  // The cursor only moves forward, which works because `assisted` is ascending and rounds are
  // visited in order. For example, with assisted {3, 9} and a stretch starting at 5, it starts on
  // 9, skips nothing until round 9, and marks that round hinted.
  auto nextAssisted = std::lower_bound(assisted.begin(), assisted.end(), index);
  rounds.ForEach([&](const session::RoundRecord& round) {
    const std::size_t at = index++;
    const auto dealt = round.Dealt();
    // Holds come from `known` where possible; otherwise they are ranked into `ranked`, which lives
    // only for this round's call.
    const session::RankedHolds* holds = known ? known->Known(dealt) : nullptr;
    session::RankedHolds ranked;
    if (!holds) {
      ranked = session::RankHolds(dealt, tables);
      holds = &ranked;
    }
    // An invalid round adds no figures, grade or mistake, but `index` has already moved past it.
    if (!holds->valid) return;
    taken.figures.AddHolds(round, *holds);
    while (nextAssisted != assisted.end() && *nextAssisted < at) ++nextAssisted;
    const bool hinted = nextAssisted != assisted.end() && *nextAssisted == at;
    std::optional<Mistake> mistake = MistakeOf(dealt, round.Hold(), round.Bet(), holds->holds, chart);
    // For a mistake, the deciding line is its best line only when it is charted. Without a
    // mistake, it is the chart's line for the hand when the chart is ready.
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
  // At most kAtOnce new rounds are taken here: 1000 behind goes inline, 1001 goes off the thread.
  if (log.Size() - taken_ <= kAtOnce) {
    Merge(TakeRounds(log.From(taken_), tables, chart_, assisted_, &known));
    return;
  }
  // A long backlog (rounds played before the window opened): taken off this thread, which
  // reads the log's blocks as they stand while rounds go on, and handed back whole.
  running_ = true;
  const int generation = generation_;
  // The chart and the assisted list are copied into the job, so SetChart or MarkAssisted calls
  // made meanwhile leave it untouched.
  offload_([this, generation, rounds = log.From(taken_), tables, chart = chart_,
            assisted = assisted_](const Post& post) {
    auto backlog = std::make_shared<Backlog>();
    constexpr std::size_t kPart = 4096;  // rounds taken into a part before its mistakes go into the list
    for (std::size_t done = 0; done < rounds.count; done += kPart) {
      session::RoundStretch part;
      part.first = rounds.first + done;
      part.count = std::min(kPart, rounds.count - done);
      // Drops the leading blocks that come before the one holding part.first.
      part.blocks.assign(rounds.blocks.begin() + static_cast<std::ptrdiff_t>(part.first / session::kRoundBlock -
                                                                              rounds.first / session::kRoundBlock),
                         rounds.blocks.end());
      // No HandAnalysis goes off the thread, so every backlog round is ranked by the engine.
      RoundsTaken taken = TakeRounds(part, tables, chart, assisted, nullptr);
      backlog->figures.AddHolds(taken.figures);
      backlog->grades.Add(taken.grades);
      for (Mistake& m : taken.mistakes) backlog->mistakes.Add(std::move(m));
    }
    backlog->end = rounds.first + rounds.count;
    // `post` travels along so MergeFrom can keep posting its later slices.
    post([this, generation, backlog, post] { Arrived(generation, backlog, post); });
  });
}

void SessionWalk::Arrived(int generation, const std::shared_ptr<Backlog>& backlog, const Post& post) {
  if (generation != generation_) return;  // a reset came between
  // With nothing taken yet, the whole backlog replaces the session's state, and listeners are told
  // once with `many` set.
  if (mistakes_.Empty() && grades_.Whole().decisions == 0) {
    // Nothing taken yet: the backlog's figures, grades and list become the session's.
    RoundsTaken whole;
    whole.many = true;
    whole.end = backlog->end;
    if (listener_.beforeTake) listener_.beforeTake(whole);
    ranked_ = backlog->figures;
    grades_ = std::move(backlog->grades);
    mistakes_ = std::move(backlog->mistakes);
    mistakes_.FillLines(chart_);
    taken_ = backlog->end;
    if (listener_.afterTake) listener_.afterTake(whole);
    BacklogIn(backlog->end);
    return;
  }
  // Otherwise figures and grades are added at once, and mistakes join in slices starting from
  // order 1.
  ranked_.AddHolds(backlog->figures);
  grades_.Add(backlog->grades);
  MergeFrom(generation, backlog, 1, post);
}

void SessionWalk::MergeFrom(int generation, const std::shared_ptr<Backlog>& backlog, std::size_t order,
                            const Post& post) {
  if (generation != generation_) return;
  // In the order they happened, a slice per call, so that no call holds this thread long.
  RoundsTaken slice;
  // Orders run from 1 to Size(). With 1200 mistakes, the calls take 1..512, 513..1024 and
  // 1025..1200; the last gives 1201, which ends the merge.
  const std::size_t last = std::min(backlog->mistakes.Size() + 1, order + kMergeAtOnce);
  for (std::size_t o = order; o < last; ++o) slice.mistakes.push_back(backlog->mistakes.ByOrder(o));
  // `end` stays at taken_ until the final call, so a mid-merge slice shows no rounds advanced.
  slice.end = taken_;
  if (!slice.mistakes.empty()) {
    if (listener_.beforeTake) listener_.beforeTake(slice);
    for (const Mistake& m : slice.mistakes) mistakes_.Add(m);
    if (listener_.afterTake) listener_.afterTake(slice);
  }
  if (last <= backlog->mistakes.Size()) {
    post([this, generation, backlog, last, post] { MergeFrom(generation, backlog, last, post); });
    return;
  }
  taken_ = backlog->end;
  BacklogIn(backlog->end);
}

void SessionWalk::BacklogIn(std::size_t) {
  running_ = false;
  if (listener_.backlogDone) listener_.backlogDone();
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
  // Above 100000 mistakes, the list moves into the job's capture and is freed wherever the job
  // drops it.
  if (mistakes_.Size() > kAtOnce * 100) {
    // A long list is let go of off this thread: freeing it takes a while.
    offload_([gone = std::make_shared<MistakeList>(std::move(mistakes_))](const Post&) {});
    mistakes_ = {};
  }
  mistakes_.Reset();
  mistakes_.FillLines(chart_);
  grades_.Reset();
  assisted_.clear();
  // Arrived and MergeFrom compare against this value and drop a stale backlog.
  ++generation_;
  running_ = false;
  if (listener_.afterReset) listener_.afterReset();
}

void SessionWalk::SetChart(const ChartReader& chart) {
  chart_ = chart;
  mistakes_.FillLines(chart);
}

void SessionWalk::MarkAssisted(std::size_t round) {
  // Rounds earlier than or equal to the last are dropped, which keeps the list strictly ascending,
  // as TakeRounds' cursor needs.
  if (assisted_.empty() || assisted_.back() < round) assisted_.push_back(round);
}

session::SessionFigures SessionWalk::Figures(const session::RoundLog& log) const {
  session::SessionFigures figures = ranked_;
  // Play counts only the log's totals since start_, which Reset captured.
  figures.SetPlay(log.Totals().Since(start_));
  return figures;
}

}  // namespace drawlet::coach
