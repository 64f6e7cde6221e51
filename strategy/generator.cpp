// The chart generator. A chart is an order of patterns: each deal is decided by its pattern
// that stands highest, and "Draw five", present in every deal, ends the chart (what stands
// below it never decides). The order is found by local search with exact values:
//  - a move takes one pattern out and puts it back where the return is largest: for every deal
//    class that has the pattern, the class takes its value when the pattern stands above the
//    class's best other pattern, so one pass over those classes gives the return at every
//    place at once;
//  - a line count goes with every place (adjacent patterns of one kind whose count runs by one
//    make one line), and a move may be bound to a number of lines;
//  - a shorter chart drops the line, or makes the move, that loses least per line saved.
#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <numeric>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "table_data.h"

namespace drawlet::strategy {

namespace {

using odds::Int128;
constexpr std::int64_t kPercentUnits = kDeals * kValueScale / 100;
// How far the full chart may fall short of best play: two thousandths of a percent.
constexpr std::int64_t kFullLoss = kPercentUnits / 500;

// Patterns into lines as they come: one kind and size, one count running by one, the other fixed.
class Grouper {
 public:
  Grouper(const std::vector<Pattern>& fields, const std::vector<char>& lowerFirst) : f_(&fields), low_(&lowerFirst) {}
  // True when p starts a new line.
  bool Add(int p) {
    const Pattern& q = (*f_)[p];
    const bool low = (*low_)[p];
    const int family = Family(q);
    if (size_ > 0 && family >= 0 && family == lastFamily_ && low == lastLow_) {
      const auto [s1, h1] = Coords(q);
      const auto [s0, h0] = Coords(last_);
      const int ds = s1 - s0, dh = h1 - h0;
      bool joins = false;
      if (size_ == 1) {
        if (dh == 0 && (ds == 1 || ds == -1)) {
          dim_ = 1;
          dir_ = ds;
          joins = true;
        } else if (ds == 0 && (dh == 1 || dh == -1)) {
          dim_ = 2;
          dir_ = dh;
          joins = true;
        }
      } else {
        joins = (dim_ == 1 && dh == 0 && ds == dir_) || (dim_ == 2 && ds == 0 && dh == dir_);
      }
      if (joins) {
        last_ = q;
        ++size_;
        return false;
      }
    }
    last_ = q;
    lastLow_ = low;
    lastFamily_ = family;
    size_ = 1;
    ++lines_;
    return true;
  }
  int Lines() const { return lines_; }
  // True when what comes next groups the same way after this as after `other` (the lines so far
  // aside).
  bool SameCourse(const Grouper& other) const {
    // Past its first pattern a line's length no longer matters.
    if (std::min(size_, 2) != std::min(other.size_, 2)) return false;
    if (size_ == 0) return true;
    return last_ == other.last_ && lastLow_ == other.lastLow_ && lastFamily_ == other.lastFamily_ &&
           (size_ == 1 || (dim_ == other.dim_ && dir_ == other.dir_));
  }

 private:
  const std::vector<Pattern>* f_;
  const std::vector<char>* low_;
  // Patterns that may share a line: draws of one kind and size; made hands held whole.
  static int Family(const Pattern& q) {
    if (TraitsOf(q.kind).heldWhole) return 0;
    if (TraitsOf(q.kind).draw) return 1 + static_cast<int>(q.kind) * 6 + q.cards;
    return -1;
  }
  // The two counts that run: for made hands, the hand itself (royal flush down to straight).
  static std::pair<int, int> Coords(const Pattern& q) {
    if (TraitsOf(q.kind).heldWhole) return {static_cast<int>(q.kind), 0};
    return {q.straights, q.high};
  }
  Pattern last_;
  bool lastLow_ = false;
  int lastFamily_ = -1;
  int size_ = 0, dim_ = 0, dir_ = 0, lines_ = 0;
};

class Search {
 public:
  // The classes of each pattern, with the index of its values there: the same for every
  // search of a table.
  struct Lists {
    std::vector<std::uint32_t> begin, cls;
    std::vector<std::uint16_t> values;
  };
  static std::shared_ptr<const Lists> MakeLists(const TableData& d) {
    auto lists = std::make_shared<Lists>();
    const int p = static_cast<int>(d.codes.size());
    std::vector<std::uint32_t> count(p + 1, 0);
    for (const auto q : d.pattern) ++count[q + 1];
    std::partial_sum(count.begin(), count.end(), count.begin());
    lists->begin = count;
    lists->cls.resize(d.pattern.size());
    lists->values.resize(d.pattern.size());
    std::vector<std::uint32_t> fill(count.begin(), count.end() - 1);
    for (std::uint32_t c = 0; c < d.Classes(); ++c) {
      for (std::uint32_t e = d.begin[c]; e < d.begin[c + 1]; ++e) {
        const int q = d.pattern[e];
        lists->cls[fill[q]] = c;
        lists->values[fill[q]++] = d.valuesOf[e];
      }
    }
    return lists;
  }

