// The one walk over the round log: what a scripted session adds up to (figures, mistakes,
// grades by line, hints) against a replay of it, a backlog handed back in parts, and a hand
// ranked once however often the game is read.
#include <gtest/gtest.h>

#include "round_analysis.h"
#include "support.h"

namespace drawlet::test {
namespace {

// A stand-in chart: a hand is decided by the line of its best hold's size (line 1: five held,
// line 6: nothing), and a hold is on the line of its size.
int Size(std::uint8_t mask) { return __builtin_popcount(mask); }
coach::ChartReader SizeChart() {
  coach::ChartReader chart;
  chart.deciding = [](std::span<const CardCode, kHandSize> hand) -> std::optional<coach::ChartLine> {
    const Cards cards{hand[0], hand[1], hand[2], hand[3], hand[4]};
    const int n = Size(Holds(cards)[0].mask);
    return coach::ChartLine{6 - n, "hold " + std::to_string(n)};
  };
  chart.lineOf = [](std::span<const CardCode, kHandSize>, std::uint8_t mask) -> std::optional<coach::ChartLine> {
    return coach::ChartLine{6 - Size(mask), "hold " + std::to_string(Size(mask))};
  };
  return chart;
}

struct Played {
  const char* hand;
  const char* held;
  int bet;
  bool hinted;
};
const Played kSession[] = {
    {"AS KS QS JS 2C", "", 1, false},      {"AS KS QS JS 2C", "1234", 2, true},  {"5H 5D 9C 9S KH", "12", 3, false},
    {"2C 7D 9H 4S KD", "25", 1, false},    {"2C 7D 9H 4S KD", "1", 5, true},     {"AS AC AD AH 2C", "1234", 1, false},
    {"TH JH QH KH AH", "12345", 4, false}, {"3C 8D JH QS 5S", "", 1, false},     {"5H 5D 9C 9S KH", "1234", 2, false},
};

session::RoundLog LogOf(const Played* begin, const Played* end) {
  session::RoundLog log;
  std::array<int, kPayRows> rates{};
  log.SetPayRates(rates);
  for (const Played* p = begin; p != end; ++p) log.Add(session::RoundRecord(HandOf(p->hand), HoldOf(p->held), 0, p->bet));
  return log;
}

TEST(SessionWalk, TakesEachRoundOnceAndEqualsAReplayOfTheSession) {
  const session::RoundLog log = LogOf(std::begin(kSession), std::end(kSession));
  std::vector<std::size_t> hinted;
  for (std::size_t i = 0; i < std::size(kSession); ++i) {
    if (kSession[i].hinted) hinted.push_back(i);
  }
  const auto chart = SizeChart();
  const coach::RoundsTaken taken = coach::TakeRounds(log.From(0), nullptr, chart, hinted, nullptr);

  // The replay, from the engine and the chart alone.
  coach::Grades grades;
  coach::MistakeList mistakes;
  session::SessionFigures figures;
  for (std::size_t i = 0; i < std::size(kSession); ++i) {
    const Cards cards = HandOf(kSession[i].hand);
    const auto holds = Holds(cards);
    const std::uint8_t held = HoldOf(kSession[i].held);
    const int row = coach::RowOf(holds, held);
    const coach::ExactCredits perCredit = coach::Cost(holds[0], holds[static_cast<std::size_t>(row)], 1);
    grades.Add({chart.deciding(cards), perCredit.units > 0 ? perCredit : coach::ExactCredits{}, kSession[i].hinted});
    if (auto m = coach::MistakeOf(cards, held, kSession[i].bet, holds, chart)) mistakes.Add(*m);
    session::RankedHolds ranked = session::RankHolds(cards, nullptr);
    figures.AddHolds(log[i], ranked);
  }
  EXPECT_EQ(taken.end, std::size(kSession));
  EXPECT_EQ(taken.grades.Whole(), grades.Whole());
  EXPECT_EQ(taken.grades.Lines(), grades.Lines());
  EXPECT_EQ(taken.figures, figures);
  coach::MistakeList list;
  for (const auto& m : taken.mistakes) list.Add(m);
  EXPECT_EQ(list.Entries(), mistakes.Entries());

  // What it says, worked out by hand: four errors (one after a hint), two hints, four right.
  const coach::Grade& whole = taken.grades.Whole();
  EXPECT_EQ(whole.decisions, 9);
  EXPECT_EQ(whole.errors, 4);
  EXPECT_EQ(whole.assisted, 2);
  EXPECT_EQ(whole.Right(), 4);  // the best hold after a hint is not right
  EXPECT_EQ(mistakes.Size(), 4u);
  for (const auto& g : taken.grades.Lines()) EXPECT_TRUE(g.line.has_value());

  // Without a chart every decision counts as made before one, and its mistakes get their lines later.
  const coach::RoundsTaken unlined = coach::TakeRounds(log.From(0), nullptr, {}, hinted, nullptr);
  ASSERT_EQ(unlined.grades.Lines().size(), 1u);
  EXPECT_FALSE(unlined.grades.Lines()[0].line.has_value());
  EXPECT_EQ(unlined.grades.Whole(), whole);
}

// The backlog goes off the walk's thread and comes back whole: the session's at once when it
// had taken nothing, else its mistakes joining a slice per call; either way the same as the
// rounds taken at once. A reset drops what is still to come.
TEST(SessionWalk, ABacklogComesBackWholeOrJoinsInSlicesAndAResetDropsIt) {
  static const std::shared_ptr<const odds::Tables> tables = odds::BuildTables();
  session::RoundLog log;
  log.SetPayRates({});
  const std::size_t rounds = 3 * coach::SessionWalk::kAtOnce;
  auto play = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Played& p = kSession[(log.Size() * 5 + i) % std::size(kSession)];
      log.Add(session::RoundRecord(HandOf(p.hand), HoldOf(p.held), 0, p.bet));
    }
  };
  play(rounds);
  std::vector<std::function<void()>> posted;
  std::function<void(const coach::SessionWalk::Post&)> job;
  coach::SessionWalk walk([&](std::function<void(const coach::SessionWalk::Post&)> j) { job = std::move(j); });
  int takes = 0, done = 0;
  walk.SetListener({[&](const coach::RoundsTaken&) { ++takes; }, {}, {}, {}, [&] { ++done; }});
  const coach::HandAnalysis known;
  walk.Advance(log, nullptr, known);
  EXPECT_FALSE(job) << "without the engine's tables nothing is taken";
  walk.Advance(log, tables.get(), known);
  ASSERT_TRUE(job);
  EXPECT_TRUE(walk.BacklogRunning());
  EXPECT_FALSE(walk.Complete(log));
  auto post = [&](std::function<void()> call) { posted.push_back(std::move(call)); };
  auto runPosted = [&] {
    for (std::size_t i = 0; i < posted.size(); ++i) posted[i]();  // a call may post the next
    posted.clear();
  };
  job(post);  // off the thread: the whole backlog, posted back once
  ASSERT_EQ(posted.size(), 1u);
  runPosted();
  EXPECT_EQ(takes, 1);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(walk.Complete(log));
  auto sameAsAtOnce = [&](std::size_t from) {
    const coach::RoundsTaken whole = coach::TakeRounds(log.From(from), tables.get(), {}, {}, nullptr);
    coach::MistakeList list;
    for (const auto& m : whole.mistakes) list.Add(m);
    EXPECT_EQ(walk.Figures(log).notBest, whole.figures.notBest);
    EXPECT_EQ(walk.Figures(log).rounds, static_cast<int>(log.Size() - from));
    EXPECT_EQ(walk.LiveGrades().Whole(), whole.grades.Whole());
    EXPECT_EQ(walk.LiveGrades().Lines(), whole.grades.Lines());
    EXPECT_EQ(walk.Mistakes().Entries(), list.Entries());
  };
  sameAsAtOnce(0);

