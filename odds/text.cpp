// Text for the command line: cards as "AS" or "10D", exact counts and fractions in decimal,
// and arguments fit to quote in a one-line message. Only for what is printed, never in the
// counting.
#include <string>

#include "card_names.h"
#include "odds.h"

namespace drawlet::odds {

std::optional<CardCode> ParseCard(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
  const std::size_t suit = kSuitLetters.find(upper(text.back()));
  if (suit == std::string_view::npos) return std::nullopt;
  std::string rank(text.substr(0, text.size() - 1));
  for (char& ch : rank) ch = upper(ch);
  if (rank == "T") rank = "10";
  for (int r = 0; r < 13; ++r) {
    if (rank == kRankSymbols[r]) return MakeCard(static_cast<int>(suit), r + 1);
  }
  return std::nullopt;
}

std::string CardText(CardCode code) { return IsCard(code) ? PlainCardName(code) : "??"; }

std::string DecimalText(Uint128 value) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return s;
}

Uint128 Gcd(Uint128 a, Uint128 b) {
  while (b != 0) {
    const Uint128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

std::string FractionText(Uint128 numerator, Uint128 denominator) {
  const Uint128 g = Gcd(numerator, denominator);
  return DecimalText(numerator / g) + "/" + DecimalText(denominator / g);
}

std::string FixedText(Uint128 numerator, Uint128 denominator, int places) {
  Uint128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  // Half up: twice the remainder against the denominator.
  const Uint128 whole = numerator / denominator;
  const Uint128 rest = numerator % denominator;
  Uint128 fraction = rest * scale / denominator;
  const Uint128 left = rest * scale % denominator;
  Uint128 units = whole;
  if (2 * left >= denominator && ++fraction == scale) {
    fraction = 0;
    ++units;
  }
  std::string s = DecimalText(units);
  if (places > 0) {
    std::string digits = DecimalText(fraction);
    s += '.' + std::string(static_cast<std::size_t>(places) - digits.size(), '0') + digits;
  }
  return s;
}

std::string ArgumentText(std::string_view text, std::size_t most) {
  std::size_t cut = text.size();
  if (cut > most) {
    cut = most;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string s;
  for (std::size_t i = 0; i < cut; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      s += "\\n";
    } else if (ch == '\t') {
      s += "\\t";
    } else if (ch == '\r') {
      s += "\\r";
    } else if (ch < 0x20 || ch == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      s += "\\x";
      s += kHex[ch >> 4];
      s += kHex[ch & 15];
    } else {
      s += static_cast<char>(ch);
    }
  }
  if (cut < text.size()) s += "...";
  return s;
}

}  // namespace drawlet::odds
