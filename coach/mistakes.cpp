// The mistakes list and its CSV form.
#include "mistakes.h"

#include <algorithm>
#include <charconv>

namespace drawlet::coach {

std::string LineText(const std::optional<ChartLine>& line) {
  // Used in the CSV for a hold on no chart line.
  if (!line) return "no line: never the best hold";
  return "line " + std::to_string(line->number) + ": " + line->words;
}

std::optional<Mistake> MistakeOf(std::span<const CardCode, kHandSize> hand, std::uint8_t held, int bet,
                                 const std::array<odds::HoldValue, 32>& holds, const ChartReader& chart) {
  // The result is nullopt when the hold is not among `holds`, or when it is worth as much as the
  // best. Without a ready chart, `charted` stays false and the lines are left for the list's late
  // reader to fill in.
  const int row = RowOf(holds, held);
  if (row < 0) return std::nullopt;
  const ExactCredits cost = Cost(holds[0], holds[static_cast<std::size_t>(row)], bet);
  if (cost.units <= 0) return std::nullopt;
  Mistake m;
  std::copy(hand.begin(), hand.end(), m.hand.begin());
  m.held = held;
  m.best = holds[0].mask;
  m.bet = bet;
  m.cost = cost;
  m.decimals = session::DistinctDecimals(holds, bet);
  if (chart.Ready()) {
    m.charted = true;
    m.heldLine = chart.lineOf(hand, held);
    m.bestLine = chart.deciding(hand);
  }
  return m;
}

std::uint32_t RankTree::Priority(std::int32_t node) {
  // A hash of the place (murmur's finaliser): random enough to keep the tree shallow, and the
  // same in every run.
  auto x = static_cast<std::uint32_t>(node) + 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}

template <typename Before>
void RankTree::Split(std::int32_t at, std::uint32_t id, Before& before, std::int32_t& left, std::int32_t& right) {
  if (at == kNone) {
    left = right = kNone;
    return;
  }
  Node& n = nodes_[static_cast<std::size_t>(at)];
  if (before(n.id, id)) {
    Split(n.right, id, before, nodes_[static_cast<std::size_t>(at)].right, right);
    left = at;
  } else {
    Split(n.left, id, before, left, nodes_[static_cast<std::size_t>(at)].left);
    right = at;
  }
  Node& m = nodes_[static_cast<std::size_t>(at)];
  m.size = 1 + SizeOf(m.left) + SizeOf(m.right);
}

template <typename Before>
std::int32_t RankTree::InsertUnder(std::int32_t at, std::int32_t node, Before& before) {
  if (at == kNone) return node;
  if (Priority(node) > Priority(at)) {
    std::int32_t left = kNone, right = kNone;
    Split(at, nodes_[static_cast<std::size_t>(node)].id, before, left, right);
    Node& n = nodes_[static_cast<std::size_t>(node)];
    n.left = left;
    n.right = right;
    n.size = 1 + SizeOf(left) + SizeOf(right);
    return node;
  }
  const bool goesLeft = before(nodes_[static_cast<std::size_t>(node)].id, nodes_[static_cast<std::size_t>(at)].id);
  const std::int32_t child = goesLeft ? nodes_[static_cast<std::size_t>(at)].left : nodes_[static_cast<std::size_t>(at)].right;
  const std::int32_t under = InsertUnder(child, node, before);
  Node& n = nodes_[static_cast<std::size_t>(at)];
  (goesLeft ? n.left : n.right) = under;
  // Each node on the path down gains exactly one descendant, the new node, so its size rises by
  // one.
  ++n.size;
  return at;
}

template <typename Before>
void RankTree::Insert(std::uint32_t id, Before before) {
  // A node's index in nodes_ is fixed for good, because nodes are only appended and Clear empties
  // them all. Priority hashes that index, not the id.
  const auto node = static_cast<std::int32_t>(nodes_.size());
  Node n;
  n.id = id;
  nodes_.push_back(n);
  root_ = InsertUnder(root_, node, before);
}

std::uint32_t RankTree::At(std::size_t rank) const {
  // Descends by comparing the rank with the size of the left subtree. Example: left size 3 and
  // rank 5 go right with rank 5 - 4 = 1; rank 3 returns this node.
  std::int32_t at = root_;
  while (true) {
    const Node& n = nodes_[static_cast<std::size_t>(at)];
    const std::size_t left = SizeOf(n.left);
    if (rank < left) {
      at = n.left;
    } else if (rank == left) {
      return n.id;
    } else {
      rank -= left + 1;
      at = n.right;
    }
  }
}

template <typename Before>
std::size_t RankTree::RankOf(std::uint32_t id, Before before) const {
  // Adds the left size plus one for each node the search passes on its right. This gives the rank
  // only if `before` is the same order the tree was built with.
  std::size_t rank = 0;
  std::int32_t at = root_;
  while (at != kNone) {
    const Node& n = nodes_[static_cast<std::size_t>(at)];
    if (n.id == id) return rank + SizeOf(n.left);
    if (before(id, n.id)) {
      at = n.left;
    } else {
      rank += SizeOf(n.left) + 1;
      at = n.right;
    }
  }
  return rank;
}

template <typename GoesBefore>
std::size_t RankTree::CountBefore(GoesBefore goesBefore) const {
  // `goesBefore` must hold for a first stretch of the order. Each node that satisfies it counts
  // itself and its whole left subtree, and the walk goes right; otherwise it goes left.
  std::size_t count = 0;
  std::int32_t at = root_;
  while (at != kNone) {
    const Node& n = nodes_[static_cast<std::size_t>(at)];
    if (goesBefore(n.id)) {
      count += SizeOf(n.left) + 1;
      at = n.right;
    } else {
      at = n.left;
    }
  }
  return count;
}

template <typename F>
void RankTree::ForEach(F&& f) const {
  // In order, without recursion: the path down is kept by hand.
  std::vector<std::int32_t> path;
  std::int32_t at = root_;
  while (at != kNone || !path.empty()) {
    while (at != kNone) {
      path.push_back(at);
      at = nodes_[static_cast<std::size_t>(at)].left;
    }
    at = path.back();
    path.pop_back();
    f(nodes_[static_cast<std::size_t>(at)].id);
    at = nodes_[static_cast<std::size_t>(at)].right;
  }
}

bool MistakeSnapshot::Before(std::uint32_t a, std::uint32_t b) const {
  // Higher cost comes first. Equal costs go by id, which is the order of adding, so no two entries
  // are ever equal. Example: two costs of 5 with ids 2 and 7 put 2 first.
  const std::int64_t ca = EntryAt(a).cost, cb = EntryAt(b).cost;
  return ca != cb ? ca > cb : a < b;
}

std::optional<ChartLine> MistakeSnapshot::LineAt(std::uint16_t place) const {
  // Place 0 means no line; place p means lines_[p - 1].
  if (place == 0) return std::nullopt;
  return lines_[place - 1u];
}

Mistake MistakeSnapshot::Unpack(std::uint32_t id) const {
  const Entry& e = EntryAt(id);
  Mistake m;
  for (int i = 0; i < kHandSize; ++i) m.hand[static_cast<std::size_t>(i)] = e.hand[static_cast<std::size_t>(i)];
  m.held = e.held;
  m.best = e.best;
  m.bet = e.bet;
  m.cost = {e.cost};
  m.decimals = e.decimals;
  // Order is 1-based, so ByOrder(n) reads id n - 1.
  m.order = id + 1u;
  // Entries stored without lines get them from late_ once FillLines has set a ready reader. The
  // chart is read again on every Unpack and never stored back.
  if (e.charted) {
    m.charted = true;
    m.heldLine = LineAt(e.heldLine);
    m.bestLine = LineAt(e.bestLine);
  } else if (late_.Ready()) {
    m.charted = true;
    m.heldLine = late_.lineOf(m.hand, m.held);
    m.bestLine = late_.deciding(m.hand);
  }
  return m;
}

std::uint16_t MistakeList::Intern(const std::optional<ChartLine>& line) {
  // A linear search of the lines met so far. A new line is appended, and its 1-based place is
  // returned.
  if (!line) return 0;
  auto& lines = store_.lines_;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == *line) return static_cast<std::uint16_t>(i + 1);
  }
  lines.push_back(*line);
  return static_cast<std::uint16_t>(lines.size());
}

