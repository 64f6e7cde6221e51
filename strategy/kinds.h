// The kinds of hold a chart names, and what each kind is: the one table the pattern language,
// the generator and the words read. A new kind is a new row here (and its words in words.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace drawlet::strategy {

enum class Kind : std::uint8_t {
  None,  // no pattern: a hold no chart names
  // Made hands, held whole (four of a kind with its fifth card: the same value).
  RoyalFlush,
  StraightFlush,
  FourOfAKind,
  FullHouse,
  Flush,
  Straight,
  ThreeOfAKind,
  TwoPairs,
  HighPair,  // where a high pair pays more than a low one
  LowPair,
  Pair,  // where all pairs pay alike
  // Draws: cards of different ranks.
  ToRoyalFlush,     // suited, all of ten to ace
  ToStraightFlush,  // suited, within one straight
  ToFlush,          // suited, no straight left
  ToStraight,       // unsuited, within one straight (not all high cards when there are 2 or 3)
  HighCards,        // unsuited high cards (1 to 3), or a single high card
  SingleCard,       // one card, where high cards do not matter
  AnyStraightFlush,  // any 2 to 4 cards to a straight flush, royal flush draws included
  Suited,           // any 2 to 4 suited cards of different ranks (royal and straight flush draws too)
  AnyStraightFlushByStraights,  // the same as AnyStraightFlush, for one count of straights left
  AnyStraightFlushByPoints,     // the same, for one count of points (see StraightFlushPoints)
  DrawFive,         // hold nothing
};
inline constexpr int kKinds = static_cast<int>(Kind::DrawFive) + 1;

// What an umbrella's pattern keeps of the counts of a hold it covers.
enum class Keeps : std::uint8_t {
  Nothing,             // not an umbrella
  High,                // the cards and high cards: "Any three suited cards, 1 high card"
  StraightsAndHigh,    // the cards, straights left and high cards
  Points,              // the cards and the points, in the straights' place (high cards in them)
};

constexpr std::uint32_t KindBit(Kind k) { return std::uint32_t{1} << static_cast<int>(k); }

struct KindTraits {
  Kind kind = Kind::None;
  // Cards of different ranks kept to draw to: between two holds of it in one hand, fewer
  // penalty cards go first.
  bool draw = false;
  // A made hand held as all five cards: kinds of this sort next to each other share a line
  // ("Full house, flush or straight (hold all five)").
  bool heldWhole = false;
  // A hand may have two holds of it: its line says which goes first (its ties).
  bool ties = false;
  // Its words say how many high cards it keeps, where high cards count.
  bool namesHigh = false;
  // Suited draws under an umbrella, in the order it ranks them: royal 3, straight flush 2,
  // flush 1; 0 for the rest.
  std::uint8_t suitedRank = 0;
  // For an umbrella: what its patterns keep of the holds below it.
  Keeps keeps = Keeps::Nothing;
  // The umbrellas over it (KindBit of each): every hold of this kind is one of theirs too,
  // where the umbrella's counts can be read from this kind's.
  std::uint32_t coveredBy = 0;
};

namespace kinds_detail {
constexpr std::uint32_t kSuitedUmbrellas = KindBit(Kind::Suited) | KindBit(Kind::AnyStraightFlush) |
                                           KindBit(Kind::AnyStraightFlushByStraights) |
                                           KindBit(Kind::AnyStraightFlushByPoints);
constexpr std::uint32_t kAnyDrawUmbrellas = KindBit(Kind::Suited) | KindBit(Kind::AnyStraightFlush);
}  // namespace kinds_detail

//                      kind                          draw   whole  ties   high   suited keeps                    covered by
inline constexpr std::array<KindTraits, kKinds> kKindTraits = {{
    {Kind::None,                        false, false, false, false, 0, Keeps::Nothing, 0},
    {Kind::RoyalFlush,                  false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::StraightFlush,               false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::FourOfAKind,                 false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::FullHouse,                   false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::Flush,                       false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::Straight,                    false, true,  false, false, 0, Keeps::Nothing, 0},
    {Kind::ThreeOfAKind,                false, false, false, false, 0, Keeps::Nothing, 0},
    {Kind::TwoPairs,                    false, false, false, false, 0, Keeps::Nothing, 0},
    {Kind::HighPair,                    false, false, true,  false, 0, Keeps::Nothing, 0},
    {Kind::LowPair,                     false, false, true,  false, 0, Keeps::Nothing, 0},
    {Kind::Pair,                        false, false, true,  false, 0, Keeps::Nothing, 0},
    {Kind::ToRoyalFlush,                true,  false, true,  true,  3, Keeps::Nothing, kinds_detail::kSuitedUmbrellas},
    {Kind::ToStraightFlush,             true,  false, true,  true,  2, Keeps::Nothing, kinds_detail::kSuitedUmbrellas},
    {Kind::ToFlush,                     true,  false, true,  true,  1, Keeps::Nothing, KindBit(Kind::Suited)},
    {Kind::ToStraight,                  true,  false, true,  true,  0, Keeps::Nothing, 0},
    {Kind::HighCards,                   true,  false, true,  false, 0, Keeps::Nothing, 0},
    {Kind::SingleCard,                  true,  false, true,  false, 0, Keeps::Nothing, 0},
    {Kind::AnyStraightFlush,            true,  false, true,  true,  0, Keeps::High, KindBit(Kind::Suited)},
    {Kind::Suited,                      true,  false, true,  true,  0, Keeps::High, 0},
    {Kind::AnyStraightFlushByStraights, true,  false, true,  true,  0, Keeps::StraightsAndHigh, kinds_detail::kAnyDrawUmbrellas},
    {Kind::AnyStraightFlushByPoints,    true,  false, true,  false, 0, Keeps::Points, kinds_detail::kAnyDrawUmbrellas},
    {Kind::DrawFive,                    false, false, false, false, 0, Keeps::Nothing, 0},
}};

constexpr bool TraitsInOrder() {
  for (int i = 0; i < kKinds; ++i) {
    if (kKindTraits[static_cast<std::size_t>(i)].kind != static_cast<Kind>(i)) return false;
  }
  return true;
}
// A kind added to the enum without its row fails here.
static_assert(TraitsInOrder(), "every kind has its row in kKindTraits, in the enum's order");

// A kind's row (a value outside the enum gets the row of Kind::None).
constexpr const KindTraits& TraitsOf(Kind k) {
  return kKindTraits[static_cast<int>(k) < kKinds ? static_cast<std::size_t>(k) : 0];
}

// The umbrellas, widest first: the order a hold's own pattern is followed by theirs.
inline constexpr std::array<Kind, 4> kUmbrellas = {Kind::Suited, Kind::AnyStraightFlush,
                                                   Kind::AnyStraightFlushByStraights, Kind::AnyStraightFlushByPoints};

}  // namespace drawlet::strategy
