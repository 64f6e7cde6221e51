// The words of a chart's lines, from the kinds' traits and counts.
#include "words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace drawlet::strategy {

namespace {

// A count or a range of it, in words: "1 point", "3 points", "3 to 5 points".
std::string RangeWords(int lo, int hi, const char* one, const char* many) {
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) return std::to_string(lo) + " " + (lo == 1 ? one : many);
  return std::to_string(lo) + " to " + std::to_string(hi) + " " + many;
}

// "Three"; a count no hand has, in figures.
std::string Count(int n) {
  static constexpr std::array<std::string_view, 6> kNumbers = {"No", "One", "Two", "Three", "Four", "Five"};
  if (n < 0 || n >= static_cast<int>(kNumbers.size())) return std::to_string(n);
  return std::string(kNumbers[static_cast<std::size_t>(n)]);
}

// "three", as inside a sentence.
std::string Lowered(std::string words) {
  if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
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

// A made hand or a pair by its name, and whether one says "a" before it ("a flush", but
// "three of a kind").
struct Name {
  const char* words = nullptr;
  bool article = false;
};
Name NameOf(Kind kind) {
  switch (kind) {
    case Kind::RoyalFlush: return {"Royal flush", true};
    case Kind::StraightFlush: return {"Straight flush", true};
    case Kind::FourOfAKind: return {"Four of a kind", false};
    case Kind::FullHouse: return {"Full house", true};
    case Kind::Flush: return {"Flush", true};
    case Kind::Straight: return {"Straight", true};
    case Kind::ThreeOfAKind: return {"Three of a kind", false};
    case Kind::TwoPairs: return {"Two pairs", false};
    case Kind::HighPair: return {"High pair (jacks or better)", true};
    case Kind::LowPair: return {"Low pair (2s to 10s)", true};
    case Kind::Pair: return {"Pair", true};
    default: return {};
  }
}

// Which thrown cards a draw's penalty cards are, as PenaltyCards counts them: for cards of one
// suit (suited draws, a single card) the thrown cards of that suit; for every draw the thrown
// cards, of any suit, of a rank it does not keep that one of the straights through its kept
// ranks has (a rank it needs).
std::string PenaltyWords(Kind kind, int cards) {
  switch (kind) {
    case Kind::ToFlush: return "penalty cards (thrown cards of its suit)";
    case Kind::ToStraight: return "penalty cards (thrown cards of a rank one of its straights needs, of any suit)";
    case Kind::HighCards:
      if (cards > 1) return "penalty cards (thrown cards of a rank one of its straights needs, of any suit)";
      break;
    default: break;
  }
  return "penalty cards (thrown cards of its suit, and thrown cards of any suit of a rank one of its straights needs)";
}

}  // namespace

std::string PatternWords(const Pattern& p, const PatternRules& rules) {
  return MakeLine({p}, rules).words;
}

Line MakeLine(std::vector<Pattern> patterns, const PatternRules& rules, bool lowerFirst) {
  Line line;
  line.lowerFirst = lowerFirst;
  if (patterns.empty()) return line;
  const Pattern& a = patterns.front();
  const Pattern& z = patterns.back();
  const KindTraits& traits = TraitsOf(a.kind);
  const std::string cardsFirst = (traits.draw ? "fewer " + PenaltyWords(a.kind, a.cards) + " first, then " : std::string()) +
                                 (lowerFirst ? "lower cards first" : "higher cards first");
  const bool many = patterns.size() > 1;
  const bool byHigh = many && a.high != z.high;
  const Name name = NameOf(a.kind);
  const std::string n = Count(a.cards);
  std::string w;
  std::string held;  // what was held, where it is not the words themselves
  if (many && traits.heldWhole) {
    // Made hands held whole, in a run: "Full house, flush or straight (hold all five)".
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      std::string one = PatternWords(patterns[i], rules);
      if (i > 0) {
        one = Lowered(one);
        w += i + 1 == patterns.size() ? " or " : ", ";
      }
      w += one;
    }
    line.words = w + " (hold all five)";
    line.held = std::string("held ") + (name.article ? "a " : "") + Lowered(line.words);
    line.patterns = std::move(patterns);
    return line;
  }
  switch (a.kind) {
    case Kind::None: w = "No pattern"; break;
    case Kind::RoyalFlush:
    case Kind::StraightFlush:
    case Kind::FourOfAKind:
    case Kind::FullHouse:
    case Kind::Flush:
    case Kind::Straight:
    case Kind::ThreeOfAKind:
    case Kind::TwoPairs:
    case Kind::HighPair:
    case Kind::LowPair:
    case Kind::Pair: w = name.words; break;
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
      held = Lowered(n) + " suited cards";
      w = "Any " + held;
      break;
    case Kind::DrawFive: w = "Draw five (hold nothing)"; break;
  }
  if (w.empty()) w = "No pattern";  // a value outside the kinds
  // Where high cards count, a suited or straight draw says how many it keeps (high cards
  // and points have them in their words already).
  const std::string high = rules.highCards && traits.namesHigh ? ", " + HighWords(a.high, z.high) : "";
  line.words = w + high;
  if (a.kind == Kind::DrawFive) {
    line.held = "drew five";
  } else {
    line.held = "held " + (held.empty() ? std::string(name.article ? "a " : "") + Lowered(line.words) : held + high);
  }
  if (traits.ties) {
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
