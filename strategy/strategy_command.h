// The strategy commands of drawlet-odds, as functions of their arguments and streams (the
// tool's main hands them over): `strategy` and the batch form of `hand` (`hand -`).
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include "odds.h"

namespace drawlet::strategy {

// `strategy [--table T] [--on U] [--length short|standard|full] [-]`: the arguments after the
// command's name. Returns the exit status (0, or 2 for bad input with one line on err).
int RunStrategyCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                       std::ostream& err);

// `hand -`: the best hold of each deal read from in, one deal a line:
// "<cards as given> | <cards kept, or none> | <exact value N/D>".
int RunHandBatch(const odds::PayTable& table, std::istream& in, std::ostream& out, std::ostream& err);

// The help text of both, for the tool's usage.
extern const char* const kStrategyUsage;

}  // namespace drawlet::strategy
