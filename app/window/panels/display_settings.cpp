#include "app/window/panels/display_settings.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/presentation/window_messages.h"
#include "app/window/document/circuit_document.h"
#include "core/model/number_utils.h"
#include "plot/qt_colors.h"
#include "ui_display_settings.h"
#include "widgets/entry_check.h"
#include "widgets/field_width.h"

namespace {

constexpr QSize kGlyphSize{40, 8};

// Restores a flag when the scope ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = saved_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// The picture of a line style: 30 x 9 pixels, the line two pixels thick across the middle,
// drawn in dashes of `on` pixels with gaps of `off` (a solid line for off = 0).
QPixmap LinePicture(int on, int off) {
  QPixmap picture(30, 9);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  for (int x = 0; x < picture.width(); x += on + off) {
    painter.fillRect(x, 3, std::min(on, picture.width() - x), 2, Qt::black);
  }
  return picture;
}

// The buttons show 0, 1 and 3 alone; any other code of the file shows as solid.
uint16_t ShownStyle(uint16_t style) {
  return style == kLineDotted || style == kLineDashed ? style : kLineSolid;
}

// The code the buttons choose; one that still shows the circuit's style keeps it, so that a
// style the buttons cannot show (2, 4) stays as the file gave it.
uint16_t StyleCode(const QRadioButton* dashed, const QRadioButton* dotted, uint16_t kept) {
  const uint16_t chosen = dashed->isChecked()   ? kLineDashed
                          : dotted->isChecked() ? kLineDotted
                                                : kLineSolid;
  return chosen == ShownStyle(kept) ? kept : chosen;
}

// A width field's value in tenths of a millimetre. While the typed value lies outside the field's
// range (half typed, or refused when the field is left) the model keeps its width, and so it does
// while the field shows it (a width beyond the field's range shows as its nearest end).
uint16_t WidthTenths(const TFloatRangeEdit* field, uint16_t kept) {
  const double mm = field->Value();
  if (!(mm >= field->MinValue() && mm <= field->MaxValue())) return kept;
  if (mm == std::clamp(kept / 10.0, field->MinValue(), field->MaxValue())) return kept;
  return static_cast<uint16_t>(std::lround(mm * 10));
}

}  // namespace

TDisplaySettings::TDisplaySettings(QWidget* parent)
    : QTabWidget(parent),
      ui_(std::make_unique<Ui::TDisplaySettings>()),
      BitMap(kGlyphSize, QImage::Format_RGB32) {
  ui_->setupUi(this);
  SetupControls();
  ConnectHandlers();
}

TDisplaySettings::~TDisplaySettings() = default;

std::array<TDisplaySettings::TRangeFields, 5> TDisplaySettings::Ranges() const {
  return {{{nullptr, ui_->edFrFrom, ui_->edFrTo, &TCircuitState::ScFreq, msg::kStepFrequency},
           {ui_->cbAmAuto, ui_->edAmFrom, ui_->edAmTo, &TCircuitState::ScAmpl, msg::kStepAmplitude},
           {ui_->cbPhAuto, ui_->edPhFrom, ui_->edPhTo, &TCircuitState::ScPhase, msg::kStepPhase},
           {ui_->cbRtAuto, ui_->edRtFrom, ui_->edRtTo, &TCircuitState::ScReal, msg::kStepReal},
           {ui_->cbItAuto, ui_->edItFrom, ui_->edItTo, &TCircuitState::ScImag,
            msg::kStepImaginary}}};
}

