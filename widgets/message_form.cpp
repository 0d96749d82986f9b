/*
 * Builds a modal message box from a set of button flags and turns the button pressed into the
 * dialog's result code. The constructor lays out a grid with the icon and the measured message on
 * top and the button row below. One table drives the row: it fixes the order, object name, caption
 * and result of each button. AddButtons also remembers which button Esc stands for, and
 * keyPressEvent clicks that button, so Esc and the mouse take the same path through done().
 */
#include "widgets/message_form.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <array>
#include <vector>

#include "core/base/program_info.h"
#include "widgets/widget_messages.h"

namespace {

constexpr int kIconSize = 32;
// Lower bound of the common button width, so short captions such as "OK" do not give tiny buttons.
constexpr int kMinButtonWidth = 75;

// One row of the button table. AddButtons walks the table, so adding a kind means adding a row at
// its place in the visual order; a flag without a row yields no button.
struct TButtonKind {
  TMsgDlgBtn kind;
  const char* name;
  const char* caption;
  TModalResult result;  // mrNone: the button does not close the box
};

// In the order of the buttons from left to right.
constexpr std::array<TButtonKind, 12> kButtonKinds = {{
    {TMsgDlgBtn::mbYes, "Yes", msg::kButtonYes, mrYes},
    {TMsgDlgBtn::mbNo, "No", msg::kButtonNo, mrNo},
    {TMsgDlgBtn::mbOK, "OK", msg::kButtonOk, mrOk},
    {TMsgDlgBtn::mbCancel, "Cancel", msg::kButtonCancel, mrCancel},
    {TMsgDlgBtn::mbAbort, "Abort", msg::kButtonAbort, mrAbort},
    {TMsgDlgBtn::mbRetry, "Retry", msg::kButtonRetry, mrRetry},
    {TMsgDlgBtn::mbIgnore, "Ignore", msg::kButtonIgnore, mrIgnore},
    {TMsgDlgBtn::mbAll, "All", msg::kButtonAll, mrAll},
    {TMsgDlgBtn::mbNoToAll, "NoToAll", msg::kButtonNoToAll, mrNoToAll},
    {TMsgDlgBtn::mbYesToAll, "YesToAll", msg::kButtonYesToAll, mrYesToAll},
    // There is no help to open: the button leaves the box open.
    {TMsgDlgBtn::mbHelp, "Help", msg::kButtonHelp, mrNone},
    {TMsgDlgBtn::mbClose, "Close", msg::kButtonClose, mrClose},
}};

// The button Esc presses, in order of preference.
constexpr std::array<TMsgDlgBtn, 3> kEscapeKinds = {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo,
                                                    TMsgDlgBtn::mbOK};

// Windows line ends and lone carriage returns break lines as well.
QString PlainLines(const QString& message) {
  QString text = message;
  // The pairs must go first. Were lone '\r' replaced before them, "a\r\nb" would become "a\n\nb"
  // and show an empty line.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Measures the text wrapped at wrapWidth and then fixes the label to the width really used, so a
// short message gives a narrow box instead of one that is wrapWidth wide.
QLabel* MessageLabel(const QString& message, int wrapWidth, QWidget* parent) {
  auto* label = new QLabel(PlainLines(message), parent);
  label->setObjectName("Message");
  // Without this the label would guess the format, and a message containing tags would be rendered
  // as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // The rectangle is tall enough not to limit the text, and its width is at least 1 even for a
  // zero or negative wrapWidth.
  const QRect needed = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, std::max(wrapWidth, 1), 1 << 20),
                                         Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
  // One pixel of slack, so the label's own layout never wraps a line the metrics kept whole.
  label->setFixedWidth(needed.width() + 1);
  return label;
}

// A message taller than `tallest` scrolls, so that the box and its buttons stay on the screen.
QWidget* MessageView(QLabel* label, int tallest, QWidget* parent) {
  // Measured again at the label's final width with the same flags as in MessageLabel, because the
  // height depends on where the lines break.
  const int height = QFontMetrics(label->font())
                         .boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                       Qt::TextWordWrap | Qt::TextExpandTabs, label->text())
                         .height();
  if (height <= tallest) return label;
  // The scroll area does not resize its widget, so the label needs its full height fixed here for
  // all lines to be reachable.
  label->setFixedHeight(height);
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName("MessageScroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes ownership of the label and becomes its parent.
  scroll->setWidget(label);
  // The bar's width is added to the label's. Otherwise the bar would cover the line ends, and with
  // the horizontal bar switched off nobody could scroll to them.
  scroll->setFixedSize(label->width() + scroll->verticalScrollBar()->sizeHint().width(), tallest);
  return scroll;
}

QLabel* IconLabel(TMsgDlgType type, QWidget* parent) {
  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxWarning;
  switch (type) {
    case TMsgDlgType::mtError:
      pixmap = QStyle::SP_MessageBoxCritical;
      break;
    case TMsgDlgType::mtInformation:
      pixmap = QStyle::SP_MessageBoxInformation;
      break;
    case TMsgDlgType::mtConfirmation:
      pixmap = QStyle::SP_MessageBoxQuestion;
      break;
    // Both keep the warning icon set above; the constructor does not ask for an icon for mtCustom.
    case TMsgDlgType::mtWarning:
    case TMsgDlgType::mtCustom:
      break;
  }
  auto* label = new QLabel(parent);
  label->setObjectName("Image");
  label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(kIconSize, kIconSize));
  return label;
}

}  // namespace

