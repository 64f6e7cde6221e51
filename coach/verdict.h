// The verdict after the draw, in the chart's words: "You held a pair (line 11); line 4, four
// to a flush, stands higher: it cost 7.82 credits".
#pragma once

#include <optional>
#include <string>

#include "chart_lines.h"
#include "credits.h"

namespace drawlet::coach {

// held: the line the drawn hold belongs to (nullopt: on no line), described by `heldWords`
// when it is on none ("three cards"); deciding: the line that decides the hand; cost: what the
// hold gave away at the stake (0 or less: it was a best hold).
std::string Verdict(const std::optional<ChartLine>& held, const std::string& heldWords,
                    const std::optional<ChartLine>& deciding, ExactCredits cost);

// A chart line's words inside a sentence: "Four to a flush" -> "four to a flush" (a word in
// capitals, "RF", stays).
std::string WordsInside(std::string words);

// "7.82 credits", "1 credit", "0.004 credits": two decimals, more where a cost would show as
// none, and none for a whole number of credits.
std::string CreditsText(ExactCredits credits);

}  // namespace drawlet::coach
