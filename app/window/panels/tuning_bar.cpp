/*
 * Holds one candidate value, tuned_, beside an untouched copy of the selected part, and lets
 * slider, wheel, keys, text fields and lists move it. Their handlers end in SetValue, which stores
 * the value, redraws the controls through ShowState and starts a timer whose timeout emits Tuned
 * with a changed copy of the part. ShowState writes into the same controls that report input, so
 * showing_ is set meanwhile and the handlers it could trigger return at once. SetPart and Drop
 * stop the timer, so no announcement from before them arrives late.
 */
#include "app/window/panels/tuning_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "widgets/field_width.h"

namespace {

constexpr int kWheelStep = 120;  // one notch of a mouse wheel, in eighths of a degree
constexpr int kOwnQuantity = 0;  // R, L, C: the value; an op-amp: its gain
constexpr int kFreqQuantity = 1;  // an op-amp's f(g)

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ValueText(double value) { return Text(ValueToStr(value, 3)); }

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Zero, negative values, NaN (it fails the comparison) and infinity are refused.
bool Tunable(double value) { return value > 0 && std::isfinite(value); }

}  // namespace

// The controls must exist before the focus proxy is set and ShowState writes to them.
TTuningBar::TTuningBar(QWidget* parent) : QWidget(parent), announce_(new QTimer(this)) {
  BuildControls();
  announce_->setSingleShot(true);
  // With interval 0 the timer fires when control returns to the event loop; each start before that
  // only restarts it, so a burst of steps ends in one Announce.
  announce_->setInterval(0);
  connect(announce_, &QTimer::timeout, this, &TTuningBar::Announce);
  // The keys step the value as soon as the bar has the focus.
  setFocusProxy(slider_);
  ShowState();
}

void TTuningBar::BuildControls() {
  name_ = new QLabel(this);
  quantity_ = new QComboBox(this);
  // The order of the entries must match kOwnQuantity and kFreqQuantity, since OwnValue and
  // TunedPart decide by the index.
  quantity_->addItems({Utf8("Verstärkung"), Utf8("f(g)")});
  slider_ = new QSlider(Qt::Horizontal, this);
  value_ = new QLineEdit(this);
  series_ = new QComboBox(this);
  // Entries are added in the order of the enum, so an index is the enum's value; TakeSeries casts
  // it back.
  for (int s = 0; s < kSeriesCount; ++s) {
    series_->addItem(Utf8(SeriesName(static_cast<TValueSeries>(s))));
  }
  series_->setCurrentIndex(static_cast<int>(range_.Series));
  low_ = new QLineEdit(this);
  high_ = new QLineEdit(this);
  apply_ = new QPushButton(Utf8("Übernehmen"), this);
  revert_ = new QPushButton(Utf8("Zurück"), this);
  message_ = new QLabel(this);
  message_->setStyleSheet(QStringLiteral("color: #c00000"));
  const struct {
    QWidget* widget;
    const char* name;
    const char* tip;
  } controls[] = {
      {name_, "lblTunePart", nullptr},
      {quantity_, "cbTuneQuantity", "Abgestimmte Größe des Operationsverstärkers"},
      {slider_, "slTuneValue", "Rad, Pfeiltasten: ein Schritt; Bild auf/ab: eine Dekade"},
      {value_, "edTuneValue", "Wert; Rad, Pfeiltasten: ein Schritt; Bild auf/ab: eine Dekade"},
      {series_, "cbTuneSeries", "Stufung: stufenlos oder eine E-Reihe"},
      {low_, "edTuneLow", "Bereich von"},
      {high_, "edTuneHigh", "Bereich bis"},
      {apply_, "btnTuneApply", "Den Wert in das Bauteil übernehmen"},
      {revert_, "btnTuneRevert", "Zurück zum Wert des Bauteils (Esc)"},
      {message_, "lblTuneMessage", nullptr}};
  for (const auto& c : controls) {
    c.widget->setObjectName(QString::fromLatin1(c.name));
    if (c.tip != nullptr) c.widget->setToolTip(Utf8(c.tip));
  }
  for (QLineEdit* field : {value_, low_, high_}) FitFieldWidth(field, "888,888m");
  for (QWidget* w : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(value_)}) {
    w->installEventFilter(this);
  }
  // The range fields need the filter only for Enter; eventFilter leaves their wheel and arrow keys
  // alone.
  for (QLineEdit* field : {low_, high_}) field->installEventFilter(this);

  auto* row = new QHBoxLayout;
  row->addWidget(name_);
  row->addWidget(quantity_);
  row->addWidget(slider_, 1);
  row->addWidget(value_);
  row->addWidget(series_);
  row->addWidget(new QLabel(QStringLiteral("von"), this));
  row->addWidget(low_);
  row->addWidget(new QLabel(QStringLiteral("bis"), this));
  row->addWidget(high_);
  row->addWidget(apply_);
  row->addWidget(revert_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addLayout(row);
  layout->addWidget(message_);

  connect(slider_, &QSlider::valueChanged, this, &TTuningBar::SliderMoved);
  connect(value_, &QLineEdit::editingFinished, this, &TTuningBar::TakeValueText);
  connect(low_, &QLineEdit::editingFinished, this, &TTuningBar::TakeRangeText);
  connect(high_, &QLineEdit::editingFinished, this, &TTuningBar::TakeRangeText);
  // Activated comes only from the user's choice, so the index set in ShowState does not call the
  // two list handlers, and they need no check of showing_.
  connect(series_, &QComboBox::activated, this, &TTuningBar::TakeSeries);
  connect(quantity_, &QComboBox::activated, this, &TTuningBar::TakeQuantity);
  connect(apply_, &QPushButton::clicked, this, &TTuningBar::Apply);
  connect(revert_, &QPushButton::clicked, this, &TTuningBar::Revert);
}

