#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/custom_num_edit.h"

enum class TUDAlignButton { udLeft, udRight };
enum class TButtonState { bsUp, bsDown };

// A narrow pair of arrow buttons that steps the numeric edit beside it: a left click on a half
// takes one step when the button is released over the same half; "+" and "-" step while the
// pair has the focus. It takes no focus by tabbing unless its focus policy is changed.
class TNumUpDown : public QWidget {
  Q_OBJECT

 public:
  // 16 x 21 pixels.
  explicit TNumUpDown(QWidget* parent = nullptr);

  TCustomNumEdit* Associate() const { return Associate_; }
  // Associates a numeric edit of the same parent and places the pair beside it. Anything else
  // leaves the pair without an edit. Throws std::runtime_error "<edit> ist bereits mit <pair>
  // verknüpft" when another pair of the parent holds the edit; the association stays then.
  void SetAssociate(QWidget* edit);
  TUDAlignButton AlignButton() const { return AlignButton_; }
  void SetAlignButton(TUDAlignButton alignButton);
  // Steps per click, passed to the edit's IncrementValue.
  int Increment() const { return Increment_; }
  void SetIncrement(int increment) { Increment_ = increment; }

  TButtonState UpState() const { return UpState_; }
  TButtonState DownState() const { return DownState_; }
  // The halves in client pixels; they share one pixel row. A point outside the up half counts
  // as the down half.
  QRect UpRect() const;
  QRect DownRect() const;
  bool InUpHalf(QPoint point) const;

  // One step: the edit's IncrementValue(+-Increment), then OnUpClick or OnDownClick.
  void StepUp();
  void StepDown();
  // Places the pair at the right or left edge of its edit, as high as the edit. The pair does
  // not follow the edit when it moves later.
  void AlignToAssociate();

 signals:
  void OnUpClick();
  void OnDownClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Throws when another arrow pair of the parent holds the edit.
  void CheckFree(const QWidget* edit) const;

  QPointer<TCustomNumEdit> Associate_;
  TUDAlignButton AlignButton_ = TUDAlignButton::udRight;
  int Increment_ = 1;
  TButtonState UpState_ = TButtonState::bsUp;
  TButtonState DownState_ = TButtonState::bsUp;
};
