// The drill: its own generator, deterministic from its seed; more hands of the kinds the
// player gets wrong and of close calls; its figures against a replay; with the game's chart,
// the answers' lines, the weak lines dealt more often than deals come, and lessons that deal
// only their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "drill.h"
#include "game_charts.h"
#include "support.h"

namespace drawlet::test {
namespace {

using coach::Drill;

// A player who knows the best hold except for the hands `wrong` picks, where he throws all away.
template <typename Wrong>
std::vector<coach::DrillHand> Play(Drill& drill, int hands, Wrong wrong, std::vector<std::uint8_t>* held = nullptr) {
  std::vector<coach::DrillHand> dealt;
  for (int i = 0; i < hands; ++i) {
    const coach::DrillHand& h = drill.Deal();
    dealt.push_back(h);
    const std::uint8_t hold = wrong(h) ? h.holds[31].mask : h.holds[0].mask;
    if (held) held->push_back(hold);
    drill.Submit(hold);
  }
  return dealt;
}

bool Close(const coach::DrillHand& h) { return h.gap <= coach::ExactCredits{coach::kUnitsPerCredit / 50}; }

TEST(Drill, TheSameSeedDealsTheSameHandsAndAnotherSeedOthers) {
  auto sometimesWrong = [](const coach::DrillHand& h) { return h.cards[0] % 3 == 0; };
  Drill a(42, GameTable()), b(42, GameTable()), c(43, GameTable());
  const auto ha = Play(a, 40, sometimesWrong), hb = Play(b, 40, sometimesWrong), hc = Play(c, 40, sometimesWrong);
  int different = 0;
  for (std::size_t i = 0; i < ha.size(); ++i) {
    EXPECT_EQ(ha[i].cards, hb[i].cards) << i;
    different += ha[i].cards != hc[i].cards;
  }
  EXPECT_EQ(a.Stats(), b.Stats());
  EXPECT_GT(different, 35);
  for (const auto& h : ha) {  // five distinct cards, analysed
    std::array<bool, 53> seen{};
    for (CardCode card : h.cards) {
      ASSERT_TRUE(card >= 1 && card <= 52);
      EXPECT_FALSE(seen[static_cast<std::size_t>(card)]);
      seen[static_cast<std::size_t>(card)] = true;
    }
    const auto holds = Holds(h.cards);
    for (std::size_t i = 0; i < holds.size(); ++i) {
      EXPECT_EQ(h.holds[i].mask, holds[i].mask);
      EXPECT_EQ(h.holds[i].payoutSum, holds[i].payoutSum);
    }
  }
}

// Accuracy and credits lost equal what the engine says of the hands and holds played.
TEST(Drill, FiguresEqualAReplayOfTheDecisions) {
  Drill drill(7, GameTable(), 3);
  std::vector<std::uint8_t> held;
  const auto hands = Play(drill, 60, [](const coach::DrillHand& h) { return h.cards[1] % 2 == 0; }, &held);
  coach::DrillStats replay;
  for (std::size_t i = 0; i < hands.size(); ++i) {
    const auto holds = Holds(hands[i].cards);
    const auto& chosen = holds[static_cast<std::size_t>(coach::RowOf(holds, held[i]))];
    ++replay.decisions;
    replay.best += odds::SameValue(chosen, holds[0]);
    replay.lost += coach::Cost(holds[0], chosen, 3);
  }
  EXPECT_EQ(drill.Stats(), replay);
  EXPECT_GT(replay.best, 0);
  EXPECT_LT(replay.best, replay.decisions);
  EXPECT_DOUBLE_EQ(drill.Stats().Accuracy(), 100.0 * replay.best / 60);
  EXPECT_DOUBLE_EQ(drill.Stats().LostPer100(), 100.0 * replay.lost.Value() / 60);
  // A hand is submitted once; a second Submit counts nothing.
  drill.Submit(0);
  EXPECT_EQ(drill.Stats().decisions, 60);
  drill.Reset();
  EXPECT_EQ(drill.Stats(), coach::DrillStats{});
}

// The share of one kind among the hands dealt, in a drill where the player gets that kind wrong
// and in one where he gets everything right; and the share of close calls against plain deals.
TEST(Drill, DealsMoreOfTheKindsGotWrongAndOfCloseCalls) {
  constexpr int kHands = 300;
  Drill right(11, GameTable());
  const auto rightHands = Play(right, kHands, [](const coach::DrillHand&) { return false; });
  // The most frequent kind when all is right: the one the other player gets wrong.
  std::map<int, int> tally;
  for (const auto& h : rightHands) ++tally[h.kind];
  const int kind = std::max_element(tally.begin(), tally.end(), [](auto& x, auto& y) { return x.second < y.second; })->first;
  Drill wrong(11, GameTable());
  const auto wrongHands = Play(wrong, kHands, [kind](const coach::DrillHand& h) { return h.kind == kind; });
  auto share = [kind](const std::vector<coach::DrillHand>& hs) {
    double n = 0;
    for (const auto& h : hs) n += h.kind == kind;
    return n / static_cast<double>(hs.size());
  };
  EXPECT_GT(share(wrongHands), 1.4 * share(rightHands)) << share(rightHands);

  // Plain deals: five cards at random, every hand as likely.
  std::mt19937_64 engine(11);
  int plainClose = 0;
  for (int i = 0; i < kHands; ++i) {
    std::array<CardCode, 52> deck{};
    std::iota(deck.begin(), deck.end(), 1);
    std::shuffle(deck.begin(), deck.end(), engine);
    coach::DrillHand h;
    std::copy_n(deck.begin(), 5, h.cards.begin());
    h.holds = Holds(h.cards);
    h.gap = coach::Cost(h.holds[0], h.holds[1], 1);
    plainClose += Close(h);
  }
  int drillClose = 0;
  for (const auto& h : rightHands) drillClose += Close(h);
  EXPECT_GT(drillClose, 1.5 * plainClose) << plainClose;
}

TEST(Drill, WeightsRiseWithWrongAnswersAndCloseness) {
  Drill drill(1, GameTable());
  coach::DrillHand far;
  far.kind = 5;
  far.gap = coach::ExactCredits{coach::kUnitsPerCredit};
  coach::DrillHand close = far;
  close.gap = coach::ExactCredits{coach::kUnitsPerCredit / 100};
  EXPECT_DOUBLE_EQ(drill.Weight(far), 1.0);
  EXPECT_DOUBLE_EQ(drill.Weight(close), 3.0);
  // Drive kind 5 wrong through the drill's own Submit, with a custom kind that names every hand 5.
  drill.SetKind([](std::span<const CardCode, kHandSize>, const std::array<odds::HoldValue, 32>&) { return 5; });
  for (int i = 0; i < 8; ++i) {
    const auto& h = drill.Deal();
    drill.Submit(h.holds[31].mask == h.holds[0].mask ? h.holds[30].mask : h.holds[31].mask);
  }
  EXPECT_DOUBLE_EQ(drill.Weight(far), 1.0 + 3.0 * 8 / 10);
  EXPECT_LE(drill.Weight(close), Drill::kMaxWeight);
}

// The game's standard chart, made once per test program.
const coach::ChartBook& Standard() {
  static const std::shared_ptr<const odds::Tables> tables = odds::BuildTables(0);
  static const coach::ChartBook book = coach::GameCharts()(coach::ChartLength::Standard, *tables);
  return book;
}
const odds::Tables* StandardTables() {
  static const std::shared_ptr<const odds::Tables> tables = odds::BuildTables(0);
  return tables.get();
}

int DecidingLine(const coach::DrillHand& h) {
  const auto line = Standard().reader.deciding(h.cards);
  return line ? line->number : 0;
}

// The free drill, a player wrong on every hand of one line and right on all others: that line
// comes far more often than its share of all deals, which the chart counts exactly.
TEST(Drill, TheFreeDrillDealsAWeakLineMoreOftenThanDealsCome) {
  const coach::ChartBook& book = Standard();
  for (const char* words : {"Four to a straight, inside", "Two pairs"}) {
    SCOPED_TRACE(words);
    const auto it = std::find_if(book.lines.begin(), book.lines.end(), [&](const auto& l) { return l.words == words; });
    ASSERT_NE(it, book.lines.end());
    const int weak = it->number;
    const double p = book.figures[static_cast<std::size_t>(weak - 1)].decidesPercent / 100;
    Drill drill(2026, GameTable(), 1, StandardTables());
    drill.SetChart(book.reader);
    constexpr int kHands = 400;
    const auto hands = Play(drill, kHands, [weak](const coach::DrillHand& h) { return DecidingLine(h) == weak; });
    int dealt = 0;
    for (const auto& h : hands) {
      EXPECT_EQ(h.kind, DecidingLine(h));
      dealt += h.kind == weak;
    }
    // A uniform deal would give kHands * p of them, give or take sqrt(kHands * p): five of those
    // above it are not chance.
    const double mean = kHands * p, spread = std::sqrt(kHands * p * (1 - p));
    EXPECT_GT(dealt, mean + 5 * spread) << "uniform " << mean;
    EXPECT_EQ(drill.WeakestLines(3), std::vector<int>{weak});
  }
}

// Each lesson, rare lines and common ones: every hand dealt is decided by one of its lines or
// is a close call against them (a hold on one of them within 0.10 credits of the best); every
// line of the lesson comes; the answers name the hold's line and the deciding one.
TEST(Drill, ALessonDealsOnlyItsLinesAndCloseCallsAgainstThem) {
  const coach::ChartBook& book = Standard();
  const coach::ChartReader& reader = book.reader;
  const std::vector<std::vector<int>> lessons = {{1}, {2, 6}, {11}, {13, 15, 17}};
  for (const auto& lesson : lessons) {
    SCOPED_TRACE(::testing::PrintToString(lesson));
    Drill drill(99, GameTable(), 1, StandardTables());
    drill.SetChart(reader);
    drill.SetLesson(lesson);
    ASSERT_TRUE(drill.InLesson());
    std::map<int, int> byLine, errors;
    std::map<int, coach::ChartLine> lines;  // the deciding lines by number, as the grades name them
    int closeCalls = 0;
    for (int n = 0; n < 40; ++n) {
      const coach::DrillHand h = drill.Deal();
      const int line = DecidingLine(h);
      const bool taught = std::find(lesson.begin(), lesson.end(), line) != lesson.end();
      bool close = false;
      for (std::size_t row = 1; row < 32 && coach::Cost(h.holds[0], h.holds[row], 1) <= Drill::kClose; ++row) {
        const auto held = reader.lineOf(h.cards, h.holds[row].mask);
        close = close || (held && std::find(lesson.begin(), lesson.end(), held->number) != lesson.end());
      }
      EXPECT_TRUE(taught || close) << "line " << line;
      ++byLine[line];
      if (const auto deciding = reader.deciding(h.cards)) lines.emplace(line, *deciding);
      closeCalls += !taught;
      const std::uint8_t hold = n % 3 ? h.holds[0].mask : h.holds[n % 32].mask;
      const coach::DrillAnswer a = drill.Submit(hold);
      ASSERT_TRUE(a.charted);
      EXPECT_EQ(a.heldLine, reader.lineOf(h.cards, hold));
      EXPECT_EQ(a.bestLine, reader.deciding(h.cards));
      errors[line] += !odds::SameValue(h.holds[static_cast<std::size_t>(coach::RowOf(h.holds, hold))], h.holds[0]);
    }
    for (int line : lesson) EXPECT_GT(byLine[line], 0) << "line " << line << " never dealt";
    // The grades by line, against the tally of the hands and holds.
    for (const auto& [line, count] : byLine) {
      const coach::Grade g = drill.LineGrades().Of(lines.at(line));
      EXPECT_EQ(g.decisions, count) << line;
      EXPECT_EQ(g.errors, errors[line]) << line;
    }
    EXPECT_EQ(drill.LineGrades().Whole().decisions, 40);
    EXPECT_LT(closeCalls, 20);
  }
  // Close calls come: three to a straight against its neighbours.
  Drill drill(5, GameTable(), 1, StandardTables());
  drill.SetChart(reader);
  drill.SetLesson({15});
  int closeCalls = 0;
  for (int n = 0; n < 80; ++n) closeCalls += DecidingLine(drill.Deal()) != 15;
  EXPECT_GT(closeCalls, 0);
  // The lesson ends: the free drill deals every kind of hand again.
  drill.SetLesson({});
  EXPECT_FALSE(drill.InLesson());
  std::map<int, int> byLine;
  for (int n = 0; n < 60; ++n) ++byLine[DecidingLine(drill.Deal())];
  EXPECT_GT(byLine.size(), 5u);
}

// Worst first by the credits given away, as the grades by line go; lines never wrong are not
// weak. A reader of five made-up lines by the first card's rank.
TEST(Drill, WeakestLinesWorstFirst) {
  coach::ChartReader reader;
  reader.deciding = [](std::span<const CardCode, kHandSize> hand) -> std::optional<coach::ChartLine> {
    return coach::ChartLine{RankOf(hand[0]) % 5 + 1, "line"};
  };
  reader.lineOf = [](std::span<const CardCode, kHandSize>, std::uint8_t) -> std::optional<coach::ChartLine> { return std::nullopt; };
  Drill drill(3, GameTable());
  drill.SetChart(reader);
  EXPECT_TRUE(drill.WeakestLines(3).empty());
  // Wrong on line 2 always, on line 4 every other time, never on the others.
  std::map<int, int> seen;
  std::map<int, coach::ExactCredits> lost;
  std::vector<std::uint8_t> held;
  const auto hands = Play(drill, 150, [&](const coach::DrillHand& h) {
    const int line = h.line->number;
    return line == 2 || (line == 4 && seen[line]++ % 2 == 0);
  }, &held);
  for (std::size_t i = 0; i < hands.size(); ++i) {
    const auto& holds = hands[i].holds;
    lost[hands[i].line->number] += coach::Cost(holds[0], holds[static_cast<std::size_t>(coach::RowOf(holds, held[i]))], 1);
  }
  ASSERT_GT(lost[2].units, 0);
  ASSERT_GT(lost[4].units, 0);
  const std::vector<int> weakest = lost[2] > lost[4] ? std::vector<int>{2, 4} : std::vector<int>{4, 2};
  EXPECT_EQ(drill.WeakestLines(3), weakest);
  EXPECT_EQ(drill.WeakestLines(1), std::vector<int>{weakest[0]});
  EXPECT_EQ(drill.LineGrades().Of(coach::ChartLine{2, "line"}).errors, drill.LineGrades().Of(coach::ChartLine{2, "line"}).decisions);
  // Another chart: its line numbers are not these.
  drill.SetChart(reader);
  EXPECT_TRUE(drill.WeakestLines(3).empty());
  // A lesson of a line the chart never deals leaves the free drill's hand, never a hang.
  drill.SetLesson({9});
  EXPECT_EQ(drill.Deal().cards.size(), 5u);
}

}  // namespace
}  // namespace drawlet::test
