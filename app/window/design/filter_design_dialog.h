#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/analysis/filter_request.h"

namespace Ui {
class TFilterDesignDialog;
}

// The dialog that designs a filter: approximation, kind, order (given or from a requirement),
// realisation, the value to start from and the series to round to, the op-amp. The table of
// the stages with their target and achieved f0 and Q follows every change of the choices at
// once; a request that cannot be designed shows why and cannot be taken. Made once and reused: each
// use starts with the choices of the last.
class TFilterDesignDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFilterDesignDialog(QWidget* parent = nullptr);
  ~TFilterDesignDialog() override;

  // Shows the dialog; "Übernehmen" closes it only once mayReplace agrees (the save question),
  // and then answers true with the design in Design().
  bool Execute(std::function<bool()> mayReplace);
  const TFilterDesign& Design() const { return design_; }

  void done(int result) override;

 private:
  // The request into the controls, and the controls into a request.
  void ShowRequest(const TFilterRequest& request);
  TFilterRequest ReadRequest() const;
  // Enables the controls that apply to the choices made.
  void EnableControls();
  // Designs anew from the controls and shows the result.
  void Redesign();
  void ShowStages();

  std::unique_ptr<Ui::TFilterDesignDialog> ui_;
  TFilterDesign design_;
  std::function<bool()> mayReplace_;
};
