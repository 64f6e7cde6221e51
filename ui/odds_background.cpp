// The Odds window's threads of work.
#include "odds_background.h"

#include <QMetaObject>
#include <QPointer>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace drawlet::ui {

namespace {

// Below the table in the queue for the processor; the engine's own threads inherit it.
void LowerPriority() {
#if defined(__linux__)
  // A nice value of 5 is lower in priority than the default 0; on Linux it reaches only the
  // calling thread, so each background thread lowers itself first.
  setpriority(PRIO_PROCESS, 0, 5);
#endif
}

}  // namespace

OddsBackground::OddsBackground(QObject& receiver) : receiver_(receiver), shared_(std::make_shared<Shared>()) {}

OddsBackground::~OddsBackground() {
  // Under the mutex, so a Deliver already past its check finishes queuing before the flag flips,
  // and every later one returns.
  std::lock_guard lock(shared_->mutex);
  shared_->alive = false;
}

void OddsBackground::Deliver(const std::shared_ptr<Shared>& shared, QObject* receiver, std::function<void()> call) {
  std::lock_guard lock(shared->mutex);
  // Checked under the same mutex the destructor takes.
  if (!shared->alive) return;
  // Queued while the receiver lives: Qt drops the calls still queued for an object it destroys.
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

void OddsBackground::StartEngine(const session::EngineWork& work,
                                 std::function<void(std::shared_ptr<const odds::Tables>)> tablesBuilt,
                                 std::function<void(const odds::TableReturn&)> tableReturn) {
  // The thread holds its own reference, so Shared outlives this object; the receiver is used only
  // while `alive` holds.
  std::shared_ptr<Shared> shared = shared_;
  QObject* receiver = &receiver_;
  session::EngineReport report;
  report.tablesBuilt = [shared, receiver, tablesBuilt](std::shared_ptr<const odds::Tables> tables) {
    Deliver(shared, receiver, [tablesBuilt, tables] { tablesBuilt(tables); });
  };
  // Progress skips the queue: an atomic store that Progress() reads on the window's thread.
  report.progress = [shared](double done) { shared->progress.store(done); };
  report.tableReturn = [shared, receiver, tableReturn](const odds::TableReturn& result) {
    Deliver(shared, receiver, [tableReturn, result] { tableReturn(result); });
  };
  // Detached and never joined: the work runs to its end even after the window is gone.
  std::thread([work, report] {
    LowerPriority();
    work(report);
  }).detach();
}

void OddsBackground::Run(std::function<void(const Post&)> job) {
  std::shared_ptr<Shared> shared = shared_;
  QObject* receiver = &receiver_;
  std::thread([shared, receiver, job = std::move(job)] {
    LowerPriority();
    // The Post handed to the job is Deliver bound to this object's Shared and receiver.
    job([shared, receiver](std::function<void()> call) { OddsBackground::Deliver(shared, receiver, std::move(call)); });
  }).detach();
}

}  // namespace drawlet::ui
