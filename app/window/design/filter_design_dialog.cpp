/*
 * Turns the choices in the controls into a TFilterRequest, has DesignFilter work it out and shows
 * the result. A change of a control runs Redesign, which enables what applies, reads the request,
 * replaces design_ and refills the messages and the stage table from it. ShowRequest and
 * ReadRequest are the two directions between controls and request, and both rely on list indices
 * equal to enum values. Execute designs before it shows the dialog, and done keeps it open while
 * design_ holds an error or the caller refuses.
 */
#include "app/window/design/filter_design_dialog.h"

#include <QHeaderView>
#include <QStringList>
#include <QStandardItemModel>
#include <initializer_list>
#include <iterator>
#include <limits>

#include "app/presentation/design_messages.h"
#include "core/analysis/filter_design.h"
#include "core/analysis/filter_messages.h"
#include "core/base/messages.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "ui_filter_design_dialog.h"
#include "widgets/field_width.h"
#include "widgets/screen_centre.h"

namespace {

// The values are the table's column numbers, and ShowStages lists its cells in this same order.
enum TStageColumn { scName, scTargetF0, scTargetQ, scParts, scAchievedF0, scAchievedQ };

bool IsBandKind(TFilterKind kind) {
  return kind == TFilterKind::BandPass || kind == TFilterKind::BandStop;
}

QString DesignText(const std::string& text) { return QString::fromStdString(text); }

QString FrequencyCell(double f) {
  return DesignText(FloatToPrefixStr(4, "", DecimalSeparator(), f) + " Hz");
}

// A real pole has no Q; a pair of real poles shows its Q below 0,5.
QString QCell(double q) {
  return q == 0 ? QStringLiteral("–")
                : DesignText(FloatToStrSep(TFloatFormat::Fixed, 15, 3, DecimalSeparator(), q));
}

// "R1 = 10,0k, C1 = 15,9n, OP1": the stage's parts in the designed circuit.
QString PartsCell(const TFilterDesign& design, const TFilterStage& stage) {
  if (stage.PartCount == 0) return QString::fromUtf8(msg::kDesignInLadder);
  QStringList parts;
  // A stage's parts lie side by side in the circuit: a FirstPart of 4 with a PartCount of 5 reads
  // the indices 4 to 8.
  for (int k = stage.FirstPart; k < stage.FirstPart + stage.PartCount; ++k) {
    const TPart& part = design.Circuit.Parts[k];
    std::string text = PartName(part);
    // Three digits, as the E series up to E96 have.
    if (part.Typ != TPartType::ptOP) {
      text += " = " + FloatToPrefixStr(3, "", DecimalSeparator(), part.Value);
    }
    parts << DesignText(text);
  }
  return parts.join(QStringLiteral(", "));
}

void EnableAll(std::initializer_list<QWidget*> widgets, bool enabled) {
  for (QWidget* w : widgets) w->setEnabled(enabled);
}

// Greys one entry without moving the current index, so a choice already on it stays and still goes
// into the request. The cast needs QComboBox's default model, and index must name an existing
// entry.
void EnableItem(QComboBox* box, int index, bool enabled) {
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  model->item(index)->setEnabled(enabled);
}

// The texts must stand in the order of the enum, as the index of an entry is cast to its value. N
// comes from the array, so a text added there appears in the box.
template <std::size_t N>
void FillBox(QComboBox* box, const char* const (&texts)[N]) {
  for (const char* text : texts) box->addItem(QString::fromUtf8(text));
}

}  // namespace

TFilterDesignDialog::TFilterDesignDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFilterDesignDialog>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  FillBox(ui_->cbApproximation, msg::kDesignApproximations);
  FillBox(ui_->cbKind, msg::kFilterKinds);
  FillBox(ui_->cbRealisation, msg::kDesignRealisations);
  for (int k = 0; k < kSeriesCount; ++k) {
    ui_->cbSeries->addItem(QString::fromUtf8(SeriesName(static_cast<TValueSeries>(k))));
  }
  for (TFloatEdit* field : {ui_->edFc, ui_->edStopFreq, ui_->edStartR, ui_->edStartC,
                            ui_->edGain, ui_->edFg}) {
    field->SetFloatFormat(TNumFloatFormat::ffPrefix);
    field->SetDigits(4);
  }
  for (TFloatEdit* field : {ui_->edRipple, ui_->edQ, ui_->edPassDb, ui_->edStopDb}) {
    field->SetFloatFormat(TNumFloatFormat::ffGeneral);
    field->SetDigits(6);
  }
  // Filled before the signals are connected, so that setting the controls starts no design; the
  // first one is made in Execute.
  ShowRequest(TFilterRequest());
  for (TFloatEdit* field : findChildren<TFloatEdit*>()) {
    FitFieldWidth(field, "888,88 m");
    connect(field, &TFloatEdit::OnKeyUp, this, &TFilterDesignDialog::Redesign);
    connect(field, &TFloatEdit::OnExit, this, &TFilterDesignDialog::Redesign);
  }
  // Connected before the general handler below, as Qt runs slots in the order of connection: the
  // realisation is already MultipleFeedback when the change of kind itself runs Redesign.
  connect(ui_->cbKind, &QComboBox::currentIndexChanged, this, [this] {
    // Band-pass and band-stop have one realisation.
    if (IsBandKind(ReadRequest().Kind)) {
      ui_->cbRealisation->setCurrentIndex(static_cast<int>(TFilterRealisation::MultipleFeedback));
    }
  });
  for (QComboBox* box : findChildren<QComboBox*>()) {
    connect(box, &QComboBox::currentIndexChanged, this, &TFilterDesignDialog::Redesign);
  }
  connect(ui_->seOrder, &QSpinBox::valueChanged, this, &TFilterDesignDialog::Redesign);
  // When one button goes on and another off, both signal. Only the one switched on designs, so a
  // choice costs one design instead of two.
  for (QRadioButton* b : {ui_->rbOrder, ui_->rbRequirement, ui_->rbStartR, ui_->rbStartC}) {
    connect(b, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) Redesign();
    });
  }
  QHeaderView* header = ui_->twStages->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(scParts, QHeaderView::Stretch);
  ui_->twStages->setMinimumHeight(header->sizeHint().height() +
                                  6 * ui_->twStages->verticalHeader()->defaultSectionSize());
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TFilterDesignDialog::~TFilterDesignDialog() = default;

