// drawlet-odds: the exact return of a pay table under best play, and the exact value of every
// hold of a dealt hand, on the command line.
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <iostream>

#include "odds.h"
#include "strategy_command.h"
#include "streams.h"

namespace {

using namespace drawlet::odds;
using drawlet::strategy::Form;

constexpr const char* kUsage =
    "Usage: drawlet-odds return [--table T] [--json]\n"
    "       drawlet-odds hand C1 C2 C3 C4 C5 [--table T] [--json]\n"
    "       drawlet-odds hand - [--table T] [--json]\n"
    "       drawlet-odds strategy [--table T] [--on U] [--length short|standard|full] [--json]\n"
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
    "  --json  for programs: the answer as one JSON document, or for hand - and strategy -\n"
    "          one JSON object a deal (JSON Lines); exact values as a reduced fraction in a\n"
    "          string (\"5475/47\") beside their decimal, cards as the input names them. A\n"
    "          complaint is one JSON object on standard error: {\"error\": ..., \"status\": 2}\n"
    "\n"
    "Answers that cannot be written whole (a full disk, a closed output) end the command with\n"
    "status 1 and \"drawlet-odds: write error: <reason>\" (input that cannot be read to its\n"
    "end: \"read error: <reason>\"); bad input ends it with status 2.\n"
    "\n"
    "Cards: rank A, 2..10 (or T), J, Q, K and suit C, D, H, S, in any case: AS KH 10D 9C 2S.\n"
    "Tables: a preset, or eleven comma-separated payouts per credit for royal flush, straight\n"
    "flush, four of a kind, full house, flush, straight, three of a kind, two pairs, jacks or\n"
    "better, low pair, nothing, each 0 to 1000000000. The presets (the first is this game's\n"
    "table and the default):\n";

// Joins the payouts with `between` before every one but the first, so pays 250, 50, 25 with ", "
// give "250, 50, 25"; an empty table gives an empty string.
std::string Payouts(const PayTable& t, const char* between) {
  std::string s;
  // The inner += appends the separator and returns `s`, so the outer += appends the number to the
  // same string.
  for (const auto p : t.pays) (s += s.empty() ? "" : between) += std::to_string(p);
  return s;
}

// Writes the help in three parts so that the strategy command's own lines sit between kUsage and
// kUsageTail, then one line per preset: its name padded to ten columns and its payouts joined by
// commas.
void PrintHelp(std::ostream& out) {
  out << kUsage << drawlet::strategy::kStrategyUsage << kUsageTail;
  for (const auto name : PresetNames()) {
    out << FormatText("  %-10s %s\n", std::string(name).c_str(), Payouts(*Preset(name), ",").c_str());
  }
}

// What a command writes to, and how it answers.
struct Tool {
  // The streams are only referred to, not owned; Main builds them and keeps them alive for the
  // whole run.
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Starts as text; Run switches it to Json when --json appears anywhere among the arguments.
  Form form = Form::Text;

