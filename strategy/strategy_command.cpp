#include "strategy_command.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>

#include "examples.h"
#include "strategy.h"
#include "table_data.h"

namespace drawlet::strategy {

const char* const kStrategyUsage =
    "  strategy  the strategy charts of table T, shortest first (or the one --length names):\n"
    "          the lines in order, highest first, each with its value per credit and the\n"
    "          share of deals it decides; then one line per chart with its exact return,\n"
    "          its loss against best play and the share of deals it misplays. With --on U,\n"
    "          the charts made for T played on table U. With --examples, after each chart an\n"
    "          example hand for each line: the first deal it decides, in a fixed order, with\n"
    "          the cards kept\n"
    "  hand -, strategy -\n"
    "          deals from standard input, one a line, each answered on one line:\n"
    "          cards | cards kept (or none) | exact value [| line L of the chart]\n";

namespace {

int Bad(std::ostream& err, const std::string& why) {
  err << "drawlet-odds: " << why << '\n';
  return 2;
}

// Text from outside as a message quotes it: control characters escaped, a long one cut.
std::string Quoted(std::string_view text) { return "'" + odds::ArgumentText(text) + "'"; }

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
        error = where + "unknown card " + Quoted(d.words[i]) + " (write cards like AS, KH, 10D, 2C)";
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
  return s + " | " + (kept.empty() ? "none" : kept) + " | " +
         odds::FractionText(static_cast<std::uint64_t>(h.payoutSum), h.draws);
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
  // The hold column as wide as the chart's longest words, so the figures stand in line.
  int width = 62;
  for (const Line& line : chart.lines) width = std::max(width, static_cast<int>(line.words.size()));
  out << Format("%4s  %-*s %11s %9s\n", "line", width, "hold", "value", "decides");
  for (std::size_t l = 0; l < chart.lines.size(); ++l) {
    const Line& line = chart.lines[l];
    const LineFigures& f = score.lines[l];
    out << Format("%4zu. %-*s %11.4f %8.4f %%\n", l + 1, width, line.words.c_str(), f.value, f.DecidesPercent());
    if (!line.ties.empty()) out << "       ties: " << line.ties << '\n';
  }
  out << '\n'
      << "Return " << odds::FractionText(score.numerator, score.denominator) << Format(" = %.4f %%", score.Percent())
      << "; best play " << Format("%.4f %%", score.BestPercent()) << '\n'
      << Format("Loss %.4f %% of the stake, %.2f credits per 1,000 rounds at stake 1; %.2f %% of deals misplayed\n\n",
                score.LossPercent(), score.LossPer1000(), score.MisplayedPercent());
}

std::string Summary(const Chart& chart, const ChartScore& s) {
  return Format("lines %zu: return ", chart.lines.size()) + odds::FractionText(s.numerator, s.denominator) +
         Format(" = %.4f %%, loss %.4f %% of the stake, %.2f %% of deals misplayed", s.Percent(), s.LossPercent(),
                s.MisplayedPercent());
}

}  // namespace

std::string ScoreText(const ChartScore& score) {
  return Format("Return %.4f %% (best play %.4f %%): loss %.4f %% of the stake, %.2f credits per 1,000 rounds at "
                "stake 1; %.2f %% of deals misplayed.",
                score.Percent(), score.BestPercent(), score.LossPercent(), score.LossPer1000(), score.MisplayedPercent());
}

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
  std::optional<std::string> tableText, onText, lengthText;
  bool batch = false, examples = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // "--name V" or "--name=V", once each.
    std::optional<std::string>* into = nullptr;
    std::string_view name;
    for (auto [n, slot] : {std::pair{std::string_view("--table"), &tableText}, std::pair{std::string_view("--on"), &onText},
                           std::pair{std::string_view("--length"), &lengthText}}) {
      if (a == n || (a.size() > n.size() && a.substr(0, n.size()) == n && a[n.size()] == '=')) {
        into = slot;
        name = n;
      }
    }
    if (into) {
      std::string value;
      if (a == name) {
        if (i + 1 == args.size()) return Bad(err, std::string(name) + " needs a value");
        value = std::string(args[++i]);
      } else {
        value = std::string(a.substr(name.size() + 1));
      }
      if (*into) return Bad(err, std::string(name) + " is given twice");
      *into = value;
    } else if (a == "-") {
      batch = true;
    } else if (a == "--examples") {
      examples = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Bad(err, "unknown option " + Quoted(a) + " (try --help)");
    } else {
      return Bad(err, "strategy takes no cards (give - to read deals from standard input), got " + Quoted(a));
    }
  }
  std::optional<Length> length;
  if (lengthText) {
    length = ParseLength(*lengthText);
    if (!length) return Bad(err, "--length: unknown length " + Quoted(*lengthText) + " (short, standard or full)");
  }
  std::string error;
  const auto table = odds::ParsePayTable(tableText.value_or("drawlet"), &error);
  if (!table) return Bad(err, "--table: " + error);
  std::optional<odds::PayTable> on = table;
  if (onText) {
    on = odds::ParsePayTable(*onText, &error);
    if (!on) return Bad(err, "--on: " + error);
  }
  if (batch && examples) return Bad(err, "--examples is for the charts, not for deals read from standard input");
  std::vector<Deal> deals;
  if (batch && !ReadDeals(in, deals, error)) return Bad(err, error);
  if (batch && deals.empty()) return 0;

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
  if (onText) onData = BuildTableData(*on, set.charts[0].rules, tables);
  std::vector<std::string> summaries;
  for (const Length l : kLengths) {
    if (length && *length != l) continue;
    const Chart& chart = set.Get(l);
    const ChartScore score = onData ? ScoreChart(chart, *onData) : set.ScoreOf(l);
    PrintChart(chart, score, *on, out);
    if (examples) PrintExamples(chart, *on, &tables, out);
    summaries.push_back(Summary(chart, score));
  }
  for (const auto& s : summaries) out << s << '\n';
  return 0;
}

}  // namespace drawlet::strategy
