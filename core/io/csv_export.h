#pragma once

#include <cstdio>
#include <string>

#include "core/model/circuit_model.h"

// The results of the last calculation as CSV, for scripts and for comparisons with other
// simulators: the header variant,output,node,f_hz,re,im,ampl,phase_deg,group_delay_s,var_value,
// then one row per variant, output and frequency point in that order, "." as decimal point, every
// number in the shortest text that reads back as the same double; a group delay that is not known
// is empty, and so is the variable part's value without a variable part. The value stands last, so
// that the columns before it keep their places for scripts that count them.
// Returns false when writing failed.
bool WriteResultsCsv(const TCircuitModel& model, std::FILE* out);

// Room for the longest text CsvNumber writes.
constexpr int kCsvNumberRoom = 32;

// A number as the CSV files have it: "." as decimal point, the shortest text that reads back as
// the same double. Writes at `at` (kCsvNumberRoom characters are enough) and returns the end.
char* CsvNumber(char* at, double x);

// CsvNumber at the end of a text.
void AppendCsvNumber(std::string& text, double x);
