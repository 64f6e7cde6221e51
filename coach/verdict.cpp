// The verdict's words.
#include "verdict.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace drawlet::coach {

std::string WordsInside(std::string words) {
  if (words.size() > 1 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z')) {
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  }
  return words;
}

std::string CreditsText(ExactCredits credits) {
  // Two decimals, more where a cost that is there would round to nothing; ".00" goes only
  // from a whole number of credits.
  char buffer[64];
  const double value = credits.Value();
  for (int decimals = 2; decimals <= 12; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (credits.units == 0 || std::strtod(buffer, nullptr) != 0.0) break;
  }
  std::string text = buffer;
  if (credits.units % kUnitsPerCredit == 0) text.resize(text.find('.'));
  return text + (text == "1" ? " credit" : " credits");
}

namespace {

// A chart line as what the player held: "You held a pair (line 11)", "You held a full house or
// flush (hold all five; line 3)", "You drew five (line 18)".
std::string HeldText(const ChartLine& line) {
  const std::string number = "line " + std::to_string(line.number);
  std::string words = line.held.empty() ? "held " + WordsInside(line.words) : line.held;
  if (!words.empty() && words.back() == ')') {
    words.insert(words.size() - 1, "; " + number);
  } else {
    words += " (" + number + ")";
  }
  return "You " + words;
}

}  // namespace

std::string Verdict(const std::optional<ChartLine>& held, const std::string& heldWords,
                    const std::optional<ChartLine>& deciding, ExactCredits cost) {
  std::string text;
  if (held) {
    text = HeldText(*held);
  } else {
    text = "You held ";
    text += heldWords + " (no line: never the best hold)";
  }
  if (cost.units <= 0) return text + ": the best hold";
  if (deciding) {
    text += "; line " + std::to_string(deciding->number) + ", " + WordsInside(deciding->words) + ", stands higher";
  } else {
    text += "; a better hold stands higher";
  }
  return text + ": it cost " + CreditsText(cost);
}

}  // namespace drawlet::coach
