/*
 * Cuts SPICE netlist text into logical lines and words. SplitNetlist walks the text once,
 * separating title, comments and code and folding continuations into the line they belong to.
 * Tokens then breaks a code line into words, and NormalizedLines uses both to bring a text into a
 * comparable form. NodeVoltages scans a command by itself and uses Tokens for the names inside the
 * brackets. The results own their strings, so the text need not outlive them.
 */
#include "core/io/netlist_lines.h"

#include "core/base/text_scan.h"

namespace {

// "\n" is absent because SplitNetlist cuts there; "\r" is included so that trimming removes it
// from Windows line ends.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Where the comment of a line starts: at ";", or at "$" after a blank; npos for none.
std::size_t CommentStart(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A "$" within a word belongs to the word: "a$b" has no comment, "1k $ load" has one.
    if (line[i] == ';' || (line[i] == '$' && i > 0 && IsSpace(line[i - 1]))) return i;
  }
  return std::string_view::npos;
}

void Append(std::string& to, std::string_view text) {
  if (text.empty()) return;
  if (!to.empty()) to += ' ';
  to += text;
}

// The whole first word is compared, so ".ends" and ".endc" do not end the text.
bool IsEnd(std::string_view code) {
  const std::vector<std::string> tokens = Tokens(code);
  return !tokens.empty() && AsciiLower(tokens[0]) == ".end";
}

}  // namespace

TNetlistLines SplitNetlist(std::string_view text) {
  TNetlistLines result;
  int number = 0;
  std::size_t last = 0;  // 1 + the index of the last line that is no comment, for "+" lines
  while (!text.empty() || number == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (++number == 1) {
      result.Title = line;
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == '*') {
      // `last` stays as it is, so a "+" line after a comment line still continues the code before
      // it.
      result.Lines.push_back({number, std::string(Trim(line.substr(1))), "", true});
      continue;
    }
    const std::size_t comment = CommentStart(line);
    const std::string_view code = Trim(line.substr(0, comment));
    const std::string_view remark =
        comment == std::string_view::npos ? std::string_view() : Trim(line.substr(comment + 1));
    // A line with nothing but a remark comes here too; it is kept with empty code and can itself
    // be continued.
    if (code.empty() || code[0] != '+') {
      if (IsEnd(code)) break;
      result.Lines.push_back({number, std::string(code), std::string(remark), false});
      last = result.Lines.size();
    } else if (last == 0) {
      result.LoneContinuations.push_back(number);
    } else {
      Append(result.Lines[last - 1].Code, Trim(code.substr(1)));
      Append(result.Lines[last - 1].Comment, remark);
    }
  }
  return result;
}

// Words are glued at "=" as they are finished. For "A = 100k", "A" is stored, "=" is appended to
// it and sets `joining`, and "100k" is then added to make "A=100k".
std::vector<std::string> Tokens(std::string_view code) {
  std::vector<std::string> words;
  std::string word;
  bool joining = false;  // the word before ended at "=", or "=" stood alone
  const auto finish = [&] {
    if (word.empty()) return;
    if (joining && !words.empty()) {
      words.back() += word;
    } else {
      words.push_back(word);
    }
    joining = word.back() == '=';
    word.clear();
  };
  for (const char c : code) {
    if (IsSpace(c) || c == ',') {
      finish();
    } else if (c == '=' && word.empty() && !words.empty()) {
      words.back() += '=';
      joining = true;
    } else {
      word += c;
    }
  }
  finish();
  return words;
}

std::string NormalizedLine(const std::vector<std::string>& tokens) {
  std::string line;
  for (const std::string& token : tokens) {
    Append(line, AsciiLower(token));
    if (line == ".ends") break;
  }
  return line;
}

std::vector<std::string> NormalizedLines(std::string_view text) {
  std::vector<std::string> lines;
  // The added newline supplies an empty title; without it the first line of the text would be
  // swallowed as one.
  for (const TNetlistLine& line : SplitNetlist("\n" + std::string(text)).Lines) {
    if (!line.IsComment) lines.push_back(NormalizedLine(Tokens(line.Code)));
  }
  return lines;
}

std::vector<TNodeVoltage> NodeVoltages(std::string_view code) {
  std::vector<TNodeVoltage> voltages;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // The "v" must begin a word, so the one in "mv(2)" does not count.
    if (AsciiLower(code[i]) != 'v' || (i > 0 && !IsSpace(code[i - 1]) && code[i - 1] != ',')) {
      continue;
    }
    std::size_t open = i + 1;
    while (open < code.size() && IsAsciiLetter(code[open])) ++open;
    const std::size_t close = code.find(')', open);
    if (open >= code.size() || code[open] != '(' || close == std::string_view::npos) continue;
    TNodeVoltage voltage{std::string(code.substr(i, close + 1 - i)), {}};
    for (std::string& node : Tokens(code.substr(open + 1, close - open - 1))) {
      voltage.Nodes.push_back(std::move(node));
    }
    if (voltage.Nodes.size() == 1 || voltage.Nodes.size() == 2) voltages.push_back(voltage);
    // Goes on behind the bracket, so nothing inside it is taken for a voltage of its own.
    i = close;
  }
  return voltages;
}
