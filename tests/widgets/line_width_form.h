#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "tests/support/separator_guard.h"
#include "widgets/float_range_edit.h"
#include "widgets/num_up_down.h"

// The line width field of the settings panel as the main window sets it up (range 0.1 to 10,
// one decimal, steps of 0.1, arrows beside it), on a shown and active window with a second
// field that takes the focus when the width field is left by Tab. German number settings.
class LineWidthTest : public ::testing::Test {
 protected:
  LineWidthTest() {
    edLwFix = new TFloatRangeEdit(&form);
    edLwFix->setObjectName("edLwFix");
    edLwFix->setGeometry(70, 126, 41, 21);
    edLwFix->SetAlignment(TAlignment::taRightJustify);
    edLwFix->SetDigits(4);
    edLwFix->SetDecimal(1);
    edLwFix->SetStepMultiplier(0.1);
    edLwFix->SetValue(0.2);
    edLwFix->SetMinValue(0.1);
    edLwFix->SetMaxValue(10);
    NumUpDown2 = new TNumUpDown(&form);
    NumUpDown2->setObjectName("NumUpDown2");
    NumUpDown2->SetAssociate(edLwFix);
    edNext = new QLineEdit(&form);
    edNext->setGeometry(200, 126, 60, 21);
    form.resize(300, 200);
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    edLwFix->setFocus();
  }

  // Replaces the text by typing, key by key.
  void Type(const QString& text) {
    edLwFix->selectAll();
    QTest::keyClick(edLwFix, Qt::Key_Delete);
    QTest::keyClicks(edLwFix, text);
  }

  // Tab to the next field. The headless platform does not give the focus back to the window
  // when a message box closes, as a window manager does.
  void Leave() {
    if (!form.isActiveWindow()) {
      form.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QTest::keyClick(edLwFix, Qt::Key_Tab);
  }

  TSeparatorGuard comma{','};
  QWidget form;
  TFloatRangeEdit* edLwFix;
  TNumUpDown* NumUpDown2;
  QLineEdit* edNext;
};
