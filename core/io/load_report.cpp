/*
 * Turns the problems met while loading a file into display text, one line for each problem under a
 * headline that names the file.
 */
#include "core/io/load_report.h"

#include "core/base/messages.h"

std::string LoadProblemText(const TLoadProblem& problem) {
  std::string text = "[" + problem.section + "]";
  // A missing section has no key, value or replacement to quote, so its line ends here; its case
  // in the switch is there for completeness.
  if (problem.kind == TLoadProblemKind::MissingPart) return text + " " + msg::kProblemMissingPart;
  text += " " + problem.key + ": \u201E" + problem.text + "\u201C ";
  switch (problem.kind) {
    case TLoadProblemKind::NotNumber: text += msg::kProblemNotNumber; break;
    case TLoadProblemKind::NotInteger: text += msg::kProblemNotInteger; break;
    case TLoadProblemKind::Outside:
      text += msg::kProblemOutside + problem.low + msg::kProblemAnd + problem.high;
      break;
    case TLoadProblemKind::NotAbove: text += msg::kProblemNotAbove + problem.low; break;
    case TLoadProblemKind::BadNodes: text += msg::kProblemBadNodes; break;
    case TLoadProblemKind::MissingPart: break;
  }
  return text + "; " + msg::kProblemUsed + " " + problem.used;
}

std::string LoadReportText(const std::string& fileName, const TLoadReport& report) {
  std::string text = msg::Format(msg::kLoadProblems, fileName);
  // The full stop is added here because LoadProblemText gives its line without one.
  for (const TLoadProblem& problem : report) text += "\n" + LoadProblemText(problem) + ".";
  return text;
}
