/*
 * Runs the modal part dialog: Execute fills the controls from a part, waits, and writes them back
 * into the part after OK. Picking a type goes through SetTypeControls, which swaps labels, unit
 * and default value and shows or hides the op-amp rows. OK passes through done, which keeps the
 * dialog open until FormCloseQuery accepts the entries, so ReadPart can convert them without
 * checking again. The texts first shown are remembered, so that an untouched field does not round
 * the part's number.
 */
#include "app/window/editor/part_dialog.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/presentation/part_rows.h"
#include "app/presentation/window_messages.h"
#include "core/base/messages.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "ui_part_dialog.h"
#include "widgets/field_width.h"
#include "widgets/message_dialogs.h"
#include "widgets/screen_centre.h"

namespace {

// What picking a type shows: the value's label and default text, the connections' labels.
struct TTypeControls {
  const char* valueLabel;
  const char* value;
  const char* knP;
  const char* knN;
};

// Indexed by TPartType, so the rows must stay in the order of its values, the same order in which
// the constructor adds the type buttons.
constexpr TTypeControls kTypeControls[kPartTypeCount] = {
    {"Wert:", "1k", "Anschluss 1:", "Anschluss 2:"},
    {"Wert:", "10m", "Anschluss 1:", "Anschluss 2:"},
    {"Wert:", "10n", "Anschluss 1:", "Anschluss 2:"},
    {"Verst.:", "10M", "+ Eingang:", "- Eingang:"},
};
constexpr const char* kDefaultFreq = "20";

bool ReadValue(const QLineEdit* field, double& value) {
  return StrToValue(field->text().toStdString(), value);
}

// A refused value: the error box that says what a value may be, then the field gets the focus.
bool RefuseValue(QLineEdit* field) {
  // The text names the decimal separator in use.
  const std::string accepted = msg::Format(msg::kValueAccepted, std::string(1, DecimalSeparator()));
  ErrorDialog(QString::fromUtf8(msg::kValueError) + QLatin1Char('\n') +
              QString::fromStdString(accepted));
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  // Always false, so that FormCloseQuery can refuse and return in one statement.
  return false;
}

// A tolerance field: empty for the type's default, else 0 to kMaxTolerance percent.
bool ReadTolerance(const QLineEdit* field, double& tol) {
  // Trimmed first, so a field holding just blanks counts as empty.
  const std::string text = field->text().trimmed().toStdString();
  if (text.empty()) {
    tol = kTypeTolerance;
    return true;
  }
  // A negative entry such as -1 is refused, since a negative tolerance stands for the type's
  // default in OwnToleranceText.
  return StrToValue(text, tol) && tol >= 0 && tol <= kMaxTolerance;
}

// The counterpart of ReadTolerance: a part without its own tolerance shows an empty field, which
// reads back as the type's default.
QString OwnToleranceText(double tol) {
  return tol < 0 ? QString() : QString::fromStdString(ToleranceText(tol));
}

bool RefuseTolerance(QLineEdit* field) {
  ErrorDialog(msg::kToleranceAccepted);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return false;
}

// A refused node number: the error box, then the field gets the focus with its number selected.
bool RefuseNode(QSpinBox* field, const char* message) {
  ErrorDialog(message);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
  return false;
}

}  // namespace

TPartDialog::TPartDialog(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TPartDialog>()),
      rgTypItems_(new QButtonGroup(this)) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  for (QAbstractButton* b : {ui_->rbR, ui_->rbL, ui_->rbC, ui_->rbOP}) {
    // The group's size before the button is added gives the ids 0, 1, 2 and 3 in turn.
    rgTypItems_->addButton(b, rgTypItems_->buttons().size());  // the id is the TPartType
  }
  connect(rgTypItems_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // A pick toggles two buttons, the old one off and the new one on; reacting to the checked one
    // sets the controls once.
    if (checked) rgTypClick();
  });
  // The rows of the operational amplifier keep their room while hidden, so that the dialog
  // keeps its size.
  for (QWidget* w : OpAmpRows()) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  FitFieldWidth(ui_->edTyp, "OP");
  for (QLineEdit* field : {ui_->edDesc, ui_->edValue, ui_->edFreq, ui_->edTol, ui_->edFreqTol}) {
    FitFieldWidth(field, "-888,88m");
  }
  // Keeps the label from getting narrower than "Ohm" when another type's unit is shown.
  ui_->lbUnits->setMinimumWidth(ui_->lbUnits->fontMetrics().horizontalAdvance("Ohm"));
}

TPartDialog::~TPartDialog() = default;

TPart TPartDialog::NewPart() {
  TPart part;
  part.Typ = TPartType::ptR;
  part.Nr = 0;
  part.KnP = 0;
  part.KnN = 1;
  // Hidden for a resistor, but the output field already holds this 2 if the user switches straight
  // to the operational amplifier.
  part.KnO = 2;
  part.Value = 1000.0;
  part.Freq = 20.0;
  return part;
}

bool TPartDialog::Execute(TPart& part, TNumbering numbering) {
  // Stored before ShowPart, which depends on it, and replaced on every call: editing a part passes
  // none and so clears the one left by the last new part.
  numbering_ = std::move(numbering);
  ui_->edNumber->setReadOnly(bool(numbering_));
  ShowPart(part);
  CentreOnScreen(*this);
  if (exec() != QDialog::Accepted) return false;
  ReadPart(part);
  return true;
}

std::array<QWidget*, 8> TPartDialog::OpAmpRows() const {
  return {ui_->lbFreq, ui_->edFreq,    ui_->lbFreqUn,  ui_->lbKnO,
          ui_->edKnO,  ui_->lbFreqTol, ui_->edFreqTol, ui_->lbFreqTolUn};
}

