// The Odds window.
#include "odds_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "coach_section.h"
#include "game_charts.h"
#include "hold_text.h"
#include "odds_chart.h"
#include "odds_fit.h"
#include "odds_holds.h"
#include "odds_place.h"
#include "odds_session.h"
#include "training_panel.h"
#include "why_panel.h"

namespace drawlet::ui {

namespace {

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

OddsWindow::OddsWindow(TableLink& table, session::EngineWork work)
    : QWidget(nullptr, Qt::Window),
      table_(table),
      background_(*this),
      walk_([this](std::function<void(const coach::SessionWalk::Post&)> job) { background_.Run(std::move(job)); }) {
  setObjectName(QStringLiteral("OddsWindow"));
  setWindowTitle(QStringLiteral("Odds"));
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the table ends the program, this window does not

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("oddsScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  outer->addWidget(scroll_);
  auto* content = new QWidget(scroll_);
  content->setObjectName(QStringLiteral("oddsContent"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);

  // The coach: made with this window, so nothing of it exists before the window is opened.
  // Training's controls in a row of their own under the heading, so that the column stays
  // narrow enough for a small screen.
  coach_ = new CoachSection(coach::GameCharts(), std::nullopt, content);
  layout->addWidget(Heading(QStringLiteral("This hand"), content));
  layout->addWidget(coach_->Training());
  layout->addWidget(coach_->Training()->LineLabel());
  holds_ = new HoldsPanel(content);
  connect(holds_, &HoldsPanel::holdClicked, this, [this](std::uint8_t mask) { table_.HoldCards(mask); });
  layout->addWidget(holds_, 1);

  layout->addSpacing(6);
  layout->addWidget(Heading(QStringLiteral("This table"), content));
  tableLine_ = new WrapLabel(content);
  tableLine_->setObjectName(QStringLiteral("tableLine"));
  tableLine_->setTextFormat(Qt::PlainText);
  layout->addWidget(tableLine_);

  layout->addSpacing(6);
  sessionPanel_ = new SessionPanel(content);
  connect(sessionPanel_, &SessionPanel::resetClicked, this, &OddsWindow::ResetSession);
  layout->addWidget(sessionPanel_);

  // The hands got against best play share the coach's tabs, first.
  chart_ = new HandChart(content);
  coach_->AddFirstTab(chart_, QStringLiteral("Hands"));
  layout->addWidget(coach_);
  connect(coach_, &CoachSection::trainingToggled, this, [this] {
    UpdateGate();
    Refresh();
  });
  connect(coach_, &CoachSection::holdWanted, this, [this](std::uint8_t mask) { table_.HoldCards(mask); });
  connect(coach_, &CoachSection::mistakeChosen, this,
          [this](const coach::Mistake& m) { holds_->ShowMistake(m, analysis_.Of(m.hand, EngineTables())); });
  scroll_->setWidget(content);

  // The table's keys act here too, each through the table's own handler.
  table_.AddTableKeys(*this);

  coach_->Attach(walk_, table_.Rounds());
  connect(coach_, &CoachSection::backlogDone, this, [this] {
    Refresh();
    emit backlogDone();
  });

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, &OddsWindow::ShowTable);
  progressTimer_->start();
  background_.StartEngine(
      work, [this](std::shared_ptr<const odds::Tables> tables) { OnTablesReady(std::move(tables)); },
      [this](const odds::TableReturn& result) { OnTableReturn(result); });
  Refresh();
}

// The work off the window's thread is not waited for: it runs on, and what it sends is dropped.
OddsWindow::~OddsWindow() { table_.SetDrawGate(nullptr); }

HoldsModel* OddsWindow::Model() const { return holds_->Model(); }
QListView* OddsWindow::HoldsView() const { return holds_->View(); }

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
  // The hand on the table as the window has it: ranked now only if the window has not read it yet.
  analysis_.Update(state, table_.Rounds(), EngineTables());
  const session::RankedHolds* onTable = analysis_.OnTable();
  return onTable == nullptr || coach_->AllowDraw(state, *onTable);
}

void OddsWindow::Refresh() {
  // Hidden, it waits: showing it reads everything again.
  if (!isVisible() && testAttribute(Qt::WA_WState_Created)) return;
  // The hands ranked once, the new rounds taken once; every panel reads them from here.
  const GameState& state = table_.GameView();
  const session::RoundLog& log = table_.Rounds();
  analysis_.Update(state, log, EngineTables());
  walk_.Advance(log, EngineTables(), analysis_);
  holds_->SetTraining(coach_->TrainingOn());
  holds_->Show(state, log, analysis_);
  ShowTable();
  ShowSession();
  coach_->Refresh(state, log, analysis_, EngineTables());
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

bool OddsWindow::SessionComplete() const { return TablesReady() && walk_.Complete(table_.Rounds()); }

void OddsWindow::ResetSession() {
  walk_.Reset(table_.Rounds());
  Refresh();
}

void OddsWindow::ShowSession() {
  session_ = walk_.Figures(table_.Rounds());
  sessionPanel_->Show(session_, SessionComplete());
  std::optional<std::array<double, kHandCodes>> expected;
  if (tableReturn_) {
    expected.emplace();
    for (int code = 0; code < kHandCodes; ++code) {
      (*expected)[static_cast<std::size_t>(code)] = session_.rounds * tableReturn_->HandCodeProbability(code);
    }
  }
  chart_->SetCounts(session_.got, expected);
}

void OddsWindow::PlaceBesideTable() {
  QWidget& form = table_.TableWindow();
  QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  PlaceBesideTable(screen ? screen->availableGeometry() : QRect(form.frameGeometry().topLeft(), form.frameGeometry().size() * 3));
}

void OddsWindow::PlaceBesideTable(const QRect& area) {
  ensurePolished();
  QWidget& form = table_.TableWindow();
  const QRect table = form.frameGeometry();
  // Not yet mapped, this window's frame is taken to be like the table's.
  const QSize margins = form.frameGeometry().size() - form.geometry().size();
  QWidget* content = scroll_->widget();
  QLayout* column = content->layout();
  column->activate();
  // The width of a scroll bar is always kept beside the content: a vertical scroll bar that
  // comes later (a line wraps once more, a tab is taller) then never pushes the content
  // sideways out of the window.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  const int narrowest = content->minimumSizeHint().width();
  // Wide enough for the comparison of holds with every header on one line where there is
  // room for that beside the table as it stands: the table is not moved for it.
  QTableWidget* why = coach_->Why()->Table();
  const QMargins inside = column->contentsMargins();
  const int besideWhy = inside.left() + inside.right() + coach_->Tabs()->sizeHint().width() -
                        why->parentWidget()->parentWidget()->sizeHint().width();  // the tabs' frame
  const int roomBeside = std::max(area.right() - table.right() - kOddsGap, table.left() - kOddsGap - area.left()) -
                         margins.width() - bar;
  // And for the chart's lines on one row each beside their example hands: a dozen in sight.
  const int roomy = std::min(std::max(WholeTableWidth(why), coach_->Chart()->OneRowWidth()) + besideWhy, roomBeside);
  const int width = std::max({content->sizeHint().width(), narrowest, roomy});
  FitTableAt(why, width - besideWhy);
  // A page not shown tells no layout of its change: the sizes are read afresh.
  coach_->Tabs()->updateGeometry();
  column->invalidate();
  // The whole window without scrolling: its wrapped lines at full height, and room for the
  // lines of the hand and of the verdict at their longest, two each, once a hand is dealt.
  int height = std::max(content->sizeHint().height(), content->minimumSizeHint().height());
  if (column->hasHeightForWidth()) height = std::max(height, column->totalHeightForWidth(width));
  height += 3 * fontMetrics().lineSpacing() + 4;
  // And, where the screen has room, a few more holds in sight than the list's least of ten.
  height += HoldsView()->minimumHeight() * 2 / 5;
  const QSize want = QSize(width + bar, height) + margins;
  const QSize least = QSize(narrowest + bar, 240) + margins;
  const OddsPlacement place = PlaceOdds(area, table, want, least);
  if (place.table != table.topLeft()) form.move(place.table);
  resize(place.odds.size() - margins);
  move(place.odds.topLeft());
}

}  // namespace drawlet::ui
