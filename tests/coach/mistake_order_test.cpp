// The mistakes list's order at a size where a slip in its tree shows: every rank, the place of
// every mistake, and each deciding line's own list, against a sort of the same entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "mistakes.h"

namespace drawlet::test {
namespace {

TEST(MistakeOrder, RanksAndLinesMatchASortOfTheSameEntries) {
  std::mt19937 random(3);
  const coach::ChartLine lines[] = {{1, "a"}, {2, "b"}, {2, "b, of a shorter chart"}, {9, "c"}};
  coach::MistakeList list;
  std::vector<coach::Mistake> added;
  constexpr int kMistakes = 20000;
  for (int i = 0; i < kMistakes; ++i) {
    coach::Mistake m;
    for (std::size_t c = 0; c < m.hand.size(); ++c) m.hand[c] = 1 + static_cast<CardCode>((i + 11 * c) % 52);
    m.held = static_cast<std::uint8_t>(i % 32);
    m.bet = 1 + i % 10;
    m.cost = {1 + static_cast<std::int64_t>(random() % 300)};  // many equal costs
    if (i % 7 != 0) {  // a seventh taken before a chart
      m.charted = true;
      m.bestLine = lines[random() % 4];
      if (i % 3 != 0) m.heldLine = lines[random() % 4];
    }
    // Where it will stand, asked before it is added.
    if (i % 101 == 0) {
      const std::size_t place = list.PlaceFor(m), placeOn = list.PlaceOnFor(m);
      list.Add(m);
      ASSERT_EQ(list.RankOf(static_cast<std::size_t>(i) + 1), place);
      ASSERT_EQ(list.RankOn(coach::MistakeList::GroupOf(m), static_cast<std::size_t>(i) + 1), placeOn);
    } else {
      list.Add(m);
    }
    m.order = static_cast<std::size_t>(i) + 1;
    added.push_back(m);
  }
  auto byCost = [](const coach::Mistake& a, const coach::Mistake& b) { return a.cost > b.cost; };
  std::vector<coach::Mistake> sorted = added;
  std::stable_sort(sorted.begin(), sorted.end(), byCost);
  ASSERT_EQ(list.Size(), sorted.size());
  EXPECT_EQ(list.Entries(), sorted);
  for (std::size_t rank = 0; rank < sorted.size(); rank += 97) {
    EXPECT_EQ(list.At(rank), sorted[rank]);
    EXPECT_EQ(list.RankOf(sorted[rank].order), rank);
  }
  std::optional<coach::ChartLine> groups[] = {std::nullopt, lines[0], lines[1], lines[2], lines[3]};
  std::size_t total = 0;
  for (const auto& group : groups) {
    std::vector<coach::Mistake> own;
    for (const auto& m : sorted) {
      if ((m.charted ? m.bestLine : std::nullopt) == group) own.push_back(m);
    }
    ASSERT_EQ(list.SizeOn(group), own.size()) << (group ? group->words : "no chart");
    for (std::size_t rank = 0; rank < own.size(); rank += 31) {
      EXPECT_EQ(list.AtOn(group, rank), own[rank]);
      EXPECT_EQ(list.RankOn(group, own[rank].order), rank);
    }
    total += own.size();
  }
  EXPECT_EQ(total, sorted.size());
  EXPECT_EQ(list.SizeOn(coach::ChartLine{5, "never met"}), 0u);

  // A snapshot is the list as it stood, whatever is added after.
  const coach::MistakeSnapshot before = list.Snapshot();
  const std::string csv = list.Csv();
  list.Add(added.front());
  std::string written;
  before.WriteCsv([&](std::string_view piece) {
    written += piece;
    return true;
  });
  EXPECT_EQ(written, csv);
  int pieces = 0;
  EXPECT_FALSE(before.WriteCsv([&](std::string_view) { return ++pieces < 3; }));  // stops at the first refusal
  EXPECT_EQ(pieces, 3);
  list.Reset();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.SizeOn(std::nullopt), 0u);
}

}  // namespace
}  // namespace drawlet::test
