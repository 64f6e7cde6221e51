// The coach's part of the Odds window: training mode above the holds, and below them the
// chart, the "why" of the player's hold, the session's mistakes and the drill, a tab each.
// Made with the Odds window, never before it; it only reads the game, except for the hint's
// hold, which goes through the table's card handlers.
#pragma once

#include <QWidget>
#include <array>
#include <cstddef>
#include <optional>

#include "chart_panel.h"
#include "mistakes.h"
#include "odds_figures.h"
#include "round_analysis.h"
#include "round_log.h"

class QShortcut;
class QTabWidget;

namespace drawlet::ui {

class DrillPanel;
class MistakesPanel;
class TrainingPanel;
class WhyPanel;

class CoachSection : public QWidget {
  Q_OBJECT
 public:
  // maker: the charts of the table's pay table (made off the window's thread); drillSeed: the
  // drill's own generator's seed (nullopt: a fresh one).
  CoachSection(ChartMaker maker, std::optional<std::uint64_t> drillSeed, QWidget* parent = nullptr);

  // Training's check box and line; the Odds window puts it above its holds.
  TrainingPanel* Training() const { return training_; }
  void AddFirstTab(QWidget* page, const QString& title);  // a page of the window's own, shown first
  bool TrainingOn() const;

  // The window's analysis of the hands and its walk over the log: the panels read the holds
  // from the one and the mistakes and grades from the other; the walk tells its changes here.
  void Attach(coach::SessionWalk& walk, const session::RoundLog& log);

  // Reads the game again, from the window's analysis; tables: the engine's tables once built.
  void Refresh(const GameState& state, const session::RoundLog& log, const coach::HandAnalysis& analysis,
               const odds::Tables* tables);

  // Before the Draw that replaces cards, with training on: false holds it back.
  bool AllowDraw(const GameState& state, const session::RankedHolds& holds);

  const coach::MistakeList& Mistakes() const;
  ChartPanel* Chart() const { return chart_; }
  WhyPanel* Why() const { return why_; }
  MistakesPanel* MistakesView() const { return mistakesView_; }
  DrillPanel* Drill() const { return drill_; }
  QTabWidget* Tabs() const { return tabs_; }

 signals:
  void holdWanted(std::uint8_t mask);               // the hint's cards, to hold on the table
  void mistakeChosen(const coach::Mistake& mistake);  // to show that hand's holds again
  void trainingToggled(bool on);
  void backlogDone();  // the walk's backlog is all in

 private:
  TrainingPanel* training_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  ChartPanel* chart_ = nullptr;
  WhyPanel* why_ = nullptr;
  MistakesPanel* mistakesView_ = nullptr;
  DrillPanel* drill_ = nullptr;
  QShortcut* hintKey_ = nullptr;
  coach::SessionWalk* walk_ = nullptr;
  const session::RoundLog* log_ = nullptr;
  bool tablesGiven_ = false;
};

}  // namespace drawlet::ui
