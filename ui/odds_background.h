// The Odds window's work off its own thread: the engine's work, once, and the backlog of a
// long session's rounds. Nothing here is ever waited for: the work's results come back to the
// window's thread as queued calls, and once the window goes they are dropped while the work
// runs on to its end, or to the end of the program.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine_work.h"
#include "odds_figures.h"

namespace drawlet::ui {

class OddsBackground {
 public:
  // Results are delivered on `receiver`'s thread, while it lives and this does.
  explicit OddsBackground(QObject& receiver);
  ~OddsBackground();  // drops what is still to come; never waits
  OddsBackground(const OddsBackground&) = delete;
  OddsBackground& operator=(const OddsBackground&) = delete;

  void StartEngine(const session::EngineWork& work,
                   std::function<void(std::shared_ptr<const odds::Tables>)> tablesBuilt,
                   std::function<void(const odds::TableReturn&)> tableReturn);
  double Progress() const { return shared_->progress.load(); }

  // Runs `job` on a thread of its own; it hands calls back to the receiver's thread through
  // the function it is given (a call the receiver no longer lives for is dropped).
  using Post = std::function<void(std::function<void()>)>;
  void Run(std::function<void(const Post&)> job);

 private:
  struct Shared {
    std::mutex mutex;
    bool alive = true;  // false once the window is going: results are dropped
    std::atomic<double> progress{0.0};
  };
  // Runs `call` on the receiver's thread, unless the window has gone by then.
  static void Deliver(const std::shared_ptr<Shared>& shared, QObject* receiver, std::function<void()> call);

  QObject& receiver_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace drawlet::ui
