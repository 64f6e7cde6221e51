// The Odds window: beside the table, what every hold of the hand on the table is worth at
// this stake, where the player's own hold ranks, the table's return under best play, and
// how the session compares with best play. It only reads the game; the engine's heavy work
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
#include "table_link.h"

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace drawlet::ui {

class CoachSection;
class HandChart;
class HoldsModel;

// Where a window of frame size `own` goes beside the table window's frame `table` on a
// screen whose free area is `area`: to its right, else to its left, top edges level, kept
// on the screen; when neither side has room, on the side with more of it.
QPoint PlaceBeside(const QRect& table, const QSize& own, const QRect& area);

class OddsWindow : public QWidget, private DrawGate {
  Q_OBJECT

 public:
  // `work`: the engine's work, run off the window's thread (a test may give its own).
  explicit OddsWindow(TableLink& table, session::EngineWork work = session::RunEngineWork);
  ~OddsWindow() override;  // never waits for the work off its thread

  // Rounds the window ranks on its own thread at once; a longer backlog goes to a thread of
  // its own, so that no press waits for it.
  static constexpr std::size_t kRankAtOnce = 1000;

  // Reads the game again; the table window calls this after every action.
  void Refresh();

  // Puts the window beside the table window (before it is first shown).
  void PlaceBesideTable();

  // For the tests and the screen reader's view.
  HoldsModel* Model() const { return model_; }
  QListView* HoldsView() const { return holdsView_; }
  const session::SessionFigures& Session() const { return session_; }
  bool SessionComplete() const;  // every round of the session has its expected figures
  const std::optional<odds::TableReturn>& TableFigures() const { return tableReturn_; }
  bool TablesReady() const { return tables_ != nullptr; }
  QString Text(const char* labelName) const;  // the text of one of the window's labels
  CoachSection* Coach() const { return coach_; }

  // The background's results, on the window's thread.
  void OnTablesReady(std::shared_ptr<const odds::Tables> tables);
  void OnTableReturn(const odds::TableReturn& result);
  void OnBacklog(int generation, std::size_t end, const session::SessionFigures& figures);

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
  QLabel* AddLine(const char* name);
  QLabel* AddLines(const char* name);
  void CountSession();
  const odds::Tables* EngineTables() const;
  const session::RankedHolds& Analysed(std::span<const CardCode, kHandSize> hand);
  void ShowHand();
  void ShowTable();
  void ShowSession();
  bool AllowDraw() override;  // training mode's gate on the table's Draw
  void UpdateGate();          // the gate is set while the window shows with training on
  void ShowMistake(const coach::Mistake& mistake);

  TableLink& table_;
  HoldsModel* model_ = nullptr;
  QListView* holdsView_ = nullptr;
  QLabel *handLine_ = nullptr, *verdictLine_ = nullptr, *tableLine_ = nullptr;
  QLabel *rounds_ = nullptr, *staked_ = nullptr, *won_ = nullptr, *actual_ = nullptr;
  QLabel *chosenReturn_ = nullptr, *bestReturn_ = nullptr, *givenAway_ = nullptr;
  QPushButton* reset_ = nullptr;
  HandChart* chart_ = nullptr;
  CoachSection* coach_ = nullptr;
  QTimer* progressTimer_ = nullptr;

  session::RankedHolds analysed_;  // the last hand worked out
  session::SessionFigures session_;   // as last shown
  std::size_t sessionStart_ = 0;      // the first round of the session in the table's log
  session::PlayTotals startTotals_;   // the log's totals before that round
  session::SessionFigures holds_;     // the engine's figures of the session's rounds up to ranked_
  std::size_t ranked_ = 0;            // the rounds of the log taken into holds_
  bool backlogRunning_ = false;
  int generation_ = 0;                // a reset makes a backlog still running stale
  std::shared_ptr<const odds::Tables> tables_;
  std::optional<odds::TableReturn> tableReturn_;
  OddsBackground background_;  // last: it goes first, and drops what is still to come
};

}  // namespace drawlet::ui