void TTuningBar::SetPart(int position, const TPart& part) {
  // Selecting the unchanged part again returns here and keeps a tuned value.
  if (position == position_ && part == part_) return;
  const bool same = position != 0 && position == position_ && part.Typ == part_.Typ &&
                    part.Nr == part_.Nr;
  position_ = position;
  part_ = part;
  announce_->stop();
  // The list of quantities is hidden for other parts, so a leftover f(g) would tune the wrong
  // field. This must come before OwnValue, which reads the index. Going from one op-amp to another
  // keeps the choice.
  if (!same && part.Typ != TPartType::ptOP) quantity_->setCurrentIndex(kOwnQuantity);
  tuned_ = OwnValue();
  // With a range of 1k to 10k, the same part changed to 4,7k keeps it, while 22k gets a new range
  // around 22k.
  if (!same || tuned_ < range_.Low || tuned_ > range_.High) {
    range_ = TTuningRange::Around(range_.Series, tuned_);
  }
  // Cleared before ShowState, which may set the message for a value of 0.
  message_->clear();
  ShowState();
}

double TTuningBar::OwnValue() const {
  return quantity_->currentIndex() == kFreqQuantity ? part_.Freq : part_.Value;
}

TPart TTuningBar::TunedPart() const {
  TPart part = part_;
  (quantity_->currentIndex() == kFreqQuantity ? part.Freq : part.Value) = tuned_;
  return part;
}

std::optional<TPart> TTuningBar::Tentative() const {
  // Exact comparison is enough: Revert and Drop copy the own value back, so both numbers are then
  // identical.
  if (position_ == 0 || tuned_ == OwnValue()) return std::nullopt;
  return TunedPart();
}

void TTuningBar::Drop() {
  announce_->stop();
  tuned_ = OwnValue();
  ShowState();
}

void TTuningBar::Step(int steps) { SetValue(range_.Step(tuned_, steps)); }

void TTuningBar::PageStep(int pages) { SetValue(range_.Page(tuned_, pages)); }

void TTuningBar::ShowMessage(const QString& text) { message_->setText(text); }

// Ignored without a part or when the part's own value cannot be tuned. The callers pass a value
// already fitted to the range, or the own value; nothing is checked here.
void TTuningBar::SetValue(double value) {
  if (position_ == 0 || !Tunable(OwnValue())) return;
  tuned_ = value;
  ShowState();
  announce_->start();
}

void TTuningBar::Announce() {
  // TunedPart rather than Tentative, so that the own value is announced as well after Revert and
  // the listener can compute it.
  if (position_ != 0) emit Tuned(position_, TunedPart());
}

void TTuningBar::Revert() {
  // Goes through SetValue and is therefore announced, unlike Drop.
  if (Tentative()) SetValue(OwnValue());
}

void TTuningBar::Apply() {
  // Only asks: part_ and tuned_ stay as they are, and the value remains tentative until SetPart
  // brings a changed part or the value is dropped.
  if (const auto part = Tentative()) emit Applied(position_, *part);
}

void TTuningBar::TakeValueText() {
  // The field is also finished by losing the focus. Its text may be rounded, so reading back an
  // unchanged text could shift tuned_ without any input.
  if (showing_ || value_->text() == ValueText(tuned_)) return;
  double value = 0;
  if (!StrToValue(value_->text().toStdString(), value) || !Tunable(value)) {
    message_->setText(Utf8("Wert: eine Zahl über 0 mit Vorsatz f p n µ m k M G T, z. B. 4") +
                      QChar(DecimalSeparator()) + QStringLiteral("7k"));
    // Puts the last valid value back in the field; the message stays, as tuned_ is unchanged.
    ShowState();
    return;
  }
  message_->clear();
  // A value beyond the range widens it: what the user types is meant.
  const double snapped = SnapToSeries(range_.Series, value);
  // The snapped value, not the typed one, widens the range: with 1k to 10k, a snapped 15k gives 1k
  // to 15k.
  range_.Low = std::min(range_.Low, snapped);
  range_.High = std::max(range_.High, snapped);
  SetValue(range_.Snap(snapped));
}

