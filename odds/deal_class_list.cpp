#include "deal_class_list.h"

#include <array>
#include <thread>

#include "odds_detail.h"

namespace drawlet::odds {

const std::vector<DealClassCards>& AllDealClasses() {
  // Made once and never freed: work still running on another thread as the program ends (the
  // Odds window's charts are never waited for) may still read it.
  static const std::vector<DealClassCards>* const classes = new std::vector<DealClassCards>([] {
    // Two halves at once, as the engine's own tables build them.
    std::vector<detail::DealClass> second;
    std::thread other([&] { second = detail::DealClasses(1, 2); });
    const std::vector<detail::DealClass> first = detail::DealClasses(0, 2);
    other.join();
    std::vector<DealClassCards> all;
    all.reserve(first.size() + second.size());
    for (const auto* part : std::array<const std::vector<detail::DealClass>*, 2>{&first, &second}) {
      for (const detail::DealClass& d : *part) {
        DealClassCards c{};
        for (int i = 0; i < 5; ++i) c.cards[i] = static_cast<CardCode>(d.cards[i] + 1);
        c.weight = d.weight;
        all.push_back(c);
      }
    }
    return all;
  }());
  return *classes;
}

}  // namespace drawlet::odds
