#include "strategy_command.h"

#include <cstdio>
#include <istream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>

#include "strategy.h"
#include "table_data.h"

namespace drawlet::strategy {

const char* const kStrategyUsage =
    "  strategy  the strategy charts of table T, shortest first (or the one --length names):\n"
    "          the lines in order, highest first, each with its value per credit and the\n"
    "          share of deals it decides; then one line per chart with its exact return,\n"
    "          its loss against best play and the share of deals it misplays. With --on U,\n"
    "          the charts made for T played on table U\n"
    "  hand -, strategy -\n"
    "          deals from standard input, one a line, each answered on one line:\n"
    "          cards | cards kept (or none) | exact value [| line L of the chart]\n";

namespace {

int Bad(std::ostream& err, const std::string& why) {
  err << "drawlet-odds: " << why << '\n';
  return 2;
}

std::string Format(const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

std::string Payouts(const odds::PayTable& t) {
  std::string s;
  for (const auto p : t.pays) s += (s.empty() ? "" : ", ") + std::to_string(p);
  return s;
}

std::string Fraction(odds::Uint128 n, odds::Uint128 d) { return odds::DecimalText(n) + "/" + odds::DecimalText(d); }

// One deal of batch input: the cards as given and their codes.
struct Deal {
  std::vector<std::string> words;
  std::array<CardCode, 5> cards{};
};

// Reads every deal first, so that bad input prints nothing but the complaint. Blank lines are
// passed over (and counted).
bool ReadDeals(std::istream& in, std::vector<Deal>& deals, std::string& error) {
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream words(text);
    Deal d;
    for (std::string w; words >> w;) d.words.push_back(w);
    if (d.words.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (d.words.size() != 5) {
      error = where + "a hand is five cards, got " + std::to_string(d.words.size());
      return false;
    }
    for (int i = 0; i < 5; ++i) {
      const auto card = odds::ParseCard(d.words[i]);
      if (!card) {
        error = where + "unknown card '" + d.words[i] + "' (write cards like AS, KH, 10D, 2C)";
        return false;
      }
      for (int j = 0; j < i; ++j) {
        if (d.cards[j] == *card) {
          error = where + "the card " + odds::CardText(*card) + " is given twice";
          return false;
        }
      }
      d.cards[i] = *card;
    }
    deals.push_back(std::move(d));
  }
  return true;
}

// "<cards> | <kept> | <N/D>"
std::string Answer(const Deal& d, const odds::HoldValue& h) {
  std::string s;
  for (const auto& w : d.words) s += (s.empty() ? "" : " ") + w;
  std::string kept;
  for (int i = 0; i < 5; ++i) {
    if (h.mask >> i & 1u) kept += (kept.empty() ? "" : " ") + d.words[i];
  }
  const auto sum = static_cast<std::uint64_t>(h.payoutSum);
  const std::uint64_t g = std::gcd(sum, h.draws);
  return s + " | " + (kept.empty() ? "none" : kept) + " | " + odds::DecimalText(sum / g) + "/" +
         odds::DecimalText(h.draws / g);
}

const odds::HoldValue& HoldOf(const std::array<odds::HoldValue, 32>& holds, unsigned mask) {
  for (const auto& h : holds) {
    if (h.mask == mask) return h;
  }
  return holds[0];
}

void PrintChart(const Chart& chart, const ChartScore& score, const odds::PayTable& on, std::ostream& out) {
  out << "Strategy for table " << chart.table.name << " (" << Payouts(chart.table) << "), " << LengthName(chart.length)
      << " chart, " << chart.lines.size() << " lines";
  if (on.pays != chart.table.pays || on.name != chart.table.name) {
    out << ", played on table " << on.name << " (" << Payouts(on) << ")";
  }
  out << "\n\n";
  out << Format("%4s  %-62s %11s %9s\n", "line", "hold", "value", "decides");
  for (std::size_t l = 0; l < chart.lines.size(); ++l) {
    const Line& line = chart.lines[l];
    const LineFigures& f = score.lines[l];
    out << Format("%4zu. %-62s %11.4f %8.4f %%\n", l + 1, line.words.c_str(), f.value,
                  100.0 * static_cast<double>(f.deals) / kDeals);
    if (!line.ties.empty()) out << "       ties: " << line.ties << '\n';
  }
  out << '\n'
      << "Return " << Fraction(score.numerator, score.denominator) << Format(" = %.4f %%", score.Percent())
      << "; best play " << Format("%.4f %%", score.BestPercent()) << '\n'
      << Format("Loss %.4f %% of the stake, %.2f credits per 1,000 rounds at stake 1; %.2f %% of deals misplayed\n\n",
                score.LossPercent(), score.LossPer1000(), score.MisplayedPercent());
}

std::string Summary(const Chart& chart, const ChartScore& s) {
  return Format("lines %zu: return ", chart.lines.size()) + Fraction(s.numerator, s.denominator) +
         Format(" = %.4f %%, loss %.4f %% of the stake, %.2f %% of deals misplayed", s.Percent(), s.LossPercent(),
                s.MisplayedPercent());
}

}  // namespace

int RunHandBatch(const odds::PayTable& table, std::istream& in, std::ostream& out, std::ostream& err) {
  std::vector<Deal> deals;
  std::string error;
  if (!ReadDeals(in, deals, error)) return Bad(err, error);
  const odds::Tables& tables = odds::SharedTables();
  for (const Deal& d : deals) out << Answer(d, odds::AnalyseHand(d.cards, table, &tables)[0]) << '\n';
  return 0;
}

int RunStrategyCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  std::string tableText = "drawlet", onText;
  std::optional<Length> length;
  bool batch = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    auto value = [&](std::string_view name, std::string& into) -> std::optional<int> {
      if (a == name) {
        if (i + 1 == args.size()) return Bad(err, std::string(name) + " needs a value");
        into = std::string(args[++i]);
        return 0;
      }
      return std::nullopt;
    };
    std::string lengthText;
    if (a.substr(0, 8) == "--table=") {
      tableText = std::string(a.substr(8));
    } else if (a.substr(0, 5) == "--on=") {
      onText = std::string(a.substr(5));
    } else if (a.substr(0, 9) == "--length=") {
      lengthText = std::string(a.substr(9));
    } else if (auto r = value("--table", tableText)) {
      if (*r) return *r;
    } else if (auto r2 = value("--on", onText)) {
      if (*r2) return *r2;
    } else if (auto r3 = value("--length", lengthText)) {
      if (*r3) return *r3;
    } else if (a == "-") {
      batch = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Bad(err, "unknown option '" + std::string(a) + "' (try --help)");
    } else {
      return Bad(err, "strategy takes no cards (give - to read deals from standard input), got '" + std::string(a) + "'");
    }
    if (!lengthText.empty() || a == "--length=") {
      length = ParseLength(lengthText);
      if (!length) return Bad(err, "--length: unknown length '" + lengthText + "' (short, standard or full)");
    }
  }
  std::string error;
  const auto table = odds::ParsePayTable(tableText, &error);
  if (!table) return Bad(err, "--table: " + error);
  std::optional<odds::PayTable> on = table;
  if (!onText.empty()) {
    on = odds::ParsePayTable(onText, &error);
    if (!on) return Bad(err, "--on: " + error);
  }
  std::vector<Deal> deals;
  if (batch && !ReadDeals(in, deals, error)) return Bad(err, error);

  const odds::Tables& tables = odds::SharedTables();
  const ChartSet set = MakeCharts(*table, tables);
  if (batch) {
    const Chart& chart = set.Get(length.value_or(Length::Full));
    for (const Deal& d : deals) {
      const Decision decision = Decide(chart, d.cards, *on, &tables);
      const auto holds = odds::AnalyseHand(d.cards, *on, &tables);
      out << Answer(d, HoldOf(holds, decision.mask)) << " | line " << decision.line + 1 << '\n';
    }
    return 0;
  }
  std::shared_ptr<const TableData> onData;
  if (!onText.empty()) onData = BuildTableData(*on, set.charts[0].rules, tables);
  std::vector<std::string> summaries;
  for (const Length l : kLengths) {
    if (length && *length != l) continue;
    const Chart& chart = set.Get(l);
    const ChartScore score = onData ? ScoreChart(chart, *onData) : set.ScoreOf(l);
    PrintChart(chart, score, *on, out);
    summaries.push_back(Summary(chart, score));
  }
  for (const auto& s : summaries) out << s << '\n';
  return 0;
}

}  // namespace drawlet::strategy
