#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a SPICE netlist as the reader takes them: the first line the title, "+" lines
// joined to the line they continue, comments after ";" or a blank and "$" split off, nothing after
// .end.

struct TNetlistLine {
  int Number;           // 1-based, of its first line in the text
  std::string Code;     // without the comment; for a comment line the text after "*"
  std::string Comment;  // after ";" or "$", of every line joined
  bool IsComment;       // a line starting with "*"
};

struct TNetlistLines {
  std::string Title;
  std::vector<TNetlistLine> Lines;  // without blank lines
  std::vector<int> LoneContinuations;  // "+" lines with no line before them to continue
};

TNetlistLines SplitNetlist(std::string_view text);

// The words of a line: blanks, tabs and commas separate them; "a = b" is the one word "a=b".
std::vector<std::string> Tokens(std::string_view code);

// A line in one form for comparing: words in lower case, one blank between them; ".ends" without
// the name it may repeat.
std::string NormalizedLine(const std::vector<std::string>& tokens);
// The normalized lines of a text without a title, comment lines left out.
std::vector<std::string> NormalizedLines(std::string_view text);

// A node voltage named in an output command: v(2), vm(out), vdb(3,0).
struct TNodeVoltage {
  std::string Text;                // as written, "v(2,3)"
  std::vector<std::string> Nodes;  // one or two names
};

std::vector<TNodeVoltage> NodeVoltages(std::string_view code);
