// The engine's work, kept for the whole run.
#include "engine_work.h"

#include <mutex>
#include <optional>

#include "odds_figures.h"

namespace drawlet::session {

namespace {

struct Built {
  std::mutex mutex;
  std::shared_ptr<const odds::Tables> tables;
  std::optional<odds::TableReturn> tableReturn;
};

// Made once and never destroyed: the program may end while a thread still uses it.
Built& Kept() {
  static Built* const built = new Built;
  return *built;
}

}  // namespace

void RunEngineWork(const EngineReport& report) {
  Built& built = Kept();
  std::unique_lock lock(built.mutex);
  if (!built.tables) built.tables = odds::BuildTables(0);
  const std::shared_ptr<const odds::Tables> tables = built.tables;
  lock.unlock();
  if (report.tablesBuilt) report.tablesBuilt(tables);

  const odds::PayTable payTable = GamePayTable();  // a copy: the original goes at exit
  lock.lock();
  if (!built.tableReturn) {
    built.tableReturn = odds::AnalyseTable(payTable, *tables, 0, [&report](double done) {
      if (report.progress) report.progress(done);
    });
  }
  const odds::TableReturn result = *built.tableReturn;
  lock.unlock();
  if (report.tableReturn) report.tableReturn(result);
}

}  // namespace drawlet::session
