// Charts: the values of every deal class's patterns, exact scoring, playing a chart on one
// hand, and the words of a line.
#include <algorithm>
#include <bit>
#include <cctype>
#include <stdexcept>
#include <thread>

#include "deal_class_list.h"
#include "table_data.h"

namespace drawlet::strategy {

namespace {

using odds::Int128;
using odds::Uint128;

void Reduce(Int128 num, Uint128 den, Uint128& outNum, Uint128& outDen) {
  const auto n = static_cast<Uint128>(num);
  const Uint128 g = odds::Gcd(n, den);
  outNum = n / g;
  outDen = den / g;
}

double Ratio(Uint128 n, Uint128 d) { return static_cast<double>(n) / static_cast<double>(d); }

std::int64_t ScaledValue(const odds::HoldValue& h) {
  return h.payoutSum * (kValueScale / static_cast<std::int64_t>(h.draws));
}

int ThreadCount(int threads) {
  if (threads > 0) return threads;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The holds of one pattern a chart keeps from a hand, by pattern code: higher cards first, then
// (the same ranks) the hold worth more.
struct Candidate {
  int code;
  std::uint32_t first;
  std::uint32_t higher;
  std::int64_t value;
  unsigned mask;
};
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
double ChartScore::LossPercent() const {
  // Exactly: best - chart over a common denominator, then to a double.
  const Int128 diff = static_cast<Int128>(bestNumerator * denominator) - static_cast<Int128>(numerator * bestDenominator);
  return 100.0 * static_cast<double>(diff) / (static_cast<double>(denominator) * static_cast<double>(bestDenominator));
}
double ChartScore::LossPer1000() const { return LossPercent() * 10.0; }
double ChartScore::MisplayedPercent() const { return 100.0 * static_cast<double>(misplayed) / kDeals; }
double LineFigures::DecidesPercent() const { return 100.0 * static_cast<double>(deals) / kDeals; }

// --- The classes' values -------------------------------------------------------------------

std::shared_ptr<const TableData> BuildTableData(const odds::PayTable& table, const PatternRules& rules,
                                                const odds::Tables& tables, int threads) {
  const auto& classes = odds::AllDealClasses();
  auto data = std::make_shared<TableData>();
  data->table = table;
  data->rules = rules;
  const std::size_t n = classes.size();
  const int parts = ThreadCount(threads);
  struct Part {
    std::vector<std::uint32_t> count;
    std::vector<std::uint16_t> code;
    std::vector<std::int64_t> value, valueLow;
  };
  std::vector<Part> part(parts);
  data->weight.resize(n);
  data->best.resize(n);
  auto work = [&](int p) {
    const std::size_t from = n * p / parts, to = n * (p + 1) / parts;
    Part& out = part[p];
    // Where each pattern code sits among this class's, valid when its stamp is the class's.
    std::vector<std::uint32_t> stampOf(kPatternCodes, 0);
    std::vector<std::uint8_t> slotOf(kPatternCodes, 0);
    std::uint32_t stamp = 0;
    out.count.reserve(to - from);
    out.code.reserve((to - from) * 20);
    out.value.reserve((to - from) * 20);
    out.valueLow.reserve((to - from) * 20);
    for (std::size_t c = from; c < to; ++c) {
      const auto& d = classes[c];
      int cards[5];
      for (int i = 0; i < 5; ++i) cards[i] = d.cards[i] - 1;
      const auto holds = odds::AnalyseHand(d.cards, table, &tables);
      data->weight[c] = static_cast<std::uint8_t>(d.weight);
      data->best[c] = ScaledValue(holds[0]);
      std::array<Candidate, 32 * kMaxMatches> kept, keptLow;
      int found = 0;
      ++stamp;
      for (const auto& h : holds) {
        std::array<Match, kMaxMatches> matches;
        const int nm = MatchesOfIndices(cards, h.mask, rules, matches);
        if (nm == 0) continue;
        const std::uint32_t higher = HigherCardsKeyOfIndices(cards, h.mask);
        const std::int64_t value = ScaledValue(h);
        for (int m = 0; m < nm; ++m) {
          const Candidate cand{matches[m].pattern.Code(), matches[m].first, higher, value, h.mask};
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
        out.value.push_back(kept[i].value);
        out.valueLow.push_back(keptLow[i].value);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int p = 1; p < parts; ++p) pool.emplace_back(work, p);
  work(0);
  for (auto& t : pool) t.join();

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
  data->drawFive = data->denseOf[Pattern{Kind::DrawFive, 0, 0, 0}.Code()];
  data->begin.reserve(n + 1);
  data->pattern.reserve(total);
  data->value.reserve(total);
  data->valueLow.reserve(total);
  std::uint32_t at = 0;
  for (const Part& p : part) {
    for (const auto count : p.count) {
      data->begin.push_back(at);
      at += count;
    }
    for (const auto code : p.code) data->pattern.push_back(static_cast<std::uint16_t>(data->denseOf[code]));
    data->value.insert(data->value.end(), p.value.begin(), p.value.end());
    data->valueLow.insert(data->valueLow.end(), p.valueLow.begin(), p.valueLow.end());
  }
  data->begin.push_back(at);
  return data;
}

// --- Scoring ---------------------------------------------------------------------------------

std::vector<ClassPlay> PlayClasses(const Chart& chart, const TableData& on) {
  if (!(chart.rules == on.rules)) throw std::invalid_argument("strategy: the table's data has other pattern rules");
  // Each pattern's place in the chart (lines and their patterns in order), or none.
  constexpr int kNone = 1 << 30;
  std::vector<int> rank(on.codes.size(), kNone);
  std::vector<int> lineOf;
  std::vector<char> low(on.codes.size(), 0);
  for (std::size_t l = 0; l < chart.lines.size(); ++l) {
    for (const Pattern& p : chart.lines[l].patterns) {
      const int dense = on.denseOf[p.Code()];
      if (dense >= 0 && rank[dense] == kNone) {
        low[dense] = chart.lines[l].lowerFirst;
        rank[dense] = static_cast<int>(lineOf.size());
        lineOf.push_back(static_cast<int>(l));
      }
    }
  }
  std::vector<ClassPlay> play(on.Classes());
  for (std::size_t c = 0; c < on.Classes(); ++c) {
    int top = kNone;
    std::int64_t value = 0;
    for (std::uint32_t e = on.begin[c]; e < on.begin[c + 1]; ++e) {
      const int r = rank[on.pattern[e]];
      if (r < top) {
        top = r;
        value = low[on.pattern[e]] ? on.valueLow[e] : on.value[e];
      }
    }
    if (top == kNone) {
      for (std::uint32_t e = on.begin[c]; e < on.begin[c + 1]; ++e) {
        if (on.pattern[e] == on.drawFive) value = on.value[e];
      }
    }
    play[c] = ClassPlay{value, top == kNone ? -1 : lineOf[top]};
  }
  return play;
}

ChartScore ScoreChart(const Chart& chart, const TableData& on) {
  const std::vector<ClassPlay> play = PlayClasses(chart, on);
  ChartScore s;
  s.lines.resize(chart.lines.size());
  std::vector<Int128> lineValue(chart.lines.size(), 0);
  Int128 sum = 0, best = 0;
  for (std::size_t c = 0; c < on.Classes(); ++c) {
    const int w = on.weight[c];
    const auto [value, line] = play[c];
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
  auto valueOf = [&](unsigned mask) -> std::int64_t {
    if (!holds) {
      const auto sorted = odds::AnalyseHand(hand, on, tables);
      holds.emplace();
      for (const auto& h : sorted) (*holds)[h.mask] = h;
    }
    return ScaledValue((*holds)[mask]);
  };
  Decision d;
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
  std::array<Match, kMaxMatches> matches;
  const int nm = Matches(hand, mask, chart.rules, matches);
  int line = -1;
  for (int m = 0; m < nm; ++m) {
    const auto place = PlaceOf(chart, matches[m].pattern);
    if (place && (line < 0 || place->first < line)) line = place->first;
  }
  return line;
}

Verdict Judge(const Chart& chart, std::span<const CardCode, 5> hand, unsigned heldMask, const odds::PayTable& on,
              const odds::Tables* tables) {
  Verdict v;
  v.heldLine = LineOfHold(chart, hand, heldMask);
  v.chart = Decide(chart, hand, on, tables);
  const auto holds = odds::AnalyseHand(hand, on, tables);
  const odds::HoldValue* held = nullptr;
  const odds::HoldValue* kept = nullptr;
  for (const auto& h : holds) {
    if (h.mask == heldMask) held = &h;
    if (h.mask == v.chart.mask) kept = &h;
  }
  if (held && kept && !odds::SameValue(*held, *kept)) v.cost = kept->Value() - held->Value();
  return v;
}

// --- Words -------------------------------------------------------------------------------

namespace {

bool IsDrawKind(Kind k) { return k >= Kind::ToRoyalFlush && k <= Kind::AnyStraightFlushByPoints; }

// A count or a range of it, in words: "1 point", "3 points", "3 to 5 points".
std::string RangeWords(int lo, int hi, const char* one, const char* many) {
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) return std::to_string(lo) + " " + (lo == 1 ? one : many);
  return std::to_string(lo) + " to " + std::to_string(hi) + " " + many;
}

std::string Count(int n) {
  static constexpr std::array<std::string_view, 6> kNumbers = {"No", "One", "Two", "Three", "Four", "Five"};
  return std::string(kNumbers[n]);
}

// "2 high cards", "1 to 3 high cards", "no high card".
std::string HighWords(int lo, int hi) {
  if (lo == 0 && hi == 0) return "no high card";
  return RangeWords(lo, hi, "high card", "high cards");
}

// Four cards: "open" (two straights) or "inside"; fewer: how many straights are left.
std::string StraightWords(int cards, int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  if (cards == 4) {
    if (lo == hi) return lo >= 2 ? "open" : "inside";
    return "open or inside";
  }
  return RangeWords(lo, hi, "straight possible", "straights possible");
}

// The ranks behind a single high card or unsuited high cards, by the straights they leave.
std::string HighCardNames(int cards, int straights) {
  if (cards == 1) {
    switch (straights) {
      case 4: return "jack";
      case 3: return "queen";
      default: return "king or ace";
    }
  }
  if (cards == 2) {
    switch (straights) {
      case 3: return "queen and jack";
      case 2: return "king with queen or jack";
      default: return "ace with king, queen or jack";
    }
  }
  return straights >= 2 ? "king, queen and jack" : "ace and two of king, queen, jack";
}

}  // namespace

std::string PatternWords(const Pattern& p, const PatternRules& rules) {
  return MakeLine({p}, rules).words;
}

Line MakeLine(std::vector<Pattern> patterns, const PatternRules& rules, bool lowerFirst) {
  Line line;
  line.lowerFirst = lowerFirst;
  const std::string cardsFirst =
      std::string(IsDrawKind(patterns.front().kind) ? "fewer penalty cards first, then " : "") +
      (lowerFirst ? "lower cards first" : "higher cards first");
  if (patterns.empty()) return line;
  const Pattern& a = patterns.front();
  const Pattern& z = patterns.back();
  const bool many = patterns.size() > 1;
  const bool byHigh = many && a.high != z.high;
  std::string w;
  const std::string n = Count(a.cards);
  if (many && a.kind >= Kind::RoyalFlush && a.kind <= Kind::Straight) {
    // Made hands held whole, in a run: "Full house, flush or straight (hold all five)".
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      std::string name = PatternWords(patterns[i], rules);
      if (i > 0) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        w += i + 1 == patterns.size() ? " or " : ", ";
      }
      w += name;
    }
    line.words = w + " (hold all five)";
    line.patterns = std::move(patterns);
    return line;
  }
  switch (a.kind) {
    case Kind::None: w = "No pattern"; break;
    case Kind::RoyalFlush: w = "Royal flush"; break;
    case Kind::StraightFlush: w = "Straight flush"; break;
    case Kind::FourOfAKind: w = "Four of a kind"; break;
    case Kind::FullHouse: w = "Full house"; break;
    case Kind::Flush: w = "Flush"; break;
    case Kind::Straight: w = "Straight"; break;
    case Kind::ThreeOfAKind: w = "Three of a kind"; break;
    case Kind::TwoPairs: w = "Two pairs"; break;
    case Kind::HighPair: w = "High pair (jacks or better)"; break;
    case Kind::LowPair: w = "Low pair (2s to 10s)"; break;
    case Kind::Pair: w = "Pair"; break;
    case Kind::ToRoyalFlush:
      w = n + " to a royal flush";
      if (a.cards < 4) w += ", " + StraightWords(a.cards, a.straights, z.straights);
      break;
    case Kind::ToStraightFlush:
      w = n + " to a straight flush, " + StraightWords(a.cards, a.straights, z.straights);
      break;
    case Kind::ToFlush:
      w = n + " to a flush";
      break;
    case Kind::ToStraight:
      w = n + " to a straight, " + StraightWords(a.cards, a.straights, z.straights);
      break;
    case Kind::HighCards:
      if (a.cards == 1) {
        w = "One high card: " + HighCardNames(1, a.straights);
        for (std::size_t i = 1; i < patterns.size(); ++i) w += " / " + HighCardNames(1, patterns[i].straights);
      } else {
        w = n + " high cards, unsuited: " + HighCardNames(a.cards, a.straights);
        for (std::size_t i = 1; i < patterns.size(); ++i) w += " / " + HighCardNames(a.cards, patterns[i].straights);
      }
      break;
    case Kind::SingleCard:
      w = std::string(rules.highCards ? "One low card, " : "One card, ") + StraightWords(1, a.straights, z.straights);
      break;
    case Kind::AnyStraightFlush:
      w = n + " to a straight flush, any (royal flush draws included)";
      break;
    case Kind::AnyStraightFlushByStraights:
      w = n + " to a straight flush, any (royal flush draws included), " + StraightWords(a.cards, a.straights, z.straights);
      break;
    case Kind::AnyStraightFlushByPoints:
      w = n + " to a straight flush, " + RangeWords(a.straights, z.straights, "point", "points") + " (royal flush draws included)";
      break;
    case Kind::Suited:
      w = "Any " + std::string(a.cards == 2 ? "two" : a.cards == 3 ? "three" : "four") + " suited cards";
      break;
    case Kind::DrawFive: w = "Draw five (hold nothing)"; break;
  }
  // Where high cards count, a suited or straight draw says how many it keeps (high cards
  // and points have them in their words already).
  const bool namesHigh = a.kind >= Kind::ToRoyalFlush && a.kind <= Kind::AnyStraightFlushByStraights &&
                         a.kind != Kind::HighCards && a.kind != Kind::SingleCard;
  if (rules.highCards && namesHigh) w += ", " + HighWords(a.high, z.high);
  line.words = w;
  switch (a.kind) {
    case Kind::RoyalFlush:
    case Kind::StraightFlush:
    case Kind::FourOfAKind:
    case Kind::FullHouse:
    case Kind::Flush:
    case Kind::Straight:
    case Kind::ThreeOfAKind:
    case Kind::TwoPairs:
    case Kind::DrawFive:
    case Kind::None: break;
    default:
      if (a.kind == Kind::AnyStraightFlush) {
        line.ties = std::string(byHigh ? (a.high > z.high ? "more high cards first, then " : "fewer high cards first, then ") : "") +
                    "royal draws first, then more straights, then " + cardsFirst;
      } else if (a.kind == Kind::AnyStraightFlushByStraights) {
        const bool byStraights = many && a.straights != z.straights;
        line.ties = std::string(byHigh ? (a.high > z.high ? "more high cards first, then " : "fewer high cards first, then ")
                                : byStraights ? (a.straights > z.straights ? "more straights first, then " : "fewer straights first, then ")
                                              : "") +
                    "royal draws first, then " + cardsFirst;
      } else if (a.kind == Kind::AnyStraightFlushByPoints) {
        // What a point is, said where the points are ranked (or, in a line of one count, at the end).
        const std::string points = std::string("a point per straight possible") + (rules.highCards ? ", per high card" : "") +
                                   " and for a royal draw";
        line.ties = many ? std::string(a.straights > z.straights ? "more" : "fewer") + " points first (" + points +
                               "), then royal draws first, then " + cardsFirst
                         : "royal draws first, then " + cardsFirst + " (" + points + ")";
      } else if (a.kind == Kind::Suited) {
        line.ties = std::string(byHigh ? (a.high > z.high ? "more high cards first, then " : "fewer high cards first, then ") : "") +
                    "royal draws first, then straight flush draws with more straights, then " + cardsFirst;
      } else if (!many) {
        line.ties = cardsFirst;
      } else if (byHigh) {
        line.ties = std::string(a.high > z.high ? "more" : "fewer") + " high cards first, then " + cardsFirst;
      } else if (a.kind == Kind::HighCards) {
        line.ties = "in that order, then " + cardsFirst;
      } else if (a.kind == Kind::ToRoyalFlush && a.cards == 4) {
        line.ties = "";  // one hand holds one at most
      } else if (a.cards == 4) {
        line.ties = std::string(a.straights > z.straights ? "open" : "inside") + " first, then " + cardsFirst;
      } else {
        line.ties = std::string(a.straights > z.straights ? "more" : "fewer") + " straights first, then " + cardsFirst;
      }
  }
  line.patterns = std::move(patterns);
  return line;
}

}  // namespace drawlet::strategy
