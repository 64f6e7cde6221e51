#include "chart_examples.h"

#include "examples.h"

namespace drawlet::coach {

namespace {

ChartExample From(const strategy::Example& e) {
  ChartExample out;
  out.hand = e.hand;
  out.kept = static_cast<std::uint8_t>(e.kept);
  return out;
}

}  // namespace

void AddExamples(ChartBook& book, const strategy::Chart& chart, const odds::PayTable& on, const odds::Tables& tables) {
  const auto examples = strategy::LineExamples(chart, on, &tables);
  book.examples.clear();
  for (const auto& e : examples) book.examples.push_back(e ? std::optional<ChartExample>(From(*e)) : std::nullopt);
  book.words.clear();
  for (const strategy::WordNote& n : strategy::ChartWords(chart, examples, on, &tables)) {
    book.words.push_back({n.word, n.meaning, From(n.example), n.shows});
  }
}

}  // namespace drawlet::coach
