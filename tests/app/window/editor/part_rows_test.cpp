// The rows of the parts list.
#include "app/presentation/part_rows.h"

#include <gtest/gtest.h>

#include "tests/app/window/make_part.h"
#include "tests/support/separator_guard.h"

namespace {

// Fills a circuit model part by part, sets single fields by hand and compares what PartRows makes
// of it. Each test gets a fresh fixture, so numbering starts again at 1.
class PartRowsTest : public ::testing::Test {
 protected:
  // Counts up before storing: the first part lands in Parts[1], the index that VarNdx and the rows
  // use.
  void Add(const TPart& part) { model_.Parts[++model_.PartCount] = part; }

  // The expected texts have decimal commas.
  TSeparatorGuard comma_{','};
  TCircuitModel model_;
};

// The fourth field is the index in Parts, not the row: R2, added fifth, comes second but keeps 5.
TEST_F(PartRowsTest, TypesInOrderThenPositions) {
  Add(MakePart(TPartType::ptL, 1, 1, 2, 0.01));
  Add(MakePart(TPartType::ptR, 1, 2, 0, 1000));
  Add(MakePart(TPartType::ptOP, 1, 1, 2, 1e7, "Buffer", 3));
  Add(MakePart(TPartType::ptC, 1, 2, 0, 1e-8));
  Add(MakePart(TPartType::ptR, 2, 3, 0, 4700));
  model_.Parts[5].Tol = 0.5;  // R2's own; the others take their type's default
  model_.Parts[3].FreqTol = 20;
  const std::vector<TPartRow> expected = {{"R1", "1,000k", "2 - 0", 2, "1 %", false},
                                          {"R2", "4,700k", "3 - 0", 5, "0,5 %", true},
                                          {"L1", "10,00m", "1 - 2", 1, "10 %", false},
                                          {"C1", "10,00n", "2 - 0", 4, "5 %", false},
                                          {"OP1", "Buffer", "1 | 2 -> 3", 3, "50/20 %", true}};
  EXPECT_EQ(PartRows(model_), expected);
}

// NewVarCount limits the list: at 1, the 2000 still stored in VarValues[2] stays hidden; at 0 the
// brackets go too.
TEST_F(PartRowsTest, VariablePartShowsItsEnteredValues) {
  Add(MakePart(TPartType::ptR, 1, 1, 2, 1000));
  Add(MakePart(TPartType::ptC, 1, 2, 0, 1e-7));
  model_.VarNdx = 1;
  const struct {
    int count;
    const char* value;
  } cases[] = {{2, "1,000k (500,0,2,000k)"}, {1, "1,000k (500,0)"}, {0, "1,000k"}};
  model_.VarValues[1] = 500;
  model_.VarValues[2] = 2000;
  for (const auto& c : cases) {
    model_.NewVarCount = c.count;
    const std::vector<TPartRow> rows = PartRows(model_);
    EXPECT_EQ(rows[0].Value, c.value) << c.count;
    EXPECT_EQ(rows[1].Value, "0,1000µ") << c.count;
  }
}

}  // namespace
