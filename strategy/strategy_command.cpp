#include "strategy_command.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "carried.h"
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

int Bad(std::ostream& err, Form form, const std::string& why, long line = 0) {
  err << Complaint(why, form, 2, line) << '\n';
  return 2;
}

// Text from outside as a message quotes it: unsafe bytes escaped, a long one cut.
std::string Quoted(std::string_view text) { return odds::QuotedText(text); }

template <typename... Args>
std::string Format(const char* fmt, Args... args) {
  return odds::FormatText(fmt, args...);
}

std::string Payouts(const odds::PayTable& t) {
  std::string s;
  for (const auto p : t.pays) (s += s.empty() ? "" : ", ") += std::to_string(p);
  return s;
}

// ---- Deals read a line at a time ----

// No deal is written in more: a longer line is refused before it is all read.
constexpr std::size_t kLongestLine = 4096;

enum class Got { Line, TooLong, End };

// The next line of in, without its end ("\n", or "\r\n"). Before waiting for more input the
// answers so far are flushed, so a program that writes a deal and waits gets its answer.
Got NextLine(std::streambuf& in, std::ostream& out, std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (in.in_avail() <= 0) out.flush();
    const auto ch = in.sbumpc();
    if (std::char_traits<char>::eq_int_type(ch, std::char_traits<char>::eof())) return any ? Got::Line : Got::End;
    any = true;
    if (ch == '\n') break;
    if (line.size() == kLongestLine) return Got::TooLong;
    line.push_back(std::char_traits<char>::to_char_type(ch));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Got::Line;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One deal of batch input: the cards as given and their codes.
struct Deal {
  std::array<std::string, 5> words;  // (each a few characters: no allocation)
  std::array<CardCode, 5> cards{};
};

// Reads deals one by one, blank lines passed over (and counted).
class DealReader {
 public:
  DealReader(std::istream& in, std::ostream& out, std::ostream& err, Form form)
      : in_(*in.rdbuf()), out_(out), err_(err), form_(form) {}

  // The next deal; false at the end of the input (status 0) or at a bad line (status 2, its
  // complaint written).
  bool Next(Deal& deal) {
    for (;;) {
      const Got got = NextLine(in_, out_, line_);
      if (got == Got::End) return false;
      ++number_;
      if (got == Got::TooLong) {
        return Fail("longer than " + std::to_string(kLongestLine) + " bytes: '" + odds::ArgumentText(line_) + "'");
      }
      std::size_t count = 0;
      for (std::size_t i = 0; i < line_.size();) {
        while (i < line_.size() && IsSpace(line_[i])) ++i;
        if (i == line_.size()) break;
        const std::size_t start = i;
        while (i < line_.size() && !IsSpace(line_[i])) ++i;
        if (count < 5) deal.words[count].assign(line_, start, i - start);
        ++count;
      }
      if (count == 0) continue;
      if (count != 5) return Fail(HandSizeComplaint(count, line_));
      for (int i = 0; i < 5; ++i) {
        const auto card = odds::ParseCard(deal.words[i]);
        if (!card) return Fail("unknown card " + Quoted(deal.words[i]) + " (write cards like AS, KH, 10D, 2C)");
        for (int j = 0; j < i; ++j) {
          if (deal.cards[j] == *card) return Fail("the card " + odds::CardText(*card) + " is given twice");
        }
        deal.cards[i] = *card;
      }
      return true;
    }
  }

  // Whether the next line has yet to be read from the system (the input may wait for it).
  bool WouldWait() const { return in_.in_avail() <= 0; }

  // After the last deal: the complaint about the line that ended the input early, if any
  // (written after the answers to the lines before it), and the status.
  int Finish() {
    if (!complaint_.empty()) status_ = Bad(err_, form_, complaint_, number_);
    complaint_.clear();
    return status_;
  }

 private:
  bool Fail(const std::string& why) {
    complaint_ = "line " + std::to_string(number_) + ": " + why;
    return false;
  }

  std::streambuf& in_;
  std::ostream& out_;
  std::ostream& err_;
  Form form_;
  std::string line_;
  std::string complaint_;
  long number_ = 0;
  int status_ = 0;
};

// The answer to one deal: "<cards> | <kept> | <N/D>", or its JSON object's members.
std::string Answer(const Deal& d, const odds::HoldValue& h, Form form) {
  const auto sum = static_cast<std::uint64_t>(h.payoutSum);
  if (form == Form::Json) {
    std::string cards, kept;
    for (int i = 0; i < 5; ++i) {
      cards += (i == 0 ? "" : ", ") + odds::JsonText(d.words[i]);
      if (h.mask >> i & 1u) (kept += kept.empty() ? "" : ", ") += odds::JsonText(d.words[i]);
    }
    return "{\"cards\": [" + cards + "], \"kept\": [" + kept + "], \"value\": " + odds::ExactJson(sum, h.draws);
  }
  std::string s;
  for (const auto& w : d.words) (s += s.empty() ? "" : " ") += w;
  std::string kept;
  for (int i = 0; i < 5; ++i) {
    if (h.mask >> i & 1u) (kept += kept.empty() ? "" : " ") += d.words[i];
  }
  return s + " | " + (kept.empty() ? "none" : kept) + " | " + odds::FractionText(sum, h.draws);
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

// A chart and its figures as one JSON object.
std::string ChartJson(const Chart& chart, const ChartScore& score) {
  std::string lines;
  for (std::size_t l = 0; l < chart.lines.size(); ++l) {
    const Line& line = chart.lines[l];
    const LineFigures& f = score.lines[l];
    lines += Format("%s\n    {\"line\": %zu, \"hold\": ", l == 0 ? "" : ",", l + 1) + odds::JsonText(line.words);
    if (!line.ties.empty()) lines += ", \"ties\": " + odds::JsonText(line.ties);
    lines += Format(", \"value\": %.10f, \"deals\": %lld, \"decides_percent\": %.10f}", f.value,
                    static_cast<long long>(f.deals), f.DecidesPercent());
  }
  return "{\"length\": " + odds::JsonText(LengthName(chart.length)) + ", \"lines\": [" + lines + "\n  ],\n  \"return\": " +
         odds::ExactJson(score.numerator, score.denominator) +
         ", \"best_play\": " + odds::ExactJson(score.bestNumerator, score.bestDenominator) +
         Format(", \"loss_percent\": %.10f, \"loss_per_1000\": %.10f, \"misplayed_deals\": %lld, "
                "\"misplayed_percent\": %.10f}",
                score.LossPercent(), score.LossPer1000(), static_cast<long long>(score.misplayed),
                score.MisplayedPercent());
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

std::string Complaint(std::string_view why, Form form, int status, long line) {
  if (form == Form::Text) return "drawlet-odds: " + std::string(why);
  return "{\"error\": " + odds::JsonText(why) + Format(", \"status\": %d", status) +
         (line > 0 ? Format(", \"line\": %ld", line) : std::string()) + "}";
}

std::string HandSizeComplaint(std::size_t count, std::string_view given) {
  return "a hand is five cards, got " + std::to_string(count) + ": " + Quoted(given);
}

int RunHandBatch(const odds::PayTable& table, std::istream& in, std::ostream& out, std::ostream& err, Form form) {
  DealReader reader(in, out, err, form);
  const odds::Tables& tables = odds::SharedTables();
  const char* end = form == Form::Json ? "}\n" : "\n";
  for (Deal d; out && reader.Next(d);) out << Answer(d, odds::AnalyseHand(d.cards, table, &tables)[0], form) << end;
  return reader.Finish();
}

namespace {

// `strategy -`: the chart's hold of each deal, its value on `on` and its line. Deals are
// taken a block at a time (as many as have come, up to kBlock), decided on every core, and
// answered in their order; a block ends early when the next line has yet to come, so an
// answer never waits for a deal after it. The chart is made when the first deal has come
// (an empty input needs none).
int RunChartBatch(const odds::PayTable& table, const odds::PayTable& on, Length length, std::istream& in,
                  std::ostream& out, std::ostream& err, Form form) {
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kAlone = 64;  // fewer deals than this are decided on this thread
  const odds::Tables& tables = odds::SharedTables();
  DealReader reader(in, out, err, form);
  std::optional<ChartSet> set;
  std::vector<Deal> deals(kBlock);
  std::vector<std::string> answers(kBlock);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (bool more = true; more && out;) {
    std::size_t n = 0;
    while (n < kBlock && !(n > 0 && reader.WouldWait())) {
      if (!reader.Next(deals[n])) {
        more = false;
        break;
      }
      ++n;
    }
    if (n == 0) break;
    if (!set) set = ChartsOf(table, tables);
    const Chart& chart = set->Get(length);
    auto decide = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        const Deal& d = deals[i];
        const Decision decision = Decide(chart, d.cards, on, &tables);
        answers[i] = Answer(d, HoldOf(odds::AnalyseHand(d.cards, on, &tables), decision.mask), form) +
                     (form == Form::Json ? ", \"line\": " : " | line ") + std::to_string(decision.line + 1) +
                     (form == Form::Json ? "}\n" : "\n");
      }
    };
    if (n < kAlone || threads == 1) {
      decide(0, n);
    } else {
      std::vector<std::thread> helpers;
      for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(decide, n * t / threads, n * (t + 1) / threads);
      decide(0, n / threads);
      for (auto& h : helpers) h.join();
    }
    for (std::size_t i = 0; i < n && out; ++i) out << answers[i];
  }
  return reader.Finish();
}

}  // namespace

int RunStrategyCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  std::optional<std::string> tableText, onText, lengthText;
  bool batch = false, examples = false;
  Form form = Form::Text;
  // A complaint is JSON as soon as --json is anywhere among the arguments.
  for (const auto a : args) {
    if (a == "--json") form = Form::Json;
  }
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
        if (i + 1 == args.size()) return Bad(err, form, std::string(name) + " needs a value");
        value = std::string(args[++i]);
      } else {
        value = std::string(a.substr(name.size() + 1));
      }
      if (*into) return Bad(err, form, std::string(name) + " is given twice");
      *into = value;
    } else if (a == "-") {
      batch = true;
    } else if (a == "--json") {
    } else if (a == "--examples") {
      examples = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return Bad(err, form, "unknown option " + Quoted(a) + " (try --help)");
    } else {
      return Bad(err, form, "strategy takes no cards (give - to read deals from standard input), got " + Quoted(a));
    }
  }
  std::optional<Length> length;
  if (lengthText) {
    length = ParseLength(*lengthText);
    if (!length) return Bad(err, form, "--length: unknown length " + Quoted(*lengthText) + " (short, standard or full)");
  }
  std::string error;
  const auto table = odds::ParsePayTable(tableText.value_or("drawlet"), &error);
  if (!table) return Bad(err, form, "--table: " + error);
  std::optional<odds::PayTable> on = table;
  if (onText) {
    on = odds::ParsePayTable(*onText, &error);
    if (!on) return Bad(err, form, "--on: " + error);
  }
  if (batch && examples) return Bad(err, form, "--examples is for the charts, not for deals read from standard input");
  if (examples && form == Form::Json) return Bad(err, form, "--examples is for the charts as text, not with --json");
  if (batch) return RunChartBatch(*table, *on, length.value_or(Length::Full), in, out, err, form);
  const odds::Tables& tables = odds::SharedTables();
  const ChartSet set = ChartsOf(*table, tables);
  std::shared_ptr<const TableData> onData;
  if (onText) onData = BuildTableData(*on, set.charts[0].rules, tables);
  std::vector<std::string> summaries;
  if (form == Form::Json) out << "{\"table\": " << odds::TableJson(*table);
  if (form == Form::Json && onText) out << ", \"played_on\": " << odds::TableJson(*on);
  if (form == Form::Json) out << ",\n \"charts\": [";
  for (const Length l : kLengths) {
    if (length && *length != l) continue;
    const Chart& chart = set.Get(l);
    const ChartScore score = onData ? ScoreChart(chart, *onData) : set.ScoreOf(l);
    if (form == Form::Json) {
      out << (summaries.empty() ? "\n  " : ",\n  ") << ChartJson(chart, score);
    } else {
      PrintChart(chart, score, *on, out);
      if (examples) PrintExamples(chart, *on, &tables, out);
    }
    summaries.push_back(Summary(chart, score));
  }
  if (form == Form::Json) {
    out << "\n ]}\n";
    return 0;
  }
  for (const auto& s : summaries) out << s << '\n';
  return 0;
}

}  // namespace drawlet::strategy
