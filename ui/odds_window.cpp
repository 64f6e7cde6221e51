// The Odds window.
#include "odds_window.h"

#include <QAccessible>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "coach_chart.h"
#include "coach_section.h"
#include "odds_chart.h"
#include "odds_holds.h"
#include "training_panel.h"

namespace drawlet::ui {

namespace {

constexpr int kVisibleHolds = 10;

std::span<const CardCode, kHandSize> HandOf(const GameState& state) {
  return std::span<const CardCode, kHandSize>(state.UsedCards.data(), kHandSize);
}

std::uint8_t MaskOf(const GameState& state) {
  std::uint8_t mask = 0;
  for (int i = 0; i < kHandSize; ++i) {
    if (state.HoldFlags[static_cast<std::size_t>(i)] != 0) mask |= static_cast<std::uint8_t>(1u << i);
  }
  return mask;
}

QString HandText(std::span<const CardCode, kHandSize> hand) { return ShortHoldText(hand, 0x1F); }

QString Percent(double value) { return QString::number(value, 'f', 2) + QLatin1Char('%'); }

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

QPoint PlaceBeside(const QRect& table, const QSize& own, const QRect& area) {
  constexpr int kGap = 8;
  const int right = table.right() + 1 + kGap;
  const int left = table.left() - kGap - own.width();
  const int roomRight = area.right() + 1 - right;
  const int roomLeft = table.left() - kGap - area.left();
  int x = 0;
  if (roomRight >= own.width()) {
    x = right;
  } else if (roomLeft >= own.width()) {
    x = left;
  } else {
    x = roomRight >= roomLeft ? area.right() + 1 - own.width() : area.left();
  }
  const int y = std::clamp(table.top(), area.top(), std::max(area.top(), area.bottom() + 1 - own.height()));
  return {x, y};
}

OddsWindow::OddsWindow(TableLink& table, session::EngineWork work)
    : QWidget(nullptr, Qt::Window), table_(table), background_(*this) {
  setObjectName(QStringLiteral("OddsWindow"));
  setWindowTitle(QStringLiteral("Odds"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the table ends the program, this window does not

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);

  // The coach: made with this window, so nothing of it exists before the window is opened.
  coach_ = new CoachSection(GameCharts(), std::nullopt, this);
  auto* handHead = new QHBoxLayout;
  handHead->addWidget(Heading(QStringLiteral("This hand"), this));
  handHead->addStretch(1);
  handHead->addWidget(coach_->Training());
  layout->addLayout(handHead);
  layout->addWidget(coach_->Training()->LineLabel());
  handLine_ = AddLines("handLine");
  layout->addWidget(handLine_);

  model_ = new HoldsModel(this);
  holdsView_ = new QListView(this);
  holdsView_->setObjectName(QStringLiteral("holds"));
  holdsView_->setAccessibleName(QStringLiteral("Holds of this hand, best first"));
  holdsView_->setModel(model_);
  holdsView_->setItemDelegate(new HoldDelegate(holdsView_));
  holdsView_->setSelectionMode(QAbstractItemView::NoSelection);
  holdsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  holdsView_->setUniformItemSizes(true);
  holdsView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  {
    QStyleOptionViewItem option;
    option.initFrom(holdsView_);
    const QSize row = HoldDelegate().sizeHint(option, {});
    const int frame = 2 * holdsView_->frameWidth();
    holdsView_->setMinimumHeight(kVisibleHolds * row.height() + frame);
    holdsView_->setMinimumWidth(row.width() + frame + 20);
  }
  layout->addWidget(holdsView_, 1);
  verdictLine_ = AddLines("verdictLine");
  layout->addWidget(verdictLine_);

  layout->addSpacing(6);
  layout->addWidget(Heading(QStringLiteral("This table"), this));
  tableLine_ = AddLines("tableLine");
  layout->addWidget(tableLine_);

  layout->addSpacing(6);
  auto* sessionHead = new QHBoxLayout;
  sessionHead->addWidget(Heading(QStringLiteral("This session"), this));
  sessionHead->addStretch(1);
  reset_ = new QPushButton(QStringLiteral("Reset"), this);
  reset_->setObjectName(QStringLiteral("reset"));
  reset_->setAccessibleDescription(QStringLiteral("Starts the session's figures again from the next round"));
  connect(reset_, &QPushButton::clicked, this, &OddsWindow::ResetSession);
  sessionHead->addWidget(reset_);
  layout->addLayout(sessionHead);

  // Two figures a row, the credits given away across the last.
  auto* figures = new QGridLayout;
  figures->setVerticalSpacing(1);
  figures->setHorizontalSpacing(8);
  figures->setColumnStretch(1, 1);
  figures->setColumnStretch(3, 1);
  auto figure = [&](const char* name, const QString& caption, const QString& fullName, int row, int column, int span) {
    QLabel* value = AddLine(name);
    value->setAccessibleName(fullName);
    auto* label = new QLabel(caption, this);
    label->setBuddy(value);
    figures->addWidget(label, row, column);
    figures->addWidget(value, row, column + 1, 1, span);
    return value;
  };
  rounds_ = figure("rounds", QStringLiteral("Rounds"), QStringLiteral("Rounds played"), 0, 0, 1);
  staked_ = figure("staked", QStringLiteral("Staked"), QStringLiteral("Credits staked"), 0, 2, 1);
  won_ = figure("won", QStringLiteral("Won"), QStringLiteral("Credits won"), 1, 0, 1);
  actual_ = figure("actualReturn", QStringLiteral("Returned"), QStringLiteral("Actual return"), 1, 2, 1);
  chosenReturn_ = figure("chosenReturn", QStringLiteral("Your holds"), QStringLiteral("Expected return of your holds"), 2, 0, 1);
  bestReturn_ = figure("bestReturn", QStringLiteral("Best play"), QStringLiteral("Best-play return on these hands"), 2, 2, 1);
  givenAway_ = figure("givenAway", QStringLiteral("Given away"), QStringLiteral("Given away by holds that were not the best"), 3, 0, 3);
  layout->addLayout(figures);

  // The hands got against best play share the coach's tabs, first.
  chart_ = new HandChart(this);
  coach_->AddFirstTab(chart_, QStringLiteral("Hands"));
  layout->addWidget(coach_);
  connect(coach_, &CoachSection::trainingToggled, this, [this] {
    UpdateGate();
    Refresh();
  });
  connect(coach_, &CoachSection::holdWanted, this, [this](std::uint8_t mask) { table_.HoldCards(mask); });
  connect(coach_, &CoachSection::mistakeChosen, this, &OddsWindow::ShowMistake);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, &OddsWindow::ShowTable);

  // The table's keys act here too, each through the table's own handler.
  table_.AddTableKeys(*this);

  progressTimer_->start();
  background_.StartEngine(
      work, [this](std::shared_ptr<const odds::Tables> tables) { OnTablesReady(std::move(tables)); },
      [this](const odds::TableReturn& result) { OnTableReturn(result); });
  Refresh();
}

// The work off the window's thread is not waited for: it runs on, and what it sends is dropped.
OddsWindow::~OddsWindow() { table_.SetDrawGate(nullptr); }

QLabel* OddsWindow::AddLine(const char* name) {
  auto* label = new QLabel(this);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* OddsWindow::AddLines(const char* name) {
  // Two lines, always: the window keeps its size as the texts change.
  QLabel* label = AddLine(name);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFixedHeight(2 * label->fontMetrics().lineSpacing() + 2);
  return label;
}

QString OddsWindow::Text(const char* labelName) const {
  const auto* label = findChild<QLabel*>(QLatin1String(labelName));
  return label ? label->text() : QString();
}

void OddsWindow::OnTablesReady(std::shared_ptr<const odds::Tables> tables) {
  tables_ = std::move(tables);
  Refresh();
  emit tablesReady();
}

void OddsWindow::OnTableReturn(const odds::TableReturn& result) {
  tableReturn_ = result;
  progressTimer_->stop();
  Refresh();
  emit tableReturnReady();
}

const odds::Tables* OddsWindow::EngineTables() const { return tables_.get(); }

const session::RankedHolds& OddsWindow::Analysed(std::span<const CardCode, kHandSize> hand) {
  if (!analysed_.valid || !std::equal(hand.begin(), hand.end(), analysed_.hand.begin())) {
    analysed_ = session::RankHolds(hand, EngineTables());
  }
  return analysed_;
}

void OddsWindow::showEvent(QShowEvent* event) {
  Refresh();
  QWidget::showEvent(event);
  UpdateGate();
}

void OddsWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  UpdateGate();  // closed, the window holds nothing back
}

void OddsWindow::UpdateGate() { table_.SetDrawGate(isVisible() && coach_->TrainingOn() ? this : nullptr); }

bool OddsWindow::AllowDraw() {
  const GameState& state = table_.GameView();
  if (state.RoundPhase != AwaitDraw || !coach_->TrainingOn()) return true;
  return coach_->AllowDraw(state, Analysed(HandOf(state)));
}

void OddsWindow::ShowMistake(const coach::Mistake& mistake) {
  const session::RankedHolds& holds = Analysed(mistake.hand);
  if (!holds.valid) return;
  model_->Show(holds, mistake.bet, mistake.held);
  const int row = model_->ChosenRow();
  holdsView_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
  handLine_->setText(QStringLiteral("A mistake: dealt %1 at stake %2.").arg(HandText(mistake.hand)).arg(mistake.bet));
  verdictLine_->setText(QStringLiteral("You held %1 (rank %2): it cost %3 expected credits against %4.")
                            .arg(ShortHoldText(mistake.hand, mistake.held), RankText(holds, row),
                                 CreditsText(mistake.cost.Value()), ShortHoldText(mistake.hand, mistake.best)));
}

void OddsWindow::Refresh() {
  // Hidden, it waits: showing it reads everything again.
  if (!isVisible() && testAttribute(Qt::WA_WState_Created)) return;
  ShowHand();
  ShowTable();
  ShowSession();
  const GameState& state = table_.GameView();
  const session::RankedHolds* current =
      state.RoundPhase == AwaitDraw && analysed_.valid &&
              std::equal(analysed_.hand.begin(), analysed_.hand.end(), state.UsedCards.begin())
          ? &analysed_
          : nullptr;
  coach_->Refresh(state, table_.Rounds(), current, EngineTables());
}

void OddsWindow::ShowHand() {
  const GameState& state = table_.GameView();
  const auto& rounds = table_.Rounds().Rounds();
  const session::RankedHolds* shown = nullptr;
  if (state.RoundPhase == AwaitDraw) {
    shown = &Analysed(HandOf(state));
  } else if (!rounds.empty()) {
    shown = &Analysed(rounds.back().Dealt());
  }
  if (shown == nullptr || !shown->valid) {
    model_->Clear();
    handLine_->setText(QStringLiteral("Deal a hand to see what every hold of it is worth."));
    verdictLine_->clear();
  } else if (state.RoundPhase == AwaitDraw && coach_->TrainingOn()) {
    // Training: the ranks and the best hold stay hidden until the draw; the player's own hold shows.
    model_->Clear();
    handLine_->setText(QStringLiteral("Dealt %1 at stake %2. Training: the ranked holds show after the draw.")
                           .arg(HandText(shown->hand))
                           .arg(state.PlayerBet));
    verdictLine_->setText(QStringLiteral("You hold %1.").arg(ShortHoldText(shown->hand, MaskOf(state))));
  } else if (state.RoundPhase == AwaitDraw) {
    // Dealt and not yet drawn: the holds of the hand on the table, the player's marked.
    const session::RankedHolds& holds = *shown;
    const std::uint8_t mask = MaskOf(state);
    model_->Show(holds, state.PlayerBet, mask);
    const int row = model_->ChosenRow();
    holdsView_->scrollTo(model_->index(row), QAbstractItemView::EnsureVisible);
    handLine_->setText(QStringLiteral("Dealt %1 at stake %2. Best: hold %3 for %4 credits.")
                           .arg(HandText(holds.hand))
                           .arg(state.PlayerBet)
                           .arg(ShortHoldText(holds.hand, holds.Best().mask), CreditsText(model_->Credits(0))));
    const double givenAway = model_->Credits(0) - model_->Credits(row);
    const bool best = odds::SameValue(holds.holds[static_cast<std::size_t>(row)], holds.Best());
    const QString rank = RankText(holds, row);
    verdictLine_->setText(
        best ? QStringLiteral("You hold %1: rank %2 of 32, %3 credits, %4.")
                   .arg(ShortHoldText(holds.hand, mask), rank, CreditsText(model_->Credits(row)),
                        holds.shared[0] ? QStringLiteral("as good as the best") : QStringLiteral("the best hold"))
             : QStringLiteral("You hold %1: rank %2 of 32, %3 credits, gives away %4 against the best.")
                   .arg(ShortHoldText(holds.hand, mask), rank, CreditsText(model_->Credits(row)),
                        CreditsText(givenAway)));
  } else {
    // Drawn: the verdict on the hold of the last draw, beside its holds.
    const session::RoundRecord& lastRound = rounds.back();
    const std::array<CardCode, kHandSize> dealt = lastRound.Dealt();
    struct {
      std::span<const CardCode, kHandSize> dealt;
      std::uint8_t hold;
      int bet;
    } last{dealt, lastRound.Hold(), lastRound.Bet()};
    const session::RankedHolds& holds = *shown;
    model_->Show(holds, last.bet, last.hold);
    const int row = model_->ChosenRow();
    const bool best = odds::SameValue(holds.holds[static_cast<std::size_t>(row)], holds.Best());
    handLine_->setText(QStringLiteral("Last hand: dealt %1 at stake %2.").arg(HandText(last.dealt)).arg(last.bet));
    verdictLine_->setText(best ? QStringLiteral("You held %1: the best hold, %2 credits expected.")
                                     .arg(ShortHoldText(last.dealt, last.hold), CreditsText(model_->Credits(row)))
                               : QStringLiteral("You held %1 (rank %2): it cost %3 expected credits against %4.")
                                     .arg(ShortHoldText(last.dealt, last.hold), RankText(holds, row),
                                          CreditsText(model_->Credits(0) - model_->Credits(row)),
                                          ShortHoldText(last.dealt, holds.Best().mask)));
  }
}

void OddsWindow::ShowTable() {
  if (!tableReturn_) {
    const int done = static_cast<int>(background_.Progress() * 100.0);
    tableLine_->setText(TablesReady() ? QStringLiteral("Working out the table's return under best play: %1%").arg(done)
                                     : QStringLiteral("Building the odds tables..."));
    return;
  }
  const int bet = table_.GameView().PlayerBet;
  const double perCredit = tableReturn_->Percent() / 100.0;
  QString text = QStringLiteral("Best play returns %1 of the stake.").arg(Percent(tableReturn_->Percent()));
  if (bet > 0) {
    text += QStringLiteral(" At stake %1 the expected win per round is %2 credits (%3 net).")
                .arg(bet)
                .arg(CreditsText(perCredit * bet), CreditsText((perCredit - 1.0) * bet));
  }
  tableLine_->setText(text);
}

bool OddsWindow::SessionComplete() const {
  return TablesReady() && !backlogRunning_ && ranked_ == table_.Rounds().Rounds().size();
}

void OddsWindow::ResetSession() {
  const session::RoundLog& log = table_.Rounds();
  sessionStart_ = ranked_ = log.Rounds().size();
  startTotals_ = log.Totals();
  holds_ = {};
  ++generation_;
  coach_->ResetSession(log);
  Refresh();
}

void OddsWindow::CountSession() {
  const session::RoundLog& log = table_.Rounds();
  const auto& rounds = log.Rounds();
  if (TablesReady() && !backlogRunning_ && ranked_ < rounds.size()) {
    if (rounds.size() - ranked_ > kRankAtOnce) {
      // A long backlog: ranked off this thread, from a copy, while the rounds go on.
      backlogRunning_ = true;
      const std::size_t end = rounds.size();
      std::vector<session::RoundRecord> backlog(rounds.begin() + static_cast<std::ptrdiff_t>(ranked_), rounds.end());
      const int generation = generation_;
      background_.StartBacklog(std::move(backlog), tables_,
                               [this, generation, end](const session::SessionFigures& figures) {
                                 OnBacklog(generation, end, figures);
                               });
    } else {
      for (; ranked_ < rounds.size(); ++ranked_) {
        const session::RoundRecord& round = rounds[ranked_];
        const std::array<CardCode, kHandSize> dealt = round.Dealt();
        const bool shown = analysed_.valid && analysed_.hand == dealt;
        holds_.AddHolds(round, shown ? analysed_ : session::RankHolds(dealt, EngineTables()));
      }
    }
  }
  session_ = holds_;
  session_.SetPlay(log.Totals().Since(startTotals_));
}

void OddsWindow::OnBacklog(int generation, std::size_t end, const session::SessionFigures& figures) {
  backlogRunning_ = false;
  if (generation == generation_) {
    holds_.AddHolds(figures);
    ranked_ = end;
  }
  Refresh();
  emit backlogDone();
}

void OddsWindow::ShowSession() {
  CountSession();
  const bool ready = SessionComplete();
  const session::SessionFigures& s = session_;
  const QString wait = QStringLiteral("...");
  rounds_->setText(QString::number(s.rounds));
  staked_->setText(QString::number(s.staked));
  won_->setText(QString::number(s.won));
  actual_->setText(s.staked ? Percent(s.Percent(static_cast<double>(s.won))) : QStringLiteral("-"));
  chosenReturn_->setText(!ready ? wait : s.staked ? Percent(s.Percent(s.chosen.Value())) : QStringLiteral("-"));
  bestReturn_->setText(!ready ? wait : s.staked ? Percent(s.Percent(s.best.Value())) : QStringLiteral("-"));
  givenAway_->setText(!ready ? wait
                                    : QStringLiteral("%1 credits in %2 of %3 rounds")
                                          .arg(CreditsText(s.GivenAway()))
                                          .arg(s.notBest)
                                          .arg(s.rounds));
  std::optional<std::array<double, kHandCodes>> expected;
  if (tableReturn_) {
    expected.emplace();
    for (int code = 0; code < kHandCodes; ++code) {
      (*expected)[static_cast<std::size_t>(code)] = s.rounds * session::HandCodeProbability(*tableReturn_, code);
    }
  }
  chart_->SetCounts(s.got, expected);
}

void OddsWindow::PlaceBesideTable() {
  ensurePolished();
  adjustSize();
  const QWidget& form = table_.TableWindow();
  const QRect table = form.frameGeometry();
  // Not yet mapped, this window's frame is taken to be like the table's.
  const QSize margins = form.frameGeometry().size() - form.geometry().size();
  QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(table.topLeft(), table.size() * 3);
  move(PlaceBeside(table, size() + margins, area));
}

}  // namespace drawlet::ui
