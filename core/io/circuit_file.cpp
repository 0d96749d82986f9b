#include "core/io/circuit_file.h"

#include <filesystem>
#include <vector>

#include "core/base/file_io.h"
#include "core/base/messages.h"
#include "core/io/circuit_reader.h"
#include "core/io/ini_values.h"
#include "core/model/number_utils.h"

namespace {

struct TScaleSection {
  const char* name;
  TScale TCircuitState::*scale;
};

constexpr TScaleSection kScaleSections[] = {
    {"Frequency", &TCircuitState::ScFreq}, {"Amplitude", &TCircuitState::ScAmpl},
    {"Phase", &TCircuitState::ScPhase},    {"RealPart", &TCircuitState::ScReal},
    {"ImagPart", &TCircuitState::ScImag}};

struct TLineSection {
  const char* name;
  uint16_t TCircuitState::*style;
  uint16_t TCircuitState::*width;
  TColorArr TCircuitState::*colors;
};

constexpr TLineSection kLineSections[] = {
    {"FixLine", &TCircuitState::CvFixStyle, &TCircuitState::CvFixWidth,
     &TCircuitState::CvFixColors},
    {"VarLine", &TCircuitState::CvVarStyle, &TCircuitState::CvVarWidth,
     &TCircuitState::CvVarColors}};

// The lower panel's choice; readers that do not know it show the phase.
constexpr const char* kGroupDelayKey = "GroupDelay";

// Tolerances in percent; readers that do not know the keys compute the nominal circuit alone.
constexpr const char* kTolSection = "Tolerance";
constexpr const char* kPartTolKey = "Tolerance";
constexpr const char* kPartFreqTolKey = "CoFreqTolerance";

struct TTolKey {
  const char* name;
  double TToleranceSettings::*value;
};

constexpr TTolKey kTolKeys[] = {{"R", &TToleranceSettings::R},
                                {"L", &TToleranceSettings::L},
                                {"C", &TToleranceSettings::C},
                                {"Gain", &TToleranceSettings::Gain},
                                {"CoFreq", &TToleranceSettings::CoFreq}};

// Noise: an OP's e_n and i_n in its [PartNN] and the temperature, each written only where it is
// not the default, so that a circuit without noise saves as before.
constexpr const char* kNoiseSection = "Noise";
constexpr const char* kTemperatureKey = "Temperature";
constexpr const char* kNoiseVoltageKey = "NoiseVoltage";
constexpr const char* kNoiseCurrentKey = "NoiseCurrent";
// The time domain's signal and axes; readers that do not know the section ignore it.
constexpr const char* kTimeSection = "TimeDomain";

std::string PartSection(int i) { return "Part" + IntToZeroStr(2, i); }
std::string VarValueKey(int n) { return "Value" + IntToZeroStr(2, n); }
std::string ColorKey(int o) { return "Color" + std::to_string(o); }

void ReadToleranceSettings(TCircuitReader& r, TToleranceSettings& tol) {
  for (const TTolKey& k : kTolKeys) {
    tol.*k.value = r.Tolerance(kTolSection, k.name, tol.*k.value, ValueToStr(tol.*k.value, 3));
  }
  tol.Samples = r.Integer(kTolSection, "Samples", tol.Samples, 1, kMaxSamples);
  tol.WorstCase = r.Flag(kTolSection, "WorstCase", tol.WorstCase);
}

// The writer leaves a key alone whose text already reads as the value it would write, so that
// whatever the user did not change keeps the form the file gave it ("22n", "0x10", "1.5E3").
bool HoldsInteger(const TIniFile& ini, const std::string& section, const std::string& key,
                  int32_t value, uint32_t bits = 0xFFFFFFFF) {
  int32_t held = 0;
  return IniReadIntegerAs(ini, section, key, held) == TIniRead::Ok &&
         ((static_cast<uint32_t>(held) ^ static_cast<uint32_t>(value)) & bits) == 0;
}

bool HoldsFlag(const TIniFile& ini, const std::string& section, const std::string& key,
               bool value) {
  int32_t held = 0;
  return IniReadIntegerAs(ini, section, key, held) == TIniRead::Ok && (held != 0) == value;
}

bool HoldsNumber(const TIniFile& ini, const std::string& section, const std::string& key,
                 double value) {
  double held = 0;
  return IniReadNumberAs(ini, section, key, held) == TIniRead::Ok && held == value;
}

void PutInteger(TIniFile& ini, const std::string& section, const std::string& key,
                int32_t value, uint32_t bits = 0xFFFFFFFF) {
  if (!HoldsInteger(ini, section, key, value, bits)) IniWriteInteger(ini, section, key, value);
}

void PutFlag(TIniFile& ini, const std::string& section, const std::string& key, bool value) {
  if (!HoldsFlag(ini, section, key, value)) IniWriteFlag(ini, section, key, value);
}

void PutNumber(TIniFile& ini, const std::string& section, const std::string& key, double value) {
  if (!HoldsNumber(ini, section, key, value)) IniWriteNumber(ini, section, key, value);
}

void PutText(TIniFile& ini, const std::string& section, const std::string& key,
             const std::string& value) {
  std::string held;
  if (!ini.ReadString(section, key, held) || held != value) ini.WriteString(section, key, value);
}

// Written only when changed, so that a circuit that never used them saves as before; keys the
// file holds with the values in use stay.
void WriteToleranceSettings(TIniFile& ini, const TToleranceSettings& tol) {
  if (tol != TToleranceSettings{}) {
    for (const TTolKey& k : kTolKeys) PutNumber(ini, kTolSection, k.name, tol.*k.value);
    PutInteger(ini, kTolSection, "Samples", tol.Samples);
    PutFlag(ini, kTolSection, "WorstCase", tol.WorstCase);
    return;
  }
  for (const TTolKey& k : kTolKeys) {
    if (!HoldsNumber(ini, kTolSection, k.name, tol.*k.value)) ini.DeleteKey(kTolSection, k.name);
  }
  if (!HoldsInteger(ini, kTolSection, "Samples", tol.Samples)) {
    ini.DeleteKey(kTolSection, "Samples");
  }
  if (!HoldsFlag(ini, kTolSection, "WorstCase", tol.WorstCase)) {
    ini.DeleteKey(kTolSection, "WorstCase");
  }
}

// The time axes' keys: "AutoTime", "TimeFrom", "TimeTo", and the same for "Voltage".
std::string AutoKey(const char* axis) { return std::string("Auto") + axis; }
std::string FromKey(const char* axis) { return std::string(axis) + "From"; }
std::string ToKey(const char* axis) { return std::string(axis) + "To"; }

struct TTimeAxis {
  const char* name;
  TScale TTimeSettings::*axis;
  bool time;  // no time before 0
};

constexpr TTimeAxis kTimeAxes[] = {{"Time", &TTimeSettings::Time, true},
                                   {"Voltage", &TTimeSettings::Voltage, false}};

// A typed axis whose ends cannot be used (not rising, a time before 0) gives the automatic one,
// reported; the ends of an automatic axis are not used and not checked.
TScale ReadTimeAxis(TCircuitReader& r, const TTimeAxis& a) {
  const TScale automatic{true, TScaleMode::scLin, 0, 0};
  const TScale axis{r.Flag(kTimeSection, AutoKey(a.name), true), TScaleMode::scLin,
                    r.Number(kTimeSection, FromKey(a.name), 0),
                    r.Number(kTimeSection, ToKey(a.name), 0)};
  if (axis.Auto) return axis.SBeg < axis.SEnd ? axis : automatic;
  const std::string from = r.Ini().ReadString(kTimeSection, FromKey(a.name), "0");
  if (a.time && axis.SBeg < 0) {
    r.Note(TLoadProblemKind::Outside, kTimeSection, FromKey(a.name), msg::kProblemAutomaticAxis,
           "0", r.Ini().ReadString(kTimeSection, ToKey(a.name), "0"));
    return automatic;
  }
  if (axis.SBeg < axis.SEnd) return axis;
  r.Note(TLoadProblemKind::NotAbove, kTimeSection, ToKey(a.name), msg::kProblemAutomaticAxis, from);
  return automatic;
}

void ReadTimeSettings(TCircuitReader& r, TTimeSettings& time) {
  time.Signal = static_cast<TTimeSignal>(r.Integer(kTimeSection, "Signal",
                                                   static_cast<int32_t>(time.Signal), 0,
                                                   kTimeSignalCount - 1));
  for (const TTimeAxis& a : kTimeAxes) time.*a.axis = ReadTimeAxis(r, a);
}

// Written only when changed, as the tolerances are.
void WriteTimeSettings(TIniFile& ini, const TTimeSettings& time) {
  const bool keep = time != TTimeSettings{};
  if (keep) PutInteger(ini, kTimeSection, "Signal", static_cast<int>(time.Signal));
  else ini.DeleteKey(kTimeSection, "Signal");
  for (const TTimeAxis& a : kTimeAxes) {
    const TScale& axis = time.*a.axis;
    if (keep) {
      PutFlag(ini, kTimeSection, AutoKey(a.name), axis.Auto);
      PutNumber(ini, kTimeSection, FromKey(a.name), axis.SBeg);
      PutNumber(ini, kTimeSection, ToKey(a.name), axis.SEnd);
    } else {
      for (const std::string& key : {AutoKey(a.name), FromKey(a.name), ToKey(a.name)}) {
        ini.DeleteKey(kTimeSection, key);
      }
    }
  }
}

// A part's own tolerance only: without one the key goes, so that the default applies again.
void WritePartTolerance(TIniFile& ini, const std::string& section, const char* key,
                        double tol) {
  if (tol >= 0) PutNumber(ini, section, key, tol);
  else ini.DeleteKey(section, key);
}

// An op-amp's noise densities (V/√Hz, A/√Hz); a value that is negative or absurdly large
// gives 0.
double ReadNoiseDensity(TCircuitReader& r, const std::string& section, const char* key) {
  return r.Within(section, key, 0, 0, 1, "0", "1", "0");
}

void WriteNoiseDensity(TIniFile& ini, const std::string& section, const char* key, double value) {
  if (value > 0) PutNumber(ini, section, key, value);
  else ini.DeleteKey(section, key);
}

void ReadNoiseSettings(TCircuitReader& r, TNoiseSettings& noise) {
  noise.Temperature = r.Within(kNoiseSection, kTemperatureKey, noise.Temperature,
                               kMinNoiseTemperature, kMaxNoiseTemperature, "-273,15", "1000",
                               ValueToStr(noise.Temperature, 3));
}

void WriteNoiseSettings(TIniFile& ini, const TNoiseSettings& noise) {
  if (noise == TNoiseSettings{}) ini.DeleteKey(kNoiseSection, kTemperatureKey);
  else PutNumber(ini, kNoiseSection, kTemperatureKey, noise.Temperature);
}

void ReadPart(TCircuitReader& r, const std::string& section, TPart& part) {
  part.Typ = static_cast<TPartType>(r.Integer(section, "Type", 0, 0, kPartTypeCount - 1));
  part.Nr = r.Integer(section, "Number", 1);
  part.KnP = r.Integer(section, "NodeP", 0);
  part.KnN = r.Integer(section, "NodeN", 0);
  part.KnO = r.Integer(section, "NodeO", 0);
  part.Desc = r.Ini().ReadString(section, "Description", "");
  part.Value = r.Number(section, "Value", 1000);
  part.Freq = r.Number(section, "CoFreq", 20);
  part.Tol = r.Tolerance(section, kPartTolKey, kTypeTolerance, msg::kProblemTypeTolerance);
  part.FreqTol =
      r.Tolerance(section, kPartFreqTolKey, kTypeTolerance, msg::kProblemTypeTolerance);
  const bool op = part.Typ == TPartType::ptOP;
  part.NoiseVoltage = op ? ReadNoiseDensity(r, section, kNoiseVoltageKey) : 0;
  part.NoiseCurrent = op ? ReadNoiseDensity(r, section, kNoiseCurrentKey) : 0;
}

// The `count` parts whose sections are there; the others are noted and left out.
// Returns the file's numbers of those left out.
std::vector<int> ReadParts(TCircuitReader& r, int count, TCircuitState& model) {
  std::vector<int> leftOut;
  model.PartCount = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string section = PartSection(i);
    if (r.Ini().SectionExists(section)) {
      ReadPart(r, section, model.Parts[++model.PartCount]);
    } else {
      r.Note(TLoadProblemKind::MissingPart, section, {}, {});
      leftOut.push_back(i);
    }
  }
  return leftOut;
}