  // A one-line complaint and the exit status of bad input.
  int Bad(const std::string& why) const {
    // Passing the form lets a complaint under --json come out as the JSON object the help
    // describes rather than a line of text.
    err << drawlet::strategy::Complaint(why, form) << '\n';
    return 2;
  }
};

// With --json it writes the whole document and returns; otherwise it writes a header, the return
// as a fraction and a percentage, and a column table of final hands.
int PrintReturn(const PayTable& table, const Tool& tool) {
  const TableReturn r = AnalyseTable(table);
  std::ostream& out = tool.out;
  if (tool.form == Form::Json) {
    out << "{\"table\": " << TableJson(table) << ",\n \"return\": " << ExactJson(r.numerator, r.denominator)
        << ",\n \"final_hands\": [";
    for (int c = 0; c < kCategories; ++c) {
      out << (c == 0 ? "\n  " : ",\n  ") << "{\"hand\": " << JsonText(CategoryName(Category(c)))
          << ", \"probability\": " << ExactJson(r.categoryNumerators[c], r.categoryDenominator, 16) << '}';
    }
    out << "\n ]}\n";
    return 0;
  }
  out << "Table " << table.name << ": " << Payouts(table, ", ") << '\n';
  // Multiplying the numerator by 100 before FixedText turns the fraction into a percentage.
  out << "Return " << DecimalText(r.numerator) << '/' << DecimalText(r.denominator) << " = "
      << FixedText(100 * r.numerator, r.denominator, 4) << " %\n\n";
  out << FormatText("%-18s %14s %14s\n", "Final hand", "probability", "one in");
  for (int c = 0; c < kCategories; ++c) {
    const Uint128 n = r.categoryNumerators[c];
    out << FormatText("%-18s %14s %14s\n", std::string(CategoryName(Category(c))).c_str(),
                      FixedText(n, r.categoryDenominator, 10).c_str(),
                      n > 0 ? FixedText(r.categoryDenominator, n, 2).c_str() : "-");
  }
  return 0;
}

// `given` holds the words as typed and is used only for JSON, so cards there appear as the input
// names them; text output names them with CardText from the parsed codes.
int PrintHand(const std::array<drawlet::CardCode, 5>& hand, const std::vector<std::string_view>& given,
              const PayTable& table, const Tool& tool) {
  const auto holds = AnalyseHand(hand, table);
  std::ostream& out = tool.out;
  const bool json = tool.form == Form::Json;
  if (json) {
    std::string cards;
    for (const auto w : given) (cards += cards.empty() ? "" : ", ") += JsonText(w);
    out << "{\"cards\": [" << cards << "], \"table\": " << TableJson(table) << ",\n \"holds\": [";
  } else {
    std::string cards;
    for (const auto c : hand) (cards += cards.empty() ? "" : " ") += CardText(c);
    out << "Hand " << cards << ", table " << table.name << ": " << Payouts(table, ", ") << "\n\n";
    out << FormatText("%3s  %-19s %14s  %s\n", "", "hold", "expected", "exact");
  }
  // A hold's rank is one more than the holds worth strictly more: holds of equal value share
  // it, marked "=" as in the Odds window ("3=").
  int rank = 1;
  // There are 32 holds because each of the five cards is either kept or not.
  for (int i = 0; i < 32; ++i) {
    const HoldValue& h = holds[i];
    // The rank changes only where a hold's value differs from the one before, which works because
    // equal values sit next to each other in the best-first list: values a, b, b, c give ranks 1,
    // 2, 2, 4.
    if (i > 0 && !SameValue(h, holds[i - 1])) rank = i + 1;
    // A hold is shared when it equals either neighbour; the i > 0 and i < 31 tests keep both
    // neighbour reads inside the array.
    const bool shared = (i > 0 && SameValue(h, holds[i - 1])) || (i < 31 && SameValue(h, holds[i + 1]));
    const auto sum = static_cast<std::uint64_t>(h.payoutSum);
    if (json) {
      std::string kept;
      for (int p = 0; p < 5; ++p) {
        // Bit p of the mask set means card p is kept, bit 0 being the first card.
        if (h.mask >> p & 1) (kept += kept.empty() ? "" : ", ") += JsonText(given[p]);
      }
      out << (i == 0 ? "\n  " : ",\n  ") << "{\"rank\": " << rank << ", \"shared\": " << (shared ? "true" : "false")
          << ", \"kept\": [" << kept << "], \"expected\": " << ExactJson(sum, h.draws) << '}';
      continue;
    }
    std::string kept;
    // Each place takes four columns, the kept card's name or "--", so the holds line up under each
    // other.
    for (int p = 0; p < 5; ++p) kept += FormatText("%-4s", (h.mask >> p & 1) ? CardText(hand[p]).c_str() : "--");
    out << FormatText("%3d%c %-19s %14s  %s\n", rank, shared ? '=' : '.', kept.c_str(),
                      FixedText(sum, h.draws, 6).c_str(), FractionText(sum, h.draws).c_str());
  }
  if (json) out << "\n ]}\n";
  return 0;
}

// Help and --json are looked for among all arguments before anything else, so --help anywhere
// wins, and --json shapes even a complaint about an argument before it.
int Run(const std::vector<std::string_view>& args, Tool& tool) {
  for (const auto a : args) {
    if (a == "--help" || a == "-h") {
      PrintHelp(tool.out);
      return 0;
    }
    if (a == "--json") tool.form = Form::Json;
  }
  if (args.empty()) return tool.Bad("no command given (try --help)");
  const std::string_view command = args[0];
  // The strategy command gets every argument after its name, --json included, and reads them
  // itself.
  if (command == "strategy") {
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    return drawlet::strategy::RunStrategyCommand(rest, tool.in, tool.out, tool.err);
  }
  if (command != "return" && command != "hand") return tool.Bad("unknown command " + QuotedText(command) + " (try --help)");

  std::optional<std::string_view> tableText;
  std::vector<std::string_view> words;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::optional<std::string_view> given;
    if (args[i] == "--table") {
      if (i + 1 == args.size()) return tool.Bad("--table needs a table");
      given = args[++i];
    } else if (args[i].substr(0, 8) == "--table=") {
      given = args[i].substr(8);
    } else if (args[i] == "--json") {
      continue;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return tool.Bad("unknown option " + QuotedText(args[i]) + " (try --help)");
    } else {
      words.push_back(args[i]);
    }
    if (given && tableText) return tool.Bad("--table is given twice");
    if (given) tableText = given;
  }
  std::string error;
  // Without --table the first preset is parsed by name, which makes it the default table.
  const auto table = ParsePayTable(tableText.value_or(PresetNames().front()), &error);
  if (!table) return tool.Bad("--table: " + error);

