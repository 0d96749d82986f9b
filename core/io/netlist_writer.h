#pragma once

#include <string>

#include "core/model/circuit_model.h"

// Writes a circuit as a SPICE netlist that ReadNetlist reads back as the same circuit, every
// value in the shortest text that gives the same double.

// The circuit as lines: the description as the title, "* Eingang:" and "* Ausgänge:", the parts
// ("R1 1 2 1k", "XOP1 3 4 4 OPAMP A=10MEG FG=20", "XOP2 5 6 6 OPAMPN A=1MEG FG=10 EN=10n IN=1p"
// for an OP with input noise), a part's description after ";", the variable part's values as
// "* Variabel: C1 = 1n 2.2n", the range as an .ac line, a temperature other than 27 °C as .temp. Part names are the
// program's (R1, C12, XOP2); a name that two parts share gets the part's position appended, so
// that each line names its own part.
std::string NetlistText(const TCircuitState& circuit);

// NetlistText and what a simulator needs to run it with the same sweep (a falling range as the
// rising one, as simulators sweep upwards only): an AC source of 1 V at
// the input, .print of the outputs, the operational amplifier's single-pole model, and a
// .control block for ngspice that writes every variant's outputs (frequency, then real and
// imaginary part of each output) into resultsFile, one block with a header line per variant.
std::string SpiceNetlist(const TCircuitState& circuit, const std::string& resultsFile);

// The subcircuit of the operational amplifier: a voltage-controlled current source A·(V+ − V−)
// into 1 Ω parallel to C = 1/(2π·FG), the single pole of the program's model, then a buffer of
// gain 1. The 1 Ω makes no noise: the program's model has none.
const std::string& OpAmpSubcircuit();

// The same for an OP with input noise (parameters EN in V/√Hz and IN in A/√Hz): the thermal noise
// of a resistor at the netlist's temperature (kt4 = 4kT, a .param of the netlist) made as large as
// e_n and fed in series with the + input through the gain A, and two more made into currents of
// i_n into either input. They change nothing in the AC analysis; ngspice's noise analysis counts
// them as the sources "r.xop1.re", "r.xop1.rp" and "r.xop1.rn".
const std::string& NoisyOpAmpSubcircuit();
