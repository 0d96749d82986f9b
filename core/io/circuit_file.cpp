#include "core/io/circuit_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/base/file_io.h"
#include "core/base/program_info.h"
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

// The time domain's signal and axes; readers that do not know the section ignore it.
constexpr const char* kTimeSection = "TimeDomain";

std::string PartSection(int i) { return "Part" + IntToZeroStr(2, i); }
std::string VarValueKey(int n) { return "Value" + IntToZeroStr(2, n); }
std::string ColorKey(int o) { return "Color" + std::to_string(o); }

// An integer that must lie in 0..count-1, else the default.
int32_t ReadOrdinal(const TIniFile& ini, const std::string& section, const char* key,
                    int32_t def, int count) {
  const int32_t value = IniReadInteger(ini, section, key, def);
  return value >= 0 && value < count ? value : def;
}

int32_t ReadCount(const TIniFile& ini, const char* section, const char* key, int32_t limit) {
  return std::clamp(IniReadInteger(ini, section, key, 0), 0, limit);
}

// A tolerance outside 0..kMaxTolerance % (or none) gives `def`.
double ReadTolerance(const TIniFile& ini, const std::string& section, const char* key,
                     double def) {
  const double value = IniReadNumber(ini, section, key, def);
  return value >= 0 && value <= kMaxTolerance ? value : def;
}

void ReadToleranceSettings(const TIniFile& ini, TToleranceSettings& tol) {
  for (const TTolKey& k : kTolKeys) {
    tol.*k.value = ReadTolerance(ini, kTolSection, k.name, tol.*k.value);
  }
  const int32_t samples = IniReadInteger(ini, kTolSection, "Samples", tol.Samples);
  if (samples >= 1 && samples <= kMaxSamples) tol.Samples = samples;
  tol.WorstCase = IniReadFlag(ini, kTolSection, "WorstCase", tol.WorstCase);
}