void TDisplaySettings::SetupControls() {
  // Every group keeps room for a unit, so that the range fields of all groups stand in line.
  const int unitWidth = fontMetrics().horizontalAdvance("Hz");
  for (const TRangeFields& r : Ranges()) {
    FitFieldWidth(r.from, "-888,88m");
    FitFieldWidth(r.to, "-888,88m");
    static_cast<QGridLayout*>(r.from->parentWidget()->layout())
        ->setColumnMinimumWidth(3, unitWidth);
  }
  for (TFloatRangeEdit* width : {ui_->edLwFix, ui_->edLwVar}) {
    width->SetAlignment(TAlignment::taRightJustify);
    width->SetDigits(4);
    width->SetDecimal(1);
    width->SetStepMultiplier(0.1);
    width->SetValue(0.2);
    width->SetMinValue(0.1);
    width->SetMaxValue(10);
    FitFieldWidth(width, "10,0");
  }
  for (auto [arrows, width] :
       {std::pair{ui_->NumUpDown2, ui_->edLwFix}, {ui_->NumUpDown1, ui_->edLwVar}}) {
    arrows->SetAssociate(width);
    arrows->setFixedWidth(16);  // the layout places the pair beside its field
  }
  for (QToolButton* b : {ui_->sbFix1, ui_->sbFix2, ui_->sbFix3, ui_->sbFix4, ui_->sbVar1,
                         ui_->sbVar2, ui_->sbVar3, ui_->sbVar4}) {
    b->setIconSize(kGlyphSize);
    b->setMinimumSize(56, 18);
  }
  const QPixmap solid = LinePicture(30, 0), dashed = LinePicture(6, 4), dotted = LinePicture(3, 2);
  for (auto [button, picture] : {std::pair{ui_->rbFixSolid, &solid},
                                 {ui_->rbVarSolid, &solid},
                                 {ui_->rbFixDashed, &dashed},
                                 {ui_->rbVarDashed, &dashed},
                                 {ui_->rbFixDotted, &dotted},
                                 {ui_->rbVarDotted, &dotted}}) {
    button->setIcon(QIcon(*picture));
    button->setIconSize(picture->size());
  }
}

void TDisplaySettings::ConnectHandlers() {
  const std::pair<QRadioButton*, const char*> choices[] = {
      {ui_->rbFrLin, msg::kStepFrequency},      {ui_->rbFrLog, msg::kStepFrequency},
      {ui_->rbAmLin, msg::kStepAmplitude},      {ui_->rbAmLog, msg::kStepAmplitude},
      {ui_->rbAmdB, msg::kStepAmplitude},       {ui_->rbFixSolid, msg::kStepLineStyle},
      {ui_->rbFixDashed, msg::kStepLineStyle},  {ui_->rbFixDotted, msg::kStepLineStyle},
      {ui_->rbVarSolid, msg::kStepLineStyle},   {ui_->rbVarDashed, msg::kStepLineStyle},
      {ui_->rbVarDotted, msg::kStepLineStyle}};
  // A structured binding cannot be captured by clang 14, which builds the sanitizers' tree.
  for (const auto& choice : choices) {
    const char* step = choice.second;
    connect(choice.first, &QRadioButton::toggled, this, [this, step](bool on) {
      if (on) ChoiceClick(step);
    });
  }
  for (const TRangeFields& r : Ranges()) {
    for (QLineEdit* field : {r.from, r.to}) {
      connect(field, &QLineEdit::textEdited, this,
              [this, r, field] { Edit(r.step, {}, field); });
    }
    if (r.autoBox == nullptr) continue;
    connect(r.autoBox, &QCheckBox::toggled, this, [this, r] { cbAutoClick(r); });
  }
  for (QToolButton* b : {ui_->sbFix1, ui_->sbFix2, ui_->sbFix3, ui_->sbFix4}) {
    connect(b, &QToolButton::clicked, this,
            [this, b] { sbColorClick(b, &TCircuitState::CvFixColors); });
  }
  for (QToolButton* b : {ui_->sbVar1, ui_->sbVar2, ui_->sbVar3, ui_->sbVar4}) {
    connect(b, &QToolButton::clicked, this,
            [this, b] { sbColorClick(b, &TCircuitState::CvVarColors); });
  }
  // Typing sets a width's value when the key is released, the arrows and leaving the field when
  // the text changes; the model follows each.
  for (TFloatRangeEdit* width : {ui_->edLwFix, ui_->edLwVar}) {
    const auto change = [this, width] { edLwChange(width); };
    connect(width, &QLineEdit::textChanged, this, change);
    connect(width, &TFloatEdit::OnKeyUp, this, change);
    connect(width, &TFloatEdit::OnExit, this, change);
  }
  const auto connectFlag = [this](QCheckBox* box, bool TCircuitState::*flag, const char* step) {
    connect(box, &QCheckBox::toggled, this,
            [this, flag, step](bool on) { cbFlagClick(flag, on, step); });
  };
  connectFlag(ui_->cbVarGraded, &TCircuitState::CvVarGraded, msg::kStepVarGraded);
  connectFlag(ui_->cbFreqMarks, &TCircuitState::FreqMarks, msg::kStepFreqMarks);
  connect(this, &QTabWidget::currentChanged, this, &TDisplaySettings::pcDiagramChange);
  connect(ui_->cbGroupDelay, &QCheckBox::toggled, this, &TDisplaySettings::cbGroupDelayClick);
}

bool TDisplaySettings::LocusSelected() const { return currentWidget() == ui_->tsOk; }

