/*
 * Compares the CSV text written for curve characteristics with the expected rows, then checks that
 * a failed write is reported. WriteToText catches the output as a string; the failure test passes
 * its own stream.
 */
#include "core/io/characteristics_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/separator_guard.h"

namespace {

std::string WriteToText(const std::vector<TCurveCharacteristics>& curves) {
  return WrittenText([&](std::FILE* file) { return WriteCharacteristicsCsv(curves, {}, file); });
}

// Rows in the order of the curves and quantities, none for an absent value, the margins without
// a frequency, every number in its shortest form whatever the number settings say.
TEST(CharacteristicsCsv, RowsOfTheValuesFound) {
  const TSeparatorGuard comma(',');
  std::vector<TCurveCharacteristics> curves(2);
  curves[0].Variant = 1;
  curves[0].Output = 1;
  curves[0].Node = 4;
  // Set before gain_low but expected after it, so rows cannot follow the order of assignment.
  curves[0][TQuantity::FPhase180] = {true, 3898.484706386381, 0.034482758620689655};
  curves[0][TQuantity::GainLow] = {true, 10, 0.5};
  curves[0][TQuantity::GainMargin] = {true, 0, 29.24795995797912};
  curves[1].Variant = 2;
  curves[1].Output = 1;
  curves[1].Node = 4;
  curves[1][TQuantity::FUnity] = {true, 1e-7, 1};
  curves[1][TQuantity::PhaseMargin] = {true, 0, -45.5};
  // The false flag marks the value as absent, so its fives appear in no row.
  curves[1][TQuantity::F3dbHigh] = {false, 5, 5};
  EXPECT_EQ(WriteToText(curves),
            "variant,output,node,quantity,f_hz,value\n"
            "1,1,4,gain_low,10,0.5\n"
            "1,1,4,f_phase_180,3898.484706386381,0.034482758620689655\n"
            "1,1,4,gain_margin_db,,29.24795995797912\n"
            "2,1,4,f_unity,1e-07,1\n"
            "2,1,4,phase_margin_deg,,-45.5\n");
}

TEST(CharacteristicsCsv, FullDeviceReportsTheFailure) {
  // Linux opens /dev/full normally and refuses the data only when it is written out. So short a
  // text can wait in the stream's buffer, yet the error must be noticed before fclose.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(WriteCharacteristicsCsv(std::vector<TCurveCharacteristics>(1), {}, full));
  std::fclose(full);
}

}  // namespace
