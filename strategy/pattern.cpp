#include "pattern.h"

#include <algorithm>
#include <array>
#include <bit>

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

int StraightsLeft(unsigned ranks) {
  int n = 0;
  for (const unsigned s : kStraights) n += (ranks & ~s) == 0;
  return n;
}

Pattern Make(Kind kind, int cards, int straights = 0, int high = 0) {
  return Pattern{kind, static_cast<std::uint8_t>(cards), static_cast<std::uint8_t>(straights),
                 static_cast<std::uint8_t>(high)};
}

// Penalty cards of a draw: the cards thrown away that one of its straights would use, and for a
// suited draw the cards of its suit thrown away.
int PenaltyCards(const int* cards, unsigned mask) {
  unsigned ranks = 0;
  int suit = -1;
  bool suited = true;
  for (int i = 0; i < 5; ++i) {
    if (!(mask >> i & 1u)) continue;
    ranks |= 1u << (cards[i] % 13);
    suited = suited && (suit < 0 || cards[i] / 13 == suit);
    suit = cards[i] / 13;
  }
  unsigned fits = 0;  // ranks that some straight through the kept ranks has
  for (const unsigned s : kStraights) {
    if ((ranks & ~s) == 0) fits |= s;
  }
  fits &= ~ranks;
  int n = 0;
  for (int i = 0; i < 5; ++i) {
    if (mask >> i & 1u) continue;
    n += (fits >> (cards[i] % 13) & 1u) || (suited && cards[i] / 13 == suit);
  }
  return n;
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
  const int k = std::popcount(mask);
  if (k == 0) return Make(Kind::DrawFive, 0);
  std::array<int, 13> count{};
  unsigned ranks = 0;
  int high = 0;
  int suit = -1;
  bool suited = true;
  for (int i = 0; i < 5; ++i) {
    if (!(mask >> i & 1u)) continue;
    const int r = cards[i] % 13, s = cards[i] / 13;
    ++count[r];
    ranks |= 1u << r;
    high += IsHighRank(r);
    if (suit < 0) suit = s;
    suited = suited && s == suit;
  }
  const int distinct = std::popcount(ranks);
  if (distinct < k) {
    const int most = *std::max_element(count.begin(), count.end());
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
  const int straights = StraightsLeft(ranks);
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

int MatchesOfIndices(const int* cards, unsigned mask, const PatternRules& rules, std::array<Match, kMaxMatches>& out) {
  const Pattern p = PatternOfIndices(cards, mask, rules);
  if (p.kind == Kind::None) return 0;
  const KindTraits& traits = TraitsOf(p.kind);
  const auto fewer = traits.draw ? static_cast<std::uint32_t>(7 - PenaltyCards(cards, mask)) : 0u;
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
