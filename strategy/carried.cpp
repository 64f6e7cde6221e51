// Charts as carried text:
//   charts <table name> <payouts, comma-separated>
//   chart <length> <lines> <return N> <D> <best N> <D> <deals misplayed>
//   line <lower cards first 0|1> <deals> <value, as the bits of a double> <patterns> <code>...
// Every number a whole number, the 128-bit ones in hexadecimal.
#include "carried.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace drawlet::strategy {

namespace {

// High 64 bits, a colon, then the low 64 bits padded to 16 digits: 2^64 + 5 becomes
// 1:0000000000000005.
std::string Hex(odds::Uint128 n) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%llx:%016llx", static_cast<unsigned long long>(n >> 64),
                static_cast<unsigned long long>(n));
  return buffer;
}

// Both sides must be non-empty and wholly consumed by std::stoull, so 1:5g fails; a side over 64
// bits or not hexadecimal throws, which is caught as false.
bool ReadHex(std::istream& in, odds::Uint128& n) {
  std::string word;
  if (!(in >> word)) return false;
  const std::size_t colon = word.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == word.size()) return false;
  try {
    std::size_t used = 0;
    const unsigned long long high = std::stoull(word.substr(0, colon), &used, 16);
    if (used != colon) return false;
    const unsigned long long low = std::stoull(word.substr(colon + 1), &used, 16);
    if (used != word.size() - colon - 1) return false;
    n = static_cast<odds::Uint128>(high) << 64 | low;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Pays joined by commas, as in 1,2,3; the reader compares this string whole against the given
// table's.
std::string Payouts(const odds::PayTable& table) {
  std::string text;
  for (const auto p : table.pays) text += (text.empty() ? "" : ",") + std::to_string(p);
  return text;
}

}  // namespace

// The header comes from the first chart's table only. Each chart record gives its line count so
// the reader knows how many line records follow, and each value is written as the double's raw
// bits so it reads back bit for bit.
std::string CarriedText(const ChartSet& set) {
  std::ostringstream out;
  const odds::PayTable& table = set.charts[0].table;
  // An empty name becomes custom, so the header always has three words.
  out << "charts " << (table.name.empty() ? "custom" : table.name) << ' ' << Payouts(table) << '\n';
  for (int i = 0; i < 3; ++i) {
    const Chart& chart = set.charts[i];
    const ChartScore& score = set.scores[i];
    out << "chart " << LengthName(chart.length) << ' ' << chart.lines.size() << ' ' << Hex(score.numerator) << ' '
        << Hex(score.denominator) << ' ' << Hex(score.bestNumerator) << ' ' << Hex(score.bestDenominator) << ' '
        << score.misplayed << '\n';
    for (std::size_t l = 0; l < chart.lines.size(); ++l) {
      const Line& line = chart.lines[l];
      const LineFigures& f = score.lines[l];
      out << "line " << (line.lowerFirst ? 1 : 0) << ' ' << f.deals << ' ' << std::bit_cast<std::uint64_t>(f.value) << ' '
          << line.patterns.size();
      for (const Pattern& p : line.patterns) out << ' ' << p.Code();
      out << '\n';
    }
  }
  return out.str();
}

std::optional<ChartSet> ReadCarried(std::string_view text, const odds::PayTable& table) {
  // The name is skipped, and the table and rules come from the argument, not the text. Any bad
  // word or count, or leftover text, gives nullopt, never a partial set.
  std::istringstream in{std::string(text)};
  std::string word, name, payouts;
  if (!(in >> word >> name >> payouts) || word != "charts" || payouts != Payouts(table)) return std::nullopt;
  const PatternRules rules = PatternRules::For(table);
  ChartSet set;
  for (int i = 0; i < 3; ++i) {
    Chart& chart = set.charts[i];
    ChartScore& score = set.scores[i];
    std::string length;
    std::size_t lines = 0;
    // Caps of 1000 lines here and 100 patterns per line below.
    if (!(in >> word >> length >> lines) || word != "chart" || lines > 1000) return std::nullopt;
    const auto l = ParseLength(length);
    // The charts must appear in kLengths order.
    if (!l || *l != kLengths[i]) return std::nullopt;
    // Zero denominators are refused because the figures divide by them.
    if (!ReadHex(in, score.numerator) || !ReadHex(in, score.denominator) || !ReadHex(in, score.bestNumerator) ||
        !ReadHex(in, score.bestDenominator) || !(in >> score.misplayed) || score.denominator == 0 ||
        score.bestDenominator == 0) {
      return std::nullopt;
    }
    chart.table = table;
    chart.rules = rules;
    chart.length = *l;
    for (std::size_t k = 0; k < lines; ++k) {
      int lowerFirst = 0;
      std::uint64_t bits = 0;
      std::size_t count = 0;
      LineFigures f;
      if (!(in >> word >> lowerFirst >> f.deals >> bits >> count) || word != "line" || count == 0 || count > 100) {
        return std::nullopt;
      }
      f.value = std::bit_cast<double>(bits);
      std::vector<Pattern> patterns;
      for (std::size_t p = 0; p < count; ++p) {
        int code = 0;
        // Code 0 and codes from kPatternCodes up are refused before Pattern::FromCode.
        if (!(in >> code) || code <= 0 || code >= kPatternCodes) return std::nullopt;
        patterns.push_back(Pattern::FromCode(code));
      }
      // The line's words are rebuilt by MakeLine from its patterns and the rules.
      chart.lines.push_back(MakeLine(std::move(patterns), rules, lowerFirst != 0));
      score.lines.push_back(f);
    }
  }
  if (in >> word) return std::nullopt;  // more than three charts
  return set;
}

}  // namespace drawlet::strategy
