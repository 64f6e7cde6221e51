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
#include <map>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "table_data.h"

namespace drawlet::strategy {

namespace {

using odds::Int128;
constexpr double kPercentUnitsD = double(kDeals) * kValueScale / 100;

bool IsDraw(Kind k) {
  switch (k) {
    case Kind::ToRoyalFlush:
    case Kind::ToStraightFlush:
    case Kind::ToFlush:
    case Kind::ToStraight:
    case Kind::HighCards:
    case Kind::SingleCard: return true;
    default: return false;
  }
}

// Patterns into lines as they come: one kind and size, one count running by one, the other fixed.
class Grouper {
 public:
  explicit Grouper(const std::vector<Pattern>& fields) : f_(fields) {}
  // True when p starts a new line.
  bool Add(int p) {
    const Pattern& q = f_[p];
    if (size_ > 0 && IsDraw(q.kind) && q.kind == last_.kind && q.cards == last_.cards) {
      const int ds = q.straights - last_.straights, dh = q.high - last_.high;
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
    size_ = 1;
    ++lines_;
    return true;
  }
  int Lines() const { return lines_; }

 private:
  const std::vector<Pattern>& f_;
  Pattern last_;
  int size_ = 0, dim_ = 0, dir_ = 0, lines_ = 0;
};

class Search {
 public:
  explicit Search(const TableData& d) : d_(d), p_(static_cast<int>(d.codes.size())) {
    for (const int code : d.codes) fields_.push_back(Pattern::FromCode(code));
    // The classes of each pattern, with its value there.
    std::vector<std::uint32_t> count(p_ + 1, 0);
    for (const auto q : d.pattern) ++count[q + 1];
    std::partial_sum(count.begin(), count.end(), count.begin());
    listBegin_ = count;
    listClass_.resize(d.pattern.size());
    listValue_.resize(d.pattern.size());
    std::vector<std::uint32_t> fill(count.begin(), count.end() - 1);
    std::vector<Int128> sum(p_, 0);
    std::vector<std::int64_t> weight(p_, 0);
    for (std::uint32_t c = 0; c < d.Classes(); ++c) {
      for (std::uint32_t e = d.begin[c]; e < d.begin[c + 1]; ++e) {
        const int q = d.pattern[e];
        listClass_[fill[q]] = c;
        listValue_[fill[q]++] = d.value[e];
        sum[q] += static_cast<Int128>(d.value[e]) * d.weight[c];
        weight[q] += d.weight[c];
      }
    }
    // First order: by mean value where present, best first.
    std::vector<double> mean(p_);
    for (int q = 0; q < p_; ++q) mean[q] = static_cast<double>(sum[q]) / static_cast<double>(weight[q]);
    order_.resize(p_);
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return mean[a] > mean[b]; });
    pos_.resize(p_);
    Renumber();
    top_.resize(d.Classes());
    second_.resize(d.Classes());
    topValue_.resize(d.Classes());
    secondValue_.resize(d.Classes());
    for (std::uint32_t c = 0; c < d.Classes(); ++c) Rescan(c);
  }

  int Lines() const { return LinesOf(order_, -1, 0); }

  void DebugLoss() const {
    std::map<std::pair<int, int>, std::pair<double, double>> loss;
    for (std::uint32_t c = 0; c < d_.Classes(); ++c) {
      if (topValue_[c] >= d_.best[c]) continue;
      int b = -1;
      std::int64_t bv = -1;
      for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
        if (d_.value[e] > bv) { bv = d_.value[e]; b = d_.pattern[e]; }
      }
      auto& x = loss[{top_[c], bv == d_.best[c] ? b : -1}];
      x.first += double(d_.best[c] - topValue_[c]) * d_.weight[c] / kPercentUnitsD;
      x.second += d_.weight[c] * 100.0 / kDeals;
    }
    std::vector<std::pair<double, std::pair<int, int>>> v;
    for (auto& [k, x] : loss) v.push_back({x.first, k});
    std::sort(v.rbegin(), v.rend());
    for (std::size_t i = 0; i < v.size() && i < 30; ++i) {
      auto w = [&](int q) { return q < 0 ? std::string("(unnamed)") : PatternWords(fields_[q], d_.rules); };
      std::fprintf(stderr, "  loss %.6f %%  deals %.4f %%: %s  instead of  %s\n", v[i].first, loss.at(v[i].second).second, w(v[i].second.first).c_str(), w(v[i].second.second).c_str());
    }
  }

  // Moves every pattern to its best place until none improves, within maxLines, each line
  // costing `perLine` (value units). At most `rounds` passes.
  void Polish(int maxLines, std::int64_t perLine, int rounds) {
    for (int r = 0; r < rounds; ++r) {
      bool moved = false;
      const std::vector<int> snapshot = order_;
      for (const int p : snapshot) {
        const Move m = BestMove(p, maxLines, perLine);
        if (m.slot >= 0 && m.gain > 0) {
          Apply(p, m.slot);
          moved = true;
        }
      }
      if (!moved) break;
    }
  }

