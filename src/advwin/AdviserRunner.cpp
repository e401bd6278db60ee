#include "AdviserRunner.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <exception>

namespace gb::advwin {

using gb::calc::TAdviserResults;

struct TAdviserRunner::TRun {
  int generation = 0;
  gb::calc::TAdviserProgress progress;
};

TAdviserRunner::TAdviserRunner(QObject* parent) : QObject(parent) {}

TAdviserRunner::~TAdviserRunner() {
  // The sweeps stop at their next core type; what they post then goes
  // nowhere (the queued calls die with this object).
  if (current_) current_->progress.cancel = true;
  for (QThread* thread : threads_) {
    thread->wait();
    delete thread;
  }
}

int TAdviserRunner::Done() const { return current_ ? current_->progress.done.load() : 0; }
int TAdviserRunner::Total() const { return current_ ? current_->progress.total.load() : 0; }

void TAdviserRunner::Cancel() {
  if (current_) current_->progress.cancel = true;
}

void TAdviserRunner::Forget(QThread* thread) {
  threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
  thread->deleteLater();
}

void TAdviserRunner::Start(std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue,
                           const gb::calc::TAdviserInputs& in) {
  if (current_) current_->progress.cancel = true;  // its rows and result are dropped below
  auto run = std::make_shared<TRun>();
  run->generation = ++generation_;
  current_ = run;
  running_ = true;

  // Each report is posted to this object's thread and dropped there when a
  // newer sweep has started meanwhile.
  const int generation = run->generation;
  const auto post = [this, generation](auto body) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, body = std::move(body)]() mutable {
          if (generation == generation_) body();
        },
        Qt::QueuedConnection);
  };
  run->progress.onInductors = [this, post](const std::vector<gb::calc::TInductorDesign>& designs) {
    post([this, designs] { emit InductorsFound(designs); });
  };
  run->progress.onTransformers = [this, post](const std::vector<gb::calc::TTransformerDesign>& designs) {
    post([this, designs] { emit TransformersFound(designs); });
  };

  QThread* thread = QThread::create([this, run, catalogue, in, post] {
    try {
      TAdviserResults results = gb::calc::Advise(*catalogue, in, &run->progress);
      post([this, results = std::move(results)] {
        running_ = false;
        emit Finished(results);
      });
    } catch (const std::exception& e) {
      post([this, message = QString::fromUtf8(e.what())] {
        running_ = false;
        emit Failed(message);
      });
    } catch (...) {
      post([this] {
        running_ = false;
        emit Failed(QStringLiteral("Unknown failure"));
      });
    }
  });
  thread->setObjectName(QStringLiteral("AdviserSweep"));
  threads_.push_back(thread);
  connect(thread, &QThread::finished, this, [this, thread] { Forget(thread); });
  thread->start();
}

}  // namespace gb::advwin
