#include "pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace drawlet::strategy {

namespace {

// Card index: suit index / 13, rank index % 13 with 0 = ace, 9 = ten, 10 = jack, 12 = king.
constexpr unsigned kRoyalRanks = 0x1E01;  // ten, jack, queen, king, ace

constexpr bool IsHighRank(int r) { return r == 0 || r >= 10; }

// The ten straights as rank sets: ace to five up to ten to ace.
constexpr std::array<unsigned, 10> MakeStraights() {
  std::array<unsigned, 10> s{};
  for (int w = 0; w < 9; ++w) s[w] = 0x1Fu << w;
  s[9] = kRoyalRanks;
  return s;
}
constexpr auto kStraights = MakeStraights();

// For every set of ranks (13 bits): the straights that hold all of them, counted, and the ranks
// those straights have between them. Looked up for each of the 32 holds of every deal class.
struct StraightsOf {
  std::uint8_t left = 0;
  std::uint16_t fits = 0;
};
constexpr std::array<StraightsOf, 1 << 13> MakeStraightsOf() {
  std::array<StraightsOf, 1 << 13> table{};
  for (unsigned ranks = 0; ranks < table.size(); ++ranks) {
    for (const unsigned s : kStraights) {
      if ((ranks & ~s) != 0) continue;
      ++table[ranks].left;
      table[ranks].fits = static_cast<std::uint16_t>(table[ranks].fits | s);
    }
  }
  return table;
}
constexpr auto kStraightsOf = MakeStraightsOf();

// What a pattern is read from: the kept cards' ranks and suits.
struct Kept {
  int cards = 0;
  int distinct = 0;  // ranks
  int most = 0;      // cards of the commonest rank
  int high = 0;      // high cards
  unsigned ranks = 0, twice = 0, thrice = 0;  // the ranks kept at least once, twice, three times
  int suit = -1;  // of the first card added
  bool suited = true;

  void Add(int card) {
    const int r = card % 13, s = card / 13;
    const unsigned bit = 1u << r;
    ++cards;
    const int level = 1 + ((ranks & bit) != 0) + ((twice & bit) != 0) + ((thrice & bit) != 0);
    most = std::max(most, level);
    distinct += (ranks & bit) == 0;
    thrice |= twice & bit;
    twice |= ranks & bit;
    ranks |= bit;
    high += IsHighRank(r);
    if (suit < 0) suit = s;
    suited = suited && s == suit;
  }
};

Kept KeptOf(const int* cards, unsigned mask) {
  Kept k;
  for (int i = 0; i < 5; ++i) {
    if (mask >> i & 1u) k.Add(cards[i]);
  }
  return k;
}

Pattern Make(Kind kind, int cards, int straights = 0, int high = 0) {
  return Pattern{kind, static_cast<std::uint8_t>(cards), static_cast<std::uint8_t>(straights),
                 static_cast<std::uint8_t>(high)};
}

// Penalty cards of a draw: the cards thrown away that one of its straights would use, and for a
// suited draw the cards of its suit thrown away.
int PenaltyCards(const int* cards, unsigned mask, const Kept& kept) {
  // The ranks that some straight through the kept ranks has.
  const unsigned fits = kStraightsOf[kept.ranks].fits & ~kept.ranks;
  int n = 0;
  for (int i = 0; i < 5; ++i) {
    if (mask >> i & 1u) continue;
    n += (fits >> (cards[i] % 13) & 1u) || (kept.suited && cards[i] / 13 == kept.suit);
  }
  return n;
}

Pattern PatternOfKept(const Kept& kept, const PatternRules& rules) {
  const int k = kept.cards;
  if (k == 0) return Make(Kind::DrawFive, 0);
  const unsigned ranks = kept.ranks;
  const int high = kept.high;
  const bool suited = kept.suited;
  const int distinct = kept.distinct;
  if (distinct < k) {
    const int most = kept.most;
    if (most == 4) return k == 5 ? Make(Kind::FourOfAKind, 5) : Pattern{};
    if (most == 3) {
      if (k == 3) return Make(Kind::ThreeOfAKind, 3);
      return k == 5 && distinct == 2 ? Make(Kind::FullHouse, 5) : Pattern{};
    }
    if (k == 4 && distinct == 2) return Make(Kind::TwoPairs, 4);
    if (k == 2) {
      if (!rules.highCards) return Make(Kind::Pair, 2);
      return Make(high ? Kind::HighPair : Kind::LowPair, 2);
    }
    return Pattern{};
  }
  const int straights = kStraightsOf[ranks].left;
  const int h = rules.highCards ? high : 0;
  if (k == 5) {
    if (suited && straights) return Make(ranks == kRoyalRanks ? Kind::RoyalFlush : Kind::StraightFlush, 5);
    if (suited) return Make(Kind::Flush, 5);
    if (straights) return Make(Kind::Straight, 5);
    return Pattern{};
  }
  if (k == 1) {
    if (rules.highCards && high) return Make(Kind::HighCards, 1, straights);
    return Make(Kind::SingleCard, 1, straights);
  }
  if (suited) {
    if ((ranks & ~kRoyalRanks) == 0) return Make(Kind::ToRoyalFlush, k, straights, h);
    if (straights) return Make(Kind::ToStraightFlush, k, straights, h);
    return Make(Kind::ToFlush, k, 0, h);
  }
  if (rules.highCards && high == k && k <= 3) return Make(Kind::HighCards, k, straights);
  if (straights) return Make(Kind::ToStraight, k, straights, h);
  return Pattern{};
}

}  // namespace

Pattern Pattern::FromCode(int code) {
  Pattern p;
  p.high = static_cast<std::uint8_t>(code % 6);
  code /= 6;
  p.straights = static_cast<std::uint8_t>(code % 11);
  code /= 11;
  p.cards = static_cast<std::uint8_t>(code % 6);
  p.kind = static_cast<Kind>(code / 6);
  return p;
}

