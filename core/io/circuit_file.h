#pragma once

#include <string>

#include "core/io/ini_file.h"
#include "core/model/circuit_model.h"

// Circuit files (".nwd"): the INI sections Global, PartNN, MultiVal, the five scales, FixLine and
// VarLine. Reading never fails on content: missing or unreadable keys give their defaults, and
// counts are kept within the model's limits.

enum class TLoadResult { Loaded, NotFound, Unreadable };

// Fills the model (already reset to a new circuit) from the file's keys.
void ReadCircuit(const TIniFile& ini, TCircuitState& model);
// Writes every section and key in file order, updating the file in place; part sections and
// variable values beyond the model's counts are removed, other keys stay.
void WriteCircuit(TIniFile& ini, const TCircuitState& model);

// "Tarvolin [tiefpass.nwd]".
std::string CircuitWindowTitle(const std::string& fileName);

// Loads the file into the model, reset to a new circuit first; the results keep what they hold
// until the caller computes the circuit. NotFound (a missing path or a folder) and Unreadable
// change nothing.
TLoadResult LoadCircuit(const std::string& name, TCircuitState& model);

// Update: the circuit's own file, whose other keys stay. Replace: a file that becomes this
// circuit's, holding nothing but its sections and keys.
enum class TSaveMode { Update, Replace };

// Saves the model; the file is replaced atomically, so after a failure (EWriteError) it is
// unchanged.
void SaveCircuit(const std::string& name, const TCircuitState& model, TSaveMode mode);
