#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QLabel;
class QWidget;
class TCharacteristicsWindow;
class TPoleZeroWindow;
class TShownResults;
struct TToleranceBand;

// The windows of values read from the results, characteristic values (F6) and poles and zeros
// (F8), each made when first asked for, and the status bar's warnings: an unstable circuit,
// nodes that only one terminal touches.
// They follow the results shown, and the value window the tolerance band's spread.
class TResultWindows : public QObject {
  Q_OBJECT

 public:
  // band: the band drawn now, or none.
  TResultWindows(QWidget& window, TShownResults& results, QLabel& warning,
                 std::function<const TToleranceBand*()> band, QObject* parent = nullptr);
  ~TResultWindows() override;

  void ShowValues();
  void ShowPoles();
  // The band's spread of the characteristic values into the value window, if it is shown.
  void ShowBandSpread();
  TCharacteristicsWindow* Values() const { return values_.get(); }
  TPoleZeroWindow* Poles() const { return poles_.get(); }

 private:
  void ResultsChanged();

  QWidget& window_;
  TShownResults& results_;
  QLabel& warning_;
  std::function<const TToleranceBand*()> band_;
  std::unique_ptr<TCharacteristicsWindow> values_;  // made when first used
  std::unique_ptr<TPoleZeroWindow> poles_;          // made when first used
};