PatternRules PatternRules::For(const odds::PayTable& table) {
  PatternRules r;
  r.highCards = table.pays[odds::JacksOrBetter] != table.pays[odds::LowPair];
  return r;
}

Pattern PatternOfIndices(const int* cards, unsigned mask, const PatternRules& rules) {
  return PatternOfKept(KeptOf(cards, mask), rules);
}

Pattern PatternOf(std::span<const CardCode, 5> hand, unsigned mask, const PatternRules& rules) {
  int cards[5];
  for (int i = 0; i < 5; ++i) cards[i] = hand[i] - 1;
  return PatternOfIndices(cards, mask, rules);
}

int StraightFlushPoints(const Pattern& draw, const PatternRules& rules) {
  return draw.straights + (rules.highCards ? draw.high : 0) + (draw.kind == Kind::ToRoyalFlush ? 1 : 0);
}

std::optional<Pattern> UmbrellaOver(Kind umbrella, const Pattern& below, const PatternRules& rules) {
  if (!(TraitsOf(below.kind).coveredBy & KindBit(umbrella))) return std::nullopt;
  // An umbrella by high cards covers a pattern that says them, or any where they do not count.
  const bool highKnown = TraitsOf(below.kind).keeps != Keeps::Points || !rules.highCards;
  switch (TraitsOf(umbrella).keeps) {
    case Keeps::Nothing: break;
    case Keeps::High:
      if (highKnown) return Make(umbrella, below.cards, 0, below.high);
      break;
    case Keeps::StraightsAndHigh:
      if (highKnown) return Make(umbrella, below.cards, below.straights, below.high);
      break;
    case Keeps::Points: return Make(umbrella, below.cards, StraightFlushPoints(below, rules));
  }
  return std::nullopt;
}

namespace {

int MatchesOfKept(const int* cards, unsigned mask, const Kept& kept, const PatternRules& rules,
                  std::array<Match, kMaxMatches>& out) {
  const Pattern p = PatternOfKept(kept, rules);
  if (p.kind == Kind::None) return 0;
  const KindTraits& traits = TraitsOf(p.kind);
  const auto fewer = traits.draw ? static_cast<std::uint32_t>(7 - PenaltyCards(cards, mask, kept)) : 0u;
  out[0] = Match{p, fewer};
  if (!traits.suitedRank) return 1;
  const int rank = traits.suitedRank - 1;
  const auto first = static_cast<std::uint32_t>(((rank * 16 + p.straights) * 8 + p.high) * 8) + fewer;
  int n = 1;
  for (const Kind u : kUmbrellas) {
    if (const auto up = UmbrellaOver(u, p, rules)) out[n++] = Match{*up, first};
  }
  return n;
}

}  // namespace

int MatchesOfIndices(const int* cards, unsigned mask, const PatternRules& rules, std::array<Match, kMaxMatches>& out) {
  return MatchesOfKept(cards, mask, KeptOf(cards, mask), rules, out);
}

void AllHoldMatches(const int* cards, const PatternRules& rules, std::array<HoldMatches, 32>& out) {
  // Each hold's kept cards are those of a hold with one card fewer, and its lowest card.
  std::array<Kept, 32> kept;
  for (unsigned mask = 1; mask < 32; ++mask) {
    kept[mask] = kept[mask & (mask - 1)];
    kept[mask].Add(cards[std::countr_zero(mask)]);
  }
  // The cards from the highest rank down (ace high), for the keys of higher cards.
  std::array<int, 5> byRank = {0, 1, 2, 3, 4};
  std::array<std::uint32_t, 5> value{};
  for (int i = 0; i < 5; ++i) value[i] = cards[i] % 13 == 0 ? 14u : static_cast<std::uint32_t>(cards[i] % 13 + 1);
  std::stable_sort(byRank.begin(), byRank.end(), [&](int a, int b) { return value[a] > value[b]; });
  for (unsigned mask = 0; mask < 32; ++mask) {
    HoldMatches& h = out[mask];
    h.count = MatchesOfKept(cards, mask, kept[mask], rules, h.matches);
    std::uint32_t key = 0;
    for (const int i : byRank) {
      if (mask >> i & 1u) key = key << 4 | value[i];
    }
    h.higher = key << (4 * (5 - kept[mask].cards));
  }
}

int Matches(std::span<const CardCode, 5> hand, unsigned mask, const PatternRules& rules, std::array<Match, kMaxMatches>& out) {
  int cards[5];
  for (int i = 0; i < 5; ++i) cards[i] = hand[i] - 1;
  return MatchesOfIndices(cards, mask, rules, out);
}

std::uint32_t HigherCardsKeyOfIndices(const int* cards, unsigned mask) {
  std::array<int, 5> v{};
  int n = 0;
  for (int i = 0; i < 5; ++i) {
    if (!(mask >> i & 1u)) continue;
    const int r = cards[i] % 13;
    v[n++] = r == 0 ? 14 : r + 1;
  }
  for (int i = 1; i < n; ++i) {
    for (int j = i; j > 0 && v[j - 1] < v[j]; --j) std::swap(v[j - 1], v[j]);
  }
  std::uint32_t key = 0;
  for (int i = 0; i < 5; ++i) key = key << 4 | static_cast<std::uint32_t>(v[i]);
  return key;
}

std::uint32_t HigherCardsKey(std::span<const CardCode, 5> hand, unsigned mask) {
  int cards[5];
  for (int i = 0; i < 5; ++i) cards[i] = hand[i] - 1;
  return HigherCardsKeyOfIndices(cards, mask);
}

}  // namespace drawlet::strategy