// The variable part keeps its part when parts before it were left out; when it was left out
// itself, no part is variable (its values stay for the file).
void FollowLeftOut(const std::vector<int>& leftOut, TCircuitState& model) {
  int before = 0;
  for (const int i : leftOut) {
    if (i == model.VarNdx) {
      model.VarNdx = 0;
      return;
    }
    if (i < model.VarNdx) ++before;
  }
  model.VarNdx -= before;
}

void ReadOutputNodes(TCircuitReader& r, TCircuitState& model) {
  // Nodes read before a bad element stay; a fifth node is dropped.
  if (!model.ParseOutputNodes(r.Ini().ReadString("Global", "OutputNode", "2"))) return;
  r.Note(TLoadProblemKind::BadNodes, "Global", "OutputNode",
         model.ONodeCount > 0 ? model.FormatOutputNodes() : msg::kProblemNoOutput);
}

void ReadScale(TCircuitReader& r, const std::string& section, TScale& scale) {
  scale.Auto = r.Flag(section, "AutoScale", scale.Auto);
  scale.Mode = static_cast<TScaleMode>(r.Integer(section, "ScaleType",
                                                 static_cast<int32_t>(scale.Mode), 0,
                                                 kScaleModeCount - 1));
  scale.SBeg = r.Number(section, "ScaleFrom", scale.SBeg);
  scale.SEnd = r.Number(section, "ScaleTo", scale.SEnd);
}

