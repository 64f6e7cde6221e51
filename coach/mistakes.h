// The mistakes of a session: every drawn hold worth less than the hand's best, most costly
// first, and the list as a CSV file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart_lines.h"
#include "credits.h"
#include "game_state.h"
#include "odds.h"

namespace drawlet::coach {

struct Mistake {
  std::array<CardCode, kHandSize> hand{};
  std::uint8_t held = 0;  // bit i: position i was held
  std::uint8_t best = 0;
  int bet = 0;
  ExactCredits cost;  // at the stake
  bool charted = false;               // the lines below were read from a chart
  std::optional<ChartLine> heldLine;  // nullopt: on no line
  std::optional<ChartLine> bestLine;  // the line that decides the hand
  std::size_t order = 0;              // the how-manyth mistake of the session
  bool operator==(const Mistake&) const = default;
};

// The mistake in drawing `held` from `hand` at stake `bet`, or nullopt when `held` is worth
// as much as the best hold. `chart` may be empty (no lines yet).
std::optional<Mistake> MistakeOf(std::span<const CardCode, kHandSize> hand, std::uint8_t held, int bet,
                                 const std::array<odds::HoldValue, 32>& holds, const ChartReader& chart);

class MistakeList {
 public:
  // Keeps the list by cost, most costly first; equal costs in the order they happened.
  void Add(Mistake mistake);
  void Reset() { entries_.clear(); added_ = 0; }
  // Gives the entries taken while no chart was there their two lines.
  void FillLines(const ChartReader& chart);
  const std::vector<Mistake>& Entries() const { return entries_; }
  bool Empty() const { return entries_.empty(); }

  // The list as CSV text (RFC 4180: a header row, CRLF line ends, fields quoted where they
  // must be), UTF-8.
  std::string Csv() const;

 private:
  std::vector<Mistake> entries_;
  std::size_t added_ = 0;
};

// "AS KH 10D 9C 2S" for the cards of `hand` at the positions of `mask` (all five for 31);
// "nothing" for an empty hold.
std::string CardsText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// A cost as the CSV writes it: the exact value's nearest double, shortest form ("7.8235294117647065").
std::string CostText(ExactCredits cost);
// One CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace drawlet::coach
