#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

struct TCircuitModel;
struct TToleranceBand;

// Computes the tolerance band of a calculation off the window's thread. A newer request cancels
// the one still running; the finished band is handed over on the window's thread.
class TBandJob : public QObject {
  Q_OBJECT

 public:
  explicit TBandJob(QObject* parent = nullptr);
  ~TBandJob() override;

  // Starts the band of the results (copied; the caller may change them at once).
  void Start(const TCircuitModel& results);
  // Cancels a running computation and forgets the band.
  void Clear();
  // The last finished band; none while one is computed or after Clear.
  const TToleranceBand* Band() const { return band_.get(); }

 signals:
  void Finished();

 private:
  void Stop();

  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::shared_ptr<const TToleranceBand> band_;
  unsigned generation_ = 0;  // which request a finished band answers
};