bool TFilterDesignDialog::Execute(std::function<bool()> mayReplace) {
  mayReplace_ = std::move(mayReplace);
  Redesign();
  CentreOnScreen(*this);
  const bool taken = exec() == QDialog::Accepted;
  // Dropped after use, so that the dialog, which outlives the call, keeps nothing the caller's
  // function captured.
  mayReplace_ = {};
  return taken;
}

void TFilterDesignDialog::done(int result) {
  // The error is tested first, so that the question is not asked for a design that cannot be
  // taken. An empty mayReplace_ counts as agreement. Returning without QDialog::done leaves the
  // dialog open; a rejection skips both tests.
  if (result == QDialog::Accepted &&
      (!design_.Error.empty() || (mayReplace_ && !mayReplace_()))) {
    return;
  }
  QDialog::done(result);
}

void TFilterDesignDialog::ShowRequest(const TFilterRequest& request) {
  ui_->cbApproximation->setCurrentIndex(static_cast<int>(request.Approximation));
  ui_->edRipple->SetValue(request.RippleDb);
  ui_->cbKind->setCurrentIndex(static_cast<int>(request.Kind));
  ui_->edFc->SetValue(request.Fc);
  ui_->edQ->SetValue(request.Q);
  ui_->seOrder->setValue(request.Order);
  const bool required = request.Requirement.StopFreq != 0;
  (required ? ui_->rbRequirement : ui_->rbOrder)->setChecked(true);
  ui_->edPassDb->SetValue(request.Requirement.PassDb);
  // Without a requirement the field gets a starting point a decade above the edge: an Fc of 1000
  // Hz shows 10000 Hz.
  ui_->edStopFreq->SetValue(required ? request.Requirement.StopFreq : 10 * request.Fc);
  ui_->edStopDb->SetValue(request.Requirement.StopDb);
  ui_->cbRealisation->setCurrentIndex(static_cast<int>(request.Realisation));
  (request.StartIsCapacitor ? ui_->rbStartC : ui_->rbStartR)->setChecked(true);
  // Only one of the two start fields carries the request's value; the other gets 10 kΩ or 10 nF,
  // ready for a switch of the radio button.
  ui_->edStartR->SetValue(request.StartIsCapacitor ? 10E3 : request.StartValue);
  ui_->edStartC->SetValue(request.StartIsCapacitor ? request.StartValue : 10E-9);
  ui_->cbSeries->setCurrentIndex(static_cast<int>(request.Series));
  ui_->edGain->SetValue(request.OpGain);
  ui_->edFg->SetValue(request.OpFg);
}

TFilterRequest TFilterDesignDialog::ReadRequest() const {
  TFilterRequest request;
  request.Approximation = static_cast<TFilterApproximation>(ui_->cbApproximation->currentIndex());
  request.RippleDb = ui_->edRipple->Value();
  request.Kind = static_cast<TFilterKind>(ui_->cbKind->currentIndex());
  request.Fc = ui_->edFc->Value();
  request.Q = ui_->edQ->Value();
  const bool band = IsBandKind(request.Kind);
  // The order field is ignored for the band kinds, whatever it still shows: with 5 in it, a
  // band-pass is requested with order 2.
  request.Order = band ? 2 : ui_->seOrder->value();
  // The requirement button can stay checked while a band kind disables it, so the kind has to be
  // tested as well.
  if (!band && ui_->rbRequirement->isChecked()) {
    request.Requirement = {ui_->edPassDb->Value(), ui_->edStopDb->Value(), ui_->edStopFreq->Value()};
    // A stop-band edge of 0 Hz is refused as one on the wrong side, not read as no requirement.
    if (request.Requirement.StopFreq == 0) {
      request.Requirement.StopFreq = std::numeric_limits<double>::quiet_NaN();
    }
  }
  request.Realisation = static_cast<TFilterRealisation>(ui_->cbRealisation->currentIndex());
  request.StartIsCapacitor = ui_->rbStartC->isChecked();
  request.StartValue = request.StartIsCapacitor ? ui_->edStartC->Value() : ui_->edStartR->Value();
  request.Series = static_cast<TValueSeries>(ui_->cbSeries->currentIndex());
  request.OpGain = ui_->edGain->Value();
  request.OpFg = ui_->edFg->Value();
  return request;
}

