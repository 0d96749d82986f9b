#pragma once

#include <QObject>

class QAction;
class TBandJob;
class TShownResults;
struct TToleranceBand;

// The tolerance band, "Diagramm | Toleranzband" (F9): while it is asked for, the band of every
// results shown is computed off the window's thread and drawn under the curves once it is there.
class TBandControl : public QObject {
  Q_OBJECT

 public:
  TBandControl(QAction& shown, TShownResults& results, QObject* parent = nullptr);

  bool Shown() const;
  // The band once computed while it is asked for; none before and otherwise.
  const TToleranceBand* Band() const;

 signals:
  // The band was started anew, dropped or is there.
  void Changed();

 private:
  // Starts the band of the results when it is asked for, else drops it.
  void Update();

  QAction& shown_;
  TShownResults& results_;
  TBandJob* job_;  // a child
};
