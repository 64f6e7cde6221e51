// The coach's part of the Odds window.
#include "coach_section.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "credits.h"
#include "drill_panel.h"
#include "mistakes_panel.h"
#include "odds_fit.h"
#include "training_panel.h"
#include "why_panel.h"

namespace drawlet::ui {

CoachSection::CoachSection(ChartMaker maker, std::optional<std::uint64_t> drillSeed, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("coach"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  training_ = new TrainingPanel;  // placed by the Odds window
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("coachTabs"));
  tabs_->setFocusPolicy(Qt::TabFocus);
  chart_ = new ChartPanel(std::move(maker));
  why_ = new WhyPanel;
  mistakesView_ = new MistakesPanel;
  drill_ = new DrillPanel(drillSeed);
  tabs_->addTab(chart_, QStringLiteral("Chart"));
  tabs_->addTab(why_, QStringLiteral("Why"));
  tabs_->addTab(mistakesView_, QStringLiteral("Mistakes"));
  tabs_->addTab(drill_, QStringLiteral("Drill"));
  layout->addWidget(tabs_);
  // Every page whole at the window's width: the comparison with all its rows and columns,
  // the chart with a dozen lines and more in sight (its panel sees to that); messages wrap rather
  // than widen the window.
  FitTableToWidth(why_->Table(), QStringLiteral("100.0%"));
  if (auto* whyRows = qobject_cast<QBoxLayout*>(why_->layout())) whyRows->addStretch(1);  // the table under its title
  if (auto* figures = drill_->findChild<QLabel*>(QStringLiteral("drillFigures"))) figures->setWordWrap(true);

  // H asks for a hint while the Odds window has the focus and training is on; the table has
  // no key of that letter.
  hintKey_ = new QShortcut(QKeySequence(Qt::Key_H), this, nullptr, nullptr, Qt::WindowShortcut);
  hintKey_->setObjectName(QStringLiteral("keyHint"));
  hintKey_->setEnabled(false);
  connect(hintKey_, &QShortcut::activated, training_, &TrainingPanel::Hint);
  connect(training_, &TrainingPanel::toggled, this, [this](bool on) {
    hintKey_->setEnabled(on);
    if (on) chart_->Want();
    emit trainingToggled(on);
  });
  // The charts are made only once something shows them or reads them.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* page = tabs_->widget(index);
    if (page == chart_ || page == mistakesView_) chart_->Want();
  });
  connect(drill_->StartButton(), &QPushButton::toggled, this, [this](bool on) {
    if (on) chart_->Want();
  });
  connect(drill_, &DrillPanel::shortChartWanted, this, [this] { chart_->SetLength(ChartLength::Short); });
  connect(training_, &TrainingPanel::holdWanted, this, &CoachSection::holdWanted);
  // A hint for the hand on the table: the round it becomes is decided with help.
  connect(training_, &TrainingPanel::hinted, this, [this] {
    if (walk_ && log_) walk_->MarkAssisted(log_->Size());
  });
  connect(mistakesView_, &MistakesPanel::chosen, this, &CoachSection::mistakeChosen);
  connect(chart_, &ChartPanel::chartReady, this, [this] {
    const ChartBook* book = chart_->Book();
    training_->SetChart(book->reader);
    if (walk_) {
      walk_->SetChart(book->reader);
      mistakesView_->LinesArrived();
    }
    if (book->reader.Ready()) drill_->SetChart(*book, chart_->Length());
  });
}

void CoachSection::AddFirstTab(QWidget* page, const QString& title) {
  tabs_->insertTab(0, page, title);
  tabs_->setCurrentIndex(0);
}

bool CoachSection::TrainingOn() const { return training_->On(); }

bool CoachSection::AllowDraw(const GameState& state, const session::RankedHolds& holds) {
  if (!holds.valid) return true;
  return training_->AllowDraw(state, holds.holds);
}

void CoachSection::Attach(coach::SessionWalk& walk, const session::RoundLog& log) {
  walk_ = &walk;
  log_ = &log;
  mistakesView_->Attach(walk);
  coach::SessionWalk::Listener listener;
  listener.beforeTake = [this](const coach::RoundsTaken& t) { mistakesView_->BeforeTake(t); };
  listener.afterTake = [this](const coach::RoundsTaken& t) { mistakesView_->AfterTake(t); };
  listener.beforeReset = [this] { mistakesView_->BeforeReset(); };
  listener.afterReset = [this] { mistakesView_->AfterReset(); };
  listener.backlogDone = [this] { emit backlogDone(); };
  walk.SetListener(std::move(listener));
  if (chart_->Ready()) walk.SetChart(chart_->Book()->reader);
}

const coach::MistakeList& CoachSection::Mistakes() const {
  static const coach::MistakeList none;
  return walk_ ? walk_->Mistakes() : none;
}

void CoachSection::Refresh(const GameState& state, const session::RoundLog& log, const coach::HandAnalysis& analysis,
                           const odds::Tables* tables) {
  if (tables && !tablesGiven_) {
    drill_->SetTables(tables);
    chart_->SetTables(tables);  // the charts are made from them
    tablesGiven_ = true;
  }
  const bool drawing = state.RoundPhase == AwaitDraw;
  const bool hidden = drawing && TrainingOn();
  const std::uint8_t mask = session::HeldMask(state);
  const session::RankedHolds* current = drawing ? analysis.OnTable() : nullptr;
  const session::RankedHolds* last = drawing ? nullptr : analysis.LastDrawn();
  training_->ShowRound(state, current ? &current->holds : nullptr);

  ChartPanel::Round round;
  if (drawing) {
    round.dealt = true;
    round.training = hidden;
    round.hand = session::TableHand(state);
    round.hold = mask;
  } else if (!log.Empty() && state.UsedCards[0] != 0) {
    const session::RoundRecord& drawn = log.Back();
    round.dealt = true;
    round.hand = drawn.Dealt();
    round.hold = drawn.Hold();
    if (tables && last) {
      const int row = last->RowOf(drawn.Hold());
      if (row >= 0) round.cost = coach::Cost(last->Best(), last->holds[static_cast<std::size_t>(row)], drawn.Bet());
    }
  }
  chart_->ShowRound(round);

  if (current && !hidden) {
    why_->Show(current->hand, current->holds, mask, session::GamePayTable());
  } else if (!drawing && last && tables) {
    why_->Show(last->hand, last->holds, log.Back().Hold(), session::GamePayTable());
  } else {
    why_->Clear(hidden ? QStringLiteral("Training: your hold against the best shows after the draw") : QString());
  }
}

}  // namespace drawlet::ui
