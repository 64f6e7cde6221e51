/*
 * Writes and reads a text form of chart explanations. CarriedExplanationText calls Explain on each
 * chart of the set in kLengths order and writes one examples line, then that chart's word lines.
 * ReadCarriedExplanation checks every line of such text but keeps only those naming the given
 * chart's length. Each line is cut at tabs by Fields and its first field at spaces by Words, and
 * hands are parsed by ReadExample on top of ReadNumber.
 */
#include "carried_explanation.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace drawlet::strategy {

namespace {

// Five card codes joined by commas, a colon, then the kept mask, as in 40,27,14,1,52:15.
void WriteExample(std::ostream& out, const Example& e) {
  for (std::size_t i = 0; i < e.hand.size(); ++i) out << (i ? "," : "") << e.hand[i];
  out << ':' << e.kept;
}

// A whole number of `text` from `at` on, digits only: where it ends, or nothing.
template <typename T>
std::optional<T> ReadNumber(std::string_view text, std::size_t& at) {
  // std::from_chars takes no leading spaces or plus sign, and a value too large for T is an error,
  // so both give nothing; at moves only on success.
  T value{};
  const char* begin = text.data() + at;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (error != std::errc() || end == begin) return std::nullopt;
  at += static_cast<std::size_t>(end - begin);
  return value;
}

// "c1,c2,c3,c4,c5:kept".
std::optional<Example> ReadExample(std::string_view token) {
  // Each card must be 1 to 52 and be followed by a comma, the fifth by a colon; the mask must be
  // below 32 and end the token. A sorted copy catches a repeated card, so 1,1,3,4,5:0 fails.
  Example e;
  std::size_t at = 0;
  for (std::size_t i = 0; i < e.hand.size(); ++i) {
    const std::optional<CardCode> card = ReadNumber<CardCode>(token, at);
    if (!card || *card < 1 || *card > 52 || at >= token.size() || token[at] != (i + 1 < e.hand.size() ? ',' : ':')) {
      return std::nullopt;
    }
    e.hand[i] = *card;
    ++at;
  }
  const std::optional<unsigned> kept = ReadNumber<unsigned>(token, at);
  if (!kept || *kept >= 32 || at != token.size()) return std::nullopt;
  e.kept = *kept;
  std::array<CardCode, 5> sorted = e.hand;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;  // a card twice
  return e;
}

// "a\tb\tc" into its parts.
std::vector<std::string_view> Fields(std::string_view text) {
  // Always gives at least one field: empty text gives one empty field, and a trailing tab gives an
  // empty last one.
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = text.find('\t', from)) != std::string_view::npos; from = tab + 1) {
    fields.push_back(text.substr(from, tab - from));
  }
  fields.push_back(text.substr(from));
  return fields;
}

// The words of `text` parted by spaces.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

ChartExplanation Explain(const Chart& chart, const odds::PayTable& on) {
  ChartExplanation out;
  // Examples come first because ChartWords takes them.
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
      // The reader cuts at tabs and line ends, so a word, meaning or shows text holding either
      // would not read back as written.
      out << '\t' << w.word << '\t' << w.meaning << '\t' << w.shows << '\n';
    }
  }
  return out.str();
}

std::optional<ChartExplanation> ReadCarriedExplanation(std::string_view text, const Chart& chart) {
  // Every line is checked, even for other lengths, so any malformed line, an empty one in the
  // middle included, gives nullopt; a final line end is fine since the loop stops at the text's
  // end. Also nullopt when the chart has no examples line.
  const std::string_view wanted = LengthName(chart.length);
  std::optional<ChartExplanation> found;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a copy with Windows line ends
    const std::vector<std::string_view> fields = Fields(line);
    const std::vector<std::string_view> words = Words(fields.front());
    if (words.size() < 2) return std::nullopt;
    const std::string_view kind = words[0];
    const bool ours = words[1] == wanted;
    if (kind == "examples" && fields.size() == 1) {
      std::size_t at = 0;
      const std::optional<std::size_t> count = words.size() > 2 ? ReadNumber<std::size_t>(words[2], at) : std::nullopt;
      // The count must be plain digits, and the line must hold exactly that many hand tokens.
      if (!count || at != words[2].size() || *count > 1000 || words.size() != 3 + *count) return std::nullopt;
      ChartExplanation explained;
      for (std::size_t i = 0; i < *count; ++i) {
        const std::string_view token = words[3 + i];
        std::optional<Example> e;
        // A - is kept as an empty example, for a line that decides no deal.
        if (token != "-" && !(e = ReadExample(token))) return std::nullopt;
        explained.examples.push_back(e);
      }
      if (ours) {
        // A second examples line for the chart, or a count other than its line count, is refused.
        if (found || *count != chart.lines.size()) return std::nullopt;
        found = std::move(explained);
      }
    } else if (kind == "word" && fields.size() == 4) {
      if (words.size() != 3) return std::nullopt;
      const std::optional<Example> e = ReadExample(words[2]);
      if (!e || fields[1].empty()) return std::nullopt;
      if (ours) {
        if (!found) return std::nullopt;  // a chart's words come after its examples
        found->words.push_back({std::string(fields[1]), std::string(fields[2]), *e, std::string(fields[3])});
      }
    } else {
      return std::nullopt;
    }
  }
  return found;
}

}  // namespace drawlet::strategy
