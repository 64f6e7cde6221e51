// The classes of deals up to suit relabelling: the 2,598,960 deals are 134,459 classes, each
// listed once with the number of deals it stands for, so a whole table is worked out on about
// a twentieth of the deals. Built once, with the count tables, in a few milliseconds: the
// classes are listed directly, as the four suits' rank sets in falling order, with no deal
// ever put in its canonical form and looked up.
#include <algorithm>
#include <bit>

#include "classify.h"
#include "counting.h"

namespace drawlet::odds::detail {

std::vector<DealClass> DealClasses(int part, int parts) {
  // A deal up to suit relabelling is the multiset of its four suits' rank sets. Rank sets are
  // ordered by (size, value), descending; each class is listed once with its suits in that
  // order, and stands for 4! / (product of the factorials of its repeated rank sets) deals.
  std::vector<std::vector<unsigned>> bySize(6);
  for (unsigned m = 0; m <= kAllRanks; ++m) {
    if (Bits(m) <= 5) bySize[Bits(m)].push_back(m);
  }
  std::vector<DealClass> classes;
  classes.reserve(134459 / parts + 1024);
  std::array<unsigned, 4> suit{};
  auto emit = [&] {
    DealClass d{};
    int n = 0;
    for (int s = 0; s < 4; ++s) {
      for (unsigned ranks = suit[s]; ranks != 0; ranks &= ranks - 1) {
        d.cards[n++] = static_cast<std::uint8_t>(s * 13 + std::countr_zero(ranks));
      }
    }
    int weight = 24;
    for (int s = 0; s < 4;) {
      int e = s;
      while (e < 4 && suit[e] == suit[s]) ++e;
      for (int f = 2; f <= e - s; ++f) weight /= f;
      s = e;
    }
    d.weight = static_cast<std::uint8_t>(weight);
    classes.push_back(d);
  };
  // key(size, value) must not rise from one suit to the next.
  int firstSets = 0;
  auto fill = [&](auto&& self, int s, int left, int maxSize, unsigned maxValue) -> void {
    if (s == 4) {
      if (left == 0) emit();
      return;
    }
    for (int size = std::min(left, maxSize); size >= 0; --size) {
      if (size * (4 - s) < left) break;  // the rest could not hold what is left
      for (const unsigned m : bySize[size]) {
        if (size == maxSize && m > maxValue) break;
        // The first suit's rank sets are dealt out among the parts in turn.
        if (s == 0 && firstSets++ % parts != part) continue;
        suit[s] = m;
        self(self, s + 1, left - size, size, m);
      }
    }
  };
  fill(fill, 0, 5, 5, kAllRanks);
  return classes;
}

}  // namespace drawlet::odds::detail
