// Widget and window tests drive real widgets under the program's application object, whose error
// handler shows the exceptions that reach the event loop; they run headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "widgets/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