  // Shortens the chart by one line or more, the cheapest way; returns the value lost (value
  // units), or nullopt when nothing would shorten it.
  std::optional<std::int64_t> ShortenOnce(std::int64_t lossLimit) {
    const int lines = Lines();
    struct Best {
      std::int64_t loss = std::numeric_limits<std::int64_t>::max();
      int saved = 1;
      int pattern = -1, slot = -1;      // a move
      std::vector<int> group;           // or a line dropped
    } best;
    auto better = [&](std::int64_t loss, int saved) {
      return static_cast<Int128>(loss) * best.saved < static_cast<Int128>(best.loss) * saved;
    };
    for (int p = 0; p < p_; ++p) {
      const Move m = BestMove(p, lines - 1, 0);
      if (m.slot < 0) continue;
      const int saved = lines - m.lines;
      if (better(-m.gain, saved)) best = Best{-m.gain, saved, p, m.slot, {}};
    }
    // Whole lines dropped.
    const int drawFiveAt = pos_[d_.drawFive];
    Grouper g(fields_);
    std::vector<std::vector<int>> groups;
    for (int i = 0; i <= drawFiveAt; ++i) {
      if (g.Add(order_[i])) groups.emplace_back();
      groups.back().push_back(order_[i]);
    }
    std::vector<char> in(p_, 0);
    for (const auto& group : groups) {
      if (std::find(group.begin(), group.end(), d_.drawFive) != group.end()) continue;
      for (const int q : group) in[q] = 1;
      const std::int64_t loss = DropLoss(group, in);
      const int after = LinesWithout(in);
      for (const int q : group) in[q] = 0;
      const int saved = lines - after;
      if (saved > 0 && better(loss, saved)) best = Best{loss, saved, -1, -1, group};
    }
    if (best.loss == std::numeric_limits<std::int64_t>::max() || best.loss > lossLimit * best.saved) return std::nullopt;
    if (best.pattern >= 0) {
      Apply(best.pattern, best.slot);
    } else {
      for (const int q : best.group) Apply(q, p_ - 1);
    }
    return best.loss;
  }

  // The chart: the patterns down to "Draw five", in lines.
  std::vector<std::vector<Pattern>> Groups() const {
    std::vector<std::vector<Pattern>> out;
    Grouper g(fields_);
    for (int i = 0; i <= pos_[d_.drawFive]; ++i) {
      if (g.Add(order_[i])) out.emplace_back();
      out.back().push_back(fields_[order_[i]]);
    }
    return out;
  }

 private:
  struct Move {
    int slot = -1;  // place in the order without the pattern
    std::int64_t gain = 0;
    int lines = 0;
  };

  void Renumber() {
    for (int i = 0; i < p_; ++i) pos_[order_[i]] = i;
  }

