#pragma once

#include <string>

#include "core/io/ini_file.h"
#include "core/io/load_report.h"
#include "core/model/circuit_model.h"

// Circuit files (".nwd"): the INI sections Global, PartNN, MultiVal, the five scales, FixLine and
// VarLine. A file is a circuit file when it has the section Global. Reading goes on past any
// value it cannot use: that value gives its default (a part whose section is missing is left
// out), and the report names it.

// NotCircuit: the file has no section Global.
enum class TLoadResult { Loaded, NotFound, Unreadable, NotCircuit };

// Fills the model (already reset to a new circuit) from the file's keys; returns what it could
// not use.
TLoadReport ReadCircuit(const TIniFile& ini, TCircuitState& model);
// Writes every section and key in file order, updating the file in place; part sections and
// variable values beyond the model's counts are removed, other keys stay. A key whose text
// already reads as the value to be written keeps its text, so that a file saved untouched keeps
// its bytes.
void WriteCircuit(TIniFile& ini, const TCircuitState& model);

// "Tarvolin [tiefpass.nwd]": the program's name and the file's without its folder.
std::string CircuitWindowTitle(const std::string& programName, const std::string& fileName);

// Loads the file into the model, reset to a new circuit first, and fills the report; the results
// keep what they hold until the caller computes the circuit. NotFound (a missing path or a
// folder), Unreadable and NotCircuit change nothing.
TLoadResult LoadCircuit(const std::string& name, TCircuitState& model, TLoadReport& report);
// The same without the report, for files known to be sound: the fixtures of tests and benchmarks.
TLoadResult LoadCircuit(const std::string& name, TCircuitState& model);

// Update: the circuit's own file, whose other keys stay. Replace: a file that becomes this
// circuit's, holding nothing but its sections and keys.
enum class TSaveMode { Update, Replace };

// Saves the model; the file is replaced atomically, so after a failure (EWriteError) it is
// unchanged.
void SaveCircuit(const std::string& name, const TCircuitState& model, TSaveMode mode);
