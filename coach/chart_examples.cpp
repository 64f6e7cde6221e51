/*
 * ExplainLater fills book.explained with a closure that keeps the chart set alive and holds one
 * shared once_flag. The first call, from any thread, builds the ChartExplained, either from the
 * carried explanation or by strategy::Explain on *on. Every later call returns that same object.
 */
#include "chart_examples.h"

#include <mutex>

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

void ExplainLater(ChartBook& book, std::shared_ptr<const strategy::ChartSet> set, strategy::Length l,
                  const odds::PayTable* on, std::optional<strategy::ChartExplanation> carried) {
  struct Later {
    std::once_flag once;
    ChartExplained explained;
  };
  // The shared_ptr lets copies of the std::function share one result and one once_flag, since a
  // once_flag cannot be copied.
  auto later = std::make_shared<Later>();
  book.explained = [later, set = std::move(set), l, on, carried = std::move(carried)]() -> const ChartExplained& {
    std::call_once(later->once, [&] {
      const strategy::ChartExplanation from = carried ? *carried : strategy::Explain(set->Get(l), *on);
      for (const auto& e : from.examples) {
        later->explained.examples.push_back(e ? std::optional<ChartExample>(From(*e)) : std::nullopt);
      }
      for (const strategy::WordNote& n : from.words) {
        later->explained.words.push_back({n.word, n.meaning, From(n.example), n.shows});
      }
    });
    return later->explained;
  };
}

}  // namespace drawlet::coach