void TDisplaySettings::ShowSettings() {
  // One guard for both: the frequency buttons' handler would read the line controls back before
  // they show the circuit's lines.
  const TFlagScope filling(filling_);
  ShowScaleEntries(CircuitScaleEntries());
  ShowLineSettings();
  ui_->cbFreqMarks->setChecked(document_->Circuit().FreqMarks);
  ui_->cbGroupDelay->setChecked(document_->Circuit().GroupDelay);
}

TScaleEntries TDisplaySettings::CircuitScaleEntries() const {
  const TCircuitState& m = document_->Circuit();
  TScaleEntries entries{{}, m.ScFreq.Mode == TScaleMode::scLin, m.ScAmpl.Mode, {}};
  for (const TRangeFields& r : Ranges()) {
    const TScale& scale = m.*r.scale;
    entries.ranges << QString::fromStdString(ValueToStr(scale.SBeg, 3))
                   << QString::fromStdString(ValueToStr(scale.SEnd, 3));
    if (r.autoBox != nullptr) entries.autoScale << scale.Auto;
  }
  return entries;
}

TScaleEntries TDisplaySettings::ScaleEntries() const {
  TScaleEntries entries{{}, ui_->rbFrLin->isChecked(), AmplitudeMode(), {}};
  for (const TRangeFields& r : Ranges()) {
    entries.ranges << r.from->text() << r.to->text();
    if (r.autoBox != nullptr) entries.autoScale << r.autoBox->isChecked();
  }
  return entries;
}

void TDisplaySettings::ShowScaleEntries(const TScaleEntries& entries) {
  const TFlagScope filling(filling_);
  (entries.linearFrequency ? ui_->rbFrLin : ui_->rbFrLog)->setChecked(true);
  switch (entries.amplitude) {
    case TScaleMode::scLin:
      ui_->rbAmLin->setChecked(true);
      break;
    case TScaleMode::scLog:
      ui_->rbAmLog->setChecked(true);
      break;
    case TScaleMode::scdB:
      ui_->rbAmdB->setChecked(true);
      break;
  }
  qsizetype text = 0, box = 0;
  for (const TRangeFields& r : Ranges()) {
    if (r.autoBox != nullptr) {
      r.autoBox->setChecked(entries.autoScale.value(box++, true));
      EnableRange(r);  // also when the box keeps its state
    }
    r.from->setText(entries.ranges.value(text++));
    r.to->setText(entries.ranges.value(text++));
  }
}

TScaleMode TDisplaySettings::AmplitudeMode() const {
  if (ui_->rbAmLin->isChecked()) return TScaleMode::scLin;
  return ui_->rbAmLog->isChecked() ? TScaleMode::scLog : TScaleMode::scdB;
}

bool TDisplaySettings::ReadRange(QLineEdit* field, double& value) {
  // The field shows four digits: a text that still shows the circuit's value keeps its exact
  // number.
  if (field->text().toStdString() == ValueToStr(value, 3)) return true;
  if (StrToValue(field->text().toStdString(), value)) return true;  // value 0 when refused
  ShowPageOf(field);
  return RefuseEntry(field);
}

void TDisplaySettings::ShowPageOf(QWidget* field) {
  for (QWidget* w = field; w != nullptr; w = w->parentWidget()) {
    if (indexOf(w) >= 0) setCurrentWidget(w);
  }
}