  if (command == "return") {
    if (!words.empty()) return tool.Bad("return takes no cards, got " + QuotedText(words[0]));
    return PrintReturn(*table, tool);
  }
  if (words.size() == 1 && words[0] == "-") {
    return drawlet::strategy::RunHandBatch(*table, tool.in, tool.out, tool.err, tool.form);
  }
  // Any count but five words, zero included, gets the complaint that names the count and the words
  // joined by blanks.
  if (words.size() != 5) {
    std::string given;
    for (const auto w : words) (given += given.empty() ? "" : " ") += w;
    return tool.Bad(drawlet::strategy::HandSizeComplaint(words.size(), given));
  }
  std::array<drawlet::CardCode, 5> hand{};
  for (int i = 0; i < 5; ++i) {
    const auto card = ParseCard(words[i]);
    if (!card) return tool.Bad("unknown card " + QuotedText(words[i]) + " (write cards like AS, KH, 10D, 2C)");
    // Each card is checked only against the cards before it, so a repeat is reported at its second
    // place.
    for (int j = 0; j < i; ++j) {
      if (hand[j] == *card) return tool.Bad("the card " + CardText(*card) + " is given twice");
    }
    hand[i] = *card;
  }
  // The words go along so that JSON output can name the cards as they were typed.
  return PrintHand(hand, words, *table, tool);
}

// The command's answer written whole, or status 1 and the reason.
int Main(const std::vector<std::string>& arguments) {
  drawlet::cli::HoldClosedDescriptors();
  // Standard input and output are read and written through these buffers, which keep the error of
  // a failed read or write for the checks below; complaints go to std::cerr.
  drawlet::cli::InputBuffer input(0);
  drawlet::cli::OutputBuffer output(1);
  std::istream in(&input);
  std::ostream out(&output);
  Tool tool{in, out, std::cerr};
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
  int status = Run(args, tool);
  // Flushing first sends the last buffered bytes, so a failure to write them is among the errors
  // checked next.
  out.flush();
  // The answers cannot be whole when the input could not be read to its end, or when they
  // could not all be written.
  for (const auto& [error, what] : {std::pair{input.Error(), "read error: "}, std::pair{output.Error(), "write error: "}}) {
    // Only one complaint is written: once either error has been reported the status is 1 and the
    // other is skipped; with both a read and a write error, only the read error is reported.
    if (error == 0 || status == 1) continue;
    // The third argument gives the complaint the status 1 of an incomplete answer instead of the 2
    // of bad input.
    tool.err << drawlet::strategy::Complaint(what + std::string(std::strerror(error)), tool.form, 1) << '\n';
    status = 1;
  }
  return status;
}

}  // namespace

#ifdef _WIN32
// The arguments as Windows holds them, in UTF-16, taken to UTF-8 here and only here. A
// surrogate without its pair keeps its three bytes, which no valid UTF-8 has: messages
// show them escaped.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  // Starts at 1 to leave out the program's name, as main does.
  for (int a = 1; a < argc; ++a) {
    std::string s;
    for (const wchar_t* p = argv[a]; *p != 0; ++p) {
      // The cast reads each UTF-16 unit as an unsigned 16-bit value.
      char32_t c = static_cast<char16_t>(*p);
      // A high surrogate joins with a following low surrogate; at the end of the string p[1] is
      // the terminating 0, which is outside the low range. D83D DE00 gives 0x10000 + (0x3D << 10)
      // + 0x200 = 0x1F600.
      if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(*++p) - 0xDC00);
      }
      // The number of UTF-8 bytes follows from the value: below 0x80 one, below 0x800 two, below
      // 0x10000 three, otherwise four.
      if (c < 0x80) {
        s += static_cast<char>(c);
      } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        // 0x1F600 becomes F0 9F 98 80: 0 from bit 18 up, then 0x1F, 0x18 and 0x00 in six-bit
        // groups.
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    arguments.push_back(std::move(s));
  }
  return Main(arguments);
}
#else
// Leaves out argv[0], so the arguments match those wmain builds.
int main(int argc, char** argv) { return Main(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
