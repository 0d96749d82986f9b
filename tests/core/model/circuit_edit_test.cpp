#include "core/model/circuit_edit.h"

#include <gtest/gtest.h>

#include "tests/core/circuit_builder.h"

namespace {

// "nächstes" types a ladder: the new part starts where the one it is like ends and reaches the
// next node no part uses yet.
TEST(ChainedPart, GoesOnFromTheSecondNodeToTheNextFreeOne) {
  const struct {
    const char* what;
    std::vector<TPart> parts;
    int like;  // position
    int knP, knN, knO;
  } cases[] = {
      {"series resistor of a low-pass", {R(1, 2, 1000), C(2, 0, 1e-7)}, 1, 2, 3, 0},
      {"from a part to ground", {R(1, 2, 1000), C(2, 0, 1e-7)}, 2, 0, 3, 0},
      {"op-amp: on from its output", {R(1, 2, 1000), Op(2, 3, 3)}, 2, 3, 4, 5},
      {"the last node is as far as it goes", {R(1, 25, 1000), R(25, 0, 1000)}, 1, 25, 25, 0},
  };
  for (const auto& c : cases) {
    const TModelPtr model = Circuit(c.parts, 1, {2});
    TPart like = model->Parts[c.like];
    like.Nr = 4;
    like.Desc = "TL071";
    like.Tol = 5;
    const TPart part = ChainedPart(*model, like);
    EXPECT_EQ(part.Typ, like.Typ) << c.what;
    EXPECT_EQ(part.Value, like.Value) << c.what;
    EXPECT_EQ(part.Desc, "TL071") << c.what;
    EXPECT_EQ(part.Tol, 5) << c.what;
    EXPECT_EQ(part.Nr, 0) << c.what;
    EXPECT_EQ(part.KnP, c.knP) << c.what;
    EXPECT_EQ(part.KnN, c.knN) << c.what;
    EXPECT_EQ(part.KnO, c.knO) << c.what;
  }
}

}  // namespace