void TTuningBar::TakeRangeText() {
  if (showing_) return;
  // Both ends are read into a copy, so a bad text in either field leaves range_ whole and
  // ShowState can restore both texts.
  TTuningRange range = range_;
  if (!StrToValue(low_->text().toStdString(), range.Low) ||
      !StrToValue(high_->text().toStdString(), range.High) || !range.Usable()) {
    message_->setText(Utf8("Bereich: von kleiner als bis, beide über 0, mit mindestens zwei "
                           "Werten der Stufung"));
    ShowState();
    return;
  }
  message_->clear();
  // Without this, merely leaving a range field would snap and announce the value.
  if (range == range_) return;
  range_ = range;
  SetValue(range_.Snap(tuned_));
}

void TTuningBar::TakeSeries() {
  range_.Series = static_cast<TValueSeries>(series_->currentIndex());
  // A coarser series can leave too few values between the old ends; then a new range is laid
  // around the current value.
  if (!range_.Usable()) range_ = TTuningRange::Around(range_.Series, tuned_);
  SetValue(range_.Snap(tuned_));
}

void TTuningBar::TakeQuantity() {
  announce_->stop();
  // The other quantity starts from its own value, and the picture from the part as it is.
  const bool tentative = Tentative().has_value();
  // The index has already changed when this runs, so OwnValue reads the newly chosen quantity.
  tuned_ = OwnValue();
  range_ = TTuningRange::Around(range_.Series, tuned_);
  ShowState();
  // Announces the part with its own value, so that a listener showing a tuned one computes again.
  if (tentative) SetValue(tuned_);
}

void TTuningBar::SliderMoved(int position) {
  if (!showing_) SetValue(range_.ValueAt(position));
}

void TTuningBar::ShowState() {
  // Setting the slider emits valueChanged, and disabling a field that has the focus can finish its
  // editing; until the flag is cleared at the end, those handlers do nothing.
  showing_ = true;
  const bool op = part_.Typ == TPartType::ptOP;
  const bool tunable = position_ != 0 && Tunable(OwnValue());
  name_->setText(position_ == 0 ? Utf8("Bauteil in der Liste wählen")
                                : QString::fromStdString(PartName(part_)));
  quantity_->setVisible(position_ != 0 && op);
  for (QWidget* w : std::initializer_list<QWidget*>{slider_, value_, series_, low_, high_}) {
    w->setEnabled(tunable);
  }
  if (position_ != 0 && !Tunable(OwnValue())) {
    message_->setText(Utf8("Ein Wert von 0 lässt sich nicht abstimmen."));
  }
  const bool tentative = Tentative().has_value();
  apply_->setEnabled(tentative);
  revert_->setEnabled(tentative);
  // Position 0 is the range's first step: steps 12 to 24 give 0 to 12. The range must be set
  // before the value, because the slider clamps a value to its current range.
  slider_->setRange(0, tunable ? range_.Last() - range_.First() : 0);
  slider_->setValue(tunable ? range_.Position(tuned_) : 0);
  value_->setText(tunable ? ValueText(tuned_) : QString());
  QFont font = value_->font();
  font.setItalic(tentative);
  value_->setFont(font);
  low_->setText(tunable ? ValueText(range_.Low) : QString());
  high_->setText(tunable ? ValueText(range_.High) : QString());
  series_->setCurrentIndex(static_cast<int>(range_.Series));
  showing_ = false;
}

void TTuningBar::keyPressEvent(QKeyEvent* event) {
  // Esc from any control of the bar that does not take it itself.
  if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
  Revert();
  // Accepted even with nothing to revert, so Esc does not travel on to the parent widget.
  event->accept();
}

bool TTuningBar::eventFilter(QObject* watched, QEvent* event) {
  // Enter takes a typed text here; elsewhere in the window it runs "Anzeigen".
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Accepting the override makes Qt deliver the key to the field as an ordinary press instead of
    // running a shortcut.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) event->accept();
  }
  if (watched == low_ || watched == high_) return QWidget::eventFilter(watched, event);
  return StepEvent(watched == slider_, event) || QWidget::eventFilter(watched, event);
}

bool TTuningBar::StepEvent(bool slider, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    // Fine wheels and touchpads send parts of a notch, which add up: 50, 50 and 50 give one step
    // and leave 30. Division truncates towards zero, so turning back works alike: -150 is one step
    // down and leaves -30.
    wheel_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    const int steps = wheel_ / kWheelStep;
    wheel_ -= steps * kWheelStep;
    if (steps != 0) Step(steps);
    // Taken even without a whole step, or the slider would also scroll by its own rule.
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Across the text the arrows move the text cursor.
  if (!slider && (key == Qt::Key_Left || key == Qt::Key_Right)) return false;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right: Step(1); return true;
    case Qt::Key_Down:
    case Qt::Key_Left: Step(-1); return true;
    case Qt::Key_PageUp: PageStep(1); return true;
    case Qt::Key_PageDown: PageStep(-1); return true;
    // Other keys, such as digits, go on to the control itself.
    default: return false;
  }
}