void MistakeList::Add(Mistake mistake) {
  using Entry = MistakeSnapshot::Entry;
  auto& s = store_;
  // A block is added each time size_ reaches a multiple of kBlock. Snapshots share the blocks, but
  // each reads only its own first size_ entries, while Add writes only past the end.
  if (s.size_ % MistakeSnapshot::kBlock == 0) s.blocks_.push_back(std::make_shared<MistakeSnapshot::Block>());
  Entry e;
  e.cost = mistake.cost.units;
  for (int i = 0; i < kHandSize; ++i) e.hand[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mistake.hand[static_cast<std::size_t>(i)]);
  e.held = mistake.held;
  e.best = mistake.best;
  e.bet = static_cast<std::uint8_t>(mistake.bet);
  e.charted = mistake.charted;
  e.decimals = static_cast<std::uint8_t>(mistake.decimals);
  if (mistake.charted) {
    e.heldLine = Intern(mistake.heldLine);
    e.bestLine = Intern(mistake.bestLine);
  }
  const auto id = static_cast<std::uint32_t>(s.size_);
  (*s.blocks_.back())[s.size_ % MistakeSnapshot::kBlock] = e;
  ++s.size_;
  // The tree stores no costs and compares through store_, so the entry must be in the store before
  // it is inserted.
  auto before = [this](std::uint32_t a, std::uint32_t b) { return store_.Before(a, b); };
  all_.Insert(id, before);
  // Taken without a chart, or on no deciding line: the first tree.
  const std::uint16_t group = e.charted ? e.bestLine : 0;
  // Intern gives a new line the place one past the last, so growing byLine_ to group + 1 is always
  // enough.
  if (byLine_.size() <= group) byLine_.resize(group + 1u);
  byLine_[group].Insert(id, before);
}