  // The two ways of grouping royal and straight flush draws that a search may use.
  enum class Draws { ByPoints, ByStraights };
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  Search(const TableData& d, Draws draws, std::shared_ptr<const Lists> lists)
      : d_(d),
        p_(static_cast<int>(d.codes.size())),
        lists_(std::move(lists)),
        listBegin_(lists_->begin),
        listClass_(lists_->cls),
        listValues_(lists_->values) {
    for (const int code : d.codes) fields_.push_back(Pattern::FromCode(code));
    values_ = &d.values;
    best_ = d.best.data();
    // The search adds values over all deals in 64 bits: on tables of very large payouts it
    // works on values shifted down (its moves compare a little less finely; the scores of the
    // charts it makes stay exact).
    const std::int64_t most = *std::max_element(d.best.begin(), d.best.end());
    while ((most >> shift_) > (std::int64_t{1} << 61) / kDeals) ++shift_;
    if (shift_ > 0) {
      shifted_ = d.values;
      for (auto& pattern : shifted_) {
        for (auto& v : pattern) {
          v.high >>= shift_;
          v.low >>= shift_;
        }
      }
      values_ = &shifted_;
      shiftedBest_ = d.best;
      for (auto& v : shiftedBest_) v >>= shift_;
      best_ = shiftedBest_.data();
    }
    for (const auto& pattern : *values_) pairs_.push_back(pattern.data());
    low_.assign(p_, 0);
    std::vector<Int128> sum(p_, 0);
    std::vector<std::int64_t> weight(p_, 0);
    for (std::uint32_t c = 0; c < d.Classes(); ++c) {
      for (std::uint32_t e = d.begin[c]; e < d.begin[c + 1]; ++e) {
        const int q = d.pattern[e];
        sum[q] += static_cast<Int128>((*values_)[q][d.valuesOf[e]].high) * d.weight[c];
        weight[q] += d.weight[c];
      }
    }
    // First order: by mean value where present, best first.
    std::vector<double> mean(p_);
    for (int q = 0; q < p_; ++q) mean[q] = static_cast<double>(sum[q]) / static_cast<double>(weight[q]);
    order_.resize(p_);
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return mean[a] > mean[b]; });
    // A pattern never worth more than drawing five (present everywhere) never decides: it stays
    // at the end, out of the search.
    useless_.assign(p_, 1);
    for (std::uint32_t c = 0; c < d.Classes(); ++c) {
      std::int64_t five = 0;
      for (std::uint32_t e = d.begin[c]; e < d.begin[c + 1]; ++e) {
        if (d.pattern[e] == d.drawFive) five = (*values_)[d.drawFive][d.valuesOf[e]].high;
      }
      for (std::uint32_t e = d.begin[c]; e < d.begin[c + 1]; ++e) {
        const TableData::Values& v = (*values_)[d.pattern[e]][d.valuesOf[e]];
        if (std::max(v.high, v.low) > five) useless_[d.pattern[e]] = 0;
      }
    }
    useless_[d.drawFive] = 0;
    // The other grouping stays out of the search.
    const Kind without = draws == Draws::ByPoints ? Kind::AnyStraightFlushByStraights : Kind::AnyStraightFlushByPoints;
    for (int q = 0; q < p_; ++q) {
      if (fields_[q].kind == without) useless_[q] = 1;
    }
    hasAlt_.assign(p_, 0);
    for (std::size_t e = 0; e < d.pattern.size(); ++e) {
      const TableData::Values& v = (*values_)[d.pattern[e]][d.valuesOf[e]];
      if (v.high != v.low) hasAlt_[d.pattern[e]] = 1;
    }
    std::stable_partition(order_.begin(), order_.end(), [&](int q) { return !useless_[q]; });
    pos_.resize(p_);
    Renumber();
    // The umbrellas over each pattern.
    covers_.resize(p_);
    passed_.assign(p_, 0);
    for (int q = 0; q < p_; ++q) {
      const Pattern& f = fields_[q];
      if (f.kind == Kind::Suited && f.cards == 2) suitedTwo_.push_back(q);
      // The narrowest first.
      for (auto u = kUmbrellas.rbegin(); u != kUmbrellas.rend(); ++u) {
        const auto over = UmbrellaOver(*u, f, d.rules);
        if (!over) continue;
        if (const int dense = d.denseOf[over->Code()]; dense >= 0) covers_[q].push_back(dense);
      }
    }
    cls_.resize(d.Classes());
    caught_.assign(d.Classes(), Caught{});
    known_.resize(p_);
    // Per pattern, the places in its list where its two tie rules keep holds of different values:
    // the only ones a turn of its tie rule changes.
    altBegin_.assign(p_ + 1, 0);
    for (int q = 0; q < p_; ++q) {
      altBegin_[q] = static_cast<std::uint32_t>(altList_.size());
      for (std::uint32_t l = listBegin_[q]; l < listBegin_[q + 1]; ++l) {
        const TableData::Values& v = (*values_)[q][listValues_[l]];
        if (v.high != v.low) altList_.push_back(l);
      }
    }
    altBegin_[p_] = static_cast<std::uint32_t>(altList_.size());
    RescanAll();
  }

  int Lines() const { return LinesOf(order_, -1, 0); }
  // An amount of value units of the table in the search's own.
  std::int64_t Units(std::int64_t amount) const { return amount >> shift_; }

  // The order and the tie rules, with the move tables they make.
  struct State {
    std::vector<int> order;
    std::vector<char> low;
    std::vector<std::int64_t> base, moveTable;
  };
  State Save() {
    Catch();
    return State{order_, low_, base_, moveTable_};
  }
  void Restore(const State& st) {
    NewVersion();
    low_ = st.low;
    order_ = st.order;
    Renumber();
    for (std::uint32_t c = 0; c < d_.Classes(); ++c) cls_[c] = Scanned(c);
    CountLoss();
    for (const std::uint32_t c : changed_) caught_[c] = Caught{};
    changed_.clear();
    remake_ = false;
    pending_ = readSince_ = 0;
    base_ = st.base;
    moveTable_ = st.moveTable;
  }

  // What the chart loses against best play, in value units.
  std::int64_t Loss() const { return loss_; }

  // Drops the patterns that decide no deal, where that does not add a line.
  void Prune() {
    std::vector<char> decides(p_, 0);
    for (std::uint32_t c = 0; c < d_.Classes(); ++c) decides[cls_[c].top] = 1;
    for (int i = pos_[d_.drawFive] - 1; i >= 0; --i) {
      const int q = order_[i];
      if (decides[q]) continue;
      const int lines = Lines();
      Try();
      Apply(q, p_ - 1);
      if (Lines() > lines) {
        Undo();
      } else {
        Keep();
      }
    }
  }

  // Moves every pattern to its best place until none improves, within maxLines, each line
  // costing `perLine` (value units). At most `rounds` passes.
  void Polish(int maxLines, std::int64_t perLine, int rounds) {
    for (int r = 0; r < rounds; ++r) {
      bool moved = false;
      const std::vector<int> snapshot = order_;
      for (const int p : snapshot) {
        if (useless_[p]) continue;
        const Move m = BestMove(p, maxLines, perLine);
        if (m.slot >= 0 && m.gain > 0) {
          Apply(p, m.slot);
          moved = true;
        }
      }
      for (int p = 0; p < p_; ++p) moved = (!useless_[p] && pos_[p] <= pos_[d_.drawFive] && FlipTies(p, maxLines)) || moved;
      if (perLine == 0) moved = SplitLines(maxLines, perLine) || moved;
      if (!moved) break;
    }
  }

  // Shortens the chart by one line or more, the cheapest way; returns the value lost (value
  // units), or nullopt when nothing would shorten it. withUmbrellas: a line may also give way to
  // an umbrella over it that joins another line (a few more moves to weigh).
  std::optional<std::int64_t> ShortenOnce(std::int64_t lossLimit, bool withUmbrellas = false) {
    const int lines = Lines();
    struct Best {
      std::int64_t loss = std::numeric_limits<std::int64_t>::max();
      int saved = 1;
      int pattern = -1, slot = -1;      // a move
      std::vector<int> group;           // or a line dropped (and then the move, if any)
    } best;
    auto better = [&](std::int64_t loss, int saved) {
      return static_cast<Int128>(loss) * best.saved < static_cast<Int128>(best.loss) * saved;
    };
    std::vector<char> out(p_, 0);
    for (int p = 0; p < p_; ++p) {
      if (useless_[p] || pos_[p] > pos_[d_.drawFive]) continue;
      // Only a pattern whose going shortens the chart can shorten it by moving.
      out[p] = 1;
      const bool alone = LinesWithout(out) < lines;
      out[p] = 0;
      if (!alone) continue;
      const Move m = BestMove(p, lines - 1, 0);
      if (m.slot < 0) continue;
      const int saved = lines - m.lines;
      if (better(-m.gain, saved)) best = Best{-m.gain, saved, p, m.slot, {}};
    }
    // Whole lines dropped.
    std::vector<char> in(p_, 0);
    for (const auto& group : LineGroups()) {
      if (std::find(group.begin(), group.end(), d_.drawFive) != group.end()) continue;
      for (const int q : group) in[q] = 1;
      const std::int64_t loss = DropLoss(group, in);
      const int after = LinesWithout(in);
      for (const int q : group) in[q] = 0;
      const int saved = lines - after;
      if (saved > 0 && better(loss, saved)) best = Best{loss, saved, -1, -1, group};
      if (withUmbrellas) ReplaceByUmbrella(group, loss, lines, [&](std::int64_t l, int s, int u, int slot) {
        if (better(l, s)) best = Best{l, s, u, slot, group};
      });
    }
    if (best.loss == std::numeric_limits<std::int64_t>::max() || best.loss > lossLimit * best.saved) return std::nullopt;
    for (const int q : best.group) Apply(q, p_ - 1);
    if (best.pattern >= 0) Apply(best.pattern, best.slot);
    return best.loss;
  }

