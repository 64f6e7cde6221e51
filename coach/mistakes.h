// The mistakes of a session: every drawn hold worth less than the hand's best, most costly
// first, and the list as a CSV file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart_lines.h"
#include "credits.h"
#include "game_state.h"
#include "odds.h"
#include "odds_figures.h"

namespace drawlet::coach {

struct Mistake {
  std::array<CardCode, kHandSize> hand{};
  std::uint8_t held = 0;  // bit i: position i was held
  std::uint8_t best = 0;
  int bet = 0;
  ExactCredits cost;  // at the stake
  int decimals = 2;   // as the hand's holds are shown: the fewest that tell them apart
  bool charted = false;               // the lines below were read from a chart
  std::optional<ChartLine> heldLine;  // nullopt: on no line
  std::optional<ChartLine> bestLine;  // the line that decides the hand
  std::size_t order = 0;              // the how-manyth mistake of the session
  bool operator==(const Mistake&) const = default;
};

// The mistake in drawing `held` from `hand` at stake `bet`, or nullopt when `held` is worth
// as much as the best hold. `chart` may be empty (no lines yet).
std::optional<Mistake> MistakeOf(std::span<const CardCode, kHandSize> hand, std::uint8_t held, int bet,
                                 const std::array<odds::HoldValue, 32>& holds, const ChartReader& chart);

// An order-statistic tree of entry ids (a treap whose priorities are a hash of the node's
// place): inserting and finding the entry at a rank take O(log n); the order of two ids is
// asked of the caller at each step, so that the tree keeps no keys of its own.
class RankTree {
 public:
  // `before(a, b)`: entry a goes before entry b.
  template <typename Before>
  void Insert(std::uint32_t id, Before before);
  std::uint32_t At(std::size_t rank) const;  // rank < Size()
  template <typename Before>
  std::size_t RankOf(std::uint32_t id, Before before) const;  // id must be in the tree
  // How many ids go before a new one: `goesBefore(id)`, true for a first stretch of the order.
  template <typename GoesBefore>
  std::size_t CountBefore(GoesBefore goesBefore) const;
  std::size_t Size() const { return nodes_.size(); }
  void Clear() { nodes_.clear(); root_ = kNone; }
  // Every id, first to last.
  template <typename F>
  void ForEach(F&& f) const;
  static constexpr std::size_t kBytesPerEntry = 16;

 private:
  static constexpr std::int32_t kNone = -1;
  struct Node {
    std::int32_t left = kNone, right = kNone;
    std::uint32_t size = 1;
    std::uint32_t id = 0;
  };
  static std::uint32_t Priority(std::int32_t node);
  std::uint32_t SizeOf(std::int32_t node) const { return node == kNone ? 0 : nodes_[static_cast<std::size_t>(node)].size; }
  template <typename Before>
  std::int32_t InsertUnder(std::int32_t at, std::int32_t node, Before& before);
  template <typename Before>
  void Split(std::int32_t at, std::uint32_t id, Before& before, std::int32_t& left, std::int32_t& right);

  std::vector<Node> nodes_;
  std::int32_t root_ = kNone;
};

// The entries of a mistakes list as they stood: a copy that shares the list's blocks, cheap
// to take and safe to read on another thread while the list goes on.
class MistakeSnapshot {
 public:
  std::size_t Size() const { return size_; }
  // The list as CSV text (RFC 4180: a header row, CRLF line ends, fields quoted where they
  // must be), UTF-8, a piece at a time to `out`; stops at the first piece it refuses (false).
  bool WriteCsv(const std::function<bool(std::string_view)>& out) const;

 private:
  friend class MistakeList;
  // One mistake, packed: the lines are places in lines_ (0: none).
  struct Entry {
    std::int64_t cost = 0;
    std::array<std::uint8_t, kHandSize> hand{};
    std::uint8_t held = 0, best = 0, bet = 0;
    std::uint16_t heldLine = 0, bestLine = 0;
    std::uint8_t decimals = 2;
    bool charted = false;
  };
  static constexpr std::size_t kBlock = 4096;
  using Block = std::array<Entry, kBlock>;
  const Entry& EntryAt(std::uint32_t id) const { return (*blocks_[id / kBlock])[id % kBlock]; }
  bool Before(std::uint32_t a, std::uint32_t b) const;
  std::optional<ChartLine> LineAt(std::uint16_t place) const;
  Mistake Unpack(std::uint32_t id) const;

  std::vector<std::shared_ptr<Block>> blocks_;
  std::size_t size_ = 0;
  std::vector<ChartLine> lines_;  // the lines met, each once
  ChartReader late_;              // reads the lines of entries taken without a chart
};

// The mistakes of a session, most costly first (equal costs in the order they happened), and
// apart by the line that decides each hand. Adding one takes O(log n).
class MistakeList {
 public:
  void Add(Mistake mistake);
  void Reset();
  // Gives the entries taken while no chart was there their two lines, read from `chart` as
  // they are looked at.
  void FillLines(const ChartReader& chart);

  std::size_t Size() const { return store_.size_; }
  bool Empty() const { return store_.size_ == 0; }
  Mistake At(std::size_t rank) const;  // rank 0: the most costly
  Mistake ByOrder(std::size_t order) const { return store_.Unpack(static_cast<std::uint32_t>(order - 1)); }  // 1: the first
  // Where the how-manyth (Mistake::order) mistake stands now.
  std::size_t RankOf(std::size_t order) const;

  // The mistakes of the hands one line decides, most costly first. nullopt: the mistakes
  // taken before a chart was there.
  std::size_t SizeOn(const std::optional<ChartLine>& deciding) const;
  Mistake AtOn(const std::optional<ChartLine>& deciding, std::size_t rank) const;
  std::size_t RankOn(const std::optional<ChartLine>& deciding, std::size_t order) const;
  // Where `mistake` will stand once added: among all, and among those of its deciding line.
  std::size_t PlaceFor(const Mistake& mistake) const;
  std::size_t PlaceOnFor(const Mistake& mistake) const;
  // The deciding line a mistake is kept under: nullopt for one taken before a chart.
  static std::optional<ChartLine> GroupOf(const Mistake& mistake) {
    return mistake.charted ? mistake.bestLine : std::nullopt;
  }

  // Every entry, most costly first (a copy: for small lists and the tests).
  std::vector<Mistake> Entries() const;
  MistakeSnapshot Snapshot() const { return store_; }
  std::string Csv() const;  // Snapshot().WriteCsv() as one text

  // The memory the list holds per mistake (its entry and its place in two trees), and in all.
  static constexpr std::size_t kBytesPerMistake = sizeof(MistakeSnapshot::Entry) + 2 * RankTree::kBytesPerEntry;
  std::size_t BytesHeld() const;

 private:
  std::uint16_t Intern(const std::optional<ChartLine>& line);
  const RankTree* TreeOn(const std::optional<ChartLine>& deciding) const;

  MistakeSnapshot store_;
  RankTree all_;
  std::vector<RankTree> byLine_;  // [0]: taken before a chart; [p]: deciding line lines_[p - 1]
};

// "AS KH 10D 9C 2S" for the cards of `hand` at the positions of `mask` (all five for 31);
// "nothing" for an empty hold.
std::string CardsText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// A cost as the CSV writes it: the exact value's nearest double, shortest form ("7.8235294117647065").
std::string CostText(ExactCredits cost);
// One CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace drawlet::coach
