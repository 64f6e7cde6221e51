// The strategy commands of drawlet-odds, as functions of their arguments and streams (the
// tool's main hands them over): `strategy` and the batch form of `hand` (`hand -`).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "odds.h"

namespace drawlet::strategy {

// How a command answers: as text for people, or as JSON for programs (--json): one
// document, or for the batch forms one object a line (JSON Lines).
enum class Form { Text, Json };

// `strategy [--table T] [--on U] [--length short|standard|full] [--json] [-]`: the arguments
// after the command's name. Returns the exit status (0, or 2 for bad input with one line on
// err). Answers stop as soon as out fails; the caller says why.
int RunStrategyCommand(const std::vector<std::string_view>& args, std::istream& in, std::ostream& out,
                       std::ostream& err);

// `hand -`: the best hold of each deal read from in, one deal a line:
// "<cards as given> | <cards kept, or none> | <exact value N/D>". Each answer goes out as its
// line is read (out is flushed whenever the next line has yet to come); a bad line ends it
// with status 2 and one line on err, after the answers to the lines before it.
int RunHandBatch(const odds::PayTable& table, std::istream& in, std::ostream& out, std::ostream& err,
                 Form form = Form::Text);

// The one line of a complaint on standard error: "drawlet-odds: <why>", or as JSON
// {"error": "<why>", "status": 2}, with "line": N for a line of batch input (N > 0).
std::string Complaint(std::string_view why, Form form, int status = 2, long line = 0);

// "a hand is five cards, got 4: 'AS KH 10D 9C'": the words given, quoted.
std::string HandSizeComplaint(std::size_t count, std::string_view given);

// The help text of both, for the tool's usage.
extern const char* const kStrategyUsage;

}  // namespace drawlet::strategy
