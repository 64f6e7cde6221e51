// Charts: the values of every deal class's patterns, exact scoring, and playing a chart on
// one hand.
#include <algorithm>
#include <bit>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "deal_class_list.h"
#include "table_data.h"

namespace drawlet::strategy {

namespace {

using odds::Int128;
using odds::Uint128;

// Puts num/den in lowest terms by dividing both by their gcd, so 6/4 becomes 3/2.
void Reduce(Int128 num, Uint128 den, Uint128& outNum, Uint128& outDen) {
  const auto n = static_cast<Uint128>(num);
  const Uint128 g = odds::Gcd(n, den);
  outNum = n / g;
  outDen = den / g;
}

double Ratio(Uint128 n, Uint128 d) { return static_cast<double>(n) / static_cast<double>(d); }

// A hold's expected payout as a whole number in units of 1/kValueScale: the payout sum times
// kValueScale/draws, with the scale divided by the draw count first in integer division.
std::int64_t ScaledValue(const odds::HoldValue& h) {
  return h.payoutSum * (kValueScale / static_cast<std::int64_t>(h.draws));
}

// A positive request is used as is; otherwise the hardware count is used, at least 1 because
// hardware_concurrency may report 0.
int ThreadCount(int threads) {
  if (threads > 0) return threads;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The holds of one pattern a chart keeps from a hand, by pattern code: higher cards first, then
// (the same ranks) the hold worth more.
struct Candidate {
  int code;
  std::uint32_t first;
  // Order key of the hold's cards, compared upward or downward by the line's tie rule.
  std::uint32_t higher;
  std::int64_t value;
  unsigned mask;
};
struct ValuesHash {
  // Mixes the high and low values with different multipliers and folds the upper bits down, for
  // use as an unordered_map hash.
  std::size_t operator()(const TableData::Values& v) const {
    const std::uint64_t h = static_cast<std::uint64_t>(v.high) * 0x9E3779B97F4A7C15ull ^
                            static_cast<std::uint64_t>(v.low) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ h >> 29);
  }
};
// A pattern's code with the values of its holds in one class.
struct CodeValues {
  int code;
  TableData::Values values;
  friend bool operator==(const CodeValues&, const CodeValues&) = default;
};
struct CodeValuesHash {
  std::size_t operator()(const CodeValues& v) const {
    // Hashes the values and mixes in the code, to match the equality, which compares both.
    return ValuesHash()(v.values) ^ static_cast<std::size_t>(v.code) * 0x165667B1u;
  }
};

// True when a should be the pattern's hold instead of b. A greater first wins, then the key by the
// tie rule (smaller under lowerFirst), then more value; with first and key equal, values 5 and 3
// keep the 5.
bool KeptBefore(const Candidate& a, const Candidate& b, bool lowerFirst) {
  if (a.first != b.first) return a.first > b.first;
  if (a.higher != b.higher) return lowerFirst ? a.higher < b.higher : a.higher > b.higher;
  return a.value > b.value;
}

}  // namespace

// --- Lengths and figures -------------------------------------------------------------------

std::string_view LengthName(Length length) {
  switch (length) {
    case Length::Short: return "short";
    case Length::Standard: return "standard";
    case Length::Full: return "full";
  }
  return "full";
}

std::optional<Length> ParseLength(std::string_view text) {
  for (const Length l : kLengths) {
    if (text == LengthName(l)) return l;
  }
  return std::nullopt;
}

double ChartScore::Percent() const { return 100.0 * Ratio(numerator, denominator); }
double ChartScore::BestPercent() const { return 100.0 * Ratio(bestNumerator, bestDenominator); }
// best minus chart is bestN/bestD − N/D = (bestN·D − N·bestD)/(D·bestD); best 1/2 and chart 1/3
// give (3 − 2)/6, 16.67 percent.
double ChartScore::LossPercent() const {
  // Exactly: best - chart over a common denominator, then to a double.
  const Int128 diff = static_cast<Int128>(bestNumerator * denominator) - static_cast<Int128>(numerator * bestDenominator);
  return 100.0 * static_cast<double>(diff) / (static_cast<double>(denominator) * static_cast<double>(bestDenominator));
}
double ChartScore::LossPer1000() const { return LossPercent() * 10.0; }
// misplayed is a count of deals, so it is divided by kDeals.
double ChartScore::MisplayedPercent() const { return 100.0 * static_cast<double>(misplayed) / kDeals; }
double LineFigures::DecidesPercent() const { return 100.0 * static_cast<double>(deals) / kDeals; }

// --- The classes' values -------------------------------------------------------------------

std::shared_ptr<const TableData> BuildTableData(const odds::PayTable& table, const PatternRules& rules,
                                                const odds::Tables& tables, int threads) {
  // Classes are split into contiguous parts, one per thread. Each part records, per class, how
  // many patterns it found, their codes, and an index into the part's own list of distinct
  // code-and-values pairs. After the join, the codes seen are numbered densely, value pairs are
  // renumbered per pattern for the whole table, and the parts are appended in order, so entries
  // follow class order.
  const auto& classes = odds::AllDealClasses();
  auto data = std::make_shared<TableData>();
  data->table = table;
  data->rules = rules;
  const std::size_t n = classes.size();
  const int parts = ThreadCount(threads);
  // Each part's classes in order, with the value pairs it met numbered as it met them.
  struct Part {
    std::vector<std::uint32_t> count;
    std::vector<std::uint16_t> code;
    std::vector<std::uint32_t> local;
    std::vector<CodeValues> values;
  };
  std::vector<Part> part(parts);
  data->weight.resize(n);
  data->best.resize(n);
  auto work = [&](int p) {
    // An even split: n = 10 and three parts give classes 0–3, 3–6 and 6–10.
    const std::size_t from = n * p / parts, to = n * (p + 1) / parts;
    Part& out = part[p];
    std::unordered_map<CodeValues, std::uint32_t, CodeValuesHash> number;
    // Where each pattern code sits among this class's, valid when its stamp is the class's.
    std::vector<std::uint32_t> stampOf(kPatternCodes, 0);
    std::vector<std::uint8_t> slotOf(kPatternCodes, 0);
    std::uint32_t stamp = 0;
    std::array<HoldMatches, 32> matchesOf;
    out.count.reserve(to - from);
    out.code.reserve((to - from) * 20);
    out.local.reserve((to - from) * 20);
    for (std::size_t c = from; c < to; ++c) {
      const auto& d = classes[c];
      int cards[5];
      // AllHoldMatches takes 0-based cards, and AnalyseHand takes the class's own codes.
      for (int i = 0; i < 5; ++i) cards[i] = d.cards[i] - 1;
      const auto holds = odds::AnalyseHand(d.cards, table, &tables);
      data->weight[c] = static_cast<std::uint8_t>(d.weight);
      // The first hold AnalyseHand returns is taken as the class's best value.
      data->best[c] = ScaledValue(holds[0]);
      // Per pattern in this class, kept holds the hold chosen with higher cards first and keptLow
      // the one chosen with lower cards first, so the values for both tie rules are ready.
      std::array<Candidate, 32 * kMaxMatches> kept, keptLow;
      int found = 0;
      ++stamp;
      AllHoldMatches(cards, rules, matchesOf);
      for (const auto& h : holds) {
        const HoldMatches& hm = matchesOf[h.mask];
        // A hold matching no pattern adds nothing.
        if (hm.count == 0) continue;
        const std::int64_t value = ScaledValue(h);
        for (int m = 0; m < hm.count; ++m) {
          const Match& match = hm.matches[m];
          const Candidate cand{match.pattern.Code(), match.first, hm.higher, value, h.mask};
          if (stampOf[cand.code] != stamp) {
            stampOf[cand.code] = stamp;
            slotOf[cand.code] = static_cast<std::uint8_t>(found);
            kept[found] = cand;
            keptLow[found++] = cand;
          } else {
            const int i = slotOf[cand.code];
            if (KeptBefore(cand, kept[i], false)) kept[i] = cand;
            if (KeptBefore(cand, keptLow[i], true)) keptLow[i] = cand;
          }
        }
      }
      out.count.push_back(static_cast<std::uint32_t>(found));
      for (int i = 0; i < found; ++i) {
        out.code.push_back(static_cast<std::uint16_t>(kept[i].code));
        // The pair stores the higher-first value, then the lower-first one.
        const CodeValues v{kept[i].code, {kept[i].value, keptLow[i].value}};
        const auto [it, added] = number.try_emplace(v, static_cast<std::uint32_t>(out.values.size()));
        if (added) out.values.push_back(v);
        out.local.push_back(it->second);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int p = 1; p < parts; ++p) pool.emplace_back(work, p);
  work(0);
  for (auto& t : pool) t.join();

  // Codes that no class produced stay -1.
  data->denseOf.assign(kPatternCodes, -1);
  std::vector<bool> seen(kPatternCodes, false);
  std::size_t total = 0;
  for (const Part& p : part) {
    total += p.code.size();
    for (const auto code : p.code) seen[code] = true;
  }
  for (int code = 0; code < kPatternCodes; ++code) {
    if (!seen[code]) continue;
    data->denseOf[code] = static_cast<int>(data->codes.size());
    data->codes.push_back(code);
  }
  // Dense indices are stored as one byte per entry below, so at most 256 patterns are allowed.
  if (data->codes.size() > 256) throw std::logic_error("strategy: more patterns than an entry holds");
  // This is -1 when no class produced the draw-five pattern.
  data->drawFive = data->denseOf[Pattern{Kind::DrawFive, 0, 0, 0}.Code()];
  // The parts' value pairs numbered once per pattern for the whole table, each part freed as it
  // is taken.
  std::vector<std::unordered_map<TableData::Values, std::uint16_t, ValuesHash>> number(data->codes.size());
  data->values.resize(data->codes.size());
  data->begin.reserve(n + 1);
  data->pattern.reserve(total);
  data->valuesOf.reserve(total);
  std::uint32_t at = 0;
  for (Part& p : part) {
    std::vector<std::uint16_t> global(p.values.size());
    for (std::size_t i = 0; i < p.values.size(); ++i) {
      const int dense = data->denseOf[p.values[i].code];
      auto& values = data->values[dense];
      // The next index is taken before the check below; at 65536 values it would wrap, and the
      // throw comes before it is used.
      const auto [it, added] = number[dense].try_emplace(p.values[i].values, static_cast<std::uint16_t>(values.size()));
      if (added) {
        if (values.size() > 0xFFFF) throw std::logic_error("strategy: more values of a pattern than an entry holds");
        values.push_back(p.values[i].values);
      }
      global[i] = it->second;
    }
    // begin is an offset list: class c's entries are [begin[c], begin[c+1]), with the last bound
    // pushed after the loop.
    for (const auto count : p.count) {
      data->begin.push_back(at);
      at += count;
    }
    for (const auto code : p.code) data->pattern.push_back(static_cast<std::uint8_t>(data->denseOf[code]));
    for (const auto local : p.local) data->valuesOf.push_back(global[local]);
    // Frees each part once it is merged.
    p = Part{};
  }
  data->begin.push_back(at);
  for (auto& values : data->values) values.shrink_to_fit();
  return data;
}

// --- Scoring ---------------------------------------------------------------------------------

namespace {

// A chart played on the classes of a table, one class at a time.
class Player {
 public:
  // rank_ gives each dense pattern its place in chart order (lines, then places within a line) or
  // kNone; low_ gives its line's tie rule; lineOf_ maps a rank back to its line.
  Player(const Chart& chart, const TableData& on) : on_(on), rank_(on.codes.size(), kNone), low_(on.codes.size(), 0) {
    // The table data's pattern entries were built with its own rules, so the chart's rules must
    // equal them.
    if (!(chart.rules == on.rules)) throw std::invalid_argument("strategy: the table's data has other pattern rules");
    // Each pattern's place in the chart (lines and their patterns in order), or none.
    for (std::size_t l = 0; l < chart.lines.size(); ++l) {
      for (const Pattern& p : chart.lines[l].patterns) {
        const int dense = on.denseOf[p.Code()];
        // Patterns no class produces are skipped, and a pattern repeated in the chart keeps its
        // first place.
        if (dense >= 0 && rank_[dense] == kNone) {
          low_[dense] = chart.lines[l].lowerFirst;
          rank_[dense] = static_cast<int>(lineOf_.size());
          lineOf_.push_back(static_cast<int>(l));
        }
      }
    }
  }

  // The entry with the lowest rank decides, its value taken from the lower-first or higher-first
  // column by its line's rule. With no chart pattern present, the class plays the draw-five hold
  // and reports line -1.
  ClassPlay Play(std::size_t c) const {
    int top = kNone;
    std::int64_t value = 0;
    for (std::uint32_t e = on_.begin[c]; e < on_.begin[c + 1]; ++e) {
      const int r = rank_[on_.pattern[e]];
      if (r < top) {
        top = r;
        value = low_[on_.pattern[e]] ? on_.Low(e) : on_.High(e);
      }
    }
    if (top == kNone) {
      for (std::uint32_t e = on_.begin[c]; e < on_.begin[c + 1]; ++e) {
        if (on_.pattern[e] == on_.drawFive) value = on_.High(e);
      }
    }
    return ClassPlay{value, top == kNone ? -1 : lineOf_[top]};
  }

 private:
  // Above any rank, so an absent pattern never beats the current top.
  static constexpr int kNone = 1 << 30;
  const TableData& on_;
  std::vector<int> rank_;
  std::vector<int> lineOf_;
  std::vector<char> low_;
};

}  // namespace

std::vector<ClassPlay> PlayClasses(const Chart& chart, const TableData& on) {
  const Player player(chart, on);
  std::vector<ClassPlay> play(on.Classes());
  for (std::size_t c = 0; c < on.Classes(); ++c) play[c] = player.Play(c);
  return play;
}

// Sums weighted values in 128 bits, for the chart and for each class's best hold, over the common
// denominator kDeals·kValueScale. A deal counts as misplayed when the chart's value is below the
// best. A line's value is its mean per deal in payout units: 4 deals summing to 6·kValueScale give
// 1.5.
ChartScore ScoreChart(const Chart& chart, const TableData& on) {
  const Player player(chart, on);
  ChartScore s;
  s.lines.resize(chart.lines.size());
  std::vector<Int128> lineValue(chart.lines.size(), 0);
  Int128 sum = 0, best = 0;
  for (std::size_t c = 0; c < on.Classes(); ++c) {
    const int w = on.weight[c];
    const auto [value, line] = player.Play(c);
    if (line >= 0) {
      s.lines[line].deals += w;
      lineValue[line] += static_cast<Int128>(value) * w;
    }
    sum += static_cast<Int128>(value) * w;
    best += static_cast<Int128>(on.best[c]) * w;
    if (value < on.best[c]) s.misplayed += w;
  }
  const Uint128 den = static_cast<Uint128>(kDeals) * kValueScale;
  Reduce(sum, den, s.numerator, s.denominator);
  Reduce(best, den, s.bestNumerator, s.bestDenominator);
  for (std::size_t l = 0; l < s.lines.size(); ++l) {
    // A line that decides no deal keeps its default value, which avoids dividing by zero.
    if (s.lines[l].deals) {
      s.lines[l].value = static_cast<double>(lineValue[l]) / static_cast<double>(s.lines[l].deals) / kValueScale;
    }
  }
  return s;
}

// --- One hand --------------------------------------------------------------------------------

namespace {

// (line, place inside the line) of each pattern of the chart.
std::optional<std::pair<int, int>> PlaceOf(const Chart& chart, const Pattern& p) {
  // Returns the first place holding the pattern, so a repeated pattern counts at its earliest
  // place.
  for (std::size_t l = 0; l < chart.lines.size(); ++l) {
    const auto& ps = chart.lines[l].patterns;
    for (std::size_t i = 0; i < ps.size(); ++i) {
      if (ps[i] == p) return std::pair<int, int>{static_cast<int>(l), static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

}  // namespace

Decision Decide(const Chart& chart, std::span<const CardCode, 5> hand, const odds::PayTable& on,
                const odds::Tables* tables) {
  std::optional<std::array<odds::HoldValue, 32>> holds;  // by mask, computed only for a tie
  // Tries all 32 holds and every pattern each one matches that sits in the chart, taking the
  // smallest (line, place) pair. For equal places, a greater first wins, then the key by the
  // line's tie rule, then the exact hold value. If no hold matches a chart pattern, d stays as
  // constructed.
  auto valueOf = [&](unsigned mask) -> std::int64_t {
    if (!holds) {
      const auto sorted = odds::AnalyseHand(hand, on, tables);
      holds.emplace();
      for (const auto& h : sorted) (*holds)[h.mask] = h;
    }
    return ScaledValue((*holds)[mask]);
  };
  Decision d;
  // Starts above any real place, so the first match found in the chart is taken.
  std::pair<int, int> bestPlace{1 << 30, 0};
  std::uint32_t bestFirst = 0, bestHigher = 0;
  for (unsigned mask = 0; mask < 32; ++mask) {
    std::array<Match, kMaxMatches> matches;
    const int nm = Matches(hand, mask, chart.rules, matches);
    const std::uint32_t higher = HigherCardsKey(hand, mask);
    for (int m = 0; m < nm; ++m) {
      const auto place = PlaceOf(chart, matches[m].pattern);
      if (!place) continue;
      const std::uint32_t first = matches[m].first;
      bool take = *place < bestPlace;
      if (*place == bestPlace) {
        const bool lowerFirst = chart.lines[place->first].lowerFirst;
        // valueOf(d.mask) is the hold that set bestPlace, since d.mask changes only along with it;
        // AnalyseHand runs only when a tie reaches the value comparison.
        take = first > bestFirst ||
               (first == bestFirst && ((lowerFirst ? higher < bestHigher : higher > bestHigher) ||
                                       (higher == bestHigher && valueOf(mask) > valueOf(d.mask))));
      }
      if (take) {
        bestPlace = *place;
        bestFirst = first;
        bestHigher = higher;
        d.line = place->first;
        d.mask = mask;
      }
    }
  }
  return d;
}

int LineOfHold(const Chart& chart, std::span<const CardCode, 5> hand, unsigned mask) {
  // The lowest line among the chart patterns this hold matches, or -1; tie order inside a line
  // does not matter here.
  std::array<Match, kMaxMatches> matches;
  const int nm = Matches(hand, mask, chart.rules, matches);
  int line = -1;
  for (int m = 0; m < nm; ++m) {
    const auto place = PlaceOf(chart, matches[m].pattern);
    if (place && (line < 0 || place->first < line)) line = place->first;
  }
  return line;
}

}  // namespace drawlet::strategy
