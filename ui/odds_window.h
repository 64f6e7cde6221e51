// The Odds window: beside the table, what every hold of the hand on the table is worth at
// this stake, where the player's own hold ranks, the table's return under best play, and
// how the session compares with best play, in panels of their own (odds_holds.h,
// odds_session.h, odds_chart.h). It knows the table only as a TableLink; the engine's heavy work
// runs on a thread of its own, and its results come back to the window's thread.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "engine_work.h"
#include "odds.h"
#include "mistakes.h"
#include "odds_background.h"
#include "odds_figures.h"
#include "round_analysis.h"
#include "table_link.h"

class QLabel;
class QListView;
class QScrollArea;
class QTimer;

namespace drawlet::ui {

class CoachSection;
class HandChart;
class HoldsModel;
class HoldsPanel;
class SessionPanel;

class OddsWindow : public QWidget, private DrawGate {
  Q_OBJECT

 public:
  // `work`: the engine's work, run off the window's thread (a test may give its own).
  explicit OddsWindow(TableLink& table, session::EngineWork work = session::RunEngineWork);
  ~OddsWindow() override;  // never waits for the work off its thread

  // Rounds the window ranks on its own thread at once; a longer backlog goes to a thread of
  // its own, so that no press waits for it.
  static constexpr std::size_t kRankAtOnce = coach::SessionWalk::kAtOnce;

  // Reads the game again; the table window calls this after every action.
  void Refresh();

  // Puts the window beside the table window, moving the table aside or making this window
  // smaller where the screen needs it (before it is first shown).
  void PlaceBesideTable();
  void PlaceBesideTable(const QRect& area);  // on a screen whose free area is `area`

  // The panels, for the tests and for what is built on them.
  HoldsPanel* Holds() const { return holds_; }
  SessionPanel* SessionFiguresPanel() const { return sessionPanel_; }
  HandChart* Chart() const { return chart_; }
  HoldsModel* Model() const;
  QListView* HoldsView() const;
  const session::SessionFigures& Session() const { return session_; }
  // The hands of the game as worked out once for every panel, and the walk over the log.
  const coach::HandAnalysis& Analysis() const { return analysis_; }
  const coach::SessionWalk& Walk() const { return walk_; }
  bool SessionComplete() const;  // every round of the session has its expected figures
  const std::optional<odds::TableReturn>& TableFigures() const { return tableReturn_; }
  bool TablesReady() const { return tables_ != nullptr; }
  QString Text(const char* labelName) const;  // the text of one of the window's labels
  CoachSection* Coach() const { return coach_; }

  // The background's results, on the window's thread.
  void OnTablesReady(std::shared_ptr<const odds::Tables> tables);
  void OnTableReturn(const odds::TableReturn& result);

 signals:
  void tablesReady();
  void tableReturnReady();
  void backlogDone();

 public slots:
  void ResetSession();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const odds::Tables* EngineTables() const;
  void ShowTable();
  void ShowSession();
  bool AllowDraw() override;  // training mode's gate on the table's Draw
  void UpdateGate();          // the gate is set while the window shows with training on

  TableLink& table_;
  QScrollArea* scroll_ = nullptr;  // the window scrolls when the screen is smaller than it
  HoldsPanel* holds_ = nullptr;
  QLabel* tableLine_ = nullptr;
  SessionPanel* sessionPanel_ = nullptr;
  HandChart* chart_ = nullptr;
  CoachSection* coach_ = nullptr;
  QTimer* progressTimer_ = nullptr;

  session::SessionFigures session_;   // as last shown
  std::shared_ptr<const odds::Tables> tables_;
  std::optional<odds::TableReturn> tableReturn_;
  OddsBackground background_;  // it goes before the walk, and drops what is still to come
  coach::HandAnalysis analysis_;
  coach::SessionWalk walk_;
};

}  // namespace drawlet::ui
