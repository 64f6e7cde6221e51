// The engine's heavy work for the Odds window: its tables, then this game's table under best
// play. It runs on a thread of its own and is never waited for: what it builds is kept for
// the rest of the run and never freed, so that work still running while the program ends
// touches nothing that is being destroyed.
#pragma once

#include <functional>
#include <memory>

#include "odds.h"

namespace drawlet::session {

// What the work tells, from its own thread, in this order.
struct EngineReport {
  std::function<void(std::shared_ptr<const odds::Tables>)> tablesBuilt;
  std::function<void(double)> progress;  // 0..1 of the table's return; cheap and thread-safe
  std::function<void(const odds::TableReturn&)> tableReturn;
};
using EngineWork = std::function<void(const EngineReport&)>;

// Builds the tables once a run and works out this game's table once a run; a second call
// reports what the first built.
void RunEngineWork(const EngineReport& report);

}  // namespace drawlet::session