  // The chart: the patterns down to "Draw five", in lines.
  std::vector<std::pair<std::vector<Pattern>, bool>> Groups() const {
    std::vector<std::pair<std::vector<Pattern>, bool>> out;
    Walk g(*this);
    for (int i = 0; i <= pos_[d_.drawFive]; ++i) {
      const int r = g.Add(order_[i]);
      if (r == 0) continue;
      if (r == 2) out.emplace_back(std::vector<Pattern>{}, low_[order_[i]] != 0);
      out.back().first.push_back(fields_[order_[i]]);
    }
    return out;
  }

 private:
  // Patterns into lines down the order, passing over those that a pattern above covers (an
  // umbrella such as "Any three suited cards" above "Three to a flush"): they never decide.
  class Walk {
   public:
    explicit Walk(const Search& s) : s_(s), g_(s.fields_, s.low_), stamp_(++s.stamp_) {}
    // 0: q is covered and passed over; 1: q joins the line before; 2: q starts a line.
    int Add(int q) {
      for (const int u : s_.covers_[q]) {
        if (s_.passed_[u] == stamp_) return 0;
      }
      if (q == s_.d_.drawFive && !s_.suitedTwo_.empty() &&
          std::all_of(s_.suitedTwo_.begin(), s_.suitedTwo_.end(), [&](int u) { return s_.passed_[u] == stamp_; })) {
        return 0;  // every deal has two suited cards: the line above already holds something
      }
      s_.passed_[q] = stamp_;
      return g_.Add(q) ? 2 : 1;
    }
    int Lines() const { return g_.Lines(); }

   private:
    const Search& s_;
    Grouper g_;
    unsigned stamp_;
  };

  // The chart's lines down to "Draw five", each as the patterns it joins, in order.
  std::vector<std::vector<int>> LineGroups() const {
    std::vector<std::vector<int>> groups;
    Walk g(*this);
    for (int i = 0; i <= pos_[d_.drawFive]; ++i) {
      const int r = g.Add(order_[i]);
      if (r == 0) continue;
      if (r == 2) groups.emplace_back();
      groups.back().push_back(order_[i]);
    }
    return groups;
  }

  struct Move {
    int slot = -1;  // place in the order without the pattern
    std::int64_t gain = 0;
    int lines = 0;
  };

  // The line `group` goes (losing dropLoss) and an umbrella over its patterns comes in at its
  // best place, where that shortens the chart: "Three to a royal flush" gives way to "Three to a
  // straight flush, 4 points" on top of the line of 2 to 3 points. Tells `offer` each such
  // (loss, lines saved, umbrella, slot); leaves the order as it was.
  template <typename Offer>
  void ReplaceByUmbrella(const std::vector<int>& group, std::int64_t dropLoss, int lines, Offer offer) {
    std::vector<int> umbrellas;
    auto has = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    for (const int q : group) {
      for (const int u : covers_[q]) {
        if (!useless_[u] && !has(group, u) && !has(umbrellas, u)) {
          umbrellas.push_back(u);
        }
      }
    }
    if (umbrellas.empty()) return;
    for (const int u : umbrellas) {
      const Move m = BestMoveWithDropped(u, group, lines - 1, 0);
      if (m.slot >= 0 && m.lines < lines) offer(dropLoss - m.gain, lines - m.lines, u, m.slot);
    }
  }

  // The value of the hold pattern p's tie rule keeps, of a pair; and of the other rule.
  std::int64_t Kept(int p, std::uint32_t v) const { return low_[p] ? pairs_[p][v].low : pairs_[p][v].high; }
  std::int64_t Other(int p, std::uint32_t v) const { return low_[p] ? pairs_[p][v].high : pairs_[p][v].low; }

  void Renumber() {
    for (int i = 0; i < p_; ++i) pos_[order_[i]] = i;
  }

  // Per class, its two highest patterns in the order, with their values.
  struct ClassState {
    std::int64_t topValue = 0, secondValue = 0;
    std::int16_t top = -1, second = -1;
    std::int32_t weight = 0;
  };

  // Per class, its two highest patterns as the move tables last took them in, where it changed
  // since (top is kTakenIn where it did not).
  static constexpr std::int16_t kTakenIn = -2;
  struct Caught {
    std::int16_t top = kTakenIn, second = -1;
  };

