#pragma once

#include <string>

#include "core/io/circuit_file.h"
#include "core/io/netlist_reader.h"

// Netlist files: SPICE netlists read as circuits, circuits written as SPICE netlists.

// Whether the name is a netlist's: the extension .cir, .sp or .net, letter case ignored.
bool IsNetlistFile(const std::string& name);

// Reads the netlist file onto the base circuit. NotFound (a missing path or a folder) and
// Unreadable as LoadCircuit; Loaded with the result in `read`, whose errors may refuse it.
TLoadResult ReadNetlistFile(const std::string& name, const TCircuitState& base, TNetlistRead& read);

// The circuit a new circuit starts as, the base of a netlist loaded as a file.
TCircuitState NewCircuitState();

// The file the netlist's .control block writes the results to, in the folder ngspice runs in:
// "tiefpass-ac.txt" for ".../tiefpass.cir", other characters than letters, digits, "." and "-"
// replaced by "_".
std::string SpiceResultsFile(const std::string& netlistName);

// Writes SpiceNetlist in UTF-8, replacing the file atomically; throws EWriteError.
void SaveSpiceNetlist(const std::string& name, const TCircuitState& circuit);
