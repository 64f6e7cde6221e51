// The coach's part of the Odds window.
#include "coach_section.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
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
  // the chart with a dozen lines and more in sight; messages wrap rather than widen the window.
  FitTableToWidth(why_->Table(), QStringLiteral("100.0%"));
  if (auto* whyRows = qobject_cast<QBoxLayout*>(why_->layout())) whyRows->addStretch(1);  // the table under its title
  chart_->List()->setMinimumHeight(14 * (chart_->List()->fontMetrics().lineSpacing() + 2) + 2 * chart_->List()->frameWidth());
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
  connect(training_, &TrainingPanel::holdWanted, this, &CoachSection::holdWanted);
  connect(mistakesView_, &MistakesPanel::chosen, this, &CoachSection::mistakeChosen);
  connect(chart_, &ChartPanel::chartReady, this, [this] {
    const ChartBook* book = chart_->Book();
    training_->SetChart(book->reader);
    mistakes_.FillLines(book->reader);
    mistakesView_->Show(mistakes_);
    if (book->reader.Ready()) {
      drill_->SetKind([reader = book->reader](std::span<const CardCode, kHandSize> hand,
                                               const std::array<odds::HoldValue, 32>&) {
        const auto line = reader.deciding(hand);
        return line ? line->number : 0;
      });
    }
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

void CoachSection::ResetSession(const session::RoundLog& log) {
  evaluated_ = log.Size();
  mistakes_.Reset();
  mistakesView_->Show(mistakes_);
}

void CoachSection::TakeRounds(const session::RoundLog& log, const odds::Tables* tables) {
  // Mistakes wait for the engine's tables; their lines come with the chart (FillLines).
  if (!tables) return;
  const coach::ChartReader reader = chart_->Ready() ? chart_->Book()->reader : coach::ChartReader{};
  // A long backlog (rounds played before the window opened) goes a block at a time, each a
  // millisecond or two, so that no press waits for it.
  const std::size_t end = std::min(log.Size(), evaluated_ + kMistakesAtOnce);
  for (; evaluated_ < end; ++evaluated_) {
    const session::RoundRecord& r = log[evaluated_];
    const auto dealt = r.Dealt();
    const session::RankedHolds holds = session::RankHolds(dealt, tables);
    if (!holds.valid) continue;
    if (auto m = coach::MistakeOf(dealt, r.Hold(), r.Bet(), holds.holds, reader)) mistakes_.Add(std::move(*m));
  }
  mistakesView_->Show(mistakes_);
  if (evaluated_ < log.Size() && !moreQueued_) {
    moreQueued_ = true;
    QTimer::singleShot(0, this, [this, &log, tables] {
      moreQueued_ = false;
      TakeRounds(log, tables);
    });
  }
}

void CoachSection::Refresh(const GameState& state, const session::RoundLog& log, const session::RankedHolds* current,
                           const odds::Tables* tables) {
  if (tables && !tablesGiven_) {
    drill_->SetTables(tables);
    chart_->SetTables(tables);  // the charts are made from them
    tablesGiven_ = true;
  }
  const bool drawing = state.RoundPhase == AwaitDraw;
  const bool hidden = drawing && TrainingOn();
  const std::uint8_t mask = session::HeldMask(state);
  training_->ShowRound(state, current && current->valid ? &current->holds : nullptr);
  TakeRounds(log, tables);

  ChartPanel::Round round;
  if (drawing) {
    round.dealt = true;
    round.training = hidden;
    std::copy_n(state.UsedCards.begin(), kHandSize, round.hand.begin());
    round.hold = mask;
  } else if (!log.Empty() && state.UsedCards[0] != 0) {
    const session::RoundRecord& last = log.Back();
    round.dealt = true;
    round.hand = last.Dealt();
    round.hold = last.Hold();
    if (tables) {
      const session::RankedHolds holds = session::RankHolds(round.hand, tables);
      const int row = holds.RowOf(last.Hold());
      if (row >= 0) round.cost = coach::Cost(holds.Best(), holds.holds[static_cast<std::size_t>(row)], last.Bet());
    }
  }
  chart_->ShowRound(round);

  if (drawing && current && current->valid && !hidden) {
    why_->Show(current->hand, current->holds, mask, session::GamePayTable());
  } else if (!drawing && !log.Empty() && tables) {
    const session::RoundRecord& last = log.Back();
    const auto dealt = last.Dealt();
    const session::RankedHolds holds = session::RankHolds(dealt, tables);
    if (holds.valid) why_->Show(dealt, holds.holds, last.Hold(), session::GamePayTable());
  } else {
    why_->Clear(hidden ? QStringLiteral("Training: your hold against the best shows after the draw") : QString());
  }
}

}  // namespace drawlet::ui