  // Class c's two highest patterns in the order as it stands.
  ClassState Scanned(std::uint32_t c) const {
    // The two highest entries by place; their values looked up once at the end.
    constexpr int kBelowAll = std::numeric_limits<int>::max();
    int topAt = kBelowAll, secondAt = kBelowAll;
    std::uint32_t top = 0, second = 0;
    const std::uint8_t* pattern = d_.pattern.data();
    const int* pos = pos_.data();
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      const int at = pos[pattern[e]];
      if (at < topAt) {
        secondAt = topAt;
        second = top;
        topAt = at;
        top = e;
      } else if (at < secondAt) {
        secondAt = at;
        second = e;
      }
    }
    ClassState cs;
    cs.weight = d_.weight[c];
    cs.top = static_cast<std::int16_t>(topAt == kBelowAll ? -1 : pattern[top]);
    cs.second = static_cast<std::int16_t>(secondAt == kBelowAll ? -1 : pattern[second]);
    cs.topValue = topAt == kBelowAll ? 0 : Kept(pattern[top], d_.valuesOf[top]);
    cs.secondValue = secondAt == kBelowAll ? 0 : Kept(pattern[second], d_.valuesOf[second]);
    return cs;
  }

  // Every class scanned afresh; the move tables are made again from them when next read.
  void RescanAll() {
    for (std::uint32_t c = 0; c < d_.Classes(); ++c) cls_[c] = Scanned(c);
    CountLoss();
    Remake();
    readSince_ = 0;
  }

  // The move tables to be made again from all classes when next read.
  void Remake() {
    for (const std::uint32_t c : changed_) caught_[c] = Caught{};
    changed_.clear();
    remake_ = true;
    pending_ = d_.Entries();
  }

  // Class c's state becomes `next`: the move tables take it in when next read (or, once that
  // would cost more than making them again, are made again).
  void Change(std::uint32_t c, const ClassState& next) {
    if (!remake_) {
      Caught& was = caught_[c];
      if (was.top == kTakenIn) {
        was = Caught{cls_[c].top, cls_[c].second};
        changed_.push_back(c);
      }
      pending_ = pending_ - CatchCost(c, was, cls_[c]) + CatchCost(c, was, next);
      if (pending_ > d_.Entries()) Remake();
    }
    Set(c, next);
  }

  // Class c's state set to `next`, the loss kept with it.
  void Set(std::uint32_t c, const ClassState& next) {
    loss_ += (cls_[c].topValue - next.topValue) * d_.weight[c];
    cls_[c] = next;
  }

  void CountLoss() {
    loss_ = 0;
    for (std::uint32_t c = 0; c < d_.Classes(); ++c) loss_ += (best_[c] - cls_[c].topValue) * d_.weight[c];
  }

  // What Catch pays for a class that went from `was` to `now`, in class entries read (as a move
  // summed from a pattern's classes reads one a class): nothing where it came back, little where
  // only its second pattern changed, the class twice over otherwise.
  std::size_t CatchCost(std::uint32_t c, const Caught& was, const ClassState& now) const {
    if (was.top != now.top) return 2 * (d_.begin[c + 1] - d_.begin[c]);
    return was.second == now.second ? 0 : 2;
  }

  // The value of the hold pattern q keeps in class c (q present there).
  std::int64_t ValueIn(std::uint32_t c, int q) const {
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      if (d_.pattern[e] == q) return Kept(q, d_.valuesOf[e]);
    }
    return 0;
  }

  // A class state with the given two highest patterns, their values read from the class.
  ClassState StateWith(std::uint32_t c, int top, int second) const {
    ClassState cs;
    cs.weight = d_.weight[c];
    cs.top = static_cast<std::int16_t>(top);
    cs.second = static_cast<std::int16_t>(second);
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      if (d_.pattern[e] == top) cs.topValue = Kept(top, d_.valuesOf[e]);
      if (d_.pattern[e] == second) cs.secondValue = Kept(second, d_.valuesOf[e]);
    }
    return cs;
  }

  // The move tables brought up to date with the classes.
  void Catch() {
    if (remake_) {
      base_.resize(p_);
      moveTable_.resize(static_cast<std::size_t>(p_) * p_);
      for (int p = 0; p < p_; ++p) base_[p] = RowFromClasses(p, moveTable_.data() + static_cast<std::size_t>(p) * p_);
      remake_ = false;
    }
    for (const std::uint32_t c : changed_) {
      const Caught was = caught_[c];
      caught_[c] = Caught{};
      const ClassState& now = cls_[c];
      if (was.top == now.top && was.second == now.second) continue;
      if (was.top == now.top && was.second >= 0 && now.second >= 0) {
        // Only the top pattern's `other` changed: the rest still stand below the same top.
        const std::int64_t w = now.weight, before = ValueIn(c, was.second);
        std::int64_t* row = moveTable_.data() + static_cast<std::size_t>(now.top) * p_;
        base_[now.top] += w * (now.secondValue - before);
        row[was.second] -= w * (now.topValue - before);
        row[now.second] += w * (now.topValue - now.secondValue);
        continue;
      }
      Retally(c, StateWith(c, was.top, was.second), now);
    }
    changed_.clear();
    pending_ = 0;
    readSince_ = 0;
  }

  // What class c, in state cs, gives the move tables of its patterns (sign 1), or takes back from
  // them (-1). For each pattern r of the class, `other` is the class's highest pattern but r:
  // with r below it the class is worth other's value (base_), and r above it changes that by
  // r's value less other's (the row of r, at other). A pattern alone in its class is worth the
  // same wherever it stands and gives nothing.
  void Tally(std::uint32_t c, const ClassState& cs, std::int64_t sign) {
    if (cs.second < 0) return;
    const std::int64_t w = sign * cs.weight;
    const std::uint8_t* pattern = d_.pattern.data();
    const std::uint16_t* valuesOf = d_.valuesOf.data();
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      const int r = pattern[e];
      const bool top = r == cs.top;
      const int other = top ? cs.second : cs.top;
      const std::int64_t ov = top ? cs.secondValue : cs.topValue;
      base_[r] += w * ov;
      moveTable_[static_cast<std::size_t>(r) * p_ + other] += w * (Kept(r, valuesOf[e]) - ov);
    }
  }

  // Tally(c, was, -1) then Tally(c, now, 1), in one pass over the class.
  void Retally(std::uint32_t c, const ClassState& was, const ClassState& now) {
    if (was.second < 0 || now.second < 0) {
      Tally(c, was, -1);
      Tally(c, now, 1);
      return;
    }
    const std::int64_t w = now.weight;
    const std::uint8_t* pattern = d_.pattern.data();
    const std::uint16_t* valuesOf = d_.valuesOf.data();
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      const int r = pattern[e];
      const int otherWas = r == was.top ? was.second : was.top;
      const std::int64_t ovWas = r == was.top ? was.secondValue : was.topValue;
      const int otherNow = r == now.top ? now.second : now.top;
      const std::int64_t ovNow = r == now.top ? now.secondValue : now.topValue;
      if (otherWas == otherNow && ovWas == ovNow) continue;
      const std::int64_t kept = Kept(r, valuesOf[e]);
      std::int64_t* row = moveTable_.data() + static_cast<std::size_t>(r) * p_;
      base_[r] += w * (ovNow - ovWas);
      row[otherWas] -= w * (kept - ovWas);
      row[otherNow] += w * (kept - ovNow);
    }
  }

  // Lines of the order with p (if >= 0) taken out and put at `slot` of what is left, down to
  // "Draw five".
  int LinesOf(const std::vector<int>& order, int p, int slot) const {
    Walk g(*this);
    int i = 0;
    for (const int q : order) {
      if (q == p) continue;
      if (p >= 0 && i == slot) {
        g.Add(p);
        if (p == d_.drawFive) return g.Lines();
      }
      ++i;
      g.Add(q);
      if (q == d_.drawFive) return g.Lines();
    }
    if (p >= 0 && i == slot) g.Add(p);
    return g.Lines();
  }

  // LinesOf(order_, p, slot) for every slot 0 .. last, into lines[slot]. The order without p is
  // walked once; from each slot, p's walk goes on only while it can still differ from that walk:
  // until both group the same way from there and no pattern left is covered by one that only
  // one of them passed over.
  void LinesAtEverySlot(int p, int last, std::vector<int>& lines) {
    lines.assign(last + 1, 0);
    constexpr int kNever = std::numeric_limits<int>::max();
    // The walk without p, as far as "Draw five": each pattern, the grouping before it, where it
    // was passed (not covered), and the last place that looks whether a pattern was passed.
    rest_.clear();
    for (const int q : order_) {
      if (q == p) continue;
      rest_.push_back(q);
      if (q == d_.drawFive) break;
    }
    const int m = static_cast<int>(rest_.size());
    const bool endsAtFive = m > 0 && rest_.back() == d_.drawFive;
    passedAt_.assign(p_, kNever);
    lastLook_.assign(p_, -1);
    before_.clear();
    Grouper g(fields_, low_);
    auto passedBy = [&](int u, int at) { return passedAt_[u] < at; };
    for (int j = 0; j < m; ++j) {
      before_.push_back(g);
      const int q = rest_[j];
      bool covered = false;
      for (const int u : covers_[q]) {
        lastLook_[u] = j;
        covered = covered || passedBy(u, j);
      }
      if (q == d_.drawFive && !suitedTwo_.empty()) {
        for (const int u : suitedTwo_) lastLook_[u] = j;
        covered = covered || std::all_of(suitedTwo_.begin(), suitedTwo_.end(), [&](int u) { return passedBy(u, j); });
      }
      if (covered) continue;
      passedAt_[q] = j;
      g.Add(q);
    }
    before_.push_back(g);
    const int baseLines = g.Lines();
    // p's walk from each slot: the patterns whose being passed differs from the walk without p.
    std::vector<int>& differ = differ_;
    auto passed = [&](int u, int at) {
      return passedBy(u, at) != (std::find(differ.begin(), differ.end(), u) != differ.end());
    };
    // Walk::Add with p's walk: true where q is passed.
    auto passes = [&](int q, int at) {
      for (const int u : covers_[q]) {
        if (passed(u, at)) return false;
      }
      return !(q == d_.drawFive && !suitedTwo_.empty() &&
               std::all_of(suitedTwo_.begin(), suitedTwo_.end(), [&](int u) { return passed(u, at); }));
    };
    for (int slot = 0; slot <= last; ++slot) {
      if (slot > m || (slot == m && endsAtFive)) {
        lines[slot] = baseLines;  // the walk ends at "Draw five" before it comes to p
        continue;
      }
      Grouper walk = before_[slot];
      differ.clear();
      if (passes(p, slot)) {
        differ.push_back(p);
        walk.Add(p);
      }
      if (p == d_.drawFive) {
        lines[slot] = walk.Lines();
        continue;
      }
      int j = slot;
      for (; j < m; ++j) {
        if (walk.SameCourse(before_[j]) &&
            std::all_of(differ.begin(), differ.end(), [&](int u) { return lastLook_[u] < j; })) {
          break;  // from here on both walks go alike
        }
        const int q = rest_[j];
        const bool passes_q = passes(q, j);
        if (passes_q != (passedAt_[q] == j)) differ.push_back(q);
        if (passes_q) walk.Add(q);
      }
      lines[slot] = walk.Lines() + (j < m ? baseLines - before_[j].Lines() : 0);
    }
  }

  int LinesWithout(const std::vector<char>& out) const {
    Walk g(*this);
    for (const int q : order_) {
      if (out[q]) continue;
      g.Add(q);
      if (q == d_.drawFive) break;
    }
    return g.Lines();
  }

  // What dropping the patterns of `in` loses: the classes they decide go to their next pattern.
  std::int64_t DropLoss(const std::vector<int>& group, const std::vector<char>& in) {
    // One pattern that is never alone in a class (all but "Draw five", which every class has):
    // what it gains over the patterns below it, where it stands above them in its classes.
    if (group.size() == 1 && group[0] != d_.drawFive && ReadTables(group[0])) {
      const int q = group[0];
      const std::int64_t* row = moveTable_.data() + static_cast<std::size_t>(q) * p_;
      std::int64_t loss = 0;
      for (int r = 0; r < p_; ++r) {
        if (pos_[r] > pos_[q]) loss += row[r];
      }
      return loss;
    }
    std::int64_t loss = 0;
    for (const int q : group) {
      for (std::uint32_t l = listBegin_[q]; l < listBegin_[q + 1]; ++l) {
        const std::uint32_t c = listClass_[l];
        if (cls_[c].top != q) continue;
        // The class's second pattern is the highest of the rest, when it stays.
        if (cls_[c].second >= 0 && !in[cls_[c].second]) {
          loss += (cls_[c].topValue - cls_[c].secondValue) * d_.weight[c];
          continue;
        }
        int t = -1;
        std::int64_t tv = 0;
        for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
          const int r = d_.pattern[e];
          if (in[r]) continue;
          if (t < 0 || pos_[r] < pos_[t]) {
            t = r;
            tv = Kept(r, d_.valuesOf[e]);
          }
        }
        loss += (cls_[c].topValue - tv) * d_.weight[c];
      }
    }
    return loss;
  }

  // The best place for p within maxLines, with its gain over where p stands now.
  // The same, as worked out before where nothing has moved since.
  Move BestMove(int p, int maxLines, std::int64_t perLine) {
    Known& known = known_[p];
    if (known.version != version_ || known.maxLines != maxLines || known.perLine != perLine) {
      known = Known{version_, maxLines, perLine, WorkOutBestMove(p, maxLines, perLine)};
    }
    return known.move;
  }

  Move WorkOutBestMove(int p, int maxLines, std::int64_t perLine) {
    ownRow_.resize(p_);
    const std::int64_t base = RowOf(p, ownRow_.data());
    return BestMoveByRow(p, base, ownRow_.data(), maxLines, perLine);
  }

  // The best move of p where the patterns of `dropped` went to the end of the order first, one
  // after the other (none of them moved, nor the classes changed): p's row is its own but where
  // one of them is what p is weighed against in a class, which then weighs p against its next
  // pattern (the dropped ones last, in their order).
  Move BestMoveWithDropped(int p, const std::vector<int>& dropped, int maxLines, std::int64_t perLine) {
    ownRow_.resize(p_);
    std::int64_t* row = ownRow_.data();
    std::int64_t base = RowOf(p, row);
    // Each pattern's place in the order with `dropped` at its end.
    savedOrder_ = order_;
    for (const int q : dropped) {
      order_.erase(std::find(order_.begin(), order_.end(), q));
      order_.push_back(q);
    }
    Renumber();
    dropped_.assign(p_, 0);
    for (const int q : dropped) dropped_[q] = 1;
    const std::uint8_t* pattern = d_.pattern.data();
    for (std::uint32_t l = listBegin_[p]; l < listBegin_[p + 1]; ++l) {
      const std::uint32_t c = listClass_[l];
      const ClassState& cs = cls_[c];
      const bool top = cs.top == p;
      const int other = top ? cs.second : cs.top;
      if (other < 0 || !dropped_[other]) continue;
      int next = -1, nextAt = std::numeric_limits<int>::max();
      std::int64_t nextValue = 0;
      for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
        const int r = pattern[e];
        if (r == p || pos_[r] > nextAt) continue;
        next = r;
        nextAt = pos_[r];
        nextValue = Kept(r, d_.valuesOf[e]);
      }
      if (next == other) continue;
      const std::int64_t w = cs.weight, ov = top ? cs.secondValue : cs.topValue, kept = Kept(p, listValues_[l]);
      base += w * (nextValue - ov);
      row[other] -= w * (kept - ov);
      row[next] += w * (kept - nextValue);
    }
    const Move m = BestMoveByRow(p, base, row, maxLines, perLine);
    order_ = savedOrder_;
    Renumber();
    return m;
  }

  // p's best move from its row and base (RowOf) in the order as it stands.
  Move BestMoveByRow(int p, std::int64_t base, const std::int64_t* row, int maxLines, std::int64_t perLine) {
    const int n = p_;  // slots 0 .. n - 1 in the order without p
    diff_.assign(n + 1, 0);
    // p above a pattern r gains row[r] over p below it; the slots above r are those up to r's.
    // So p at slot s of the order without p makes the chart worth base + diff_[0] + ... + diff_[s].
    {
      const int posP = pos_[p];
      std::int64_t first = 0;
      for (int r = 0; r < p_; ++r) {
        if (row[r] == 0) continue;
        const int at = pos_[r] - (pos_[r] > posP);
        first += row[r];
        diff_[at + 1] -= row[r];
      }
      diff_[0] += first;
    }
    const int here = pos_[p];
    // Places below "Draw five" are all one: p never decides there.
    const int lastUseful = p == d_.drawFive ? n - 1 : pos_[d_.drawFive] - (pos_[d_.drawFive] > pos_[p]) + 1;
    auto value = [&](int slot) {
      std::int64_t v = base;
      for (int i = 0; i <= slot; ++i) v += diff_[i];
      return v;
    };
    // With no bound on the lines and no cost for them, the lines do not count (nor are counted).
    const bool counted = perLine != 0 || maxLines != std::numeric_limits<int>::max();
    const int hereLines = counted ? LinesOf(order_, -1, 0) : 0;
    if (counted) LinesAtEverySlot(p, lastUseful, slotLines_);
    const std::int64_t hereScore = value(std::min(here, lastUseful)) - perLine * hereLines;
    Move best;
    std::int64_t run = base;
    for (int slot = 0; slot <= lastUseful; ++slot) {
      run += diff_[slot];
      if (slot == here || (here >= lastUseful && slot == lastUseful)) continue;
      const int lines = counted ? slotLines_[slot] : 0;
#ifdef CHECK_LINES
      if (counted && lines != LinesOf(order_, p, slot)) std::abort();
#endif
      if (lines > maxLines) continue;
      const std::int64_t score = run - perLine * lines;
      if (best.slot < 0 || score - hereScore > best.gain) {
        best.slot = slot;
        best.gain = score - hereScore;
        best.lines = lines;
      }
    }
    return best;
  }

  // p's row of the move tables and its base into `row`: from the tables, brought up to date
  // first, or where that would cost more than p's own classes, from those classes.
  std::int64_t RowOf(int p, std::int64_t* row) {
    if (!ReadTables(p)) return RowFromClasses(p, row);
    const std::int64_t* table = moveTable_.data() + static_cast<std::size_t>(p) * p_;
    std::copy(table, table + p_, row);
    return base_[p];
  }

  // True where p's row of the move tables is to be read, brought up to date; false where reading
  // p's own classes costs less than what the tables owe (counted as read).
  bool ReadTables(int p) {
    const std::uint32_t own = listBegin_[p + 1] - listBegin_[p];
    if (pending_ > 0 && readSince_ + own < pending_) {
      readSince_ += own;
      return false;
    }
    Catch();
    return true;
  }

  // p's row of the move tables and its base (see Tally), summed over p's classes: the hot loop of
  // the search, on plain pointers.
  std::int64_t RowFromClasses(int p, std::int64_t* row) {
    std::fill(row, row + p_, 0);
    std::int64_t base = 0;
    const TableData::Values* pairs = pairs_[p];
    const bool low = low_[p];
    const ClassState* states = cls_.data();
    const std::uint32_t* classes = listClass_.data();
    const std::uint16_t* values = listValues_.data();
    for (std::uint32_t l = listBegin_[p]; l < listBegin_[p + 1]; ++l) {
      const ClassState& cs = states[classes[l]];
      const bool top = cs.top == p;
      const int other = top ? cs.second : cs.top;
      if (other < 0) continue;  // p alone: the same everywhere
      const std::int64_t ov = top ? cs.secondValue : cs.topValue;
      const std::int64_t w = cs.weight;
      const TableData::Values& v = pairs[values[l]];
      base += w * ov;
      row[other] += w * ((low ? v.low : v.high) - ov);
    }
    return base;
  }

  // Two steps that gain together where neither does alone: an end of a line goes, and the
  // pattern beside it moves to its best place.
  bool SplitLines(int maxLines, std::int64_t perLine) {
    bool moved = false;
    std::vector<char> in(p_, 0);
    for (const auto& group : LineGroups()) {
      if (group.size() < 2) continue;
      for (int end = 0; end < 2; ++end) {
        const int q = end == 0 ? group.front() : group.back();
        const int p = end == 0 ? group[1] : group[group.size() - 2];
        if (pos_[q] > pos_[d_.drawFive] || pos_[p] > pos_[d_.drawFive]) continue;
        in[q] = 1;
        const std::int64_t loss = DropLoss({q}, in);
        in[q] = 0;
        const Move m = BestMoveWithDropped(p, {q}, maxLines, perLine);
        if (m.slot >= 0 && m.gain - loss > 0) {
          Apply(q, p_ - 1);
          Apply(p, m.slot);
          moved = true;
          break;
        }
      }
    }
    return moved;
  }

  // Turns p's tie rule (higher cards first, or lower) when that gains and keeps within maxLines.
  bool FlipTies(int p, int maxLines) {
    if (!hasAlt_[p]) return false;
    std::int64_t gain = 0;
    for (std::uint32_t a = altBegin_[p]; a < altBegin_[p + 1]; ++a) {
      const std::uint32_t l = altList_[a];
      const std::uint32_t c = listClass_[l];
      if (cls_[c].top == p) gain += (Other(p, listValues_[l]) - Kept(p, listValues_[l])) * d_.weight[c];
    }
    if (gain <= 0) return false;
    low_[p] = !low_[p];
    if (Lines() > maxLines) {
      low_[p] = !low_[p];
      return false;
    }
    NewVersion();
    if (remake_) {
      for (std::uint32_t a = altBegin_[p]; a < altBegin_[p + 1]; ++a) {
        const std::uint32_t c = listClass_[altList_[a]];
        Set(c, Scanned(c));
      }
      return true;
    }
    // The classes' shares are taken out with p's values as they were, and put back with its new.
    Catch();
    low_[p] = !low_[p];
    for (std::uint32_t a = altBegin_[p]; a < altBegin_[p + 1]; ++a) {
      const std::uint32_t c = listClass_[altList_[a]];
      Tally(c, cls_[c], -1);
    }
    low_[p] = !low_[p];
    for (std::uint32_t a = altBegin_[p]; a < altBegin_[p + 1]; ++a) {
      const std::uint32_t c = listClass_[altList_[a]];
      Set(c, Scanned(c));
      Tally(c, cls_[c], 1);
    }
    return true;
  }

  // A trial: the moves made after Try() are all taken back by Undo(), last first, and the order
  // gets back its version (the moves known for it hold again); or they are kept by Keep().
  void Try() {
    trying_ = true;
    tried_.clear();
    tryVersion_ = version_;
  }
  void Keep() { trying_ = false; }
  void Undo() {
    trying_ = false;
    for (auto m = tried_.rbegin(); m != tried_.rend(); ++m) Apply(m->first, m->second);
    version_ = tryVersion_;
  }

  // Each state of the order and the tie rules gets a number never given before.
  void NewVersion() { version_ = ++lastVersion_; }

  void Apply(int p, int slot) {
    if (trying_) tried_.emplace_back(p, pos_[p]);
    NewVersion();
    order_.erase(order_.begin() + pos_[p]);
    order_.insert(order_.begin() + std::min<std::size_t>(slot, order_.size()), p);
    Renumber();
    // The others keep their order: a class's two highest patterns change only by p, and need
    // a scan only where p was one of them and went below the other.
    for (std::uint32_t l = listBegin_[p]; l < listBegin_[p + 1]; ++l) {
      const std::uint32_t c = listClass_[l];
      const ClassState& cs = cls_[c];
      ClassState next = cs;
      if (cs.top == p) {
        if (cs.second < 0 || pos_[cs.second] > pos_[p]) continue;
        next = Scanned(c);
      } else if (cs.second == p) {
        if (pos_[p] < pos_[cs.top]) {
          std::swap(next.top, next.second);
          std::swap(next.topValue, next.secondValue);
        } else {
          next = Scanned(c);
        }
      } else if (pos_[p] < pos_[cs.top]) {
        next.second = cs.top;
        next.secondValue = cs.topValue;
        next.top = static_cast<std::int16_t>(p);
        next.topValue = Kept(p, listValues_[l]);
      } else if (cs.second < 0 || pos_[p] < pos_[cs.second]) {
        next.second = static_cast<std::int16_t>(p);
        next.secondValue = Kept(p, listValues_[l]);
      } else {
        continue;
      }
      Change(c, next);
    }
  }

  const TableData& d_;
  int p_;
  std::vector<Pattern> fields_;
  std::shared_ptr<const Lists> lists_;
  const std::vector<std::uint32_t>& listBegin_;
  const std::vector<std::uint32_t>& listClass_;
  const std::vector<std::uint16_t>& listValues_;
  // The table's value pairs by pattern: the table's own, or shifted.
  const std::vector<std::vector<TableData::Values>>* values_ = nullptr;
  std::vector<std::vector<TableData::Values>> shifted_;
  std::vector<const TableData::Values*> pairs_;  // by pattern, the start of its pairs
  std::vector<char> low_;  // per pattern: the lower cards first
  std::vector<char> useless_;
  // Per class, the best hold's value: the table's, or shifted.
  const std::int64_t* best_ = nullptr;
  std::vector<std::int64_t> shiftedBest_;
  int shift_ = 0;                   // values are the table's shifted down by this many bits
  std::vector<char> hasAlt_;  // the two tie rules keep holds of different values somewhere
  std::vector<std::uint32_t> altBegin_, altList_;  // per pattern, list places where they do
  std::vector<int> order_, pos_;
  std::vector<ClassState> cls_;
  std::int64_t loss_ = 0;  // what the chart loses against best play (Loss), kept with cls_
  // What each pattern's place is worth, summed over its classes from their two highest
  // patterns (see Tally): per pattern p, base_[p] with p below every other pattern, and
  // moveTable_[p * p_ + r] what p gains by standing above r rather than below it.
  std::vector<std::int64_t> base_, moveTable_;
  std::vector<std::int64_t> ownRow_;  // a row summed from a pattern's classes
  std::vector<int> savedOrder_;       // BestMoveWithDropped's own
  std::vector<char> dropped_;
  // What the move tables have yet to take in: the classes changed since they were last brought
  // up to date, with their states then (or all, remake_), and what that would cost (class
  // entries to read); and the entries read since by moves worked out from the classes instead.
  // A move is worked out from the tables once those reads would pass the cost.
  bool remake_ = true;
  std::vector<Caught> caught_;
  std::vector<std::uint32_t> changed_;
  std::size_t pending_ = 0, readSince_ = 0;
  std::vector<std::int64_t> diff_;
  // LinesAtEverySlot's own.
  std::vector<int> rest_, passedAt_, lastLook_, differ_, slotLines_;
  std::vector<Grouper> before_;
  // Per pattern, its best move as last worked out: valid while the order and the tie rules are
  // as they were (the same version) and for the same bounds.
  struct Known {
    std::uint64_t version = ~std::uint64_t{0};
    int maxLines = 0;
    std::int64_t perLine = 0;
    Move move;
  };
  std::vector<Known> known_;
  std::uint64_t version_ = 0, lastVersion_ = 0;
  // The trial under way (Try): its moves, as (pattern, place before), and the version before it.
  bool trying_ = false;
  std::vector<std::pair<int, int>> tried_;
  std::uint64_t tryVersion_ = 0;
  std::vector<std::vector<int>> covers_;
  std::vector<int> suitedTwo_;  // "Any two suited cards", by high cards
  mutable std::vector<unsigned> passed_;
  mutable unsigned stamp_ = 0;
};

