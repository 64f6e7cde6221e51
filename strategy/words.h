// The words of a chart: a pattern or a line of patterns as a player says it ("Four to a flush,
// 2 high cards"), how two holds of a line in one hand go, and the line as what a player did.
#pragma once

#include <string>
#include <vector>

#include "pattern.h"

namespace drawlet::strategy {

// One line of a chart: one kind of hold, over a contiguous range of one of its counts at most.
struct Line {
  std::vector<Pattern> patterns;  // in order of precedence inside the line
  std::string words;              // "Four to a flush, 1 to 3 high cards"
  std::string ties;  // how two holds of the line in one hand go: "higher cards first"; empty
                     // where a hand has at most one
  std::string held;  // the line as what a player did, after "You": "held a pair", "held three
                     // suited cards", "drew five"
  bool lowerFirst = false;  // two holds of one pattern: the lower cards are kept (else the higher)
};

// Players' words for a line of these patterns (same kind, one count running), and its ties.
// Any list is taken: an empty one makes a line with no words.
Line MakeLine(std::vector<Pattern> patterns, const PatternRules& rules, bool lowerFirst = false);

// Players' words for one pattern: "Four to a flush, 2 high cards".
std::string PatternWords(const Pattern& p, const PatternRules& rules);

}  // namespace drawlet::strategy
