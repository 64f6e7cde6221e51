// The Odds window: beside the table, what every hold of the hand on the table is worth at
// this stake, where the player's own hold ranks, the table's return under best play, and
// how the session compares with best play. It only reads the game; the engine's heavy work
// runs on a thread of its own, and its results come back to the window's thread.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "odds.h"
#include "mistakes.h"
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
  explicit OddsWindow(TableLink& table);
  ~OddsWindow() override;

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
  bool TablesReady() const { return tablesReady_; }
  QString Text(const char* labelName) const;  // the text of one of the window's labels
  CoachSection* Coach() const { return coach_; }

  // The background's two results, on the window's thread.
  void OnTablesReady();
  void OnTableReturn(const odds::TableReturn& result);

 signals:
  void tablesReady();
  void tableReturnReady();

 public slots:
  void ResetSession();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Background {
    std::mutex mutex;
    bool alive = true;  // false once the window is going: results are dropped
    std::atomic<double> progress{0.0};
  };

  QLabel* AddLine(const char* name);
  QLabel* AddLines(const char* name);
  void StartBackground();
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
  session::SessionFigures session_;
  std::size_t sessionStart_ = 0;  // the first round of the session in the table's log
  std::size_t evaluated_ = 0;     // the rounds of the log taken into session_
  bool tablesReady_ = false;
  std::optional<odds::TableReturn> tableReturn_;
  std::shared_ptr<Background> background_;
  std::thread worker_;
};

}  // namespace drawlet::ui
