#pragma once

#include <cstdio>
#include <string>

class QWidget;
struct TCircuitModel;

// "Diagramm | Werte speichern …": the curves of the page shown into a CSV file, in the form the
// batch mode writes for that page (`--csv` for the Bode and the locus page). A page that comes
// later names its own writer.
using TValuesWriter = bool (*)(const TCircuitModel& results, std::FILE* out);

// Asks for the file (in `folder`, offering `name`.csv), asks before replacing one, and writes it
// as a whole or not at all; a failure is shown. Without results it says so and writes nothing.
void SaveCurveValues(QWidget* parent, const std::string& folder, const std::string& name,
                     const TCircuitModel* results, TValuesWriter writer);
