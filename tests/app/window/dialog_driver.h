#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <utility>
#include <vector>

#include "core/model/circuit_model.h"
#include "tests/app/window/make_part.h"

// Works a dialog's controls, found by name, the way a user does: clicks, keys, typing.
class TDialogDriver {
 public:
  explicit TDialogDriver(QWidget& dialog) : dialog_(dialog) {}

  QWidget& Dialog() const { return dialog_; }
  template <typename T>
  T* Get(const char* name) const {
    T* child = dialog_.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QLineEdit* Field(const char* name) const { return Get<QLineEdit>(name); }
  QString Text(const char* name) const {
    if (const auto* label = dialog_.findChild<QLabel*>(name)) return label->text();
    return Field(name)->text();
  }

  // A radio button takes clicks on its circle and its text only.
  void Click(const char* name) const {
    QAbstractButton* button = Get<QAbstractButton>(name);
    QPoint at = button->rect().center();
    if (qobject_cast<QRadioButton*>(button) != nullptr) {
      QStyleOptionButton option;
      option.initFrom(button);
      at = button->style()
               ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
               .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
  }
  void Ok() const { Click("OKBtn"); }
  void Cancel() const { Click("CancelBtn"); }

  // Replaces the field's text by typing over it.
  void Type(const char* field, const QString& text) const {
    QLineEdit* edit = Field(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  // Steps an arrow field to the value with the arrow keys.
  void StepTo(const char* name, int value) const {
    QSpinBox* spin = Get<QSpinBox>(name);
    for (int i = 0; i < 30 && spin->value() != value; ++i) {
      QTest::keyClick(spin, spin->value() < value ? Qt::Key_Up : Qt::Key_Down);
    }
    EXPECT_EQ(spin->value(), value) << name;
  }

  // The part dialog's type group.
  void PickType(TPartType type) const {
    static const char* const buttons[] = {"rbR", "rbL", "rbC", "rbOP"};
    Click(buttons[static_cast<int>(type)]);
  }

  // The value grid: keys go to whatever has the focus, the open cell editor when the grid is
  // in edit mode.
  void GridKey(Qt::Key key) const { QTest::keyClick(dialog_.focusWidget(), key); }
  void GridType(const QString& text) const {
    for (const QChar ch : text) QTest::keyClick(dialog_.focusWidget(), ch.toLatin1());
  }
  // Types each text into a cell and goes on with Enter; an empty text leaves its cell empty.
  void TypeCells(const std::vector<QString>& texts) const {
    for (const QString& text : texts) {
      GridType(text);
      GridKey(Qt::Key_Return);
    }
  }
  // The cells in their order down the columns.
  QStringList Cells() const {
    const QTableWidget* grid = Get<QTableWidget>("sgVar");
    QStringList texts;
    for (int k = 0; k < kMaxVarValues; ++k) texts << grid->item(k % 4, k / 4)->text();
    return texts;
  }
  std::pair<int, int> CurrentCell() const {
    const QTableWidget* grid = Get<QTableWidget>("sgVar");
    return {grid->currentRow(), grid->currentColumn()};
  }

 private:
  QWidget& dialog_;
};