Chart ChartOf(const Search& s, const TableData& d, Length length) {
  Chart c;
  c.table = d.table;
  c.rules = d.rules;
  c.length = length;
  for (auto& [g, low] : s.Groups()) c.lines.push_back(MakeLine(std::move(g), d.rules, low));
  return c;
}



// Two adjacent lines where no deal decided by the upper one has the lower one may stand either
// way round: the one of more value goes first, as a player reads a chart (three of a kind before
// two pairs). Nothing is played differently: a swap never changes the line that decides a deal.
void TidyOrder(Chart& chart, ChartScore& score, const TableData& data) {
  const std::size_t n = chart.lines.size();
  if (n > 64) return;
  std::vector<int> lineOf(data.codes.size(), -1);
  for (std::size_t l = 0; l < n; ++l) {
    for (const Pattern& p : chart.lines[l].patterns) {
      const int dense = data.denseOf[p.Code()];
      if (dense >= 0) lineOf[dense] = static_cast<int>(l);
    }
  }
  std::vector<std::uint64_t> with(n, 0);  // per line, the lines present in the deals it decides
  for (std::size_t c = 0; c < data.Classes(); ++c) {
    std::uint64_t present = 0;
    for (std::uint32_t e = data.begin[c]; e < data.begin[c + 1]; ++e) {
      const int l = lineOf[data.pattern[e]];
      if (l >= 0) present |= std::uint64_t{1} << l;
    }
    if (present) with[std::countr_zero(present)] |= present;
  }
  // Lines move as they are, carrying their figures; `with` follows by their first places.
  std::vector<int> at(n);
  std::iota(at.begin(), at.end(), 0);
  for (bool moved = true; moved;) {
    moved = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const int a = at[i], b = at[i + 1];
      if ((with[a] >> b & 1u) || score.lines[i + 1].value <= score.lines[i].value) continue;
      std::swap(at[i], at[i + 1]);
      std::swap(chart.lines[i], chart.lines[i + 1]);
      std::swap(score.lines[i], score.lines[i + 1]);
      moved = true;
    }
  }
}