// Styles and widths take the low 16 bits of the number.
void ReadLines(TCircuitReader& r, const TLineSection& s, TCircuitState& model) {
  model.*s.style = static_cast<uint16_t>(r.Integer(s.name, "Style", model.*s.style));
  model.*s.width = static_cast<uint16_t>(r.Integer(s.name, "Width", model.*s.width));
  TColorArr& colors = model.*s.colors;
  for (int o = 1; o <= kMaxOutputs; ++o) {
    const auto held = static_cast<int32_t>(colors[o]);
    colors[o] = static_cast<TColor>(r.Integer(s.name, ColorKey(o), held));
  }
}

void WritePart(TIniFile& ini, const std::string& section, const TPart& part) {
  PutInteger(ini, section, "Type", static_cast<int>(part.Typ));
  PutInteger(ini, section, "Number", part.Nr);
  PutInteger(ini, section, "NodeP", part.KnP);
  PutInteger(ini, section, "NodeN", part.KnN);
  PutInteger(ini, section, "NodeO", part.KnO);
  PutText(ini, section, "Description", part.Desc);
  PutNumber(ini, section, "Value", part.Value);
  PutNumber(ini, section, "CoFreq", part.Freq);
  WritePartTolerance(ini, section, kPartTolKey, part.Tol);
  WritePartTolerance(ini, section, kPartFreqTolKey,
                     part.Typ == TPartType::ptOP ? part.FreqTol : kTypeTolerance);
  const bool op = part.Typ == TPartType::ptOP;
  WriteNoiseDensity(ini, section, kNoiseVoltageKey, op ? part.NoiseVoltage : 0);
  WriteNoiseDensity(ini, section, kNoiseCurrentKey, op ? part.NoiseCurrent : 0);
}