TPartType TPartDialog::PickedType() const {
  // With no button checked the id is -1, which max turns into 0, the first type, so that the
  // tables are not indexed below their start.
  return static_cast<TPartType>(std::max(0, rgTypItems_->checkedId()));
}

void TPartDialog::ShowPart(const TPart& part) {
  {
    // Keeps the group from reporting the toggle. SetTypeControls is called directly below instead,
    // so it runs exactly once, also when the type was already checked.
    const QSignalBlocker quiet(rgTypItems_);
    rgTypItems_->button(static_cast<int>(part.Typ))->setChecked(true);
  }
  // Must come before the part's own entries are set: it writes the type's default value and may
  // set the output node to 0, both of which the lines below overwrite.
  SetTypeControls();
  ui_->edKnP->setValue(part.KnP);
  ui_->edKnN->setValue(part.KnN);
  ui_->edKnO->setValue(part.KnO);
  ui_->edTyp->setText(PartTypeNames[static_cast<int>(part.Typ)]);
  // For a new part SetTypeControls has already entered the number from numbering_.
  if (!numbering_) ui_->edNumber->setValue(part.Nr);
  ui_->edDesc->setText(QString::fromStdString(part.Desc));
  shownValue_ = QString::fromStdString(ValueToStr(part.Value, 3));
  shownFreq_ = QString::fromStdString(ValueToStr(part.Freq, 2));
  ui_->edValue->setText(shownValue_);
  ui_->edFreq->setText(shownFreq_);
  ui_->edTol->setText(OwnToleranceText(part.Tol));
  ui_->edFreqTol->setText(OwnToleranceText(part.FreqTol));
  // Every use starts at the value, the field most often changed, ready to be typed over.
  ui_->edValue->setFocus();
  ui_->edValue->selectAll();
}

// Runs after an accepted exec, when FormCloseQuery has read the same fields successfully, so the
// results of the reads are not looked at.
void TPartDialog::ReadPart(TPart& part) const {
  part.Typ = PickedType();
  part.KnP = ui_->edKnP->value();
  part.KnN = ui_->edKnN->value();
  part.KnO = ui_->edKnO->value();
  part.Nr = ui_->edNumber->value();
  part.Desc = ui_->edDesc->text().toStdString();
  // Picking another type puts its default, say "10n", into the field; that is read as if typed,
  // unless it equals the text first shown.
  if (ui_->edValue->text() != shownValue_) ReadValue(ui_->edValue, part.Value);
  // For other types the row is hidden and the part keeps the frequency it came with.
  if (part.Typ == TPartType::ptOP && ui_->edFreq->text() != shownFreq_) {
    ReadValue(ui_->edFreq, part.Freq);
  }
  ReadTolerance(ui_->edTol, part.Tol);
  // Reset first, so that an operational amplifier changed into another type does not keep its
  // frequency tolerance.
  part.FreqTol = kTypeTolerance;
  if (part.Typ == TPartType::ptOP) ReadTolerance(ui_->edFreqTol, part.FreqTol);
}

void TPartDialog::SetTypeControls() {
  const int type = static_cast<int>(PickedType());
  const TTypeControls& controls = kTypeControls[type];
  const bool op = PickedType() == TPartType::ptOP;
  ui_->edTyp->setText(PartTypeNames[type]);
  // Each type has its own numbering, so a new part's number is asked for again at every pick.
  if (numbering_) ui_->edNumber->setValue(numbering_(PickedType()));
  ui_->lbValue->setText(controls.valueLabel);
  ui_->lbUnits->setText(msg::kPartUnits[type]);
  ui_->edValue->setText(controls.value);
  ui_->lbKnP->setText(controls.knP);
  ui_->lbKnN->setText(controls.knN);
  for (QWidget* w : OpAmpRows()) w->setVisible(op);
  if (op) {
    ui_->edFreq->setText(kDefaultFreq);
  } else {
    ui_->edKnO->setValue(0);
  }
}

void TPartDialog::rgTypClick() { SetTypeControls(); }

void TPartDialog::done(int result) {
  // Returning without calling the base class leaves the dialog open for correction. Cancel and
  // Escape carry another result and skip the checks.
  if (result == QDialog::Accepted && !FormCloseQuery()) return;
  QDialog::done(result);
}

bool TPartDialog::FormCloseQuery() {
  // Takes the converted numbers just to test them; the part itself is written later by ReadPart.
  double value = 0;
  if (!ReadValue(ui_->edValue, value)) return RefuseValue(ui_->edValue);
  // Fields hidden for the picked type are not checked, otherwise an error could point to a field
  // the user cannot see.
  if (PickedType() == TPartType::ptOP && !ReadValue(ui_->edFreq, value)) {
    return RefuseValue(ui_->edFreq);
  }
  if (!ReadTolerance(ui_->edTol, value)) return RefuseTolerance(ui_->edTol);
  if (PickedType() == TPartType::ptOP && !ReadTolerance(ui_->edFreqTol, value)) {
    return RefuseTolerance(ui_->edFreqTol);
  }
  const bool op = PickedType() == TPartType::ptOP;
  for (QSpinBox* field : {ui_->edKnP, ui_->edKnN, ui_->edKnO}) {
    if ((field != ui_->edKnO || op) && field->value() > kMaxNode) {
      return RefuseNode(field, msg::kNodeAccepted);
    }
  }
  // Just the two connections are compared, so an amplifier's output may share a node with an
  // input, as in a voltage follower.
  if (ui_->edKnP->value() == ui_->edKnN->value()) return RefuseNode(ui_->edKnN, msg::kNodeTwice);
  return true;
}
