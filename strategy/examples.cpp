// Example hands for a chart's lines and its words, from one walk over the deals.
#include "examples.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <ostream>

namespace drawlet::strategy {

namespace {

constexpr int kAllDeals = 2598960;  // C(52, 5)
// The walk visits deal number (kStart + i * kStride) mod kAllDeals for i = 0, 1, ...: a stride
// prime to C(52, 5) = 2^4 * 3 * 5 * 7^2 * 13 * 17 visits each deal once, and one this large
// makes neighbouring steps unlike each other.
constexpr std::int64_t kStride = 1000003;
// Below kAllDeals, so the first deal number is already in range; the loop's modulo keeps each
// later one there too, and std::int64_t holds n + kStride without overflow.
constexpr std::int64_t kStart = 1234567;

// Card index 0..51 (code - 1): suit index / 13, rank index % 13 with 0 = ace.
int RankOf(CardCode code) { return (code - 1) % 13; }
int SuitOf(CardCode code) { return (code - 1) / 13; }
// Aces come out as 14 so they sort above kings: code 1 has RankOf 0 and gives 14, code 13 has
// RankOf 12 and gives 13.
int HighRank(CardCode code) { return RankOf(code) == 0 ? 14 : RankOf(code) + 1; }  // 2 .. 14

// Deal number n (0 .. C(52, 5) - 1) as five cards, by the combinatorial number system.
std::array<CardCode, 5> DealNumber(std::int64_t n) {
  // Built once, on the first call: c[i][k] = C(i, k) for k up to 5 by Pascal's rule, with entries
  // for k > i left zero by the value-initialised array; for i = 0 the inner loop is empty, so
  // c[-1] is never read.
  static const auto binomial = [] {
    std::array<std::array<std::int64_t, 6>, 53> c{};
    for (int i = 0; i <= 52; ++i) {
      c[i][0] = 1;
      for (int k = 1; k <= std::min(i, 5); ++k) c[i][k] = c[i - 1][k - 1] + (k < i ? c[i - 1][k] : 0);
    }
    return c;
  }();
  std::array<CardCode, 5> hand{};
  int below = 52;
  // Greedy decoding from the fifth card down: for each k, the largest c below the last card with
  // C(c, k) <= n, and C(c, k) is then taken off n. n = 0 gives codes 5, 4, 3, 2, 1, since each C(k
  // - 1, k) is 0; n = C(52, 5) - 1 gives 52, 51, 50, 49, 48. The cards come out by falling code,
  // not in reading order.
  for (int k = 5; k >= 1; --k) {
    int c = k - 1;
    while (c + 1 < below && binomial[c + 1][k] <= n) ++c;
    n -= binomial[c][k];
    hand[5 - k] = static_cast<CardCode>(c + 1);
    below = c;
  }
  return hand;
}

// Highest rank first, aces high; clubs, diamonds, hearts, spades within a rank.
void SortForReading(std::array<CardCode, 5>& hand) {
  // A hand's five cards are distinct, so the comparator never meets two equal keys; aces lead
  // through HighRank.
  std::sort(hand.begin(), hand.end(), [](CardCode a, CardCode b) {
    if (HighRank(a) != HighRank(b)) return HighRank(a) > HighRank(b);
    return SuitOf(a) < SuitOf(b);
  });
}

// Bit i of mask picks hand[i], in hand order, joined by single spaces; mask 0 gives an empty
// string, which KeptText turns into "nothing".
std::string CardsText(const std::array<CardCode, 5>& hand, unsigned mask) {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (mask >> i & 1u) s += (s.empty() ? "" : " ") + odds::CardText(hand[i]);
  }
  return s;
}

// Rank sets by rank index (bit 0 ace .. bit 12 king). The ten straights, ace to five up to ten
// to ace, by their lowest rank 1 (ace) .. 10 (ten).
unsigned StraightRanks(int lowest) {
  unsigned s = 0;
  // Rank values run from 1 (ace) to 14 (ace again), and 14 folds onto bit 0: lowest 10 sets bits 9
  // to 12 and bit 0 (ten to king, and the ace); lowest 1 sets bits 0 to 4.
  for (int r = lowest; r < lowest + 5; ++r) s |= 1u << (r == 14 ? 0 : r - 1);
  return s;
}
unsigned RanksOf(const Example& e, unsigned mask) {
  unsigned ranks = 0;
  for (int i = 0; i < 5; ++i) {
    // Kept cards of one rank set one bit, so a kept pair counts as a single rank here.
    if (mask >> i & 1u) ranks |= 1u << RankOf(e.hand[i]);
  }
  return ranks;
}

const char* RankName(int value) {  // 1 .. 14
  // Indexed by value 1 to 14, both ends naming the ace; StraightsText reads it at lowest and
  // lowest + 4, so index 0 is not reached from there.
  static constexpr const char* kNames[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  return kNames[value];
}

// The straights the kept cards can still make: "9 to K and 10 to A".
std::vector<int> StraightsThrough(unsigned ranks) {
  std::vector<int> lowest;
  for (int low = 1; low <= 10; ++low) {
    // A straight is possible when no kept rank lies outside it. Keeping 9 and J leaves lowest 7, 8
    // and 9; keeping nothing leaves all ten.
    if ((ranks & ~StraightRanks(low)) == 0) lowest.push_back(low);
  }
  return lowest;
}
std::string StraightsText(const std::vector<int>& lowest) {
  std::string s;
  for (std::size_t i = 0; i < lowest.size(); ++i) {
    // Commas go between items and " and " before the last: {9, 10} gives "9 to K and 10 to A"; an
    // empty list gives an empty string.
    if (i > 0) s += i + 1 == lowest.size() ? " and " : ", ";
    s += std::string(RankName(lowest[i])) + " to " + RankName(lowest[i] + 4);
  }
  return s;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// The walk: each deal's deciding line from the lines of its holds' patterns (cheap), and the
// chart's own decision only where someone wants a deal of that line.
class Walker {
 public:
  // For each pattern code, the first line that lists it, or -1 for none: l runs from the top down
  // and an entry once set is not overwritten, so the higher line wins.
  Walker(const Chart& chart, const odds::PayTable& on, const odds::Tables* tables)
      : chart_(chart), on_(on), tables_(tables), lineOfCode_(kPatternCodes, -1) {
    for (std::size_t l = 0; l < chart.lines.size(); ++l) {
      for (const Pattern& p : chart.lines[l].patterns) {
        if (lineOfCode_[p.Code()] < 0) lineOfCode_[p.Code()] = static_cast<int>(l);
      }
    }
  }

  // Calls want(line) for each deal's deciding line, and where it says yes take(example, line)
  // with the chart's hold, until take has said "done" (true) or every deal is walked.
  void Walk(const std::function<bool(int)>& want, const std::function<bool(const Example&, int)>& take,
            int deals = kAllDeals) const {
    std::int64_t n = kStart;
    // `deals` caps how many deal numbers are visited; ChartWords passes kNoteDeals to cut its
    // searches short.
    for (int i = 0; i < deals; ++i, n = (n + kStride) % kAllDeals) {
      Example e;
      e.hand = DealNumber(n);
      int line = -1;
      // All 32 holds are tried, mask 0 discarding everything. The smallest line index over every
      // pattern the deal's holds match is its deciding line, found without valuing any hold.
      for (unsigned mask = 0; mask < 32; ++mask) {
        std::array<Match, kMaxMatches> matches;
        const int nm = Matches(e.hand, mask, chart_.rules, matches);
        for (int m = 0; m < nm; ++m) {
          const int l = lineOfCode_[matches[m].pattern.Code()];
          if (l >= 0 && (line < 0 || l < line)) line = l;
        }
      }
      // Unwanted deals skip the sort and Decide, which are the costly steps.
      if (line < 0 || !want(line)) continue;
      // The hand is sorted before Decide, so d.mask, and with it e.kept, indexes the cards in the
      // reading order that ExampleText and PenaltyMask use.
      SortForReading(e.hand);
      const Decision d = Decide(chart_, e.hand, on_, tables_);
      e.kept = d.mask;
      // A deal is taken only when the chart's own decision lands on the same line; otherwise it
      // counts for no line and the walk goes on. A true from take ends the walk.
      if (d.line == line && take(e, line)) return;
    }
  }

 private:
  // Only references and a pointer are held: the chart and pay table must outlive the Walker, and
  // tables_ may be null and is passed to Decide as given.
  const Chart& chart_;
  const odds::PayTable& on_;
  const odds::Tables* tables_;
  std::vector<int> lineOfCode_;
};

// A search for the note of one word gives up after this many deals and falls back on the
// lines' own examples.
constexpr int kNoteDeals = 50000;

// Substring match in a line's words or ties. "straight possible" is not found inside "straights
// possible", while "high card" and "penalty card" also match their plurals.
bool Says(const Line& line, std::string_view words) {
  return line.words.find(words) != std::string::npos || line.ties.find(words) != std::string::npos;
}

std::string Lower(std::string s) {
  // Lowers only a leading ASCII capital, so PatternWords text can sit mid-sentence.
  if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<char>(s[0] - 'A' + 'a');
  return s;
}

std::string LineName(int line) { return "line " + std::to_string(line + 1); }

}  // namespace

std::string KeptText(const Example& example) {
  return example.kept == 0 ? "nothing" : CardsText(example.hand, example.kept);
}

std::string ExampleText(const Example& example) {
  const std::string kept = example.kept == 0x1F ? "all five" : KeptText(example);
  return CardsText(example.hand, 0x1F) + ": keep " + kept;
}

unsigned PenaltyMask(const Example& example) {
  // The kept ranks as a bit set, which both the straight test and the suit test below start from.
  const unsigned ranks = RanksOf(example, example.kept);
  unsigned fits = 0;  // every rank of every straight the kept cards can still make
  for (const int low : StraightsThrough(ranks)) fits |= StraightRanks(low);
  int suit = -1;
  bool oneSuit = true;
  // suit ends as the last kept card's suit, and oneSuit stays true only while every kept card
  // shares it; a single kept card counts as one suit. With nothing kept, suit stays -1, so no card
  // matches by suit.
  for (int i = 0; i < 5; ++i) {
    if (!(example.kept >> i & 1u)) continue;
    oneSuit = oneSuit && (suit < 0 || SuitOf(example.hand[i]) == suit);
    suit = SuitOf(example.hand[i]);
  }
  unsigned penalty = 0;
  for (int i = 0; i < 5; ++i) {
    if (example.kept >> i & 1u) continue;
    const CardCode c = example.hand[i];
    // Ranks already kept are taken out of fits, so a thrown card that pairs a kept card is no
    // straight penalty, though it can still count by suit. With nothing kept, all ten straights
    // fit and cover every rank, so all five cards are marked.
    const bool inStraight = (fits & ~ranks) >> RankOf(c) & 1u;
    if (inStraight || (oneSuit && SuitOf(c) == suit)) penalty |= 1u << i;
  }
  return penalty;
}

void PrintExamples(const Chart& chart, const odds::PayTable& on, const odds::Tables* tables, std::ostream& out) {
  const auto examples = LineExamples(chart, on, tables);
  out << "Examples: for each line the first deal it decides, in a fixed order, and the cards kept\n";
  for (std::size_t l = 0; l < examples.size(); ++l) {
    if (!examples[l]) continue;
    char number[16];
    // Width 4 keeps the numbers aligned. Lines with no example are skipped, so the printed numbers
    // stay the line numbers and may have gaps.
    std::snprintf(number, sizeof number, "%4u. ", static_cast<unsigned>(l + 1));
    out << number << ExampleText(*examples[l]) << '\n';
  }
  out << '\n';
}

std::vector<std::optional<Example>> LineExamples(const Chart& chart, const odds::PayTable& on,
                                                 const odds::Tables* tables) {
  std::vector<std::optional<Example>> out(chart.lines.size());
  // left counts the lines still without an example; an empty chart returns at once, with nothing
  // to fill.
  std::size_t left = out.size();
  if (left == 0) return out;
  Walker(chart, on, tables)
      .Walk([&](int line) { return !out[static_cast<std::size_t>(line)]; },
            [&](const Example& e, int line) {
              // want lets through only lines whose slot is still empty, so each slot is filled
              // once and left reaches 0 exactly when every line has its example, which ends the
              // walk; otherwise every deal is walked and the remaining slots stay nullopt.
              out[static_cast<std::size_t>(line)] = e;
              return --left == 0;
            });
  return out;
}

namespace {

// What the kept cards of an example are, in the chart's words: "Three to a straight flush, 2
// straights possible".
Pattern KeptPattern(const Example& e, const PatternRules& rules) { return PatternOf(e.hand, e.kept, rules); }

// "1 penalty card: 7D (in 5 to 9)", "2 penalty cards: KS (a spade), 7D (in 5 to 9 and 6 to 10)",
// "no penalty card".
std::string PenaltyText(const Example& e, unsigned penalty) {
  // Indexed by SuitOf, in the suit order that SortForReading uses.
  static constexpr const char* kSuits[] = {"a club", "a diamond", "a heart", "a spade"};
  const unsigned ranks = RanksOf(e, e.kept);
  const std::vector<int> straights = StraightsThrough(ranks);
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (!(penalty >> i & 1u)) continue;
    const CardCode c = e.hand[i];
    std::vector<int> uses;
    for (const int low : straights) {
      // uses lists the kept cards' possible straights that contain this card's rank; when it is
      // empty, the card counted by its suit alone, and that suit is named instead.
      if (StraightRanks(low) >> RankOf(c) & 1u) uses.push_back(low);
    }
    s += (s.empty() ? "" : ", ") + odds::CardText(c) + " (" +
         (uses.empty() ? std::string(kSuits[SuitOf(c)]) : "in " + StraightsText(uses)) + ")";
  }
  return s.empty() ? "no penalty card" : Plural(std::popcount(penalty), "penalty card", "penalty cards") + ": " + s;
}

// "9 to K and 10 to A are still possible: 2 straights possible"
std::string StraightsShown(const Example& e) {
  const std::vector<int> straights = StraightsThrough(RanksOf(e, e.kept));
  const int n = static_cast<int>(straights.size());
  std::string s = KeptText(e) + " can still make " + (n == 0 ? "no straight" : StraightsText(straights)) + ": " +
                  Plural(n, "straight possible", "straights possible");
  // With four cards kept and a straight still possible, two straights read as open and one as
  // inside.
  if (std::popcount(e.kept) == 4 && n > 0) s += n >= 2 ? " (open)" : " (inside)";
  return s;
}

std::string PointsShown(const Example& e, const PatternRules& rules) {
  const Pattern p = KeptPattern(e, rules);
  std::string s = KeptText(e) + ": " + Plural(p.straights, "straight possible", "straights possible");
  if (rules.highCards) s += ", " + Plural(p.high, "high card", "high cards");
  if (p.kind == Kind::ToRoyalFlush) s += ", a royal flush draw";
  // The total comes from StraightFlushPoints, not from adding up the parts printed before it.
  return s + ": " + Plural(StraightFlushPoints(p, rules), "point", "points");
}

}  // namespace

std::vector<WordNote> ChartWords(const Chart& chart, const std::vector<std::optional<Example>>& examples,
                                 const odds::PayTable& on, const odds::Tables* tables) {
  const PatternRules& rules = chart.rules;
  const Walker walker(chart, on, tables);
  const int lines = static_cast<int>(chart.lines.size());
  // said tells whether any line's words or ties contain the text; lineSays asks the same of one
  // line.
  auto said = [&](std::string_view words) {
    for (const Line& l : chart.lines) {
      if (Says(l, words)) return true;
    }
    return false;
  };
  auto lineSays = [&](int l, std::string_view words) { return Says(chart.lines[static_cast<std::size_t>(l)], words); };
  // The first line example that `fits`, as (example, line).
  auto firstExample = [&](const std::function<bool(int, const Example&)>& fits) -> std::optional<std::pair<Example, int>> {
    // Bounded by both sizes, in case examples is shorter than the chart's lines; the first line in
    // chart order that fits wins.
    for (int l = 0; l < lines && l < static_cast<int>(examples.size()); ++l) {
      const auto& e = examples[static_cast<std::size_t>(l)];
      if (e && fits(l, *e)) return std::pair{*e, l};
    }
    return std::nullopt;
  };
  // The first deal of the walk whose deciding line `want`s it and whose hold `fits`.
  auto search = [&](const std::function<bool(int)>& want,
                    const std::function<bool(int, const Example&)>& fits) -> std::optional<std::pair<Example, int>> {
    std::optional<std::pair<Example, int>> found;
    // take stops the walk at the first fit; found stays empty when none of the first kNoteDeals
    // deals fits, and each caller then falls back on firstExample.
    walker.Walk(want, [&](const Example& e, int l) {
      if (fits(l, e)) found = std::pair{e, l};
      return found.has_value();
    }, kNoteDeals);
    return found;
  };
  auto kind = [&](const Example& e) { return KeptPattern(e, rules).kind; };
  std::vector<WordNote> notes;

  // A line that says the plural comes first, then one that says the singular, open or inside;
  // either way the kept hold must have at least one straight, so the text has a straight to name.
  if (said("straight possible") || said("straights possible") || said(", open") || said(", inside")) {
    auto found = firstExample([&](int l, const Example& e) {
      return lineSays(l, "straights possible") && KeptPattern(e, rules).straights > 0;
    });
    if (!found) {
      found = firstExample([&](int l, const Example& e) {
        return (lineSays(l, "straight possible") || lineSays(l, ", open") || lineSays(l, ", inside")) &&
               KeptPattern(e, rules).straights > 0;
      });
    }
    if (found) {
      notes.push_back({"straights possible",
                       "The straights the kept cards can still make: the runs of five ranks in a row (ace to 5 up to 10 "
                       "to ace) that hold every kept rank, whatever the suits. Four to a straight is open when two such "
                       "straights are left, inside when one is.",
                       found->first, StraightsShown(found->first) + " (" + LineName(found->second) + ")."});
    }
  }

  // Only on tables whose rules count high cards, and the example must keep at least one.
  if (rules.highCards && said("high card")) {
    const auto found = firstExample([&](int l, const Example& e) { return lineSays(l, "high card") && KeptPattern(e, rules).high > 0; });
    if (found) {
      notes.push_back({"high cards",
                       "Jacks, queens, kings and aces. They are counted on this table because a pair of jacks or better "
                       "pays more than a lower pair.",
                       found->first,
                       KeptText(found->first) + ": " + Plural(KeptPattern(found->first, rules).high, "high card", "high cards") + " (" +
                           LineName(found->second) + ")."});
    }
  }

  auto byPoints = [&](int l) {
    for (const Pattern& p : chart.lines[static_cast<std::size_t>(l)].patterns) {
      if (p.kind == Kind::AnyStraightFlushByPoints) return true;
    }
    return false;
  };
  if (said("points")) {
    // First a royal flush draw decided by a points line, so the points shown include the royal
    // one; otherwise any points line's own example.
    auto found = search(byPoints, [&](int, const Example& e) { return kind(e) == Kind::ToRoyalFlush; });
    if (!found) found = firstExample([&](int l, const Example&) { return byPoints(l); });
    if (found) {
      notes.push_back({"points",
                       std::string("A royal or straight flush draw scores one point for each straight its cards can "
                                   "still make") +
                           (rules.highCards ? ", one for each high card it keeps" : "") +
                           " and one more for a royal flush draw (all its cards ten to ace). A line by points takes "
                           "the draws of its size that are worth about the same, whether royal or not.",
                       found->first, PointsShown(found->first, rules) + " (" + LineName(found->second) + ")."});
    }
  }

  auto suitedLine = [&](int l) {
    for (const Pattern& p : chart.lines[static_cast<std::size_t>(l)].patterns) {
      if (p.kind == Kind::Suited) return true;
    }
    return false;
  };
  if (said("suited cards")) {
    // A straight or royal flush draw on the suited line comes first, showing the umbrella taking
    // more than flush draws; otherwise that line's own example.
    auto found = search(suitedLine, [&](int, const Example& e) {
      return kind(e) == Kind::ToStraightFlush || kind(e) == Kind::ToRoyalFlush;
    });
    if (!found) found = firstExample([&](int l, const Example&) { return suitedLine(l); });
    if (found) {
      notes.push_back({"Any two, three or four suited cards",
                       "A line over many kinds of hold: it takes every hold of that many cards of one suit (of "
                       "different ranks) that no line above took: flush draws, and royal and straight flush draws "
                       "too.",
                       found->first,
                       KeptText(found->first) + " is " + Lower(PatternWords(KeptPattern(found->first, rules), rules)) +
                           "; no line above takes it, so " + LineName(found->second) + " does."});
    }
  }

  auto royalIncluded = [&](int l) { return lineSays(l, "royal flush draws included"); };
  if (said("royal flush draws included")) {
    // A royal flush draw on a line that says so; otherwise that line's own example.
    auto found = search(royalIncluded, [&](int, const Example& e) { return kind(e) == Kind::ToRoyalFlush; });
    if (!found) found = firstExample([&](int l, const Example&) { return royalIncluded(l); });
    if (found) {
      notes.push_back({"royal flush draws included",
                       "A straight flush line that says so takes royal flush draws (cards ten to ace of one suit) "
                       "just as straight flush draws of the same size.",
                       found->first,
                       KeptText(found->first) + " is " + Lower(PatternWords(KeptPattern(found->first, rules), rules)) +
                           ", held by " + LineName(found->second) + "."});
    }
  }

  if (said("penalty card")) {
    // Best: a hand where the line had two holds alike but for their penalty cards, and kept the
    // one with fewer; else a line's example that throws one away.
    std::string other;
    // Against the deal's kept hold, each other non-empty hold with the same pattern and the same
    // line is a rival. One with more penalty cards ends the search and writes its text into other,
    // so other stays empty whenever search finds nothing.
    auto found = search([&](int l) { return lineSays(l, "penalty card"); }, [&](int l, const Example& e) {
      const Pattern p = KeptPattern(e, rules);
      const int mine = std::popcount(PenaltyMask(e));
      for (unsigned m = 1; m < 32; ++m) {
        Example rival{e.hand, m};
        if (m == e.kept || !(KeptPattern(rival, rules) == p) || LineOfHold(chart, e.hand, m) != l) continue;
        if (std::popcount(PenaltyMask(rival)) > mine) {
          other = KeptText(rival) + ", with " + PenaltyText(rival, PenaltyMask(rival));
          return true;
        }
      }
      return false;
    });
    if (!found) {
      // The fallback needs at least one penalty card in the example, so the note has one to name.
      found = firstExample([&](int l, const Example& e) { return lineSays(l, "penalty card") && PenaltyMask(e) != 0; });
    }
    if (found) {
      const Example& e = found->first;
      const std::string penalty = PenaltyText(e, PenaltyMask(e));
      const std::string shows = other.empty() ? KeptText(e) + " has " + penalty + " (" + LineName(found->second) + ")."
                                              : "L" + LineName(found->second).substr(1) + " keeps " + KeptText(e) + ", with " + penalty +
                                                    ", rather than " + other + ".";
      notes.push_back({"penalty cards",
                       "Cards thrown away that would have helped the draw: every thrown card of a rank the kept cards "
                       "lack that one of the straights they can still make would use, whatever its suit; and where "
                       "the kept cards are all of one suit (a royal, straight flush or flush draw, or a single card), "
                       "every thrown card of that suit too. So for a straight flush draw a thrown card of another "
                       "suit counts when its rank would fill one of the draw's straights. Between two holds of one "
                       "line in a hand, the one with fewer penalty cards is kept.",
                       e, shows});
    }
  }
  // The notes come in the order of the tests above, each only where the chart uses the word and an
  // example was found.
  return notes;
}

}  // namespace drawlet::strategy
