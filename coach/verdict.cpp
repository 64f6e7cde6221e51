// The verdict's words.
#include "verdict.h"

#include <cmath>
#include <cstdio>

namespace drawlet::coach {

std::string WordsInside(std::string words) {
  if (words.size() > 1 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z')) {
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  }
  return words;
}

std::string CreditsText(double credits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", credits);
  std::string text = buffer;
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
  return text + (text == "1" ? " credit" : " credits");
}

std::string Verdict(const std::optional<ChartLine>& held, const std::string& heldWords,
                    const std::optional<ChartLine>& deciding, ExactCredits cost) {
  std::string text = "You held ";
  if (held) {
    text += WordsInside(held->words) + " (line " + std::to_string(held->number) + ")";
  } else {
    text += heldWords + " (no line: never the best hold)";
  }
  if (cost.units <= 0) return text + ": the best hold";
  if (deciding) {
    text += "; line " + std::to_string(deciding->number) + ", " + WordsInside(deciding->words) + ", stands higher";
  } else {
    text += "; a better hold stands higher";
  }
  return text + ": it cost " + CreditsText(cost.Value());
}

}  // namespace drawlet::coach
