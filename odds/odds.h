// The odds engine's public face: exact values of every hold of a dealt hand, and the exact
// return of a whole pay table under best play. Plain C++20, no Qt; it knows the core's card
// codes (1..52) and nothing else of the game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game_state.h"  // CardCode

namespace drawlet::odds {

// Exact sums outgrow 64 bits; GCC and Clang have a 128-bit integer (an extension, hence the mark).
__extension__ typedef unsigned __int128 Uint128;
__extension__ typedef __int128 Int128;

// The final-hand categories, best first. Order is the order of a pay table's payouts.
enum Category : int {
  RoyalFlush,
  StraightFlush,
  FourOfAKind,
  FullHouse,
  Flush,
  Straight,
  ThreeOfAKind,
  TwoPairs,
  JacksOrBetter,  // a pair of jacks, queens, kings or aces
  LowPair,        // a pair of twos to tens
  Nothing,
};
inline constexpr int kCategories = 11;
std::string_view CategoryName(Category category);  // "Royal flush", "Straight flush", ...

// Payout per credit staked, per category (what a final hand pays for one credit).
struct PayTable {
  std::string name;  // the preset's name, or "custom"
  std::array<std::int64_t, kCategories> pays{};
};
// The largest payout ParsePayTable accepts: every sum the engine forms stays exact in 64 bits.
inline constexpr std::int64_t kMaxPayout = 1'000'000'000;
// "drawlet" (this game's table), "jacks-9-6", "jacks-8-5"; nullopt for any other name.
std::optional<PayTable> Preset(std::string_view name);
std::vector<std::string_view> PresetNames();
// A preset name, or eleven comma-separated non-negative payouts in category order.
// On failure returns nullopt and sets *error to a one-line reason.
std::optional<PayTable> ParsePayTable(std::string_view text, std::string* error);

// The category of five distinct cards.
Category Classify(std::span<const CardCode, 5> cards);

// One hold of a dealt hand and what it draws to, exactly.
struct HoldValue {
  std::uint8_t mask = 0;  // bit i set: the card at hand position i (0..4) is kept
  int drawn = 0;          // cards drawn: 5 - kept
  std::uint64_t draws = 0;                      // C(47, drawn): every equally likely draw
  std::array<std::uint64_t, kCategories> counts{};  // draws ending in each category; sums to draws
  std::int64_t payoutSum = 0;  // sum over draws of the payout per credit: sum(counts[c] * pays[c])

  // Expected payout per credit staked = payoutSum / draws (for display only; compare exactly
  // with the operators below).
  double Value() const { return draws ? static_cast<double>(payoutSum) / static_cast<double>(draws) : 0.0; }
};
// Exact comparisons of expected value (cross-multiplied, 128-bit).
bool SameValue(const HoldValue& a, const HoldValue& b);
bool BetterValue(const HoldValue& a, const HoldValue& b);  // a's expected payout is strictly larger

// The precomputed tables that make one hand's 32 holds take about a microsecond. Building them
// takes a fraction of a second (both cores); Shared() builds them on first call, once, thread-safely.
class Tables;
const Tables& SharedTables();
bool SharedTablesReady();  // true once SharedTables() has finished building (never blocks)
// A fresh set of tables, built on `threads` threads (0 = one per core); for benchmarks and for
// callers that want to own them.
std::shared_ptr<const Tables> BuildTables(int threads = 0);

// All 32 holds of a dealt hand (five distinct cards), best first: by expected payout, then
// equal values by more cards kept first, then by the lower mask. With tables == nullptr the
// values are computed from nothing (tens of microseconds, no tables built). Throws
// std::invalid_argument for a code outside 1..52 or a repeated card.
std::array<HoldValue, 32> AnalyseHand(std::span<const CardCode, 5> hand, const PayTable& table,
                                      const Tables* tables = nullptr);

// A whole pay table under best play over all 2,598,960 deals.
struct TableReturn {
  // Return per credit as a reduced fraction numerator / denominator.
  Uint128 numerator = 0;
  Uint128 denominator = 1;
  double Percent() const { return 100.0 * static_cast<double>(numerator) / static_cast<double>(denominator); }
  // Probability of each final category under best play, as exact fractions over one shared
  // denominator: categoryNumerators[c] / categoryDenominator (the numerators sum to it).
  std::array<Uint128, kCategories> categoryNumerators{};
  Uint128 categoryDenominator = 1;
  double CategoryProbability(Category c) const {
    return static_cast<double>(categoryNumerators[c]) / static_cast<double>(categoryDenominator);
  }
};
// threads: 0 = one per core. progress, when given, is called now and then with 0..1 from the
// working threads; it must be cheap and thread-safe.
TableReturn AnalyseTable(const PayTable& table, int threads = 0,
                         const std::function<void(double)>& progress = {});
// The same with the given tables (SharedTables() in the call above).
TableReturn AnalyseTable(const PayTable& table, const Tables& tables, int threads = 0,
                         const std::function<void(double)>& progress = {});

// The 32 holds by plain enumeration of every draw (2,598,960 hands classified), in the same
// order as AnalyseHand: the reference the engine is checked against. Tens of milliseconds.
std::array<HoldValue, 32> EnumerateHand(std::span<const CardCode, 5> hand, const PayTable& table);

// "AS", "KH", "10D", "TD", "2c": rank A, 2..10 (or T), J, Q, K; suit C, D, H, S; any case.
std::optional<CardCode> ParseCard(std::string_view text);
std::string CardText(CardCode code);  // "AS", "10D", "KH"
// A 128-bit count in plain decimal digits ("1653526326983").
std::string DecimalText(Uint128 value);

}  // namespace drawlet::odds
