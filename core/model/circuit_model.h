#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/base/draw_types.h"
#include "core/base/range_array.h"
#include "core/model/circuit_roots.h"

// The one in-memory record of a circuit: description, parts, nodes, variable part, scales, line
// settings and the results of the last calculation.

constexpr int kMaxParts = 50;
constexpr int kMaxNode = 25;
constexpr int kMaxOutputs = 4;
constexpr int kMaxVarValues = 20;
constexpr int kMaxVariants = kMaxVarValues + 1;  // the part's own value plus each alternative
constexpr int kNPkt = 500;                        // frequency intervals; 501 points
constexpr int kCurveCount = kMaxOutputs * kMaxVariants;

enum class TPartType : uint8_t { ptR = 0, ptL = 1, ptC = 2, ptOP = 3 };
constexpr int kPartTypeCount = 4;

// Name prefixes indexed by TPartType.
extern const char* const PartTypeNames[kPartTypeCount];

constexpr double kTypeTolerance = -1;
// A tolerance of 100 % or more would let a drawn value reach 0 or change its sign.
constexpr double kMaxTolerance = 99;

struct TPart {
  TPartType Typ = TPartType::ptR;
  int32_t Nr = 0;
  int32_t KnP = 0;  // R, L, C: terminal 1; OP: non-inverting input
  int32_t KnN = 1;  // R, L, C: terminal 2; OP: inverting input
  int32_t KnO = 2;  // OP: output node
  std::string Desc;
  double Value = 1000;  // ohm, henry, farad, or the OP's open-loop gain A0
  double Freq = 20;     // OP: corner frequency f(g) in Hz
  // Tolerances in percent of Value and of Freq (OP only); kTypeTolerance: the circuit's default
  // for the part's type.
  double Tol = kTypeTolerance;
  double FreqTol = kTypeTolerance;
  // OP: the input voltage noise e_n in V/√Hz, in series with the + input, and the input current
  // noise i_n in A/√Hz, into each input on its own; 0 for none.
  double NoiseVoltage = 0;
  double NoiseCurrent = 0;

  bool operator==(const TPart&) const = default;
};

// The displayed name, for instance R1, C12 or OP2.
std::string PartName(const TPart& part);

enum class TScaleMode : uint8_t { scLin = 0, scLog = 1, scdB = 2 };
constexpr int kScaleModeCount = 3;

struct TScale {
  bool Auto = true;
  TScaleMode Mode = TScaleMode::scLin;
  double SBeg = 0;
  double SEnd = 0;

  bool operator==(const TScale&) const = default;
};

// The tolerances a part without its own takes, in percent, and how the band is drawn.
struct TToleranceSettings {
  double R = 1, L = 10, C = 5;
  double Gain = 50, CoFreq = 50;  // the op-amp's A0 and f(g)
  int32_t Samples = 500;          // circuits drawn at random for the band
  bool WorstCase = true;          // the linear worst case as two thin lines at the band's edges

  bool operator==(const TToleranceSettings&) const = default;
};

constexpr int32_t kMaxSamples = 100000;

// The noise analysis: the temperature of every resistor in °C.
struct TNoiseSettings {
  double Temperature = 27;

  bool operator==(const TNoiseSettings&) const = default;
};

// The temperatures a circuit may have, in °C.
constexpr double kMinNoiseTemperature = -273.15;
constexpr double kMaxNoiseTemperature = 1000;

// The input signal of the time domain: a unit step or a unit impulse at t = 0.
enum class TTimeSignal : uint8_t { Step = 0, Impulse = 1 };
constexpr int kTimeSignalCount = 2;

// What the time domain shows: the signal, the time range in seconds (Auto: from 0 to a span
// found from the slowest pole) and the voltage axis in volts (Auto: fitted to the curves).
struct TTimeSettings {
  TTimeSignal Signal = TTimeSignal::Step;
  TScale Time{true, TScaleMode::scLin, 0, 0};
  TScale Voltage{true, TScaleMode::scLin, 0, 0};

  bool operator==(const TTimeSettings&) const = default;
};

using TPartArr = TRangeArray<TPart, 1, kMaxParts>;
using TNodeArr = TRangeArray<int32_t, 1, kMaxOutputs>;
using TVarArr = TRangeArray<double, 1, kMaxVarValues>;
using TColorArr = TRangeArray<TColor, 1, kMaxOutputs>;
using TFreqArr = TRangeArray<double, 0, kNPkt>;

