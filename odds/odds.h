// The odds engine's public face: exact values of every hold of a dealt hand, and the exact
// return of a whole pay table under best play. Plain C++20, no Qt; of the game it knows the
// core's card codes (1..52), hand codes and pay rates (categories.h, the "drawlet" preset).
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

#include "categories.h"
#include "game_state.h"  // CardCode

namespace drawlet::odds {

// Exact sums outgrow 64 bits; GCC and Clang have a 128-bit integer (an extension, hence the mark).
__extension__ typedef unsigned __int128 Uint128;
__extension__ typedef __int128 Int128;

// The largest payout a pay table can hold: every sum the engine forms stays exact in 64 bits.
inline constexpr std::int64_t kMaxPayout = 1'000'000'000;

// Payouts per credit staked, per category (what a final hand pays for one credit), each within
// 0..kMaxPayout. The bound is the type's: only Checked makes one from numbers, so no table the
// engine is handed can overflow its sums. Read like the array it holds.
class Payouts {
 public:
  using Array = std::array<std::int64_t, kCategories>;
  using value_type = std::int64_t;
  using const_iterator = Array::const_iterator;
  using iterator = const_iterator;

  constexpr Payouts() = default;  // pays nothing for anything
  // nullopt unless every payout is within 0..kMaxPayout.
  static constexpr std::optional<Payouts> Checked(const Array& pays) {
    for (const std::int64_t p : pays) {
      if (p < 0 || p > kMaxPayout) return std::nullopt;
    }
    return Payouts(pays);
  }
  constexpr std::int64_t operator[](std::size_t category) const { return pays_[category]; }
  constexpr const Array& values() const { return pays_; }
  constexpr const_iterator begin() const { return pays_.begin(); }
  constexpr const_iterator end() const { return pays_.end(); }
  static constexpr std::size_t size() { return kCategories; }
  friend constexpr bool operator==(const Payouts&, const Payouts&) = default;
  friend constexpr bool operator==(const Payouts& a, const Array& b) { return a.pays_ == b; }

 private:
  constexpr explicit Payouts(const Array& pays) : pays_(pays) {}
  Array pays_{};
};

struct PayTable {
  std::string name;  // the preset's name, or "custom"
  Payouts pays;
};
// The preset tables by name, as kPresets in pay_tables.cpp lists them (the first, "drawlet",
// is this game's table and the default); nullopt for any other name. PresetNames lists them
// in that order.
std::optional<PayTable> Preset(std::string_view name);
std::vector<std::string_view> PresetNames();
// A preset name, or eleven comma-separated payouts in category order, each 0..kMaxPayout.
// On failure returns nullopt and sets *error to a one-line reason.
std::optional<PayTable> ParsePayTable(std::string_view text, std::string* error);

// The category of five distinct cards.
Category Classify(std::span<const CardCode, 5> cards);

// The equally likely draws of `drawn` cards from the 47 a hand leaves unseen: C(47, drawn).
inline constexpr std::array<std::uint64_t, 6> kDraws = [] {
  std::array<std::uint64_t, 6> d{};
  d[0] = 1;
  for (int k = 1; k <= 5; ++k) d[k] = d[k - 1] * static_cast<std::uint64_t>(48 - k) / static_cast<std::uint64_t>(k);
  return d;
}();
static_assert(kDraws[5] == 1533939);

// One hold of a dealt hand and what it draws to, exactly.
struct HoldValue {
  std::uint8_t mask = 0;  // bit i set: the card at hand position i (0..4) is kept
  int drawn = 0;          // cards drawn: 5 - kept
  std::uint64_t draws = 0;                      // kDraws[drawn]: every equally likely draw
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

// All 32 holds of a dealt hand (five distinct cards), best first: by expected payout; equal
// values by more cards kept first, then by the draws that end more often in the better final
// hand (counts compared category by category from royal flush down), then by the lower mask.
// Up to the mask, which only parts holds that end alike, the order depends neither on the
// suits' names nor on the cards' order. With tables == nullptr the values are computed from
// nothing (tens of microseconds, no tables built). Throws std::invalid_argument for a code
// outside 1..52 or a repeated card.
std::array<HoldValue, 32> AnalyseHand(std::span<const CardCode, 5> hand, const PayTable& table,
                                      const Tables* tables = nullptr);

// A whole pay table under best play over all 2,598,960 deals: on every deal the first hold of
// AnalyseHand is played, so the final-hand probabilities are what that gives.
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
  // The probability of the game's hand code (0..9): the sum over its categories.
  double HandCodeProbability(int handCode) const {
    double p = 0;
    for (int c = 0; c < kCategories; ++c) {
      if (HandCodeOf(Category(c)) == handCode) p += CategoryProbability(Category(c));
    }
    return p;
  }
};
// threads: 0 = one per core. progress, when given, is called now and then with 0..1 from the
// working threads; it must be cheap and thread-safe.
TableReturn AnalyseTable(const PayTable& table, int threads = 0,
                         const std::function<void(double)>& progress = {});
// The same with the given tables (SharedTables() in the call above).
TableReturn AnalyseTable(const PayTable& table, const Tables& tables, int threads = 0,
                         const std::function<void(double)>& progress = {});

// "AS", "KH", "10D", "TD", "2c": rank A, 2..10 (or T), J, Q, K; suit C, D, H, S; any case.
std::optional<CardCode> ParseCard(std::string_view text);
std::string CardText(CardCode code);  // "AS", "10D", "KH"
// A 128-bit count in plain decimal digits ("1653526326983").
std::string DecimalText(Uint128 value);
// The greatest common divisor of two 128-bit counts (Gcd(0, 0) = 0).
Uint128 Gcd(Uint128 a, Uint128 b);
// numerator / denominator in lowest terms, "871/47"; denominator > 0.
std::string FractionText(Uint128 numerator, Uint128 denominator);
// numerator / denominator in decimal with `places` digits after the point, rounded half up
// from the exact fraction ("18.531915"); denominator > 0.
std::string FixedText(Uint128 numerator, Uint128 denominator, int places);
// Text from outside (an argument, a line read) fit to show in a one-line message: every byte
// a terminal could act on written out instead. Control characters (C0, DEL, and C1 both as
// U+0080..U+009F and as raw bytes 0x80..0x9F), bytes that are not UTF-8, and the characters
// that turn or end the direction of text or a line (U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2028, U+2029, U+2066..U+2069) are written as \n, \t, \r, \xNN (a byte) or \u{NNNN} (a
// character); text after the first `most` characters is cut and "..." shows it.
std::string ArgumentText(std::string_view text, std::size_t most = 40);
// The same in quotes, and when it was cut, its length: "'AS'", "'zzz...' of 131071 bytes".
std::string QuotedText(std::string_view text);
// A string as JSON writes it, quotes included: '"', '\\' and control characters escaped.
std::string JsonText(std::string_view text);
// An exact value for JSON: {"exact": "871/47", "decimal": 18.531914893617}, the decimal
// rounded from the fraction to `places` digits after the point.
std::string ExactJson(Uint128 numerator, Uint128 denominator, int places = 12);
// A pay table for JSON: {"name": "drawlet", "payouts": [5000, 1000, ...]}.
std::string TableJson(const PayTable& table);
// printf's format into a string (of any length).
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);

}  // namespace drawlet::odds