void MistakeList::Reset() {
  // Clearing store_ also drops late_. Blocks that an outstanding snapshot still shares stay alive
  // through it.
  store_ = {};
  all_.Clear();
  byLine_.clear();
}

void MistakeList::FillLines(const ChartReader& chart) {
  // Only the first ready chart is kept; later calls leave late_ as it is.
  if (chart.Ready() && !store_.late_.Ready()) store_.late_ = chart;
}

Mistake MistakeList::At(std::size_t rank) const { return store_.Unpack(all_.At(rank)); }

std::size_t MistakeList::RankOf(std::size_t order) const {
  // Order is 1-based, and order - 1 is the entry's id.
  return all_.RankOf(static_cast<std::uint32_t>(order - 1),
                     [this](std::uint32_t a, std::uint32_t b) { return store_.Before(a, b); });
}

const RankTree* MistakeList::TreeOn(const std::optional<ChartLine>& deciding) const {
  // Place 0 is the tree of mistakes taken before a chart. A line never met as a deciding or held
  // line, or a place with no tree yet, yields nullptr.
  std::size_t place = 0;
  if (deciding) {
    const auto& lines = store_.lines_;
    const auto at = std::find(lines.begin(), lines.end(), *deciding);
    if (at == lines.end()) return nullptr;
    place = static_cast<std::size_t>(at - lines.begin()) + 1;
  }
  return place < byLine_.size() ? &byLine_[place] : nullptr;
}

std::size_t MistakeList::SizeOn(const std::optional<ChartLine>& deciding) const {
  const RankTree* tree = TreeOn(deciding);
  return tree ? tree->Size() : 0;
}

Mistake MistakeList::AtOn(const std::optional<ChartLine>& deciding, std::size_t rank) const {
  // Needs rank < SizeOn(deciding); otherwise there is no tree, or no entry at that rank.
  return store_.Unpack(TreeOn(deciding)->At(rank));
}

