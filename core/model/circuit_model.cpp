/*
 * Holds the defaults of a new circuit, the text form of its output nodes and small queries on its
 * variable part. Construction goes through TCircuitModel::ResetToNewCircuit, which has the base
 * class reset the circuit and then resets the calculation's own counts.
 */
#include "core/model/circuit_model.h"

#include <algorithm>
#include <limits>

#include "core/model/number_utils.h"

// Indexed by the value of TPartType, so the order must follow the enumeration.
const char* const PartTypeNames[kPartTypeCount] = {"R", "L", "C", "OP"};

std::string PartName(const TPart& part) {
  return std::string(PartTypeNames[static_cast<int>(part.Typ)]) + std::to_string(part.Nr);
}

TScale DefaultScFreq() { return {true, TScaleMode::scLog, 10, 100000}; }
TScale DefaultScAmpl() { return {true, TScaleMode::scdB, -50, 10}; }
TScale DefaultScPhase() { return {true, TScaleMode::scLin, -90, 80}; }
TScale DefaultScRealImag() { return {true, TScaleMode::scLin, -1, 1}; }

TColorArr DefaultFixColors() {
  TColorArr c;
  c[1] = 0x000000FF;
  c[2] = 0x00008000;
  c[3] = 0x00800080;
  c[4] = 0x00808000;
  return c;
}

TColorArr DefaultVarColors() {
  TColorArr c;
  c[1] = 0x004080FF;
  c[2] = 0x0040FF00;
  c[3] = 0x00FF00FF;
  c[4] = 0x00FFFF00;
  return c;
}

TCircuitModel::TCircuitModel() { ResetToNewCircuit(); }

void TCircuitModel::ResetToNewCircuit() {
  TCircuitState::ResetToNewCircuit();
  VarCount = 0;
  NPkt = kNPkt;
}

void TCircuitState::ResetToNewCircuit() {
  Description.clear();
  PartCount = 0;
  VarNdx = 0;
  NewVarCount = 0;
  InNode = 1;
  ONodeCount = 1;
  OutNodes[1] = 2;
  ScFreq = DefaultScFreq();
  ScAmpl = DefaultScAmpl();
  ScPhase = DefaultScPhase();
  ScReal = DefaultScRealImag();
  ScImag = DefaultScRealImag();
  GroupDelay = false;
  Tolerances = {};
  Noise = {};
  TimeDomain = {};
  FreqMarks = true;
  ResetLines();
}

// Kept apart from the full reset, so the line settings can return to their defaults while the
// circuit stays.
void TCircuitState::ResetLines() {
  CvFixColors = DefaultFixColors();
  CvVarColors = DefaultVarColors();
  CvFixStyle = kLineSolid;
  CvVarStyle = kLineDashed;
  CvFixWidth = 2;
  CvVarWidth = 1;
  CvVarGraded = true;
}

bool TCircuitState::ParseOutputNodes(const std::string& text) {
  return ParseNodeList(text, OutNodes, ONodeCount);
}

// Returns true on an error, not on success, and so does ParseOutputNodes. Empty text is no error
// and gives count 0. The target is overwritten as the text is read: if the second number fails,
// count is 1 and the first node is already stored.
bool ParseNodeList(const std::string& text, TNodeArr& nodes, int32_t& count) {
  count = 0;
  bool error = false;
  std::string rest = text;
  while (!rest.empty() && !error) {
    const int64_t node = ReadNextInt(rest, ',', error, 0);
    if (error) break;
    // Tested before storing, so a number beyond kMaxOutputs never reaches the array, and the
    // 64-bit value is compared before it is narrowed.
    if (count == kMaxOutputs || node < std::numeric_limits<int32_t>::min() ||
        node > std::numeric_limits<int32_t>::max()) {
      error = true;
      break;
    }
    nodes[++count] = static_cast<int32_t>(node);
  }
  return error;
}

std::string TCircuitState::FormatOutputNodes() const {
  std::string text;
  for (int o = 1; o <= ONodeCount; ++o) {
    if (o > 1) text += ',';
    text += std::to_string(OutNodes[o]);
  }
  return text;
}

// Copies field by field, so a new line setting must be added here and in ResetLines. FreqMarks and
// GroupDelay are copied too, though ResetLines leaves them alone.
void CopyLineSettings(TCircuitState& to, const TCircuitState& from) {
  to.CvFixColors = from.CvFixColors;
  to.CvVarColors = from.CvVarColors;
  to.CvFixStyle = from.CvFixStyle;
  to.CvVarStyle = from.CvVarStyle;
  to.CvFixWidth = from.CvFixWidth;
  to.CvVarWidth = from.CvVarWidth;
  to.CvVarGraded = from.CvVarGraded;
  to.FreqMarks = from.FreqMarks;
  to.GroupDelay = from.GroupDelay;
}

bool HasVariants(const TCircuitModel& model) {
  return model.VarNdx >= 1 && model.VarNdx <= model.PartCount && model.VarCount > 0;
}

// Goes by NewVarCount, where HasVariants goes by VarCount. Without a valid variable part the
// answer is 0, whatever the count says.
int ComputedAlternatives(const TCircuitState& circuit) {
  if (circuit.VarNdx < 1 || circuit.VarNdx > circuit.PartCount) return 0;
  return std::clamp(circuit.NewVarCount, 0, kMaxVarValues);
}