  // A session with a round taken already: the backlog's mistakes join it in slices, in order.
  walk.Reset(log);
  const std::size_t start = log.Size();
  play(1);
  walk.Advance(log, tables.get(), known);
  ASSERT_EQ(walk.LiveGrades().Whole().decisions, 1);
  play(rounds);
  job = nullptr;
  walk.Advance(log, tables.get(), known);
  ASSERT_TRUE(job);
  job(post);
  takes = 0;
  runPosted();
  EXPECT_GE(takes, 2) << "in slices";
  EXPECT_TRUE(walk.Complete(log));
  sameAsAtOnce(start);

  // A reset while a backlog runs: what it brings later is dropped.
  play(rounds);
  job = nullptr;
  walk.Advance(log, tables.get(), known);
  ASSERT_TRUE(job);
  job(post);
  walk.Reset(log);
  takes = 0;
  runPosted();
  EXPECT_EQ(takes, 0);
  EXPECT_TRUE(walk.Mistakes().Empty());
  EXPECT_EQ(walk.LiveGrades().Whole().decisions, 0);
  EXPECT_EQ(walk.Figures(log).rounds, 0);
  // A round after the reset is taken at once.
  log.Add(log[0]);
  walk.Advance(log, tables.get(), known);
  EXPECT_EQ(walk.LiveGrades().Whole().decisions, 1);
  EXPECT_EQ(walk.Mistakes().Size(), 1u);  // the first round threw away four to a royal
}

TEST(HandAnalysis, RanksEachHandOnceHoweverOftenTheGameIsRead) {
  GameState state;
  state.RoundPhase = AwaitDraw;
  const Cards cards = HandOf("AS KS QS JS 2C");
  std::copy(cards.begin(), cards.end(), state.UsedCards.begin());
  session::RoundLog log;
  log.SetPayRates({});
  coach::HandAnalysis analysis;
  for (int tick = 0; tick < 5; ++tick) analysis.Update(state, log, nullptr);  // toggles, ticks
  ASSERT_NE(analysis.OnTable(), nullptr);
  EXPECT_EQ(analysis.LastDrawn(), nullptr);
  EXPECT_EQ(analysis.HandsRanked(), 1u);
  EXPECT_EQ(analysis.OnTable()->Best().mask, Holds(cards)[0].mask);
  // Drawn: the last round is the hand that was on the table, not ranked again.
  log.Add(session::RoundRecord(cards, HoldOf("1234"), 1, 1));
  state.RoundPhase = AwaitCollect;
  for (int tick = 0; tick < 5; ++tick) analysis.Update(state, log, nullptr);  // the count-up's ticks
  EXPECT_EQ(analysis.OnTable(), nullptr);
  ASSERT_NE(analysis.LastDrawn(), nullptr);
  EXPECT_EQ(analysis.LastDrawn()->hand, cards);
  EXPECT_EQ(analysis.HandsRanked(), 1u);
  // Another hand once, and a hand already there costs nothing.
  const Cards other = HandOf("2C 7D 9H 4S KD");
  EXPECT_EQ(analysis.Of(other, nullptr).Best().mask, Holds(other)[0].mask);
  EXPECT_EQ(analysis.Of(cards, nullptr).hand, cards);
  EXPECT_EQ(analysis.HandsRanked(), 2u);
}

}  // namespace
}  // namespace drawlet::test