std::size_t MistakeList::RankOn(const std::optional<ChartLine>& deciding, std::size_t order) const {
  const RankTree* tree = TreeOn(deciding);
  if (!tree) return 0;
  return tree->RankOf(static_cast<std::uint32_t>(order - 1),
                      [this](std::uint32_t a, std::uint32_t b) { return store_.Before(a, b); });
}

std::size_t MistakeList::PlaceFor(const Mistake& mistake) const {
  // Added last, it goes after every entry that costs as much or more.
  return all_.CountBefore([&](std::uint32_t id) { return store_.EntryAt(id).cost >= mistake.cost.units; });
}

std::size_t MistakeList::PlaceOnFor(const Mistake& mistake) const {
  const RankTree* tree = TreeOn(GroupOf(mistake));
  if (!tree) return 0;
  return tree->CountBefore([&](std::uint32_t id) { return store_.EntryAt(id).cost >= mistake.cost.units; });
}

std::vector<Mistake> MistakeList::Entries() const {
  std::vector<Mistake> entries;
  entries.reserve(Size());
  all_.ForEach([&](std::uint32_t id) { entries.push_back(store_.Unpack(id)); });
  return entries;
}

std::size_t MistakeList::BytesHeld() const {
  // Counts whole blocks even when the last is partly used, plus two tree entries per mistake (all_
  // and one byLine_ tree), plus each interned line and the capacity of its words.
  std::size_t bytes = store_.blocks_.size() * sizeof(MistakeSnapshot::Block) + 2 * all_.Size() * RankTree::kBytesPerEntry;
  for (const ChartLine& l : store_.lines_) bytes += sizeof l + l.words.capacity();
  return bytes;
}

std::string CardsText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  std::string text;
  for (int i = 0; i < kHandSize; ++i) {
    // Bit i of the mask picks hand[i]; 31 picks all five cards.
    if ((mask & (1u << i)) == 0) continue;
    if (!text.empty()) text += ' ';
    text += odds::CardText(hand[static_cast<std::size_t>(i)]);
  }
  return text.empty() ? "nothing" : text;
}

std::string CostText(ExactCredits cost) {
  char buffer[64];
  // to_chars on a double with no precision writes the shortest text that reads back to the same
  // double, whatever the locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, cost.Value());
  return std::string(buffer, result.ptr);
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // Quotes inside the field are doubled. Example: a"b becomes "a""b".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

bool MistakeSnapshot::WriteCsv(const std::function<bool(std::string_view)>& out) const {
  if (!out("Hand,Stake,Held,Best hold,Cost (credits),Line of the hold,Line that decides\r\n")) return false;
  // Most costly first, as the list keeps them.
  std::vector<std::uint32_t> ids(size_);
  for (std::size_t i = 0; i < size_; ++i) ids[i] = static_cast<std::uint32_t>(i);
  std::sort(ids.begin(), ids.end(), [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
  std::string row;
  for (const std::uint32_t id : ids) {
    const Mistake m = Unpack(id);
    // Both line columns stay empty for an entry with no chart. A charted hold on no line gets
    // LineText's "no line" text. A missing deciding line leaves its column empty.
    const std::string fields[] = {
        CardsText(m.hand, 31), std::to_string(m.bet), CardsText(m.hand, m.held), CardsText(m.hand, m.best),
        CostText(m.cost), m.charted ? LineText(m.heldLine) : std::string(),
        m.charted && m.bestLine ? LineText(m.bestLine) : std::string(),
    };
    row.clear();
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) row += ',';
      row += CsvField(f);
      first = false;
    }
    row += "\r\n";
    // The first row the sink refuses stops the writing, and the call returns false.
    if (!out(row)) return false;
  }
  return true;
}

std::string MistakeList::Csv() const {
  std::string csv;
  // This sink never refuses, so the text comes out whole.
  Snapshot().WriteCsv([&](std::string_view piece) {
    csv += piece;
    return true;
  });
  return csv;
}

}  // namespace drawlet::coach