void WriteOutputNodes(TIniFile& ini, const TCircuitState& model) {
  TCircuitState held;
  if (held.ParseOutputNodes(ini.ReadString("Global", "OutputNode", "")) ||
      held.FormatOutputNodes() != model.FormatOutputNodes()) {
    ini.WriteString("Global", "OutputNode", model.FormatOutputNodes());
  }
}

void WriteScale(TIniFile& ini, const std::string& section, const TScale& scale) {
  PutFlag(ini, section, "AutoScale", scale.Auto);
  PutInteger(ini, section, "ScaleType", static_cast<int>(scale.Mode));
  PutNumber(ini, section, "ScaleFrom", scale.SBeg);
  PutNumber(ini, section, "ScaleTo", scale.SEnd);
}

void WriteLines(TIniFile& ini, const TLineSection& s, const TCircuitState& model) {
  PutInteger(ini, s.name, "Style", model.*s.style, 0xFFFF);
  PutInteger(ini, s.name, "Width", model.*s.width, 0xFFFF);
  // A colour with the top bit set goes out as a negative number, the form the reader takes back.
  for (int o = 1; o <= kMaxOutputs; ++o) {
    PutInteger(ini, s.name, ColorKey(o), static_cast<int32_t>((model.*s.colors)[o]));
  }
}

// The reader stops at the counts, yet what a smaller circuit leaves behind is not harmless: the
// in-place update rewrites only the keys it knows, so another program's keys in a left-over part
// section would pass to the part that later takes that place.
void RemoveBeyondCounts(TIniFile& ini, const TCircuitState& model) {
  for (int i = model.PartCount + 1; i <= kMaxParts; ++i) ini.EraseSection(PartSection(i));
  for (int n = model.NewVarCount + 1; n <= kMaxVarValues; ++n) {
    ini.DeleteKey("MultiVal", VarValueKey(n));
  }
}

}  // namespace