struct TFreqData {
  TFreqArr Data;
  TColor DColor = 0;
  double DMin = 0;
  double DMax = 0;
};

// Curves indexed 4·(variant − 1) + (output − 1), see CurveIndex.
using TDataMatrix = TRangeArray<TFreqData, 0, kCurveCount - 1>;

constexpr int CurveIndex(int variant, int output) { return 4 * (variant - 1) + (output - 1); }

// The line style codes of the circuit file and the pens.
constexpr uint16_t kLineSolid = 0;
constexpr uint16_t kLineDotted = 1;
constexpr uint16_t kLineDashed = 3;

// Everything of a circuit that the user edits. Not the results, nor the number of variants they
// were computed with: taking an edited state back leaves the last calculation as it was.
struct TCircuitState {
  std::string Description;  // one line, the title of its diagram pages
  int32_t PartCount = 0;
  TPartArr Parts;
  int32_t InNode = 1;
  int32_t ONodeCount = 1;
  TNodeArr OutNodes;
  int32_t VarNdx = 0;
  int32_t NewVarCount = 0;
  TVarArr VarValues;
  TScale ScFreq, ScAmpl, ScPhase, ScReal, ScImag;
  // Set by ResetLines.
  TColorArr CvFixColors, CvVarColors;
  uint16_t CvFixStyle = kLineSolid, CvVarStyle = kLineSolid;  // kLineSolid, kLineDotted, kLineDashed
  uint16_t CvFixWidth = 0, CvVarWidth = 0;                    // tenths of a millimetre
  // The variable values' curves each in a colour of their own, graded from dark (first value) to
  // light (last) in the hue of CvVarColors; false: all in CvVarColors itself.
  bool CvVarGraded = true;
  // Dots with their frequency on the locus curves.
  bool FreqMarks = true;
  bool GroupDelay = false;  // the Bode page's lower panel shows the group delay, not the phase
  TToleranceSettings Tolerances;
  TNoiseSettings Noise;
  TTimeSettings TimeDomain;

  // Sets every value of a new circuit.
  void ResetToNewCircuit();
  // The line colours, styles and widths of a new circuit.
  void ResetLines();

  // Parses a comma-separated list of node numbers into OutNodes/ONodeCount. Returns the error
  // flag: true when an element was bad or a fifth node was given (at most four are stored).
  bool ParseOutputNodes(const std::string& text);
  std::string FormatOutputNodes() const;

  bool operator==(const TCircuitState&) const = default;
};

// How the curves are drawn, not what they are: line colours, styles and widths, the graded
// family, the frequency marks and the choice of phase or group delay. They show at once on
// curves already calculated.
void CopyLineSettings(TCircuitState& to, const TCircuitState& from);

// The results of a calculation together with the circuit state they were computed from.

struct TCircuitModel : TCircuitState {
  int32_t VarCount = 0;
  int32_t NPkt = kNPkt;
  TFreqArr Freq;
  TDataMatrix Ampl, Phase, Real, Imag;
  TDataMatrix Delay;  // group delay in s
  TScale ScDelay;     // fitted to Delay by every calculation
  std::array<TVariantRoots, kMaxVariants> Roots;  // indexed variant − 1

  TCircuitModel();

  // Sets every value of a new circuit and empties the results.
  void ResetToNewCircuit();
};

// Parses a comma-separated list of node numbers into nodes[1..count]. Returns the error flag:
// true when an element was bad or a fifth node was given (at most four are stored).
bool ParseNodeList(const std::string& text, TNodeArr& nodes, int32_t& count);

// The number of alternative values a calculation computes (VarCount after Calculate): they take
// part only when VarNdx names a part, and a count beyond the circuit's room is cut to it.
int ComputedAlternatives(const TCircuitState& circuit);

// Whether the results hold variants of a variable part: VarNdx names a part and the last
// calculation stepped it through at least one alternative value.
bool HasVariants(const TCircuitModel& model);

// The defaults of a new circuit, also used by the circuit reader for missing keys.
TScale DefaultScFreq();
TScale DefaultScAmpl();
TScale DefaultScPhase();
TScale DefaultScRealImag();
TColorArr DefaultFixColors();
TColorArr DefaultVarColors();