// The three charts of one search, scored and tidied. draws: how the search may group royal and
// straight flush draws of one size in a line (one line for what would be several).
ChartSet Generate(const TableData& data, Search::Draws draws,
                  const std::shared_ptr<const Search::Lists>& lists) {
  auto s = std::make_unique<Search>(data, draws, lists);
  s->Polish(std::numeric_limits<int>::max(), 0, 20);
  // Each line must be worth `perLine`: moves may add a line that gains more, and lines that
  // gain less go.
  auto settle = [](Search& search, std::int64_t perLine) {
    search.Polish(std::numeric_limits<int>::max(), perLine, 4);
    while (search.ShortenOnce(perLine)) search.Polish(std::numeric_limits<int>::max(), perLine, 1);
  };
  // The full chart: each line worth a ten-thousandth of a percent of the stake at least, then
  // the shortest that raising that by a fifth at a time finds within kFullLoss of best play.
  std::int64_t perLine = std::max<std::int64_t>(1, s->Units(kPercentUnits / 10000));
  settle(*s, perLine);
  Search::State full = s->Save();
  const std::int64_t fullLimit = std::max(s->Loss(), s->Units(kFullLoss));
  int fullLines = s->Lines();
  std::int64_t fullPerLine = perLine;
  for (int i = 0; i < 30 && s->Loss() <= 2 * fullLimit; ++i) {
    perLine += perLine / 5;
    settle(*s, perLine);
    if (s->Loss() <= fullLimit && s->Lines() < fullLines) {
      full = s->Save();
      fullLines = s->Lines();
      fullPerLine = perLine;
    }
  }
  s->Restore(full);
  perLine = fullPerLine;
  s->Prune();
  ChartSet set;
  set.charts[2] = ChartOf(*s, data, Length::Full);
  // The shorter ones, each from the one before, two ways: lines worth more and more until they
  // fit; or the cheapest line at a time, from the same start. The better one stays.
  for (const Length l : {Length::Standard, Length::Short}) {
    const int cap = l == Length::Standard ? kStandardLines : kShortLines;
    const Search::State start = s->Save();
    std::int64_t rising = perLine;
    while (s->Lines() > cap && rising < std::numeric_limits<std::int64_t>::max() / 1024) {
      rising *= 2;
      settle(*s, rising);
    }
    s->Polish(cap, 0, 6);
    const Search::State risen = s->Save();
    const std::int64_t risenLoss = s->Loss();
    s->Restore(start);
    while (s->Lines() > cap && s->ShortenOnce(std::numeric_limits<std::int64_t>::max() / 64, true)) {
      s->Polish(s->Lines(), 0, 1);
    }
    s->Polish(cap, 0, 6);
    if (s->Lines() > cap || s->Loss() > risenLoss) {
      s->Restore(risen);
      perLine = rising;
    }
    s->Prune();
    set.charts[static_cast<int>(l)] = ChartOf(*s, data, l);
  }
  for (int i = 0; i < 3; ++i) set.scores[i] = ScoreChart(set.charts[i], data);
  for (int i = 0; i < 3; ++i) TidyOrder(set.charts[i], set.scores[i], data);
  return set;
}

