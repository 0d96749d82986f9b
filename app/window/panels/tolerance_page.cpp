/*
 * Binds five percent fields, a spin box and a check box to the tolerance settings of the
 * document's circuit. Changes by the user pass through Edit, which applies them as steps of the
 * document under one common name. ShowSettings goes the other way and sets filling_, so that
 * signals raised by the controls meanwhile end in Edit. The constructor fills in no settings, so
 * the controls show the circuit's values only after ShowSettings.
 */
#include "app/window/panels/tolerance_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/presentation/part_rows.h"
#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "core/model/number_utils.h"

TTolerancePage::TTolerancePage(TCircuitDocument& document, QWidget* parent)
    : QWidget(parent),
      document_(document),
      samples_(new QSpinBox(this)),
      worstCase_(new QCheckBox(QStringLiteral("Worst Case als Linien"), this)) {
  auto* form = new QFormLayout(this);
  auto* heading = new QLabel(QStringLiteral("Toleranz in % für Bauteile ohne eigene:"), this);
  heading->setWordWrap(true);
  form->addRow(heading);
  AddField(*form, "Widerstand (R):", &TToleranceSettings::R, 0);
  AddField(*form, "Spule (L):", &TToleranceSettings::L, 1);
  AddField(*form, "Kondensator (C):", &TToleranceSettings::C, 2);
  AddField(*form, "OP Verstärkung:", &TToleranceSettings::Gain, 3);
  AddField(*form, "OP f(g):", &TToleranceSettings::CoFreq, 4);
  samples_->setObjectName(QStringLiteral("sbSamples"));
  // Set before the handler is connected: a new spin box holds 0, and raising it to the minimum of
  // 1 would otherwise count as a change by the user.
  samples_->setRange(1, kMaxSamples);
  samples_->setToolTip(QStringLiteral("Zahl der zufällig gezogenen Schaltungen des Bandes"));
  form->addRow(QStringLiteral("Stichproben:"), samples_);
  worstCase_->setObjectName(QStringLiteral("cbWorstCase"));
  worstCase_->setToolTip(
      QStringLiteral("Lineare Worst-Case-Abschätzung aus den Empfindlichkeiten als dünne "
                     "Linien an den Rändern des Bandes"));
  form->addRow(worstCase_);
  connect(samples_, &QSpinBox::valueChanged, this, [this](int n) {
    Edit([n](TToleranceSettings& t) { t.Samples = n; }, samples_);
  });
  connect(worstCase_, &QCheckBox::toggled, this, [this](bool on) {
    Edit([on](TToleranceSettings& t) { t.WorstCase = on; }, nullptr);
  });
}

void TTolerancePage::AddField(QFormLayout& form, const char* label,
                              double TToleranceSettings::*value, int index) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("edTol%1").arg(index));
  edit->setToolTip(QStringLiteral("Toleranz in %, 0 bis 99"));
  form.addRow(QString::fromUtf8(label), edit);
  // The index names the control and is its place in the array, so the calls must use 0 to 4 once
  // each: ShowSettings goes through all five fields and uses their edit pointers.
  fields_[static_cast<std::size_t>(index)] = {edit, value};
  const TField field = fields_[static_cast<std::size_t>(index)];
  // textEdited comes only from typing, not from setText, so filling a field does not read it back.
  connect(edit, &QLineEdit::textEdited, this, [this, field] { FieldEdited(field); });
  connect(edit, &QLineEdit::editingFinished, this, [this] { ShowSettings(); });
}

void TTolerancePage::FieldEdited(const TField& field) {
  double value = 0;
  // Runs at each keystroke. Typing "150" applies 1 and then 15; 150 is above the limit, so 15
  // stays in force and returns to the field when it is left.
  if (!StrToValue(field.edit->text().toStdString(), value) || value < 0 ||
      value > kMaxTolerance) {
    return;
  }
  Edit([&](TToleranceSettings& t) { t.*field.value = value; }, field.edit);
}

void TTolerancePage::Edit(const std::function<void(TToleranceSettings&)>& change,
                          const QObject* field) {
  // The spin box and the check box also signal when the program sets them; without this, showing a
  // circuit would add steps to the document.
  if (filling_) return;
  document_.Apply(QString::fromUtf8(msg::kStepTolerances),
                  [&](TCircuitState& c) { change(c.Tolerances); }, field);
}

void TTolerancePage::ShowSettings() {
  filling_ = true;
  const TToleranceSettings& t = document_.Circuit().Tolerances;
  for (const TField& field : fields_) {
    field.edit->setText(QString::fromStdString(ToleranceText(t.*field.value)));
  }
  samples_->setValue(t.Samples);
  worstCase_->setChecked(t.WorstCase);
  filling_ = false;
}
