#include "widgets/application.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/base/float_error.h"
#include "tests/support/box_answerer.h"

namespace {

struct HandlerCase {
  const char* name;
  const char* thrown;
  QString shown;
};

class ErrorHandlerTest : public ::testing::TestWithParam<HandlerCase> {};

// An exception thrown by an event's handler ends only that handler: the program's title and
// the message, with a full stop unless the message ends in a character up to ".", and the
// events after it still run.
TEST_P(ErrorHandlerTest, ShowsTheMessageAndGoesOn) {
  TBoxAnswerer answerer;
  bool nextRan = false;
  QMetaObject::invokeMethod(
      qApp, [] { throw std::runtime_error(GetParam().thrown); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(qApp, [&nextRan] { nextRan = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(answerer.WaitForBox());
  EXPECT_TRUE(nextRan);
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text, GetParam().shown);
  EXPECT_EQ(answerer.Seen()[0].captions, QStringList{"OK"});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorHandlerTest,
    ::testing::Values(
        HandlerCase{"PlainGetsAFullStop", "In /x.nwd kann nicht geschrieben werden",
                    "In /x.nwd kann nicht geschrieben werden."},
        HandlerCase{"ExclamationMarkStays", "Fehler bei der Berechnung!",
                    "Fehler bei der Berechnung!"},
        HandlerCase{"ClosingParenthesisStays", "Fehler bei Bereichsprüfung (0,1 .. 10,0)",
                    "Fehler bei Bereichsprüfung (0,1 .. 10,0)"},
        HandlerCase{"FullStopStays", "Schon zu Ende.", "Schon zu Ende."},
        HandlerCase{"UmlautAtTheEnd", "Gleitkommaüberlauf ä", "Gleitkommaüberlauf ä."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorHandler, ShowsAnArithmeticFaultOfTheEngine) {
  TBoxAnswerer answerer;
  QMetaObject::invokeMethod(
      qApp, [] { throw EFloatError(TFloatFault::ZeroDivide); }, Qt::QueuedConnection);
  ASSERT_TRUE(answerer.WaitForBox());
  EXPECT_EQ(answerer.Seen()[0].text, "Gleitkommadivision durch Null.");
}

}  // namespace
