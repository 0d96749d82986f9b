#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/base/font_style.h"
#include "widgets/msg_dlg_type.h"

class QPushButton;

namespace Ui {
class TSelectDialog;
}

// Added to an answer when the option box is ticked; in a preselection it ticks the box.
constexpr int kSelectOptionFlag = 256;

// A question answered by one of the caller's buttons, laid out three to a row and followed by
// a closing button, with the icon of the dialog type, a caption in a chosen font style and an
// optional check box. The buttons of a call are made for it and removed afterwards, so the
// dialog can ask again.
class TSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectDialog(QWidget* parent = nullptr);
  ~TSelectDialog() override;

  // Shows the question modally. The answer is the index of the caller's button pressed, with
  // kSelectOptionFlag added when the option box is ticked, or -1 for the closing button, Esc and
  // the close box. A position with both coordinates negative centres the dialog; buttonWidth 0
  // is the standard width; an empty option shows no check box; a negative preSelection puts
  // the focus on the closing button, otherwise on the button it names (the flag ticks the
  // option box); an empty defaultButton names the closing button "Abbrechen".
  int Execute(QPoint pos, const QString& title, const QString& caption, TMsgDlgType dlgType,
              TFontStyles captionFormat, const QStringList& buttons, const QString& option,
              int buttonWidth, int preSelection, const QString& defaultButton);

 private:
  void Place(QPoint pos);
  // The caption's bottom plus the gap before the next part.
  int LayOutCaption(const QString& caption, TFontStyles captionFormat, int clientWidth);
  int LayOutOption(const QString& option, int preSelection, int top, int clientWidth);
  void ShowIcon(TMsgDlgType dlgType);
  void MakeButtons(const QStringList& buttons, const QString& defaultButton);
  // The top of the last row.
  int PlaceButtons(QSize buttonSize, int rowPitch, int top);
  void FocusPreselected(int preSelection);

  std::unique_ptr<Ui::TSelectDialog> ui_;
  std::vector<QPushButton*> Buttons_;
  int Selection_ = -1;
};

// Asks one question with a dialog of its own, centred on the screen.
int ShowSelectDialog(const QString& title, const QString& caption, TMsgDlgType dlgType,
                     TFontStyles captionFormat, const QStringList& buttons,
                     const QString& option = {}, int buttonWidth = 0, int preSelection = -1,
                     const QString& defaultButton = {});
