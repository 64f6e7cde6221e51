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
  setpriority(PRIO_PROCESS, 0, 5);
#endif
}

}  // namespace

OddsBackground::OddsBackground(QObject& receiver) : receiver_(receiver), shared_(std::make_shared<Shared>()) {}

OddsBackground::~OddsBackground() {
  std::lock_guard lock(shared_->mutex);
  shared_->alive = false;
}

void OddsBackground::Post(const std::shared_ptr<Shared>& shared, QObject* receiver, std::function<void()> call) {
  std::lock_guard lock(shared->mutex);
  if (!shared->alive) return;
  // Queued while the receiver lives: Qt drops the calls still queued for an object it destroys.
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

void OddsBackground::StartEngine(const session::EngineWork& work,
                                 std::function<void(std::shared_ptr<const odds::Tables>)> tablesBuilt,
                                 std::function<void(const odds::TableReturn&)> tableReturn) {
  std::shared_ptr<Shared> shared = shared_;
  QObject* receiver = &receiver_;
  session::EngineReport report;
  report.tablesBuilt = [shared, receiver, tablesBuilt](std::shared_ptr<const odds::Tables> tables) {
    Post(shared, receiver, [tablesBuilt, tables] { tablesBuilt(tables); });
  };
  report.progress = [shared](double done) { shared->progress.store(done); };
  report.tableReturn = [shared, receiver, tableReturn](const odds::TableReturn& result) {
    Post(shared, receiver, [tableReturn, result] { tableReturn(result); });
  };
  std::thread([work, report] {
    LowerPriority();
    work(report);
  }).detach();
}

void OddsBackground::StartBacklog(session::RoundStretch rounds, std::shared_ptr<const odds::Tables> tables,
                                  std::function<void(const session::SessionFigures&)> done) {
  std::shared_ptr<Shared> shared = shared_;
  QObject* receiver = &receiver_;
  std::thread([shared, receiver, rounds = std::move(rounds), tables = std::move(tables), done = std::move(done)] {
    LowerPriority();
    const session::SessionFigures figures = session::HoldFigures(rounds, *tables);
    Post(shared, receiver, [done, figures] { done(figures); });
  }).detach();
}

}  // namespace drawlet::ui
