// The answerers that the widget suites share: a window that a test expects but that does not
// come, or that nobody answers, fails the test instead of hanging it, and a box from a posted
// event is there once the pending events are handled.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <chrono>

#include "tests/support/box_answerer.h"
#include "tests/support/modal_answer.h"
#include "widgets/message_dialogs.h"

namespace {

// Short, so that the give-up comes quickly; any limit would do.
constexpr std::chrono::milliseconds kLimit{200};

TEST(ModalAnswer, GivesUpOnAWindowThatDoesNotComeAndClosesTheOneOpen) {
  QDialog other;
  AnswerNextModal<QFileDialog>([](QFileDialog&) {}, kLimit);
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = other.exec(), "no modal QFileDialog opened to be answered");
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(BoxAnswerer, GivesUpOnABoxThatStaysOpenAndClosesIt) {
  TBoxAnswerer nobody(TBoxAnswerer::Nobody(), kLimit);
  EXPECT_NONFATAL_FAILURE(ErrorDialog("Offen"), "the box \"Offen\" stayed open unanswered");
  ASSERT_EQ(nobody.Seen().size(), 1u);
  EXPECT_TRUE(nobody.Seen()[0].form.isNull()) << "the box was destroyed once closed";
}

// The tests that check that no box came rely on it.
TEST(BoxAnswerer, BoxFromAPostedEventIsSeenOnceThePendingEventsAreHandled) {
  TBoxAnswerer answerer;
  QMetaObject::invokeMethod(qApp, [] { InfoDialog("Später"); }, Qt::QueuedConnection);
  EXPECT_TRUE(answerer.Seen().empty());
  answerer.HandlePendingEvents();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text, "Später");
}

}  // namespace