QString DialogTypeCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return msg::kCaptionWarning;
    case TMsgDlgType::mtError:
      return msg::kCaptionError;
    case TMsgDlgType::mtInformation:
      return msg::kCaptionInformation;
    case TMsgDlgType::mtConfirmation:
      return msg::kCaptionConfirmation;
    case TMsgDlgType::mtCustom:
      break;
  }
  // Reached for mtCustom, which has no caption of its own and shows the program's name.
  return PrgName;
}

TMessageForm::TMessageForm(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
                           TMsgDlgBtn defaultButton, int wrapWidth, int tallest) {
  setWindowTitle(DialogTypeCaption(type));
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetMinimumSize);
  // Without an icon column 0 stays empty; the message keeps its place in column 1.
  if (type != TMsgDlgType::mtCustom) grid->addWidget(IconLabel(type, this), 0, 0, Qt::AlignTop);
  grid->addWidget(MessageView(MessageLabel(message, wrapWidth, this), tallest, this), 0, 1,
                  Qt::AlignLeft | Qt::AlignVCenter);
  // Spare width goes to the message column, so the icon stays close to the left edge.
  grid->setColumnStretch(1, 1);
  grid->addLayout(AddButtons(buttons, defaultButton), 1, 0, 1, 2);
}

QLayout* TMessageForm::AddButtons(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) {
  // Picks the first preferred kind that the box has: with Yes, No and OK it is No. With Abort,
  // Retry and Ignore there is none, and escapeButton_ stays null.
  const auto* escape = std::find_if(kEscapeKinds.begin(), kEscapeKinds.end(),
                                    [buttons](TMsgDlgBtn kind) { return buttons.testFlag(kind); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  std::vector<QPushButton*> shown;
  for (const TButtonKind& kind : kButtonKinds) {
    if (!buttons.testFlag(kind.kind)) continue;
    auto* button = new QPushButton(kind.caption, this);
    button->setObjectName(kind.name);
    // A button whose result is mrNone gets no connection, so clicking it leaves the box open.
    if (kind.result != mrNone) {
      connect(button, &QPushButton::clicked, this, [this, result = kind.result] { done(result); });
    }
    // A defaultButton that is not among the buttons matches no row, and then this code sets
    // neither default nor focus.
    if (kind.kind == defaultButton) {
      button->setDefault(true);
      button->setFocus();
    }
    if (escape != kEscapeKinds.end() && kind.kind == *escape) escapeButton_ = button;
    row->addWidget(button);
    shown.push_back(button);
  }
  row->addStretch();
  // The common width is known only once all buttons exist, hence the second pass. Size hints of
  // 60, 82 and 70 make all three 82 wide; 60 and 70 give 75.
  int width = kMinButtonWidth;
  for (const QPushButton* button : shown) width = std::max(width, button->sizeHint().width());
  for (QPushButton* button : shown) button->setFixedWidth(width);
  // The row has no parent yet; the constructor's addLayout takes ownership of it.
  return row;
}

// QDialog's own rejection code is 0, the same as mrNone, so the close box has to be mapped to
// mrCancel here, even when the box has no Cancel button.
void TMessageForm::reject() { done(mrCancel); }

void TMessageForm::keyPressEvent(QKeyEvent* event) {
  // Plain Esc is handled before QDialog sees it, since QDialog would call reject() and report
  // mrCancel even where Esc stands for No or OK. In a box without an escape button the key is
  // swallowed and the box stays open.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (escapeButton_ != nullptr) escapeButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
