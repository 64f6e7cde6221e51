// The pay tables: the presets, one line each in kPresets, and the custom tables written as
// eleven payouts on the command line. Read once per table, never per hand or per deal.
#include <charconv>
#include <string>
#include <system_error>

#include "odds.h"

namespace drawlet::odds {

namespace {

// This game's own rates by category: the core's pay table, read through the hand codes.
constexpr Payouts::Array GamePays() {
  Payouts::Array pays{};
  for (int c = 0; c < kCategories; ++c) {
    const int code = HandCodeOf(Category(c));
    pays[c] = code == 0 ? 0 : kPayRates[code - 1];
  }
  return pays;
}

struct PresetRow {
  std::string_view name;
  Payouts::Array pays;
};
// The presets, in the order --help lists them; the first is this game's table and the default.
// A new table is one more line; the man page's list is held to this one by the odds.cli test.
constexpr PresetRow kPresets[] = {
    {"drawlet", GamePays()},
    {"jacks-9-6", {800, 50, 25, 9, 6, 4, 3, 2, 1, 0, 0}},
    {"jacks-8-5", {800, 50, 25, 8, 5, 4, 3, 2, 1, 0, 0}},
};
constexpr bool AllWithinBounds() {
  for (const PresetRow& row : kPresets) {
    if (!Payouts::Checked(row.pays)) return false;
  }
  return true;
}
static_assert(AllWithinBounds(), "a preset's payout is outside 0..kMaxPayout");

}  // namespace

std::vector<std::string_view> PresetNames() {
  std::vector<std::string_view> names;
  for (const PresetRow& row : kPresets) names.push_back(row.name);
  return names;
}

std::optional<PayTable> Preset(std::string_view name) {
  for (const PresetRow& row : kPresets) {
    if (row.name == name) return PayTable{std::string(name), *Payouts::Checked(row.pays)};
  }
  return std::nullopt;
}

std::optional<PayTable> ParsePayTable(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PayTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (auto preset = Preset(text)) return preset;
  // A list has commas, or is a lone number (then of the wrong count); anything else is a name.
  const bool list = text.find(',') != std::string_view::npos ||
                    (!text.empty() && text.find_first_not_of("0123456789- ") == std::string_view::npos);
  if (!list) {
    std::string names;
    for (auto n : PresetNames()) names += (names.empty() ? "" : ", ") + std::string(n);
    return fail("unknown table " + QuotedText(text) + " (a preset: " + names +
                "; or eleven comma-separated payouts)");
  }
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != kCategories) {
    return fail("a table is eleven comma-separated payouts, got " + std::to_string(fields.size()));
  }
  Payouts::Array pays{};
  for (int i = 0; i < kCategories; ++i) {
    std::string_view f = fields[i];
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    const std::string which = "payout " + std::to_string(i + 1) + " (" + std::string(CategoryName(Category(i))) + ")";
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    if (f.empty() || ec == std::errc::invalid_argument || end != f.data() + f.size()) {
      return fail(which + " is not a whole number: " + QuotedText(f));
    }
    // Out of range is below -2^63 when the number has a minus sign, above 2^63 - 1 otherwise.
    const bool negative = ec == std::errc::result_out_of_range ? f.front() == '-' : v < 0;
    if (negative) return fail(which + " is negative: " + QuotedText(f));
    // Values are kept exactly in 64 bits: a payout of more than this could overflow them.
    if (ec == std::errc::result_out_of_range || v > kMaxPayout) {
      return fail(which + " is larger than " + std::to_string(kMaxPayout));
    }
    pays[i] = v;
  }
  return PayTable{"custom", *Payouts::Checked(pays)};
}

}  // namespace drawlet::odds
