/*
 * Turns SPICE netlist text into a circuit, starting from a base circuit and replacing what the
 * text gives. TReader first reads each line into raw parts, node references and pending settings.
 * When all lines are read, MapNodes gives the names their numbers, and BuildParts, SetVariable and
 * SetNodes fill the circuit, each relying on the steps before it. Errors are collected, at most
 * one for a line, instead of being thrown; with any error the caller gets the base circuit back
 * together with the list.
 */
#include "core/io/netlist_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/base/messages.h"
#include "core/base/text_scan.h"
#include "core/io/netlist_lines.h"
#include "core/io/netlist_messages.h"
#include "core/io/netlist_writer.h"
#include "core/io/spice_number.h"

namespace {

constexpr int kMaxPartNumber = 998;  // the part dialog's limit
// A message quotes what it is about; a word of a megabyte is shown by its start.
constexpr std::size_t kLongestQuote = 40;
// These two limits serve MeantMega: a value with an upper-case M below 1 ohm or 1 fF is refused.
constexpr double kLeastResistance = 1;
constexpr double kLeastCapacitance = 1E-15;

// The message with the text it is about, a long one cut short, not within a character.
std::string Say(const char* message, const std::string& about) {
  // Counted in bytes. The loop steps back while the byte at the cut is a UTF-8 continuation byte:
  // with a two-byte character at bytes 39 and 40, `length` drops from 40 to 39 and the character
  // is left out whole.
  std::size_t length = kLongestQuote;
  if (about.size() <= length) return msg::Format(message, about);
  while (length > 0 && (static_cast<unsigned char>(about[length]) & 0xC0) == 0x80) --length;
  return msg::Format(message, about.substr(0, length) + "…");
}

// A value SPICE reads as milli where the part shows that mega was meant.
bool MeantMega(TPartType type, const std::string& token, double value) {
  // "1M" on a resistor is 0.001 and is refused, while "1m" is taken as meant. "1MEG" has the
  // capital too, but its value lies far above the limit. Inductors are not checked.
  if (!HasUpperM(token)) return false;
  return (type == TPartType::ptR && std::abs(value) < kLeastResistance) ||
         (type == TPartType::ptC && std::abs(value) < kLeastCapacitance);
}

// Expects a key in lower case; callers lower a name before they ask.
bool IsGround(const std::string& key) { return key == "0" || key == "gnd"; }

bool AllDigits(std::string_view text) {
  // std::all_of is true for an empty range, so the empty text has to be ruled out first.
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The number a part's name gives it (R12, XOP2, E3), 0 for a name without one.
int NameNumber(const std::string& key) {
  // Tokens gives no empty words, so the key has a first letter to skip.
  std::string_view rest = std::string_view(key).substr(1);
  if ((key[0] == 'x' || key[0] == 'e') && StartsWith(rest, "op")) rest.remove_prefix(2);
  // Three digits at most keep std::stoi from overflowing. "r12" gives 12 and "xop2" gives 2;
  // "r0012" is too long and "r999" above the limit, so both give 0 and NumberParts chooses a
  // number.
  if (!AllDigits(rest) || rest.size() > 3) return 0;
  const int number = std::stoi(std::string(rest));
  return number <= kMaxPartNumber ? number : 0;
}

std::string DeviceKind(char letter) {
  for (const auto& kind : msg::kNetDeviceKinds) {
    if (kind.letter == letter) return kind.kind;
  }
  return msg::kNetDeviceOther;
}

// A part as its line gives it, its nodes still names.
struct TRawPart {
  int line;
  TPartType type;
  std::string name;
  std::vector<std::string> nodes;  // keys: R, L, C: 1 and 2; OP: +, −, output
  // The resistance, inductance or capacitance, or the gain of an amplifier or E source.
  double value;
  // FG for an amplifier; an E source has 0 here until BuildParts puts the computed corner
  // frequency in its place.
  double freq;
  std::string desc;
  bool vcvs;  // an E source: its f(g) follows from the range
  double noiseVoltage = 0, noiseCurrent = 0;  // an OP's EN= and IN=
};

// The program's OP models as the writer writes them, and as earlier versions wrote OPAMP (with a
// resistor that makes noise).
bool IsOpAmpModel(const std::string& lower) { return lower == "opamp" || lower == "opampn"; }

// Works on normalized lines, so spacing, letter case and the name repeated after .ends make no
// difference. A changed value, an extra line or another order of lines does.
bool IsWrittenModel(const std::vector<std::string>& lines) {
  static const std::string earlier =
      ".subckt OPAMP inp inn out params: A=100k FG=10\nG1 0 int inp inn {A}\nR1 int 0 1\n"
      "C1 int 0 {1/(6.283185307179586*FG)}\nE1 out 0 int 0 1\n.ends OPAMP\n";
  for (const std::string* model : {&OpAmpSubcircuit(), &NoisyOpAmpSubcircuit(), &earlier}) {
    if (lines == NormalizedLines(*model)) return true;
  }
  return false;
}

// A node name where it is used.
struct TNodeRef {
  std::string key;  // in lower case
  std::string name;
  int line;
};

// Gathers what the lines say until all of them are read, since a node name may be used before a
// number that affects it appears, and a comment may name a part that follows later. One reader
// serves one text, because Read moves its result out.
class TReader {
 public:
  explicit TReader(const TCircuitState& base) : base_(base) {}

  TNetlistRead Read(std::string_view text);

 private:
  void Error(int line, const std::string& text);
  void ReadLine(const TNetlistLine& line);
  void ReadBlockLine(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadComment(const TNetlistLine& line);
  void ReadNodeComment(const TNetlistLine& line, std::size_t keyLength, bool input);
  void ReadVariableComment(const TNetlistLine& line, const std::string& rest);
  void ReadDotLine(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadRange(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadTemperature(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadOutputs(const TNetlistLine& line);
  void ReadElement(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadPassive(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadSource(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadVcvs(const TNetlistLine& line, const std::vector<std::string>& tokens);
  void ReadOpAmp(const TNetlistLine& line, const std::vector<std::string>& tokens);
  bool ReadValue(int line, const std::string& token, double& value);
  // Records a node name in the order of use; returns its key.
  std::string Use(const std::string& name, int line);
  void MapNodes();
  int Node(const std::string& key) const;
  void BuildParts();
  void NumberParts();
  void SetVariable();
  void SetNodes();

  // Held by reference, so the base circuit must outlive the reader.
  const TCircuitState& base_;
  TNetlistRead read_;
  // A second name for the circuit inside the result. It binds to read_ and so must be declared
  // after it; a copied reader would still write to the first one's circuit.
  TCircuitState& circuit_ = read_.Circuit;
  std::string title_;
  // In the order of the lines, which becomes the order of the circuit's parts.
  std::vector<TRawPart> raw_;
  // Repeated uses are kept as well; their order decides which numbers words get.
  std::vector<TNodeRef> refs_;
  std::map<std::string, int> nodes_;  // key → number; a key that got none is missing
  std::set<std::string> names_;       // element names in lower case
  bool sourceSeen_ = false;
  // From the input comment and from the voltage source; SetNodes prefers the comment.
  std::optional<TNodeRef> input_, sourceInput_;
  std::optional<std::vector<std::string>> outputs_;  // from "* Ausgänge:"
  std::vector<std::string> printed_;                 // from .print, .plot, .save
  std::optional<TNodeRef> variable_;                 // the part's name and the line
  std::vector<double> varValues_;
  std::optional<TScale> range_;
  // Entry i belongs to circuit_.Parts[i + 1], as the parts are counted from 1.
  std::vector<std::string> partNames_;               // of the parts built, in lower case
  // The .control or .subckt block being passed over, from its first line.
  std::optional<TNetlistLine> block_;
  // Tells which kind of block is open and has a meaning only while block_ is set.
  bool control_ = false;
  bool opAmpBlock_ = false;
  std::vector<std::string> subcircuit_;  // the OPAMP block's lines, to compare with the writer's
  std::set<int> faultyLines_;
};

// A line's first fault is reported; a line of thousands of faulty words gives one message.
void TReader::Error(int line, const std::string& text) {
  // This holds across both passes: a line faulted while being read gets no second message from
  // MapNodes or BuildParts.
  if (!faultyLines_.insert(line).second) return;
  read_.Errors.push_back(
      {line, msg::Format(msg::kNetLine, std::to_string(line)) + text + "."});
}

TNetlistRead TReader::Read(std::string_view text) {
  // What the text does not mention, such as the range when there is no .ac line, stays as the base
  // has it.
  circuit_ = base_;
  const TNetlistLines lines = SplitNetlist(text);
  title_ = lines.Title;
  for (const int line : lines.LoneContinuations) Error(line, msg::kNetLoneContinuation);
  for (const TNetlistLine& line : lines.Lines) ReadLine(line);
  // An unclosed block has taken in the lines after it, so the message points to where it began.
  if (block_) Error(block_->Number, Say(msg::kNetUnended, control_ ? ".control" : ".subckt"));
  // The order of these steps matters. BuildParts needs the node numbers and, for E sources, the
  // range set just before it; SetVariable searches the parts that BuildParts has made.
  MapNodes();
  if (range_) circuit_.ScFreq = *range_;
  BuildParts();
  SetVariable();
  SetNodes();
  // The second pass adds its errors behind those of the first, so the list is put back into line
  // order.
  std::stable_sort(read_.Errors.begin(), read_.Errors.end(),
                   [](const TNetlistError& a, const TNetlistError& b) { return a.Line < b.Line; });
  if (!read_.Errors.empty()) {
    // A faulty netlist gives the whole base circuit, not a partly filled one. Later steps may
    // therefore leave odd values behind once an error is recorded.
    circuit_ = base_;
    read_.InputGiven = read_.OutputsGiven = false;
    read_.NodeNames.clear();
  }
  // A member is not moved by a plain return; std::move spares a copy of the circuit.
  return std::move(read_);
}

void TReader::ReadLine(const TNetlistLine& line) {
  const std::vector<std::string> tokens = Tokens(line.Code);
  // An open block is asked first, so that its comments and commands are not taken for the
  // circuit's own.
  if (block_) return ReadBlockLine(line, tokens);
  if (line.IsComment) return ReadComment(line);
  if (tokens.empty()) return;
  if (tokens[0][0] == '.') return ReadDotLine(line, tokens);
  ReadElement(line, tokens);
}

void TReader::ReadBlockLine(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  if (line.IsComment || tokens.empty()) return;
  const std::string first = AsciiLower(tokens[0]);
  // Inside .control nothing but .endc matters; the commands before it are passed over.
  if (control_) {
    if (first == ".endc") block_.reset();
    return;
  }
  // Stored before the test for .ends, because the models it is compared with contain that line
  // too.
  subcircuit_.push_back(NormalizedLine(tokens));
  if (first != ".ends") return;
  // Another subcircuit was refused at its first line.
  if (opAmpBlock_ && !IsWrittenModel(subcircuit_)) {
    Error(block_->Number, msg::kNetOtherOpAmp);
  }
  block_.reset();
}

void TReader::ReadComment(const TNetlistLine& line) {
  const std::string lower = AsciiLower(line.Code);
  for (const char* key : {msg::kNetInputKey, msg::kNetOutputsKey}) {
    if (StartsWith(lower, key)) {
      // Comparing the pointers is enough, as `key` is a copy of one of the two constants. The
      // key's length is later cut from the text as written, so lowering must not change the number
      // of bytes.
      return ReadNodeComment(line, std::strlen(key), key == msg::kNetInputKey);
    }
  }
  if (StartsWith(lower, msg::kNetVariableKey)) {
    ReadVariableComment(line, line.Code.substr(std::strlen(msg::kNetVariableKey)));
  }
}

void TReader::ReadNodeComment(const TNetlistLine& line, std::size_t keyLength, bool input) {
  const std::vector<std::string> names = Tokens(line.Code.substr(keyLength));
  // An input needs exactly one name, the outputs at least one.
  if (names.empty() || (input && names.size() > 1)) {
    return Error(line.Number, Say(msg::kNetNodeMissing, line.Code.substr(0, keyLength)));
  }
  if (names.size() > static_cast<std::size_t>(kMaxOutputs)) {
    return Error(line.Number, msg::kNetTooManyOutputs);
  }
  // As a source's input must not be, so that the text reads back as what it exports.
  if (input && IsGround(AsciiLower(names[0]))) {
    return Error(line.Number, Say(msg::kNetInputGround, names[0]));
  }
  std::vector<std::string> keys;
  for (const std::string& name : names) keys.push_back(Use(name, line.Number));
  // A later comment of the same kind replaces the earlier one.
  if (input) {
    input_ = TNodeRef{keys[0], names[0], line.Number};
  } else {
    outputs_ = keys;
  }
}

void TReader::ReadVariableComment(const TNetlistLine& line, const std::string& rest) {
  std::string spaced = rest;
  // With "=" left in, Tokens would glue name and value together. "R1 = 1k, 2k" becomes the three
  // words R1, 1k and 2k.
  std::replace(spaced.begin(), spaced.end(), '=', ' ');
  const std::vector<std::string> tokens = Tokens(spaced);
  if (tokens.empty()) return Error(line.Number, msg::kNetVariableForm);
  // The first word is the part, so the rest are values. The subtraction cannot wrap, since an
  // empty list has been refused above.
  if (tokens.size() - 1 > static_cast<std::size_t>(kMaxVarValues)) {
    return Error(line.Number, msg::kNetTooManyValues);
  }
  // Whether the part exists is left to SetVariable, so the comment may stand before the part's
  // line.
  variable_ = TNodeRef{AsciiLower(tokens[0]), tokens[0], line.Number};
  varValues_.clear();
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    double value = 0;
    if (ReadValue(line.Number, tokens[i], value)) varValues_.push_back(value);
  }
}

void TReader::ReadDotLine(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string command = AsciiLower(tokens[0]);
  if (command == ".title") {
    // Cut from the line and not put together from the words, so that commas and spacing in the
    // title survive.
    title_ = std::string(TrimBlanks(line.Code.substr(tokens[0].size())));
  } else if (command == ".control") {
    block_ = line;
    control_ = true;
  } else if (command == ".subckt") {
    opAmpBlock_ = tokens.size() > 1 && IsOpAmpModel(AsciiLower(tokens[1]));
    // An unknown subcircuit is reported at once but still opened as a block; otherwise its inner
    // lines would be read as parts of the circuit. If it has no name, the message quotes the
    // command itself.
    if (!opAmpBlock_) {
      Error(line.Number, Say(msg::kNetSubcircuit, tokens[tokens.size() > 1 ? 1 : 0]));
    }
    block_ = line;
    control_ = false;
    // Starts the collection afresh, so that the lines of an earlier block do not mix with this
    // one's.
    subcircuit_ = {NormalizedLine(tokens)};
  } else if (command == ".ac") {
    ReadRange(line, tokens);
  } else if (command == ".temp") {
    ReadTemperature(line, tokens);
  } else if (command == ".print" || command == ".plot" || command == ".save" ||
             command == ".probe") {
    ReadOutputs(line);
  } else if (command == ".include" || command == ".inc" || command == ".lib") {
    // Such a line brings in text that is not followed here; passing over it would silently drop
    // whatever that text defines.
    Error(line.Number, Say(msg::kNetNotRepresentable, tokens[0]));
  }
  // Other commands (.options, .op, .tran, .end of a block, …) change nothing of the circuit.
}

void TReader::ReadRange(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string kind = tokens.size() > 1 ? AsciiLower(tokens[1]) : "";
  double points = 0, from = 0, to = 0;
  // The count is tested first because it guards the indexes after it. ".ac dec 10 1 1k" has the
  // five words required.
  if (tokens.size() != 5 || (kind != "lin" && kind != "dec" && kind != "oct") ||
      !ReadSpiceNumber(tokens[2], points) || !ReadSpiceNumber(tokens[3], from) ||
      !ReadSpiceNumber(tokens[4], to)) {
    return Error(line.Number, msg::kNetAcForm);
  }
  // The number of points is checked but not kept. In this negated form the test would refuse a NaN
  // as well.
  if (!(points >= 1 && from > 0 && to > 0)) return Error(line.Number, msg::kNetAcRange);
  // The dB scale sweeps as the logarithmic one does; a circuit that has it keeps it.
  const bool decibel = base_.ScFreq.Mode == TScaleMode::scdB;
  // "dec" and "oct" are not told apart: both give the logarithmic scale, or the dB scale if the
  // base has it.
  const TScaleMode mode = kind == "lin" ? TScaleMode::scLin
                          : decibel     ? TScaleMode::scdB
                                        : TScaleMode::scLog;
  // Set aside until all lines are read; a second .ac line replaces the first.
  range_ = TScale{base_.ScFreq.Auto, mode, from, to};
}

void TReader::ReadTemperature(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  double value = 0;
  if (tokens.size() != 2 || !ReadSpiceNumber(tokens[1], value) || value < kMinNoiseTemperature ||
      value > kMaxNoiseTemperature) {
    return Error(line.Number, msg::kNetTemperatureForm);
  }
  // Can go into the circuit at once, as no other step depends on it; if an error turns up, Read
  // puts the base back.
  circuit_.Noise.Temperature = value;
}

void TReader::ReadOutputs(const TNetlistLine& line) {
  for (const TNodeVoltage& voltage : NodeVoltages(line.Code)) {
    // v(2,0) counts as v(2), while v(2,3) is refused. The remaining voltages of the line are still
    // read.
    if (voltage.Nodes.size() == 2 && !IsGround(AsciiLower(voltage.Nodes[1]))) {
      Error(line.Number, Say(msg::kNetOutputToGround, voltage.Text));
      continue;
    }
    const std::string key = Use(voltage.Nodes[0], line.Number);
    // vm(2) and vdb(2) name the same node, which makes one output and counts once towards the
    // limit.
    if (std::find(printed_.begin(), printed_.end(), key) != printed_.end()) continue;
    if (printed_.size() == static_cast<std::size_t>(kMaxOutputs)) {
      return Error(line.Number, msg::kNetTooManyOutputs);
    }
    printed_.push_back(key);
  }
}

void TReader::ReadElement(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  // Letter case is ignored, so R1 and r1 clash. The line is still read on, although the netlist is
  // already refused.
  if (!names_.insert(AsciiLower(name)).second) {
    Error(line.Number, Say(msg::kNetNameTwice, name));
  }
  switch (AsciiLower(name[0])) {
    case 'r':
    case 'l':
    case 'c': return ReadPassive(line, tokens);
    case 'v': return ReadSource(line, tokens);
    case 'e': return ReadVcvs(line, tokens);
    case 'x': return ReadOpAmp(line, tokens);
    default:
      Error(line.Number, Say(msg::kNetDevice, DeviceKind(AsciiLower(name[0])) + " " + name));
  }
}

bool TReader::ReadValue(int line, const std::string& token, double& value) {
  if (ReadSpiceNumber(token, value)) return true;
  Error(line, Say(msg::kNetNoValue, token));
  return false;
}

void TReader::ReadPassive(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  // Name, two nodes and value are four words, which the indexes below rely on.
  if (tokens.size() < 4) return Error(line.Number, Say(msg::kNetTwoNodesAndValue, name));
  const char letter = AsciiLower(name[0]);
  const TPartType type = letter == 'r' ? TPartType::ptR
                         : letter == 'l' ? TPartType::ptL
                                         : TPartType::ptC;
  // An initial condition concerns a transient analysis only.
  for (std::size_t i = 4; i < tokens.size(); ++i) {
    // After the value a resistor may have nothing more; a coil or capacitor may have "ic=", which
    // is dropped.
    if (type == TPartType::ptR || !StartsWith(AsciiLower(tokens[i]), "ic=")) {
      Error(line.Number, Say(msg::kNetNotRepresentable, tokens[i]));
    }
  }
  // A braced list is evaluated from left to right, so the first node is recorded before the second
  // and comes first when words are numbered.
  TRawPart part{line.Number, type, name, {Use(tokens[1], line.Number), Use(tokens[2], line.Number)},
                0, 20, line.Comment, false};
  if (!ReadValue(line.Number, tokens[3], part.value)) return;
  if (MeantMega(type, tokens[3], part.value)) {
    return Error(line.Number, Say(msg::kNetUpperM, tokens[3]));
  }
  raw_.push_back(std::move(part));
}

void TReader::ReadSource(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  if (tokens.size() < 3) return Error(line.Number, Say(msg::kNetTwoNodesAndValue, name));
  // Marked as seen before the checks below, so that a second source is refused even where the
  // first was faulty.
  if (std::exchange(sourceSeen_, true)) {
    return Error(line.Number, Say(msg::kNetSecondSource, name));
  }
  // The size test above makes begin() + 3 valid; with exactly three words the range is empty and
  // the source has no AC value.
  const bool ac = std::any_of(tokens.begin() + 3, tokens.end(), [](const std::string& token) {
    const std::string lower = AsciiLower(token);
    return lower == "ac" || StartsWith(lower, "ac=");
  });
  if (!ac) return Error(line.Number, Say(msg::kNetNoAc, name));
  // The first node becomes the input, so it must not be ground, and the second one must be.
  if (!IsGround(AsciiLower(tokens[2])) || IsGround(AsciiLower(tokens[1]))) {
    return Error(line.Number, Say(msg::kNetSourceToGround, name));
  }
  sourceInput_ = TNodeRef{Use(tokens[1], line.Number), tokens[1], line.Number};
}

void TReader::ReadVcvs(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  double gain = 0;
  // "E1 3 0 1 2 100k" has the six words. Another count, or a last word that is no number, is
  // refused.
  if (tokens.size() != 6 || !ReadSpiceNumber(tokens[5], gain)) {
    return Error(line.Number, Say(msg::kNetFixedGain, name));
  }
  if (!IsGround(AsciiLower(tokens[2]))) {
    return Error(line.Number, Say(msg::kNetVcvsToGround, name));
  }
  // Named in the order they stand, which decides the numbers words get.
  const std::string output = Use(tokens[1], line.Number);
  const std::string plus = Use(tokens[3], line.Number);
  const std::string minus = Use(tokens[4], line.Number);
  // Stored as + input, − input, output, where the line has the output first. The frequency 0 is a
  // placeholder that BuildParts replaces.
  raw_.push_back({line.Number, TPartType::ptOP, name, {plus, minus, output}, gain, 0, line.Comment,
                  true});
}

void TReader::ReadOpAmp(const TNetlistLine& line, const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  // The words without "=", in order: + input, − input, output and the model's name.
  std::vector<std::string> positional;
  std::optional<double> gain, corner;
  double noise[2] = {0, 0};  // EN, IN
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::string lower = AsciiLower(tokens[i]);
    if (lower == "params:") continue;
    const std::size_t equals = lower.find('=');
    if (equals == std::string::npos) {
      positional.push_back(tokens[i]);
      continue;
    }
    const std::string key = lower.substr(0, equals);
    const bool noisy = key == "en" || key == "in";
    double value = 0;
    if (key != "a" && key != "fg" && !noisy) {
      Error(line.Number, Say(msg::kNetNotRepresentable, tokens[i]));
      continue;
    }
    // A value that fails is already reported by ReadValue, so the loop goes on to the next word.
    if (!ReadValue(line.Number, tokens[i].substr(equals + 1), value)) continue;
    // A goes to `gain` and FG to `corner`; a parameter given twice keeps its last value.
    if (!noisy) {
      (key == "a" ? gain : corner) = value;
    } else if (value >= 0) {
      noise[key == "en" ? 0 : 1] = value;
    } else {
      Error(line.Number, Say(msg::kNetNoiseNegative, tokens[i]));
    }
  }
  // Checked before the count, so that another subcircuit is named as the cause, however many nodes
  // it has.
  if (!positional.empty() && !IsOpAmpModel(AsciiLower(positional.back()))) {
    return Error(line.Number, Say(msg::kNetSubcircuit, positional.back()));
  }
  // "XOP1 1 2 3 OPAMP A=100k FG=10" gives four such words, a gain of 100000 and a corner of 10. A
  // and FG must be given, while EN and IN may be left out and stay 0.
  if (positional.size() != 4 || !gain || !corner) {
    return Error(line.Number, Say(msg::kNetOpAmpForm, name));
  }
  raw_.push_back({line.Number, TPartType::ptOP, name,
                  {Use(positional[0], line.Number), Use(positional[1], line.Number),
                   Use(positional[2], line.Number)},
                  *gain, *corner, line.Comment, false, noise[0], noise[1]});
}

std::string TReader::Use(const std::string& name, int line) {
  std::string key = AsciiLower(name);
  refs_.push_back({key, name, line});
  return key;
}

// Goes over the references twice: names of digits first take their own numbers, then words get the
// lowest free ones. With "in", "1" and "out" in this order, 1 stays 1, "in" becomes 2 and "out" 3.
// In a single round "in" would take 1 and be joined to the node of that number.
void TReader::MapNodes() {
  std::set<int> taken;
  std::set<std::string> above;
  for (const TNodeRef& ref : refs_) {
    if (IsGround(ref.key)) {
      nodes_[ref.key] = 0;
    } else if (AllDigits(ref.key)) {
      // Four digits or more count as above the limit without being converted, which keeps
      // std::stoi from overflowing. "7" and "007" are two keys for the same node.
      const int node = ref.key.size() > 3 ? kMaxNode + 1 : std::stoi(ref.key);
      if (node <= kMaxNode) {
        nodes_[ref.key] = node;
        if (node > 0) taken.insert(node);
      } else if (above.insert(ref.key).second) {
        Error(ref.line, Say(msg::kNetNodeAbove, ref.name));  // where first named
      }
    }
  }
  int next = 1;
  std::set<int> fullLines;
  for (const TNodeRef& ref : refs_) {
    // A number that was too high is skipped as well, or it would be given a free number like a
    // word.
    if (nodes_.contains(ref.key) || AllDigits(ref.key)) continue;
    while (taken.contains(next)) ++next;
    if (next > kMaxNode) {
      if (fullLines.insert(ref.line).second) Error(ref.line, msg::kNetTooManyNodes);
      continue;
    }
    nodes_[ref.key] = next;
    taken.insert(next);
    // Lists words alone, in the order of their first use.
    read_.NodeNames.push_back({ref.name, next});
  }
}

// The result is -1 for a name that MapNodes left without a number. That happens only along with a
// recorded error, so a -1 never reaches a circuit that Read hands out.
int TReader::Node(const std::string& key) const {
  const auto at = nodes_.find(key);
  return at == nodes_.end() ? -1 : at->second;
}

void TReader::BuildParts() {
  circuit_.PartCount = 0;
  const double vcvsCorner = VcvsCornerFrequency(circuit_.ScFreq);
  for (const TRawPart& raw : raw_) {
    // Parts is counted from 1, so kMaxParts is the last index used. Leaving here skips the
    // numbering, which does no harm because the error makes Read return the base.
    if (circuit_.PartCount == kMaxParts) return Error(raw.line, msg::kNetTooManyParts);
    // Nr starts as 0, which NumberParts takes as not yet numbered. A part with two nodes gets 0 as
    // its third.
    TPart part{raw.type, 0, Node(raw.nodes[0]), Node(raw.nodes[1]),
               raw.nodes.size() > 2 ? Node(raw.nodes[2]) : 0, raw.desc, raw.value,
               raw.vcvs ? vcvsCorner : raw.freq};
    part.NoiseVoltage = raw.noiseVoltage;
    part.NoiseCurrent = raw.noiseCurrent;
    if (part.KnP < 0 || part.KnN < 0 || part.KnO < 0) continue;  // reported by MapNodes
    // Numbers are compared, not names, so "0" and "gnd" count as the same node.
    if (part.KnP == part.KnN) Error(raw.line, Say(msg::kNetSameNode, raw.name));
    circuit_.Parts[++circuit_.PartCount] = part;
    partNames_.push_back(AsciiLower(raw.name));
  }
  NumberParts();
}

// Names with a free number keep it, the first of two the same; the others follow the highest.
void TReader::NumberParts() {
  // Kept by part type, so R1 and C1 both have number 1, whereas XOP1 and E1 are both ptOP and
  // compete for it.
  std::map<TPartType, std::set<int>> used;
  for (int i = 1; i <= circuit_.PartCount; ++i) {
    TPart& part = circuit_.Parts[i];
    const int number = NameNumber(partNames_[i - 1]);
    if (number > 0 && used[part.Typ].insert(number).second) part.Nr = number;
  }
  // Needs a round of its own, since a part further down may claim a number by its name: R5, Rload
  // and R7 become 5, 8 and 7.
  for (int i = 1; i <= circuit_.PartCount; ++i) {
    TPart& part = circuit_.Parts[i];
    if (part.Nr != 0) continue;
    std::set<int>& numbers = used[part.Typ];
    part.Nr = numbers.empty() ? 1 : *numbers.rbegin() + 1;
    numbers.insert(part.Nr);
  }
}

void TReader::SetVariable() {
  // Cleared even without a variable comment, since the base's index would point into a list of
  // parts that has been replaced.
  circuit_.VarNdx = 0;
  circuit_.NewVarCount = 0;
  circuit_.VarValues = {};
  if (!variable_) return;
  for (int i = 1; i <= circuit_.PartCount; ++i) {
    if (partNames_[i - 1] != variable_->key) continue;
    circuit_.VarNdx = i;
    // Counted from 1; ReadVariableComment has already limited the number of values to
    // kMaxVarValues.
    for (const double value : varValues_) circuit_.VarValues[++circuit_.NewVarCount] = value;
    return;
  }
  Error(variable_->line, Say(msg::kNetUnknownPart, variable_->name));
}

void TReader::SetNodes() {
  circuit_.Description = title_;
  const std::optional<TNodeRef>& input = input_ ? input_ : sourceInput_;
  // Without a usable input the base's input node stays and InputGiven is not set, which lets the
  // caller tell the two cases apart.
  if (input && Node(input->key) >= 0) {
    circuit_.InNode = Node(input->key);
    read_.InputGiven = true;
  }
  // An outputs comment replaces the printed nodes altogether; the two lists are not merged.
  const std::vector<std::string>& outputs = outputs_ ? *outputs_ : printed_;
  if (outputs.empty()) return;
  circuit_.ONodeCount = 0;
  // Both lists were held to kMaxOutputs while being read, which keeps the index in range.
  for (const std::string& key : outputs) circuit_.OutNodes[++circuit_.ONodeCount] = Node(key);
  read_.OutputsGiven = true;
}

}  // namespace

TNetlistRead ReadNetlist(std::string_view text, const TCircuitState& base) {
  return TReader(base).Read(text);
}

std::vector<std::string> NetlistErrorLines(const std::vector<TNetlistError>& errors) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < errors.size() && i < kShownNetlistErrors; ++i) {
    lines.push_back(errors[i].Text);
  }
  // One error over the limit has a text of its own. With three over it, the shown messages are
  // followed by "… und 3 weitere Zeilen".
  if (errors.size() == kShownNetlistErrors + 1) lines.push_back(msg::kNetOneMoreLine);
  if (errors.size() > kShownNetlistErrors + 1) {
    lines.push_back(msg::Format(msg::kNetMoreLines, std::to_string(errors.size() - kShownNetlistErrors)));
  }
  return lines;
}

// Places the corner so far above the sweep that an E source's gain stays practically constant
// across it: a range from 10 Hz to 1 MHz gives 1E18. The floor of 1 keeps the result from falling
// below 1E12, and an infinite range end gives 1E12 as well.
double VcvsCornerFrequency(const TScale& range) {
  constexpr double kAboveRange = 1E12;
  const double highest = std::max({1.0, std::abs(range.SBeg), std::abs(range.SEnd)});
  return std::isfinite(highest) ? kAboveRange * highest : kAboveRange;
}