  void Rescan(std::uint32_t c) {
    int t = -1, s = -1;
    std::int64_t tv = 0, sv = 0;
    for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
      const int q = d_.pattern[e];
      if (t < 0 || pos_[q] < pos_[t]) {
        s = t;
        sv = tv;
        t = q;
        tv = d_.value[e];
      } else if (s < 0 || pos_[q] < pos_[s]) {
        s = q;
        sv = d_.value[e];
      }
    }
    top_[c] = t;
    second_[c] = s;
    topValue_[c] = tv;
    secondValue_[c] = sv;
  }

  // Lines of the order with p (if >= 0) taken out and put at `slot` of what is left, down to
  // "Draw five".
  int LinesOf(const std::vector<int>& order, int p, int slot) const {
    Grouper g(fields_);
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

  int LinesWithout(const std::vector<char>& out) const {
    Grouper g(fields_);
    for (const int q : order_) {
      if (out[q]) continue;
      g.Add(q);
      if (q == d_.drawFive) break;
    }
    return g.Lines();
  }

  // What dropping the patterns of `in` loses: the classes they decide go to their next pattern.
  std::int64_t DropLoss(const std::vector<int>& group, const std::vector<char>& in) {
    std::int64_t loss = 0;
    for (const int q : group) {
      for (std::uint32_t l = listBegin_[q]; l < listBegin_[q + 1]; ++l) {
        const std::uint32_t c = listClass_[l];
        if (top_[c] != q) continue;
        int t = -1;
        std::int64_t tv = 0;
        for (std::uint32_t e = d_.begin[c]; e < d_.begin[c + 1]; ++e) {
          const int r = d_.pattern[e];
          if (in[r]) continue;
          if (t < 0 || pos_[r] < pos_[t]) {
            t = r;
            tv = d_.value[e];
          }
        }
        loss += (topValue_[c] - tv) * d_.weight[c];
      }
    }
    return loss;
  }

  // The best place for p within maxLines, with its gain over where p stands now.
  Move BestMove(int p, int maxLines, std::int64_t perLine) {
    const int n = p_;  // slots 0 .. n - 1 in the order without p
    diff_.assign(n + 1, 0);
    std::int64_t base = 0;
    for (std::uint32_t l = listBegin_[p]; l < listBegin_[p + 1]; ++l) {
      const std::uint32_t c = listClass_[l];
      const std::int64_t w = d_.weight[c];
      const int other = top_[c] == p ? second_[c] : top_[c];
      const std::int64_t ov = top_[c] == p ? secondValue_[c] : topValue_[c];
      if (other < 0) continue;  // p alone: the same everywhere
      base += w * ov;
      const int at = pos_[other] - (pos_[other] > pos_[p]);
      const std::int64_t delta = w * (listValue_[l] - ov);
      diff_[0] += delta;
      diff_[at + 1] -= delta;
    }
    const int here = pos_[p];
    // Places below "Draw five" are all one: p never decides there.
    const int lastUseful = p == d_.drawFive ? n - 1 : pos_[d_.drawFive] - (pos_[d_.drawFive] > pos_[p]) + 1;
    auto value = [&](int slot) {
      std::int64_t v = base;
      for (int i = 0; i <= slot; ++i) v += diff_[i];
      return v;
    };
    const int hereLines = LinesOf(order_, -1, 0);
    const std::int64_t hereScore = value(std::min(here, lastUseful)) - perLine * hereLines;
    Move best;
    std::int64_t run = base;
    for (int slot = 0; slot <= lastUseful; ++slot) {
      run += diff_[slot];
      if (slot == here || (here >= lastUseful && slot == lastUseful)) continue;
      const int lines = LinesOf(order_, p, slot);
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

  void Apply(int p, int slot) {
    order_.erase(order_.begin() + pos_[p]);
    order_.insert(order_.begin() + std::min<std::size_t>(slot, order_.size()), p);
    Renumber();
    for (std::uint32_t l = listBegin_[p]; l < listBegin_[p + 1]; ++l) Rescan(listClass_[l]);
  }

  const TableData& d_;
  int p_;
  std::vector<Pattern> fields_;
  std::vector<std::uint32_t> listBegin_, listClass_;
  std::vector<std::int64_t> listValue_;
  std::vector<int> order_, pos_;
  std::vector<int> top_, second_;
  std::vector<std::int64_t> topValue_, secondValue_;
  std::vector<std::int64_t> diff_;
};

Chart ChartOf(const Search& s, const TableData& d, Length length) {
  Chart c;
  c.table = d.table;
  c.rules = d.rules;
  c.length = length;
  for (auto& g : s.Groups()) c.lines.push_back(MakeLine(std::move(g), d.rules));
  return c;
}

// Value units of one percent of the stake, over all deals.
constexpr std::int64_t kPercentUnits = kDeals * kValueScale / 100;

}  // namespace

ChartSet MakeCharts(const TableData& data, int /*threads*/) {
  Search s(data);
  s.Polish(std::numeric_limits<int>::max(), 0, 20);
  if (std::getenv("DRAWLET_STRATEGY_DEBUG")) {
    Chart c = ChartOf(s, data, Length::Full);
    const ChartScore sc = ScoreChart(c, data);
    std::fprintf(stderr, "unbounded: %zu lines, loss %.6f %%, misplayed %.4f %%\n", c.lines.size(), sc.LossPercent(), sc.MisplayedPercent());
    for (std::size_t i = 0; i < c.lines.size(); ++i) std::fprintf(stderr, "  %2zu %-60s %8.4f %%\n", i + 1, c.lines[i].words.c_str(), 100.0 * sc.lines[i].deals / kDeals);
    s.DebugLoss();
  }
  // The full chart: a line stays when it is worth more than a ten-thousandth of a percent.
  const std::int64_t perLine = kPercentUnits / 10000;
  s.Polish(std::numeric_limits<int>::max(), perLine, 20);
  while (s.ShortenOnce(perLine)) s.Polish(s.Lines(), perLine, 3);
  ChartSet set;
  set.charts[2] = ChartOf(s, data, Length::Full);
  for (const Length l : {Length::Standard, Length::Short}) {
    const int cap = l == Length::Standard ? kStandardLines : kShortLines;
    while (s.Lines() > cap) {
      if (!s.ShortenOnce(std::numeric_limits<std::int64_t>::max() / 64)) break;
      s.Polish(s.Lines(), 0, 2);
    }
    s.Polish(cap, 0, 10);
    set.charts[static_cast<int>(l)] = ChartOf(s, data, l);
  }
  for (int i = 0; i < 3; ++i) set.scores[i] = ScoreChart(set.charts[i], data);
  return set;
}

ChartSet MakeCharts(const odds::PayTable& table, const odds::Tables& tables, int threads) {
  const auto data = BuildTableData(table, PatternRules::For(table), tables, threads);
  return MakeCharts(*data, threads);
}

}  // namespace drawlet::strategy
