#pragma once

#include <string>
#include <vector>

// What loading a circuit file found that it could not use. Each such value was replaced by its
// default (a part without its section was left out), so that the rest of the file still counts;
// the window shows the report in one box, the batch mode on standard error.

enum class TLoadProblemKind {
  NotNumber,     // no number in the file's form nor the program's own number text, or not finite
  NotInteger,    // no whole 32-bit number
  Outside,       // a number outside the values the key allows
  NotAbove,      // a range's end that does not lie above its start (`low`)
  BadNodes,      // an output list the reader could take only in part
  MissingPart,   // PartCount counts a part whose [PartNN] section is not there
};

struct TLoadProblem {
  TLoadProblemKind kind;
  std::string section;
  std::string key;      // empty for a missing section
  std::string text;     // the value as the file holds it
  std::string low, high;  // Outside: the values the key allows
  std::string used;     // the value used instead, as the window shows it
};

using TLoadReport = std::vector<TLoadProblem>;

// One problem on one line: "[Part02] Value: „x“ ist keine gültige Zahl; es gilt 1,000k".
std::string LoadProblemText(const TLoadProblem& problem);

// The whole report: a headline naming the file, then one line per problem.
std::string LoadReportText(const std::string& fileName, const TLoadReport& report);
