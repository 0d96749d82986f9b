/*
 * Runs a question dialog whose buttons are created anew for each call. Execute makes the buttons
 * first because their captions decide the dialog's width, then stacks caption, check box and
 * button rows, passing a running y from one layout step to the next. While the dialog is open, a
 * click stores its tag in Selection_ and closes it. Execute then adds the option flag and deletes
 * the buttons. The closing button is the last entry of Buttons_, so the list is never empty during
 * layout.
 */
#include "widgets/select_dialog.h"

#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui_select_dialog.h"
#include "widgets/work_area.h"

namespace {

constexpr int kStandardButtonWidth = 105;
constexpr int kColumns = 3;
constexpr int kLeft = 50;
constexpr int kButtonGap = 5;
constexpr int kCaptionTop = 10;

QStyle::StandardPixmap IconOf(TMsgDlgType dlgType) {
  switch (dlgType) {
    case TMsgDlgType::mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
      return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
      return QStyle::SP_MessageBoxInformation;
    // Serves mtConfirmation; ShowIcon returns before asking for the icon of mtCustom.
    default:
      return QStyle::SP_MessageBoxQuestion;
  }
}

QFont Styled(QFont font, TFontStyles styles) {
  font.setBold(styles.Has(TFontStyle::fsBold));
  font.setItalic(styles.Has(TFontStyle::fsItalic));
  font.setUnderline(styles.Has(TFontStyle::fsUnderline));
  font.setStrikeOut(styles.Has(TFontStyle::fsStrikeOut));
  return font;
}

}  // namespace

TSelectDialog::TSelectDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TSelectDialog>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Defined here because destroying the unique_ptr needs the complete Ui::TSelectDialog, which the
// header only declares.
TSelectDialog::~TSelectDialog() = default;

int TSelectDialog::Execute(QPoint pos, const QString& title, const QString& caption,
                           TMsgDlgType dlgType, TFontStyles captionFormat,
                           const QStringList& buttons, const QString& option, int buttonWidth,
                           int preSelection, const QString& defaultButton) {
  Place(pos);
  setWindowTitle(title);
  MakeButtons(buttons, defaultButton);

  // The buttons are as wide as asked, but never narrower than their captions need, so that a
  // larger font clips nothing.
  QSize buttonSize(buttonWidth > 0 ? buttonWidth : kStandardButtonWidth, 0);
  for (const QPushButton* button : Buttons_)
    buttonSize = buttonSize.expandedTo({button->sizeHint().width(), 0});
  // The 70 is the left margin of 50, two gaps of 5 and 10 at the right. Standard buttons give 3 *
  // 105 + 70 = 385.
  const int clientWidth = kColumns * buttonSize.width() + 70;

  int y = LayOutCaption(caption, captionFormat, clientWidth);
  const int fontHeight = QFontInfo(ui_->lbCaption->font()).pixelSize();
  // The height is 2.4 times the font's pixel size, rounded, but at least what a button needs. A 13
  // pixel font gives (312 + 5) / 10 = 31, and the row pitch below is then 943 / 26 = 36.
  buttonSize.setHeight(std::max((fontHeight * 24 + 5) / 10, Buttons_.back()->sizeHint().height()));
  const int rowPitch = (buttonSize.height() * 30 + 13) / 26;
  y = LayOutOption(option, preSelection, y, clientWidth);
  ShowIcon(dlgType);
  y = PlaceButtons(buttonSize, rowPitch, y);
  // y is the top of the last row, so one more pitch is needed to enclose it.
  setFixedSize(clientWidth, y + rowPitch + 5);

  // Esc and the close box set no selection, so this value is what they return; it also clears the
  // answer of an earlier call.
  Selection_ = -1;
  FocusPreselected(preSelection);
  exec();
  int answer = Selection_;
  // isHidden is used because the dialog is closed by now and isVisible would be false for every
  // child. It also rules out a tick left over from an earlier call. Index 2 with the box ticked
  // gives 258, while -1 stays -1.
  if (answer >= 0 && !ui_->cbOption->isHidden() && ui_->cbOption->isChecked())
    answer += kSelectOptionFlag;
  // Safe only after exec() has returned, when no click handler is running. Clearing the list keeps
  // the next call from touching deleted buttons.
  qDeleteAll(Buttons_);
  Buttons_.clear();
  return answer;
}