// Written only when changed, so that a circuit that never used them saves as before.
void WriteToleranceSettings(TIniFile& ini, const TToleranceSettings& tol) {
  if (tol == TToleranceSettings{}) {
    for (const TTolKey& k : kTolKeys) ini.DeleteKey(kTolSection, k.name);
    ini.DeleteKey(kTolSection, "Samples");
    ini.DeleteKey(kTolSection, "WorstCase");
    return;
  }
  for (const TTolKey& k : kTolKeys) IniWriteNumber(ini, kTolSection, k.name, tol.*k.value);
  IniWriteInteger(ini, kTolSection, "Samples", tol.Samples);
  IniWriteFlag(ini, kTolSection, "WorstCase", tol.WorstCase);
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

// A typed axis whose ends cannot be used (not finite, not rising, a time before 0) gives the
// automatic one.
TScale ReadTimeAxis(const TIniFile& ini, const TTimeAxis& a) {
  const TScale axis{IniReadFlag(ini, kTimeSection, AutoKey(a.name), true), TScaleMode::scLin,
                    IniReadNumber(ini, kTimeSection, FromKey(a.name), 0),
                    IniReadNumber(ini, kTimeSection, ToKey(a.name), 0)};
  const bool usable = std::isfinite(axis.SBeg) && std::isfinite(axis.SEnd) &&
                      axis.SBeg < axis.SEnd && (!a.time || axis.SBeg >= 0);
  return usable ? axis : TScale{true, TScaleMode::scLin, 0, 0};
}

void ReadTimeSettings(const TIniFile& ini, TTimeSettings& time) {
  time.Signal = static_cast<TTimeSignal>(ReadOrdinal(ini, kTimeSection, "Signal",
                                                     static_cast<int32_t>(time.Signal),
                                                     kTimeSignalCount));
  for (const TTimeAxis& a : kTimeAxes) time.*a.axis = ReadTimeAxis(ini, a);
}

// Written only when changed, as the tolerances are.
void WriteTimeSettings(TIniFile& ini, const TTimeSettings& time) {
  const bool keep = time != TTimeSettings{};
  if (keep) IniWriteInteger(ini, kTimeSection, "Signal", static_cast<int>(time.Signal));
  else ini.DeleteKey(kTimeSection, "Signal");
  for (const TTimeAxis& a : kTimeAxes) {
    const TScale& axis = time.*a.axis;
    if (keep) {
      IniWriteFlag(ini, kTimeSection, AutoKey(a.name), axis.Auto);
      IniWriteNumber(ini, kTimeSection, FromKey(a.name), axis.SBeg);
      IniWriteNumber(ini, kTimeSection, ToKey(a.name), axis.SEnd);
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
  if (tol >= 0) IniWriteNumber(ini, section, key, tol);
  else ini.DeleteKey(section, key);
}

void ReadPart(const TIniFile& ini, const std::string& section, TPart& part) {
  part.Typ = static_cast<TPartType>(ReadOrdinal(ini, section, "Type", 0, kPartTypeCount));
  part.Nr = IniReadInteger(ini, section, "Number", 1);
  part.KnP = IniReadInteger(ini, section, "NodeP", 0);
  part.KnN = IniReadInteger(ini, section, "NodeN", 0);
  part.KnO = IniReadInteger(ini, section, "NodeO", 0);
  part.Desc = ini.ReadString(section, "Description", "");
  part.Value = IniReadNumber(ini, section, "Value", 1000);
  part.Freq = IniReadNumber(ini, section, "CoFreq", 20);
  part.Tol = ReadTolerance(ini, section, kPartTolKey, kTypeTolerance);
  part.FreqTol = ReadTolerance(ini, section, kPartFreqTolKey, kTypeTolerance);
}

void ReadScale(const TIniFile& ini, const std::string& section, TScale& scale) {
  scale.Auto = IniReadFlag(ini, section, "AutoScale", scale.Auto);
  scale.Mode = static_cast<TScaleMode>(ReadOrdinal(ini, section, "ScaleType",
                                                   static_cast<int32_t>(scale.Mode),
                                                   kScaleModeCount));
  scale.SBeg = IniReadNumber(ini, section, "ScaleFrom", scale.SBeg);
  scale.SEnd = IniReadNumber(ini, section, "ScaleTo", scale.SEnd);
}

void ReadLines(const TIniFile& ini, const TLineSection& s, TCircuitState& model) {
  model.*s.style = static_cast<uint16_t>(IniReadInteger(ini, s.name, "Style", model.*s.style));
  model.*s.width = static_cast<uint16_t>(IniReadInteger(ini, s.name, "Width", model.*s.width));
  TColorArr& colors = model.*s.colors;
  for (int o = 1; o <= kMaxOutputs; ++o) {
    colors[o] = static_cast<TColor>(
        IniReadInteger(ini, s.name, ColorKey(o), static_cast<int32_t>(colors[o])));
  }
}

void WritePart(TIniFile& ini, const std::string& section, const TPart& part) {
  IniWriteInteger(ini, section, "Type", static_cast<int>(part.Typ));
  IniWriteInteger(ini, section, "Number", part.Nr);
  IniWriteInteger(ini, section, "NodeP", part.KnP);
  IniWriteInteger(ini, section, "NodeN", part.KnN);
  IniWriteInteger(ini, section, "NodeO", part.KnO);
  ini.WriteString(section, "Description", part.Desc);
  IniWriteNumber(ini, section, "Value", part.Value);
  IniWriteNumber(ini, section, "CoFreq", part.Freq);
  WritePartTolerance(ini, section, kPartTolKey, part.Tol);
  WritePartTolerance(ini, section, kPartFreqTolKey,
                     part.Typ == TPartType::ptOP ? part.FreqTol : kTypeTolerance);
}

void WriteScale(TIniFile& ini, const std::string& section, const TScale& scale) {
  IniWriteFlag(ini, section, "AutoScale", scale.Auto);
  IniWriteInteger(ini, section, "ScaleType", static_cast<int>(scale.Mode));
  IniWriteNumber(ini, section, "ScaleFrom", scale.SBeg);
  IniWriteNumber(ini, section, "ScaleTo", scale.SEnd);
}

void WriteLines(TIniFile& ini, const TLineSection& s, const TCircuitState& model) {
  IniWriteInteger(ini, s.name, "Style", model.*s.style);
  IniWriteInteger(ini, s.name, "Width", model.*s.width);
  // A colour with the top bit set goes out as a negative number, the form the reader takes back.
  for (int o = 1; o <= kMaxOutputs; ++o) {
    IniWriteInteger(ini, s.name, ColorKey(o), static_cast<int32_t>((model.*s.colors)[o]));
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

void ReadCircuit(const TIniFile& ini, TCircuitState& model) {
  model.Description = ini.ReadString("Global", "Description", "");
  model.PartCount = ReadCount(ini, "Global", "PartCount", kMaxParts);
  model.InNode = IniReadInteger(ini, "Global", "InputNode", 1);
  // Nodes read before a bad element stay; a fifth node is dropped.
  model.ParseOutputNodes(ini.ReadString("Global", "OutputNode", "2"));
  for (int i = 1; i <= model.PartCount; ++i) ReadPart(ini, PartSection(i), model.Parts[i]);

  model.VarNdx = IniReadInteger(ini, "MultiVal", "Index", 0);
  model.NewVarCount = ReadCount(ini, "MultiVal", "Count", kMaxVarValues);
  for (int n = 1; n <= model.NewVarCount; ++n) {
    model.VarValues[n] = IniReadNumber(ini, "MultiVal", VarValueKey(n), n * 100.0);
  }
  for (const auto& s : kScaleSections) ReadScale(ini, s.name, model.*s.scale);
  model.GroupDelay = IniReadFlag(ini, "Phase", kGroupDelayKey, false);
  for (const auto& s : kLineSections) ReadLines(ini, s, model);
  // Files from before these keys get the graded family and the marks too: they are what makes a
  // family and a locus readable, and a user who wants the single colour turns it off once.
  model.CvVarGraded = IniReadFlag(ini, "VarLine", "Graded", model.CvVarGraded);
  model.FreqMarks = IniReadFlag(ini, "Locus", "FrequencyMarks", model.FreqMarks);
  ReadToleranceSettings(ini, model.Tolerances);
  ReadTimeSettings(ini, model.TimeDomain);
}

void WriteCircuit(TIniFile& ini, const TCircuitState& model) {
  ini.WriteString("Global", "Description", model.Description);
  IniWriteInteger(ini, "Global", "PartCount", model.PartCount);
  IniWriteInteger(ini, "Global", "InputNode", model.InNode);
  ini.WriteString("Global", "OutputNode", model.FormatOutputNodes());
  for (int i = 1; i <= model.PartCount; ++i) WritePart(ini, PartSection(i), model.Parts[i]);

  IniWriteInteger(ini, "MultiVal", "Index", model.VarNdx);
  IniWriteInteger(ini, "MultiVal", "Count", model.NewVarCount);
  for (int n = 1; n <= model.NewVarCount; ++n) {
    IniWriteNumber(ini, "MultiVal", VarValueKey(n), model.VarValues[n]);
  }
  RemoveBeyondCounts(ini, model);
  for (const auto& s : kScaleSections) WriteScale(ini, s.name, model.*s.scale);
  IniWriteFlag(ini, "Phase", kGroupDelayKey, model.GroupDelay);
  for (const auto& s : kLineSections) WriteLines(ini, s, model);
  IniWriteFlag(ini, "VarLine", "Graded", model.CvVarGraded);
  IniWriteFlag(ini, "Locus", "FrequencyMarks", model.FreqMarks);
  WriteToleranceSettings(ini, model.Tolerances);
  WriteTimeSettings(ini, model.TimeDomain);
}

std::string CircuitWindowTitle(const std::string& fileName) {
  return std::string(PrgName) + " [" + std::filesystem::path(fileName).filename().string() + "]";
}

TLoadResult LoadCircuit(const std::string& name, TCircuitState& model) {
  std::string bytes;
  switch (ReadFileBytes(name, bytes)) {
    case TReadStatus::NotFound: return TLoadResult::NotFound;
    case TReadStatus::Unreadable: return TLoadResult::Unreadable;
    case TReadStatus::Ok: break;
  }
  model.ResetToNewCircuit();
  ReadCircuit(TIniFile::FromBytes(bytes), model);
  return TLoadResult::Loaded;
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
