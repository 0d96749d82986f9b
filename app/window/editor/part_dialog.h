#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "core/model/circuit_model.h"

namespace Ui {
class TPartDialog;
}
class QButtonGroup;

// The modal dialog that edits one part: its type, number, description, value (for an operational
// amplifier also its corner frequency), its tolerances (empty: the type's default) and the nodes
// it joins. Made once and reused: every
// Execute fills each control from the part.
class TPartDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TPartDialog(QWidget* parent = nullptr);
  ~TPartDialog() override;

  // A resistor of 1 kOhm between the nodes 0 and 1, numbered 0 (the editor numbers it).
  static TPart NewPart();

  // The number the editor gives a new part of the type.
  using TNumbering = std::function<int32_t(TPartType)>;

  // Shows the part; on OK the part takes the dialog's fields and the result is true (a value the
  // user left as shown keeps its exact number). Otherwise the part is untouched. A new part shows
  // the number it will get, for the type picked, and that number cannot be typed over.
  bool Execute(TPart& part, TNumbering numbering = {});

  // Closing with OK only after the checks of the entries.
  void done(int result) override;

 private:
  TPartType PickedType() const;
  // The f(g) rows and the output row, shown only for an operational amplifier.
  std::array<QWidget*, 8> OpAmpRows() const;
  // The controls of the type picked in the type group, with the type's default value text.
  void SetTypeControls();
  void ShowPart(const TPart& part);
  void ReadPart(TPart& part) const;
  // The first bad entry is shown in an error box and gets the focus.
  bool FormCloseQuery();
  void rgTypClick();

  std::unique_ptr<Ui::TPartDialog> ui_;
  QButtonGroup* rgTypItems_;
  // The texts the value and f(g) fields were given: a field still holding its text leaves the
  // part's exact number, which the text only rounds.
  QString shownValue_;
  QString shownFreq_;
  TNumbering numbering_;  // set while a new part is shown
};
