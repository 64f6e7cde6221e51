// The Odds window's words for cards, holds and figures, for every one of its panels.
//
// Two rules write credits, each for its place: ui::CreditsText writes a figure with the
// decimals its list or panel chose (the holds list picks the fewest that tell its values
// apart, session::DistinctDecimals), for columns and lines of figures; coach::CreditsText
// (verdict.h) writes a cost alone inside a sentence, "7.82 credits", "1 credit", with its unit.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "game_state.h"
#include "odds_figures.h"

namespace drawlet::ui {

// "A♠", "10♥": a card's short name.
QString ShortCardName(CardCode code);
// "A♠ K♠" for the held cards of a hand, "nothing" for none.
QString ShortHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// "Ace of Spades, King of Spades", or "nothing (draw five)".
QString LongHoldText(std::span<const CardCode, kHandSize> hand, std::uint8_t mask);
// Credits with `decimals` decimals; "-" for a negative sign is the minus sign.
QString CreditsText(double credits, int decimals = 2);
// Two decimals, more while a figure that is not nothing (`something`) would read as 0.00.
QString SomeCreditsText(double credits, bool something);
// "12.34%": a share as the window shows one.
QString Percent(double value);
// "1", or "1=" for a rank shared by holds of exactly the same value.
QString RankText(const session::RankedHolds& holds, int row);
// The best holds, "A♠ K♠", or "A♠ K♠ or A♠ K♠ Q♠" when several share the first rank.
QString BestHoldsText(const session::RankedHolds& holds);

}  // namespace drawlet::ui