TLoadReport ReadCircuit(const TIniFile& ini, TCircuitState& model) {
  TCircuitReader r(ini);
  model.Description = ini.ReadString("Global", "Description", "");
  const int32_t partCount = r.Count("Global", "PartCount", kMaxParts);
  model.InNode = r.Integer("Global", "InputNode", 1);
  ReadOutputNodes(r, model);
  const std::vector<int> leftOut = ReadParts(r, partCount, model);

  model.VarNdx = r.Integer("MultiVal", "Index", 0);
  model.NewVarCount = r.Count("MultiVal", "Count", kMaxVarValues);
  for (int n = 1; n <= model.NewVarCount; ++n) {
    model.VarValues[n] = r.Number("MultiVal", VarValueKey(n), n * 100.0);
  }
  FollowLeftOut(leftOut, model);
  for (const auto& s : kScaleSections) ReadScale(r, s.name, model.*s.scale);
  model.GroupDelay = r.Flag("Phase", kGroupDelayKey, false);
  for (const auto& s : kLineSections) ReadLines(r, s, model);
  // Files from before these keys get the graded family and the marks too: they are what makes a
  // family and a locus readable, and a user who wants the single colour turns it off once.
  model.CvVarGraded = r.Flag("VarLine", "Graded", model.CvVarGraded);
  model.FreqMarks = r.Flag("Locus", "FrequencyMarks", model.FreqMarks);
  ReadToleranceSettings(r, model.Tolerances);
  ReadNoiseSettings(r, model.Noise);
  ReadTimeSettings(r, model.TimeDomain);
  return r.TakeReport();
}

void WriteCircuit(TIniFile& ini, const TCircuitState& model) {
  PutText(ini, "Global", "Description", model.Description);
  PutInteger(ini, "Global", "PartCount", model.PartCount);
  PutInteger(ini, "Global", "InputNode", model.InNode);
  WriteOutputNodes(ini, model);
  for (int i = 1; i <= model.PartCount; ++i) WritePart(ini, PartSection(i), model.Parts[i]);

  PutInteger(ini, "MultiVal", "Index", model.VarNdx);
  PutInteger(ini, "MultiVal", "Count", model.NewVarCount);
  for (int n = 1; n <= model.NewVarCount; ++n) {
    PutNumber(ini, "MultiVal", VarValueKey(n), model.VarValues[n]);
  }
  RemoveBeyondCounts(ini, model);
  for (const auto& s : kScaleSections) WriteScale(ini, s.name, model.*s.scale);
  PutFlag(ini, "Phase", kGroupDelayKey, model.GroupDelay);
  for (const auto& s : kLineSections) WriteLines(ini, s, model);
  PutFlag(ini, "VarLine", "Graded", model.CvVarGraded);
  PutFlag(ini, "Locus", "FrequencyMarks", model.FreqMarks);
  WriteToleranceSettings(ini, model.Tolerances);
  WriteNoiseSettings(ini, model.Noise);
  WriteTimeSettings(ini, model.TimeDomain);
}

std::string CircuitWindowTitle(const std::string& programName, const std::string& fileName) {
  return programName + " [" + std::filesystem::path(fileName).filename().string() + "]";
}

TLoadResult LoadCircuit(const std::string& name, TCircuitState& model, TLoadReport& report) {
  std::string bytes;
  switch (ReadFileBytes(name, bytes)) {
    case TReadStatus::NotFound: return TLoadResult::NotFound;
    case TReadStatus::Unreadable: return TLoadResult::Unreadable;
    case TReadStatus::Ok: break;
  }
  const TIniFile ini = TIniFile::FromBytes(bytes);
  if (!ini.SectionExists("Global")) return TLoadResult::NotCircuit;
  model.ResetToNewCircuit();
  report = ReadCircuit(ini, model);
  return TLoadResult::Loaded;
}

TLoadResult LoadCircuit(const std::string& name, TCircuitState& model) {
  TLoadReport ignored;
  return LoadCircuit(name, model, ignored);
}

void SaveCircuit(const std::string& name, const TCircuitState& model, TSaveMode mode) {
  TIniFile ini;
  if (mode == TSaveMode::Update) {
    std::string bytes;
    if (ReadFileBytes(name, bytes) == TReadStatus::Unreadable) throw EWriteError(name);
    ini = TIniFile::FromBytes(bytes);
  }
  WriteCircuit(ini, model);
  WriteFileAtomic(name, ini.ToBytes());
}