bool Above(const ChartScore& a, const ChartScore& b) {
  return a.numerator * b.denominator > b.numerator * a.denominator;
}

}  // namespace

// Two searches, with the straight flush draws by points and by straights left (each finds
// charts the other misses), and the better chart of each length.
ChartSet MakeCharts(const TableData& data, int threads) {
  const bool twoThreads = threads != 1 && (threads > 1 || std::thread::hardware_concurrency() > 1);
  const auto lists = Search::MakeLists(data);
  ChartSet set, other;
  if (twoThreads) {
    std::thread by([&] { other = Generate(data, Search::Draws::ByStraights, lists); });
    set = Generate(data, Search::Draws::ByPoints, lists);
    by.join();
  } else {
    set = Generate(data, Search::Draws::ByPoints, lists);
    other = Generate(data, Search::Draws::ByStraights, lists);
  }
  for (int i = 0; i < 2; ++i) {
    if (Above(other.scores[i], set.scores[i])) {
      set.charts[i] = std::move(other.charts[i]);
      set.scores[i] = std::move(other.scores[i]);
    }
  }
  // The full chart: the shorter of the two within two thousandths of a percent, else the better.
  {
    const bool setFits = set.scores[2].LossPercent() <= 0.002, otherFits = other.scores[2].LossPercent() <= 0.002;
    const std::size_t setLines = set.charts[2].lines.size(), otherLines = other.charts[2].lines.size();
    const bool take = setFits && otherFits ? otherLines < setLines || (otherLines == setLines && Above(other.scores[2], set.scores[2]))
                                           : otherFits || (!setFits && Above(other.scores[2], set.scores[2]));
    if (take) {
      set.charts[2] = std::move(other.charts[2]);
      set.scores[2] = std::move(other.scores[2]);
    }
  }
  // A shorter chart that loses no more than a longer one stands for it too.
  for (int i = 1; i >= 0; --i) {
    const ChartScore& shorter = set.scores[i];
    const ChartScore& longer = set.scores[i + 1];
    if (shorter.numerator * longer.denominator >= longer.numerator * shorter.denominator) {
      const Length l = set.charts[i + 1].length;
      set.charts[i + 1] = set.charts[i];
      set.charts[i + 1].length = l;
      set.scores[i + 1] = set.scores[i];
    }
  }
  return set;
}

ChartSet MakeCharts(const odds::PayTable& table, const odds::Tables& tables, int threads) {
  const auto data = BuildTableData(table, PatternRules::For(table), tables, threads);
#if defined(__GLIBC__)
  // What the threads that built it freed stays with them unless handed back: some megabytes.
  malloc_trim(0);
#endif
  return MakeCharts(*data, threads);
}

}  // namespace drawlet::strategy
