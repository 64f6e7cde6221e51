#include "carried_explanation.h"

#include <algorithm>
#include <sstream>

namespace drawlet::strategy {

namespace {

void WriteExample(std::ostream& out, const Example& e) {
  for (std::size_t i = 0; i < e.hand.size(); ++i) out << (i ? "," : "") << e.hand[i];
  out << ':' << e.kept;
}

std::optional<Example> ReadExample(const std::string& token) {
  Example e;
  std::istringstream in(token);
  char separator = 0;
  for (std::size_t i = 0; i < e.hand.size(); ++i) {
    if (!(in >> e.hand[i]) || e.hand[i] < 1 || e.hand[i] > 52 || !in.get(separator) ||
        separator != (i + 1 < e.hand.size() ? ',' : ':')) {
      return std::nullopt;
    }
  }
  if (!(in >> e.kept) || e.kept >= 32 || in.get(separator)) return std::nullopt;
  std::array<CardCode, 5> sorted = e.hand;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;  // a card twice
  return e;
}

// "a\tb\tc" into its parts.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = text.find('\t', from)) != std::string::npos; from = tab + 1) {
    fields.push_back(text.substr(from, tab - from));
  }
  fields.push_back(text.substr(from));
  return fields;
}

}  // namespace

ChartExplanation Explain(const Chart& chart, const odds::PayTable& on) {
  ChartExplanation out;
  out.examples = LineExamples(chart, on);
  out.words = ChartWords(chart, out.examples, on);
  return out;
}

std::string CarriedExplanationText(const ChartSet& set) {
  std::ostringstream out;
  for (const Length l : kLengths) {
    const ChartExplanation explained = Explain(set.Get(l), set.Get(l).table);
    out << "examples " << LengthName(l) << ' ' << explained.examples.size();
    for (const std::optional<Example>& e : explained.examples) {
      out << ' ';
      if (e) {
        WriteExample(out, *e);
      } else {
        out << '-';
      }
    }
    out << '\n';
    for (const WordNote& w : explained.words) {
      out << "word " << LengthName(l) << ' ';
      WriteExample(out, w.example);
      out << '\t' << w.word << '\t' << w.meaning << '\t' << w.shows << '\n';
    }
  }
  return out.str();
}

std::optional<ChartExplanation> ReadCarriedExplanation(std::string_view text, const Chart& chart) {
  const std::string_view wanted = LengthName(chart.length);
  std::istringstream lines{std::string(text)};
  std::optional<ChartExplanation> found;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> fields = Fields(line);
    std::istringstream in(fields.front());
    std::string kind, length;
    if (!(in >> kind >> length)) return std::nullopt;
    const bool ours = length == wanted;
    if (kind == "examples" && fields.size() == 1) {
      std::size_t count = 0;
      if (!(in >> count) || count > 1000) return std::nullopt;
      ChartExplanation explained;
      for (std::size_t i = 0; i < count; ++i) {
        std::string token;
        if (!(in >> token)) return std::nullopt;
        std::optional<Example> e;
        if (token != "-" && !(e = ReadExample(token))) return std::nullopt;
        explained.examples.push_back(e);
      }
      std::string more;
      if (in >> more) return std::nullopt;
      if (ours) {
        if (found || count != chart.lines.size()) return std::nullopt;
        found = std::move(explained);
      }
    } else if (kind == "word" && fields.size() == 4) {
      std::string token, more;
      if (!(in >> token) || (in >> more)) return std::nullopt;
      const std::optional<Example> e = ReadExample(token);
      if (!e || fields[1].empty()) return std::nullopt;
      if (ours) {
        if (!found) return std::nullopt;  // a chart's words come after its examples
        found->words.push_back({fields[1], fields[2], *e, fields[3]});
      }
    } else {
      return std::nullopt;
    }
  }
  return found;
}

}  // namespace drawlet::strategy