void TFilterDesignDialog::EnableControls() {
  const TFilterRequest request = ReadRequest();
  const bool band = IsBandKind(request.Kind);
  const bool required = !band && ui_->rbRequirement->isChecked();
  const bool chebyshev = request.Approximation == TFilterApproximation::Chebyshev;
  const bool butterworth = request.Approximation == TFilterApproximation::Butterworth;
  const bool ladder = !band && request.Realisation == TFilterRealisation::Ladder;
  EnableAll({ui_->lbApproximation, ui_->cbApproximation, ui_->rbOrder, ui_->rbRequirement},
            !band);
  // The ripple can be entered only for Chebyshev with a given order; with a requirement the
  // pass-band field below is enabled instead.
  EnableAll({ui_->lbRipple, ui_->edRipple, ui_->lbRippleUnit}, !band && chebyshev && !required);
  EnableAll({ui_->lbQ, ui_->edQ}, band);
  ui_->lbFc->setText(QString::fromUtf8(band ? msg::kDesignCentre : msg::kDesignEdge));
  ui_->seOrder->setEnabled(!band && !required);
  EnableAll({ui_->lbPassDb, ui_->edPassDb, ui_->lbPassDbUnit, ui_->lbStopFreq, ui_->edStopFreq,
             ui_->lbStopFreqUnit, ui_->lbStopDb, ui_->edStopDb, ui_->lbStopDbUnit},
            required);
  // With a given order the entry needs an even one: 4 leaves it on, 3 greys it. With a requirement
  // the order is only known after the design, so the entry stays available.
  EnableItem(ui_->cbApproximation, static_cast<int>(TFilterApproximation::LinkwitzRiley),
             required || request.Order % 2 == 0);
  EnableItem(ui_->cbRealisation, static_cast<int>(TFilterRealisation::SallenKey), !band);
  EnableItem(ui_->cbRealisation, static_cast<int>(TFilterRealisation::SallenKeyEqual), !band);
  EnableItem(ui_->cbRealisation, static_cast<int>(TFilterRealisation::Ladder),
             !band && (butterworth || chebyshev));
  EnableAll({ui_->edStartR, ui_->lbStartRUnit}, !request.StartIsCapacitor);
  EnableAll({ui_->edStartC, ui_->lbStartCUnit}, request.StartIsCapacitor);
  // A ladder has no op-amp.
  EnableAll({ui_->lbGain, ui_->edGain, ui_->lbFg, ui_->edFg, ui_->lbFgUnit}, !ladder);
}

// design_ is replaced even when the design fails, so that done and Design() see the result for the
// controls as they stand, not an earlier success.
void TFilterDesignDialog::Redesign() {
  EnableControls();
  const TFilterRequest request = ReadRequest();
  design_ = DesignFilter(request);
  const bool designed = design_.Error.empty();
  ui_->lbError->setText(DesignText(design_.Error));
  ui_->OKBtn->setEnabled(designed);
  // The order shows where it is not the one chosen: from the requirement, or a band's.
  const bool ownOrder = IsBandKind(request.Kind) || ui_->rbRequirement->isChecked();
  ui_->lbOrderFound->setText(designed && ownOrder
                                 ? DesignText(msg::Format(msg::kDesignOrderFound,
                                                    std::to_string(design_.Order)))
                                 : QString());
  ui_->lbDeviation->setText(
      designed ? DesignText(msg::Format(msg::kDesignDeviation,
                                  FloatToStrSep(TFloatFormat::Fixed, 15, 2, DecimalSeparator(),
                                                design_.DeviationDb)))
               : QString());
  ShowStages();
}

// Setting the row count first removes rows left from a longer design. The cells are then made
// anew; setItem hands each item to the table, which deletes the one it replaces.
void TFilterDesignDialog::ShowStages() {
  QTableWidget* table = ui_->twStages;
  table->setRowCount(static_cast<int>(design_.Stages.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    const TFilterStage& stage = design_.Stages[row];
    const QString cells[] = {DesignText(msg::Format(msg::kFilterStage, std::to_string(row + 1))),
                             FrequencyCell(stage.TargetF0),
                             QCell(stage.TargetQ),
                             PartsCell(design_, stage),
                             FrequencyCell(stage.AchievedF0),
                             QCell(stage.AchievedQ)};
    for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      if (column != scParts && column != scName) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      table->setItem(row, column, item);
    }
  }
}
