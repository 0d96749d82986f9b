/*
 * Checks the output list of TCircuitModel, read from and written as text with commas, and the
 * values a new model and a new part start with. ParseOutputNodes returns true on an error, and the
 * nodes it kept are then read from slots 1 to ONodeCount.
 */
#include "core/model/circuit_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/case_name.h"

namespace {

struct OutputListCase {
  const char* text;
  bool error;
  std::vector<int> nodes;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const OutputListCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ParseOutputNodesTest : public ::testing::TestWithParam<OutputListCase> {};

TEST_P(ParseOutputNodesTest, StoresNodesBeforeTheFirstBadElement) {
  const OutputListCase& c = GetParam();
  // A new model already has node 2 as its output, so the cases that expect no nodes also show that
  // parsing discards the old list.
  TCircuitModel model;
  EXPECT_EQ(model.ParseOutputNodes(c.text), c.error) << "text: '" << c.text << "'";
  std::vector<int> nodes;
  for (int o = 1; o <= model.ONodeCount; ++o) nodes.push_back(model.OutNodes[o]);
  EXPECT_EQ(nodes, c.nodes) << "text: '" << c.text << "'";
}

// A blank may stand before a number but not after it: "2 ,3" fails at its first element and stores
// nothing. One comma at the end is accepted, a comma alone is not.
INSTANTIATE_TEST_SUITE_P(
    Lists, ParseOutputNodesTest,
    ::testing::Values(OutputListCase{"2,3", false, {2, 3}}, OutputListCase{"2, 3", false, {2, 3}},
                      OutputListCase{"2 ,3", true, {}}, OutputListCase{"2,x,4", true, {2}},
                      OutputListCase{"5,", false, {5}}, OutputListCase{"", false, {}},
                      OutputListCase{"-3", false, {-3}}, OutputListCase{"+7", false, {7}},
                      OutputListCase{"1,2,3,4", false, {1, 2, 3, 4}},
                      // The model holds four outputs; a fifth is refused, the first four stay.
                      OutputListCase{"1,2,3,4,5", true, {1, 2, 3, 4}},
                      OutputListCase{"99999999999", true, {}}, OutputListCase{",", true, {}}),
    TCaseName());

TEST(FormatOutputNodes, JoinsWithoutBlanks) {
  TCircuitModel model;
  model.ParseOutputNodes("7, 8");
  EXPECT_EQ(model.FormatOutputNodes(), "7,8");
  model.ParseOutputNodes("");
  EXPECT_EQ(model.FormatOutputNodes(), "");
}

TEST(CircuitModel, NewCircuitAndNewPartValues) {
  TCircuitModel model;
  EXPECT_EQ(model.PartCount, 0);
  EXPECT_EQ(model.InNode, 1);
  EXPECT_EQ(model.ONodeCount, 1);
  EXPECT_EQ(model.OutNodes[1], 2);
  EXPECT_EQ(model.ScAmpl.Mode, TScaleMode::scdB);
  EXPECT_EQ(model.CvVarColors[1], 0x004080FFu);
  const TPart part;
  EXPECT_EQ(part.KnP, 0);
  EXPECT_EQ(part.KnN, 1);
  TPart op;
  op.Typ = TPartType::ptOP;
  op.Nr = 2;
  EXPECT_EQ(PartName(op), "OP2");
}

}  // namespace
