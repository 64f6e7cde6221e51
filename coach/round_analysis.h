// What the Odds window knows of the game's hands, worked out once and read by every panel:
// HandAnalysis ranks the hand on the table and the hand of the last drawn round, each once;
// SessionWalk goes once over the round log and keeps what the session's rounds add up to (the
// engine's figures, the mistakes, the grades by chart line). Plain C++20, no widgets.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "chart_lines.h"
#include "grades.h"
#include "mistakes.h"
#include "odds_figures.h"
#include "round_log.h"

namespace drawlet::coach {

class HandAnalysis {
 public:
  // Reads the game: the hand on the table while it waits for the draw, and the hand of the
  // log's last round. A hand already ranked is not ranked again; `tables`: the engine's
  // tables once built (faster), else nullptr.
  void Update(const GameState& state, const session::RoundLog& log, const odds::Tables* tables);
  // The hand on the table while it waits for the draw, else nullptr.
  const session::RankedHolds* OnTable() const { return onTable_ ? &table_ : nullptr; }
  // The hand of the log's last round, else nullptr.
  const session::RankedHolds* LastDrawn() const { return hasLast_ ? &last_ : nullptr; }
  // Any other hand (a mistake looked at again), kept until another is asked for.
  const session::RankedHolds& Of(std::span<const CardCode, kHandSize> hand, const odds::Tables* tables);
  // The holds of `hand` when they are worked out already, else nullptr.
  const session::RankedHolds* Known(std::span<const CardCode, kHandSize> hand) const;
  std::size_t HandsRanked() const { return ranked_; }  // how often the engine ran

 private:
  void Rank(session::RankedHolds& into, std::span<const CardCode, kHandSize> hand, const odds::Tables* tables);

  session::RankedHolds table_, last_, other_;
  bool onTable_ = false, hasLast_ = false;
  std::size_t lastRound_ = 0;  // the log's size when last_ was its last round
  std::size_t ranked_ = 0;
};

// What a stretch of rounds adds to a session.
struct RoundsTaken {
  session::SessionFigures figures;  // the engine's part: the expected payouts, holds below the best
  std::vector<Mistake> mistakes;    // in the order they happened
  Grades grades;
  std::size_t end = 0;  // the round of the log after the last one taken
  bool many = false;    // more mistakes at once than `mistakes` holds: a whole backlog's
};

// Takes `rounds`, ranked with `tables` (nullptr: slower, without them): `chart` gives the lines (none ready: the mistakes get theirs later, the
// decisions count as made without a chart); `assisted`, ascending: the rounds decided after a
// hint; `known`: holds already worked out, or nullptr.
RoundsTaken TakeRounds(const session::RoundStretch& rounds, const odds::Tables* tables, const ChartReader& chart,
                       const std::vector<std::size_t>& assisted, const HandAnalysis* known);

class SessionWalk {
 public:
  // Runs a call on the walk's own thread, or drops it if the walk has gone.
  using Post = std::function<void(std::function<void()>)>;
  // Runs `job` off the walk's thread; it hands its results back through the Post it is given.
  using Offload = std::function<void(std::function<void(const Post&)> job)>;
  explicit SessionWalk(Offload offload) : offload_(std::move(offload)) {}

  // Rounds taken on the calling thread at once; a longer backlog goes off it, which builds its
  // figures, grades and list of mistakes whole. Back on this thread, they become the session's
  // at once when it has taken no round yet; else its mistakes join, kMergeAtOnce per call.
  static constexpr std::size_t kAtOnce = 1000;
  static constexpr std::size_t kMergeAtOnce = 512;

  // Takes the rounds logged since the last call once the engine's tables are there.
  void Advance(const session::RoundLog& log, const odds::Tables* tables, const HandAnalysis& known);
  // The session starts again from the next round: its figures, mistakes and grades cleared;
  // what a backlog still brings is dropped.
  void Reset(const session::RoundLog& log);
  // The chart whose lines the rounds taken from now on get; the mistakes taken before get
  // theirs as they are looked at.
  void SetChart(const ChartReader& chart);
  // The round to be logged as `round` (the log's size while it waits for the draw) was
  // decided after a hint.
  void MarkAssisted(std::size_t round);

  // The session's figures: the engine's figures of the rounds taken, and what was played.
  session::SessionFigures Figures(const session::RoundLog& log) const;
  // Every round of the session taken.
  bool Complete(const session::RoundLog& log) const { return !running_ && taken_ == log.Size(); }
  bool BacklogRunning() const { return running_; }
  std::size_t Taken() const { return taken_; }
  const MistakeList& Mistakes() const { return mistakes_; }
  const Grades& LiveGrades() const { return grades_; }

  // Told around every change: before and after rounds are added (the mistakes among them),
  // before and after a reset. Views grow by what is added.
  struct Listener {
    std::function<void(const RoundsTaken&)> beforeTake, afterTake;
    std::function<void()> beforeReset, afterReset, backlogDone;
  };
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 private:
  struct Backlog {
    session::SessionFigures figures;
    Grades grades;
    MistakeList mistakes;
    std::size_t end = 0;
  };
  void Merge(RoundsTaken taken);
  void Arrived(int generation, const std::shared_ptr<Backlog>& backlog, const Post& post);
  void MergeFrom(int generation, const std::shared_ptr<Backlog>& backlog, std::size_t order, const Post& post);
  void BacklogIn(std::size_t end);

  Offload offload_;
  Listener listener_;
  ChartReader chart_;
  session::PlayTotals start_;     // the log's totals before the session's first round
  session::SessionFigures ranked_;  // the engine's figures of the rounds taken
  MistakeList mistakes_;
  Grades grades_;
  std::vector<std::size_t> assisted_;  // ascending
  std::size_t taken_ = 0;  // the rounds of the log taken
  bool running_ = false;
  int generation_ = 0;     // a reset makes a backlog still running stale
};

}  // namespace drawlet::coach
