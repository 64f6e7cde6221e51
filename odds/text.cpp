// Text for the command line: cards as "AS" or "10D", exact counts and fractions in decimal,
// and arguments fit to quote in a one-line message. Only for what is printed, never in the
// counting.
#include <cstdarg>
#include <cstdio>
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

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The UTF-8 character at text[i], or -1 where the bytes there are not one (a stray byte, a
// sequence cut short, too long a form, a surrogate, beyond U+10FFFF); `size` its bytes.
int NextCharacter(std::string_view text, std::size_t i, std::size_t& size) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = at(i);
  size = 1;
  if (lead < 0x80) return static_cast<int>(lead);
  std::size_t more = 0;
  unsigned code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (i + more >= text.size()) return -1;
  for (std::size_t k = 1; k <= more; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return -1;
    code = code << 6 | (at(i + k) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  size = more + 1;
  return static_cast<int>(code);
}

// A character a terminal or a text view acts on rather than shows: controls, and those that
// turn the direction of what follows or break the line.
bool Unsafe(int code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E || code == 0x200F ||
         (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void AddByte(std::string& s, unsigned char byte) {
  s += "\\x";
  s += kHex[byte >> 4];
  s += kHex[byte & 15];
}

// The first `most` characters of text as ArgumentText shows them; `cut` says whether there
// is more.
std::string Shown(std::string_view text, std::size_t most, bool& cut) {
  std::string s;
  std::size_t i = 0;
  for (std::size_t shown = 0; i < text.size() && shown < most; ++shown) {
    std::size_t size = 1;
    const int code = NextCharacter(text, i, size);
    if (code == '\n') {
      s += "\\n";
    } else if (code == '\t') {
      s += "\\t";
    } else if (code == '\r') {
      s += "\\r";
    } else if (code < 0 || (code < 0x80 && Unsafe(code))) {
      AddByte(s, static_cast<unsigned char>(text[i]));
    } else if (Unsafe(code)) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u{%02X}", static_cast<unsigned>(code));
      s += escape;
    } else {
      s.append(text.substr(i, size));
    }
    i += size;
  }
  cut = i < text.size();
  return s;
}

}  // namespace

std::string ArgumentText(std::string_view text, std::size_t most) {
  bool cut = false;
  std::string s = Shown(text, most, cut);
  return cut ? s + "..." : s;
}

std::string QuotedText(std::string_view text) {
  bool cut = false;
  const std::string shown = Shown(text, 40, cut);
  return cut ? "'" + shown + "...' of " + std::to_string(text.size()) + " bytes" : "'" + shown + "'";
}

std::string JsonText(std::string_view text) {
  std::string s = "\"";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      s += '\\';
      s += ch;
    } else if (byte < 0x20 || byte == 0x7F) {
      s += "\\u00";
      s += kHex[byte >> 4];
      s += kHex[byte & 15];
    } else {
      s += ch;
    }
  }
  return s + '"';
}

std::string ExactJson(Uint128 numerator, Uint128 denominator, int places) {
  return "{\"exact\": \"" + FractionText(numerator, denominator) + "\", \"decimal\": " +
         FixedText(numerator, denominator, places) + "}";
}

std::string TableJson(const PayTable& table) {
  std::string pays;
  for (const auto p : table.pays) (pays += pays.empty() ? "" : ", ") += std::to_string(p);
  return "{\"name\": " + JsonText(table.name) + ", \"payouts\": [" + pays + "]}";
}

std::string FormatText(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  char small[256];
  const int size = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string s;
  if (size >= 0 && static_cast<std::size_t>(size) < sizeof small) {
    s.assign(small, static_cast<std::size_t>(size));
  } else if (size >= 0) {
    s.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(s.data(), s.size(), format, again);
    s.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return s;
}

}  // namespace drawlet::odds