void TSelectDialog::Place(QPoint pos) {
  // Both coordinates must be negative to centre; a point such as (-5, 100) is a real position,
  // perhaps on a monitor to the left. An earlier call may have moved the dialog, which marks it as
  // placed, so the mark is removed.
  if (pos.x() < 0 && pos.y() < 0) {
    setAttribute(Qt::WA_Moved, false);  // let the dialog centre itself when shown
    return;
  }
  int x = pos.x();
  int y = pos.y();
  FitToWorkArea(DesktopMonitors(), x, y, frameGeometry().width(), frameGeometry().height());
  move(x, y);
}

int TSelectDialog::LayOutCaption(const QString& caption, TFontStyles captionFormat,
                                 int clientWidth) {
  ui_->lbCaption->setFont(Styled(font(), captionFormat));
  ui_->lbCaption->setText(caption);
  // Leaves the left margin of 50 and 10 pixels at the right.
  const int width = clientWidth - 60;
  const int height = ui_->lbCaption->heightForWidth(width);
  ui_->lbCaption->setGeometry(kLeft, kCaptionTop, width, height);
  return kCaptionTop + height + 15;
}

int TSelectDialog::LayOutOption(const QString& option, int preSelection, int top, int clientWidth) {
  ui_->cbOption->setHidden(option.isEmpty());
  // Returning top unchanged lets the buttons move up into the unused space.
  if (option.isEmpty()) return top;
  ui_->cbOption->setText(option);
  // The sign test is needed because -1 has all bits set and would otherwise tick the box.
  ui_->cbOption->setChecked(preSelection > 0 && (preSelection & kSelectOptionFlag) != 0);
  const int height = std::max(26, ui_->cbOption->sizeHint().height());
  ui_->cbOption->setGeometry(kLeft, top - 5, clientWidth - 60, height);
  return top + height;
}

void TSelectDialog::ShowIcon(TMsgDlgType dlgType) {
  ui_->imgIcon->setHidden(dlgType == TMsgDlgType::mtCustom);
  if (dlgType == TMsgDlgType::mtCustom) return;
  const QIcon icon = style()->standardIcon(IconOf(dlgType), nullptr, this);
  ui_->imgIcon->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));
}

void TSelectDialog::MakeButtons(const QStringList& buttons, const QString& defaultButton) {
  const auto add = [this](const QString& caption, int tag) {
    auto* button = new QPushButton(caption, this);
    // The tag is captured by value. The closing button also ends in accept(), so the answer is
    // read from Selection_ and not from the dialog's result code.
    connect(button, &QPushButton::clicked, this, [this, tag] {
      Selection_ = tag;
      accept();
    });
    Buttons_.push_back(button);
  };
  for (int i = 0; i < buttons.size(); ++i) add(buttons[i], i);
  add(defaultButton.isEmpty() ? QStringLiteral("Abbrechen") : defaultButton, -1);
}

// Full rows take three buttons from the left; the last row is aligned to the right column, so
// the closing button always ends at the right.
int TSelectDialog::PlaceButtons(QSize buttonSize, int rowPitch, int top) {
  const int count = static_cast<int>(Buttons_.size());
  // Subtracting 1 keeps a completely filled last row from counting as a full row above it. Five
  // buttons give one full row and two in the last, at columns 1 and 2; three give no full row and
  // columns 0 to 2.
  const int fullRows = (count - 1) / kColumns;
  const int lastRowCount = count - kColumns * fullRows;
  for (int i = 0; i < count; ++i) {
    const int row = i / kColumns;
    const int column = row < fullRows ? i % kColumns : kColumns - lastRowCount + i % kColumns;
    Buttons_[i]->setGeometry(kLeft + column * (buttonSize.width() + kButtonGap),
                             top + row * rowPitch, buttonSize.width(), buttonSize.height());
  }
  return top + fullRows * rowPitch;
}

void TSelectDialog::FocusPreselected(int preSelection) {
  const int closing = static_cast<int>(Buttons_.size()) - 1;
  // Removes the option flag, so 258 focuses button 2. Negative values and indices past the end
  // fall back to the closing button.
  int index = preSelection > 0 ? preSelection & ~kSelectOptionFlag : preSelection;
  if (index > closing) index = -1;
  Buttons_[index < 0 ? closing : index]->setFocus();
}

int ShowSelectDialog(const QString& title, const QString& caption, TMsgDlgType dlgType,
                     TFontStyles captionFormat, const QStringList& buttons, const QString& option,
                     int buttonWidth, int preSelection, const QString& defaultButton) {
  // The dialog has no parent and lives only for this call; two negative coordinates ask Place to
  // centre it.
  TSelectDialog dialog;
  return dialog.Execute(QPoint(-1, -1), title, caption, dlgType, captionFormat, buttons, option,
                        buttonWidth, preSelection, defaultButton);
}
