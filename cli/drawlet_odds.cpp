// drawlet-odds: the exact return of a pay table under best play, and the exact value of every
// hold of a dealt hand, on the command line.
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include <iostream>

#include "odds.h"
#include "strategy_command.h"

namespace {

using namespace drawlet::odds;

constexpr const char* kUsage =
    "Usage: drawlet-odds return [--table T]\n"
    "       drawlet-odds hand C1 C2 C3 C4 C5 [--table T]\n"
    "       drawlet-odds hand - [--table T]\n"
    "       drawlet-odds strategy [--table T] [--on U] [--length short|standard|full]\n"
    "                [--examples | -]\n"
    "       drawlet-odds --help | -h\n"
    "\n"
    "Exact video poker odds under best play.\n"
    "\n"
    "  return  the return of table T over all 2,598,960 deals, as a reduced fraction and a\n"
    "          percentage, then the probability of each final hand when the first hold that\n"
    "          'hand' lists is played on every deal\n"
    "  hand    the 32 holds of the five cards, best first, with the exact expected payout\n"
    "          per credit; equal values: more cards kept first, then the hold whose draws\n"
    "          end more often in the better final hand (the counts of each final hand\n"
    "          compared from royal flush down), then by the places of the kept cards (as a\n"
    "          binary number with the first card as its lowest bit, the lower first)\n";
// After the strategy commands' lines.
constexpr const char* kUsageTail =
    "\n"
    "Cards: rank A, 2..10 (or T), J, Q, K and suit C, D, H, S, in any case: AS KH 10D 9C 2S.\n"
    "Tables: a preset, or eleven comma-separated payouts per credit for royal flush, straight\n"
    "flush, four of a kind, full house, flush, straight, three of a kind, two pairs, jacks or\n"
    "better, low pair, nothing, each 0 to 1000000000. The presets (the first is this game's\n"
    "table and the default):\n";

std::string Payouts(const PayTable& t, const char* between) {
  std::string s;
  for (const auto p : t.pays) s += (s.empty() ? "" : between) + std::to_string(p);
  return s;
}

void PrintHelp() {
  std::fputs(kUsage, stdout);
  std::fputs(drawlet::strategy::kStrategyUsage, stdout);
  std::fputs(kUsageTail, stdout);
  for (const auto name : PresetNames()) {
    std::printf("  %-10s %s\n", std::string(name).c_str(), Payouts(*Preset(name), ",").c_str());
  }
}

// A one-line complaint and the exit status of bad input.
int Bad(const std::string& why) {
  std::fprintf(stderr, "drawlet-odds: %s\n", why.c_str());
  return 2;
}

// An argument as a message quotes it.
std::string Quoted(std::string_view argument) { return "'" + ArgumentText(argument) + "'"; }

int PrintReturn(const PayTable& table) {
  const TableReturn r = AnalyseTable(table);
  std::printf("Table %s: %s\n", table.name.c_str(), Payouts(table, ", ").c_str());
  std::printf("Return %s/%s = %s %%\n\n", DecimalText(r.numerator).c_str(), DecimalText(r.denominator).c_str(),
              FixedText(100 * r.numerator, r.denominator, 4).c_str());
  std::printf("%-18s %14s %14s\n", "Final hand", "probability", "one in");
  for (int c = 0; c < kCategories; ++c) {
    const Uint128 n = r.categoryNumerators[c];
    std::printf("%-18s %14s %14s\n", std::string(CategoryName(Category(c))).c_str(),
                FixedText(n, r.categoryDenominator, 10).c_str(), n > 0 ? FixedText(r.categoryDenominator, n, 2).c_str() : "-");
  }
  return 0;
}

int PrintHand(const std::array<drawlet::CardCode, 5>& hand, const PayTable& table) {
  const auto holds = AnalyseHand(hand, table);
  std::string cards;
  for (const auto c : hand) cards += (cards.empty() ? "" : " ") + CardText(c);
  std::printf("Hand %s, table %s: %s\n\n", cards.c_str(), table.name.c_str(), Payouts(table, ", ").c_str());
  std::printf("%3s  %-19s %14s  %s\n", "", "hold", "expected", "exact");
  // A hold's rank is one more than the holds worth strictly more: holds of equal value share
  // it, marked "=" as in the Odds window ("3=").
  int rank = 1;
  for (int i = 0; i < 32; ++i) {
    const HoldValue& h = holds[i];
    if (i > 0 && !SameValue(h, holds[i - 1])) rank = i + 1;
    const bool shared = (i > 0 && SameValue(h, holds[i - 1])) || (i < 31 && SameValue(h, holds[i + 1]));
    std::string kept;
    for (int p = 0; p < 5; ++p) {
      char cell[8];
      std::snprintf(cell, sizeof cell, "%-4s", (h.mask >> p & 1) ? CardText(hand[p]).c_str() : "--");
      kept += cell;
    }
    const auto sum = static_cast<std::uint64_t>(h.payoutSum);
    std::printf("%3d%c %-19s %14s  %s\n", rank, shared ? '=' : '.', kept.c_str(), FixedText(sum, h.draws, 6).c_str(),
                FractionText(sum, h.draws).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (const auto a : args) {
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    }
  }
  if (args.empty()) return Bad("no command given (try --help)");
  const std::string_view command = args[0];
  if (command == "strategy") {
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    return drawlet::strategy::RunStrategyCommand(rest, std::cin, std::cout, std::cerr);
  }
  if (command != "return" && command != "hand") return Bad("unknown command " + Quoted(command) + " (try --help)");

  std::optional<std::string_view> tableText;
  std::vector<std::string_view> words;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::optional<std::string_view> given;
    if (args[i] == "--table") {
      if (i + 1 == args.size()) return Bad("--table needs a table");
      given = args[++i];
    } else if (args[i].substr(0, 8) == "--table=") {
      given = args[i].substr(8);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Bad("unknown option " + Quoted(args[i]) + " (try --help)");
    } else {
      words.push_back(args[i]);
    }
    if (given && tableText) return Bad("--table is given twice");
    if (given) tableText = given;
  }
  std::string error;
  const auto table = ParsePayTable(tableText.value_or(PresetNames().front()), &error);
  if (!table) return Bad("--table: " + error);

  if (command == "return") {
    if (!words.empty()) return Bad("return takes no cards, got " + Quoted(words[0]));
    return PrintReturn(*table);
  }
  if (words.size() == 1 && words[0] == "-") return drawlet::strategy::RunHandBatch(*table, std::cin, std::cout, std::cerr);
  if (words.size() != 5) return Bad("a hand is five cards, got " + std::to_string(words.size()));
  std::array<drawlet::CardCode, 5> hand{};
  for (int i = 0; i < 5; ++i) {
    const auto card = ParseCard(words[i]);
    if (!card) return Bad("unknown card " + Quoted(words[i]) + " (write cards like AS, KH, 10D, 2C)");
    for (int j = 0; j < i; ++j) {
      if (hand[j] == *card) return Bad("the card " + CardText(*card) + " is given twice");
    }
    hand[i] = *card;
  }
  return PrintHand(hand, *table);
}