void TDisplaySettings::FocusFrequency(bool to) {
  QLineEdit* field = to ? Ranges()[0].to : Ranges()[0].from;
  ShowPageOf(field);
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

bool TDisplaySettings::ReadSettings(TCircuitState& circuit) {
  ReadLineSettings(circuit);
  return ReadScales(circuit);
}

bool TDisplaySettings::ReadScales(TCircuitState& m) {
  m.ScFreq.Mode = ui_->rbFrLin->isChecked() ? TScaleMode::scLin : TScaleMode::scLog;
  for (const TRangeFields& r : Ranges()) {
    TScale& scale = m.*r.scale;
    if (r.autoBox != nullptr) scale.Auto = r.autoBox->isChecked();
    if (r.scale == &TCircuitState::ScAmpl) scale.Mode = AmplitudeMode();
    if (!ReadRange(r.from, scale.SBeg) || !ReadRange(r.to, scale.SEnd)) return false;
  }
  return true;
}

void TDisplaySettings::ShowLineStyle(uint16_t style, QRadioButton* solid, QRadioButton* dashed,
                                     QRadioButton* dotted) {
  if (style == kLineDotted) {
    dotted->setChecked(true);
  } else if (style == kLineDashed) {
    dashed->setChecked(true);
  } else {
    solid->setChecked(true);
  }
}

void TDisplaySettings::ShowLineSettings() {
  const TFlagScope filling(filling_);
  const TCircuitState& m = document_->Circuit();
  ui_->edLwFix->SetValue(m.CvFixWidth / 10.0);
  ui_->edLwVar->SetValue(m.CvVarWidth / 10.0);
  ShowLineStyle(m.CvFixStyle, ui_->rbFixSolid, ui_->rbFixDashed, ui_->rbFixDotted);
  ShowLineStyle(m.CvVarStyle, ui_->rbVarSolid, ui_->rbVarDashed, ui_->rbVarDotted);
  ui_->cbVarGraded->setChecked(m.CvVarGraded);
  ShowColorButtons();
}

void TDisplaySettings::ShowColorButtons() {
  QToolButton* const fix[] = {ui_->sbFix1, ui_->sbFix2, ui_->sbFix3, ui_->sbFix4};
  QToolButton* const var[] = {ui_->sbVar1, ui_->sbVar2, ui_->sbVar3, ui_->sbVar4};
  for (int tag = 1; tag <= kMaxOutputs; ++tag) {
    fix[tag - 1]->setIcon(ColorIcon(document_->Circuit().CvFixColors[tag]));
    var[tag - 1]->setIcon(ColorIcon(document_->Circuit().CvVarColors[tag]));
  }
}

void TDisplaySettings::ReadLineSettings(TCircuitState& m) const {
  m.CvFixStyle = StyleCode(ui_->rbFixDashed, ui_->rbFixDotted, m.CvFixStyle);
  m.CvVarStyle = StyleCode(ui_->rbVarDashed, ui_->rbVarDotted, m.CvVarStyle);
  m.CvFixWidth = WidthTenths(ui_->edLwFix, m.CvFixWidth);
  m.CvVarWidth = WidthTenths(ui_->edLwVar, m.CvVarWidth);
}

void TDisplaySettings::DrawColorGlyph(int W, int H, TColor colour) {
  QPainter painter(&BitMap);
  painter.fillRect(0, 0, W, H, Qt::white);
  painter.fillRect(2, 2, W - 5, H - 5, ToQColor(colour));
}

QIcon TDisplaySettings::ColorIcon(TColor colour) {
  DrawColorGlyph(kGlyphSize.width(), kGlyphSize.height(), colour);
  return QIcon(QPixmap::fromImage(BitMap));  // a copy: BitMap is drawn anew for every button
}

void TDisplaySettings::Edit(const char* step, const std::function<void(TCircuitState&)>& change,
                            const QObject* field) {
  if (filling_) return;
  document_->Apply(QString::fromUtf8(step), change, field);
}

void TDisplaySettings::ChoiceClick(const char* step) {
  Edit(step, [this](TCircuitState& c) { ReadLineSettings(c); });
}

// Like the colours, a choice of how the curves look is the circuit's at once.
void TDisplaySettings::cbFlagClick(bool TCircuitState::*flag, bool on, const char* step) {
  Edit(step, [flag, on](TCircuitState& c) { c.*flag = on; });
}

void TDisplaySettings::cbAutoClick(const TRangeFields& range) {
  EnableRange(range);
  Edit(range.step, {});
}

void TDisplaySettings::EnableRange(const TRangeFields& range) {
  const bool manual = !range.autoBox->isChecked();
  range.from->setEnabled(manual);
  range.to->setEnabled(manual);
}

void TDisplaySettings::sbColorClick(QToolButton* button, TColorArr TCircuitState::*colours) {
  const int tag = button->property("tag").toInt();
  QColorDialog dialog(ToQColor((document_->Circuit().*colours)[tag]), this);
  dialog.setWindowTitle(msg::kColorCaption);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const TColor colour = FromQColor(dialog.selectedColor());
  button->setIcon(ColorIcon(colour));
  Edit(msg::kStepLineColor, [=](TCircuitState& c) { (c.*colours)[tag] = colour; });
}

// Leaving a field rewrites its text, and the arrows change it without typing: a width that
// changed is a step of its field.
void TDisplaySettings::edLwChange(const TFloatRangeEdit* field) {
  Edit(msg::kStepLineWidth, [this](TCircuitState& c) { ReadLineSettings(c); }, field);
}

void TDisplaySettings::pcDiagramChange() { emit Redraw(); }

void TDisplaySettings::cbGroupDelayClick(bool on) {
  Edit(msg::kStepGroupDelay, [on](TCircuitState& c) { c.GroupDelay = on; });
}
