// The Odds window's words for cards, holds and figures.
#include "hold_text.h"

#include <QStringList>

#include "card_names.h"
#include "table_widgets.h"  // CardAccessibleName

namespace drawlet::ui {

namespace {

// Shifts before masking, so bit `position` decides: bit 0 is the hand's first card, and mask
// 0b00101 holds the first and third cards.
bool Held(std::uint8_t mask, int position) { return (mask >> position & 1u) != 0; }

}  // namespace

QString ShortCardName(CardCode code) { return QString::fromStdString(SymbolCardName(code)); }

QString ShortHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  QStringList names;
  for (int i = 0; i < kHandSize; ++i) {
    // Names follow the hand's order, whatever order the bits were set in.
    if (Held(mask, i)) names << ShortCardName(hand[static_cast<std::size_t>(i)]);
  }
  return names.isEmpty() ? QStringLiteral("nothing") : names.join(QLatin1Char(' '));
}

QString LongHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask) {
  QStringList names;
  for (int i = 0; i < kHandSize; ++i) {
    if (Held(mask, i)) names << CardAccessibleName(hand[static_cast<std::size_t>(i)], false);
  }
  return names.isEmpty() ? QStringLiteral("nothing (draw five)") : names.join(QStringLiteral(", "));
}

QString CreditsText(double credits, int decimals) {
  QString text = QString::number(credits, 'f', decimals);
  // No "-0.00" for a value that rounds to nothing.
  if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2) text.remove(0, 1);
  if (text.startsWith(QLatin1Char('-'))) text.replace(0, 1, QChar(u'\u2212'));
  return text;
}

QString SomeCreditsText(double credits, bool something) {
  int decimals = 2;
  while (something && decimals < 12 && CreditsText(credits, decimals).toDouble() == 0.0) ++decimals;
  return CreditsText(credits, decimals);
}

QString Percent(double value) { return QString::number(value, 'f', 2) + QLatin1Char('%'); }

QString RankText(const session::RankedHolds& holds, int row) {
  const auto i = static_cast<std::size_t>(row);
  // `rank` and `shared` are read at the same index, so they run parallel to the rows.
  return QString::number(holds.rank[i]) + (holds.shared[i] ? QStringLiteral("=") : QString());
}

QString BestHoldsText(const session::RankedHolds& holds) {
  QStringList best;
  // Only the leading run of rank-1 rows counts: the loop ends at the first row of another rank,
  // and yields "" if row 0 is not ranked 1.
  for (std::size_t row = 0; row < holds.holds.size() && holds.rank[row] == 1; ++row) {
    best << ShortHoldText(holds.hand, holds.holds[row].mask);
  }
  return best.join(QStringLiteral(" or "));
}

}  // namespace drawlet::ui
