#pragma once

#include <QDialog>
#include <QFlags>

#include "widgets/msg_dlg_type.h"

class QLayout;
class QPushButton;
class QString;


// The buttons of a message box, in the order in which they appear from left to right.
enum class TMsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
  mbClose = 1u << 11,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// The button that closed a box; mrNone while no button has been pressed.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

// The caption of a box whose caller gives none.
QString DialogTypeCaption(TMsgDlgType type);

// The message form: the type's icon left of the message, below it one row of equally wide
// buttons, centred. Its result is the pressed button's TModalResult; the close box gives
// mrCancel. Esc presses Cancel, otherwise No, otherwise OK, whichever the box has.
// The widgets are named "Image", "Message" and after the button kinds ("Yes", "NoToAll", ...).
class TMessageForm : public QDialog {
  Q_OBJECT

 public:
  // wrapWidth: the widest line of the message before words wrap; tallest: the height of the
  // message beyond which it scrolls (the label "Message" in the scroll area "MessageScroll").
  TMessageForm(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton, int wrapWidth, int tallest);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The row of buttons; sets the default and the escape button.
  QLayout* AddButtons(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

  QPushButton* escapeButton_ = nullptr;
};
