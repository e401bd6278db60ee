// Runs the design adviser's sweep off the GUI thread.  The sweep's own
// threads report each core type's designs; they reach this object's signals
// on the GUI thread through queued calls, so a slot may touch widgets.  A new
// Start cancels the sweep in progress (its rows and result are dropped) and
// never waits for it; only the destructor waits for the sweeps still ending.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "calc/Adviser.h"

class QThread;

namespace gb::advwin {

class TAdviserRunner : public QObject {
  Q_OBJECT

 public:
  explicit TAdviserRunner(QObject* parent = nullptr);
  ~TAdviserRunner() override;

  // Starts a sweep of `in` over `catalogue` (the inputs must pass
  // CheckAdviserInputs).
  void Start(std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue, const gb::calc::TAdviserInputs& in);
  // Stops the sweep in progress: Finished comes with what was done, marked cancelled.
  void Cancel();
  bool Running() const { return running_; }
  // Candidates evaluated of all of the sweep in progress (or the last one).
  int Done() const;
  int Total() const;

 signals:
  // Designs of one core type, unranked, in the order the sweep found them.
  void InductorsFound(const std::vector<gb::calc::TInductorDesign>& designs);
  void TransformersFound(const std::vector<gb::calc::TTransformerDesign>& designs);
  // The ranked result of the sweep started last.
  void Finished(const gb::calc::TAdviserResults& results);
  // The sweep failed (a failure of the engine, in its words).
  void Failed(const QString& message);

 private:
  struct TRun;
  void Forget(QThread* thread);

  std::shared_ptr<TRun> current_;
  std::vector<QThread*> threads_;  // sweeps still running, the current one and any cancelled
  int generation_ = 0;
  bool running_ = false;
};

}  // namespace gb::advwin
