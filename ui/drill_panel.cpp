// The drill.
#include "drill_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <random>

#include "odds_figures.h"
#include "odds_fit.h"
#include "odds_holds.h"

namespace drawlet::ui {

namespace {

// Two 32-bit draws from the device make the 64-bit seed: the first goes into the high half, the
// second is XORed into the low half.
std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// How many of the player's weakest lines ApplyLesson asks the drill for in the "My weakest lines"
// lesson.
constexpr int kWeakestInALesson = 3;

// The fewest decimals, two at least, at which none of `values` that is not zero reads as zero.
int DecimalsShowing(const std::vector<double>& values) {
  // Each nonzero value pushes the count up until half a unit of the last decimal is no longer
  // above it, capped at 6; for example 0.004 is below 0.005, so it takes 3 decimals, and 0.004 ≥
  // 0.0005 stops there.
  int decimals = 2;
  for (double v : values) {
    while (v != 0.0 && decimals < 6 && std::abs(v) < 0.5 * std::pow(10.0, -decimals)) ++decimals;
  }
  return decimals;
}

// A list that takes the height the window gives it, `lines` lines of text at least, and never
// scrolls sideways.
template <typename View>
View* ListOf(QWidget* parent, const char* name, const QString& accessibleName, int lines) {
  // The Ignored vertical policy lets the layout give the list whatever height is free, while the
  // minimum height keeps room for `lines` rows of the view's font.
  auto* view = new View(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setAccessibleName(accessibleName);
  view->setFocusPolicy(Qt::TabFocus);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  view->setMinimumHeight(lines * view->fontMetrics().lineSpacing());
  return view;
}

// Puts a chart line, or its absence, into the words coach::LineText gives for it.
QString LineWords(const std::optional<coach::ChartLine>& line) { return QString::fromStdString(coach::LineText(line)); }

}  // namespace

QString DrillAnswerText(const coach::DrillHand& hand, const coach::DrillAnswer& answer) {
  // Wraps the drill hand's cards and holds as a valid RankedHolds so the same decimal rule as the
  // table's holds can be used for the cost.
  session::RankedHolds ranked;
  ranked.valid = true;
  ranked.hand = hand.cards;
  ranked.holds = hand.holds;
  const int decimals = DistinctDecimals(ranked, 1);  // a hold worth less than the best never costs "0.00"
  const QString held = ShortHoldText(hand.cards, answer.hold);
  const QString text = answer.best ? QStringLiteral("%1: the best hold").arg(held)
                                   : QStringLiteral("%1 cost %2 credits; the best hold was %3")
                                         .arg(held, CreditsText(answer.cost.Value(), decimals),
                                              ShortHoldText(hand.cards, answer.bestMask));
  // Without a chart, only the hold and its cost or its being best are told.
  if (!answer.charted) return text;
  // A best hold on the chart's own line names the line once; otherwise the held line and the best
  // line each get their own line of text.
  if (answer.best && answer.heldLine == answer.bestLine) {
    return text + QStringLiteral("\nYour hold and the chart's: %1").arg(LineWords(answer.heldLine));
  }
  return text + QStringLiteral("\nYour hold: %1\nThe best: %2").arg(LineWords(answer.heldLine), LineWords(answer.bestLine));
}

DrillPanel::DrillPanel(std::optional<std::uint64_t> seed, QWidget* parent)
    : QWidget(parent), seed_(seed ? *seed : FreshSeed()) {
  setObjectName(QStringLiteral("drillPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The buttons above, the five cards below: narrow enough for the window's column.
  auto* top = new QHBoxLayout;
  start_ = new QPushButton(QStringLiteral("Drill"), this);
  start_->setObjectName(QStringLiteral("drill"));
  start_->setCheckable(true);
  start_->setFocusPolicy(Qt::TabFocus);
  start_->setToolTip(QStringLiteral("Practice hands of the drill's own: 1..5 hold, Enter submits, Enter again deals the next"));
  top->addWidget(start_);
  // These buttons take no focus, so Enter and 1..5 never land on them and are left to the event
  // filter.
  auto button = [this, top](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    top->addWidget(b);
    return b;
  };
  submit_ = button("drillSubmit", QStringLiteral("Submit"));
  next_ = button("drillNext", QStringLiteral("Next"));
  previous_ = button("drillPrevious", QStringLiteral("Previous"));
  top->addStretch(1);
  layout->addLayout(top);

  // Everything below the buttons sits in this one widget, so SetActive hides or shows it with one
  // call.
  shownWhileOn_ = new QWidget(this);
  auto* on = new QVBoxLayout(shownWhileOn_);
  on->setContentsMargins(0, 0, 0, 0);
  auto* lessonRow = new QHBoxLayout;
  auto* lessonLabel = new QLabel(QStringLiteral("Lesson:"), shownWhileOn_);
  lessonRow->addWidget(lessonLabel);
  lesson_ = new QComboBox(shownWhileOn_);
  lesson_->setObjectName(QStringLiteral("drillLesson"));
  lesson_->addItems({QStringLiteral("Free drill"), QStringLiteral("My weakest lines"), QStringLiteral("Chosen lines")});
  lesson_->setFocusPolicy(Qt::TabFocus);
  lesson_->setAccessibleName(QStringLiteral("Lesson"));
  lessonLabel->setBuddy(lesson_);
  lessonRow->addWidget(lesson_);
  lessonRow->addStretch(1);
  on->addLayout(lessonRow);
  // Lines of text that wrap inside the window's width.
  auto wrapped = [this, on](const char* name) {
    auto* label = new WrapLabel(shownWhileOn_);
    label->setObjectName(QString::fromLatin1(name));
    on->addWidget(label);
    return label;
  };
  lessonLine_ = wrapped("drillLessonLine");
  // The chart's lines with check boxes; ApplyLesson shows them only for "Chosen lines".
  lines_ = ListOf<QListWidget>(shownWhileOn_, "drillLines", QStringLiteral("The lesson's lines"), 4);
  lines_->setWordWrap(true);
  on->addWidget(lines_, 1);

  auto* row = new QHBoxLayout;
  // One checkable button per card; its checked state is redrawn from hold_ or from an answer by
  // ShowHand, not kept by the button.
  for (int i = 0; i < kHandSize; ++i) {
    auto* card = new QPushButton(shownWhileOn_);
    card->setObjectName(QStringLiteral("drillCard%1").arg(i + 1));
    card->setCheckable(true);
    card->setFocusPolicy(Qt::NoFocus);
    card->setMinimumWidth(44);
    // Toggle ends in ShowHand, so a click on a hand that cannot change puts the button's checked
    // state back.
    connect(card, &QPushButton::clicked, this, [this, i] { Toggle(i); });
    cards_[static_cast<std::size_t>(i)] = card;
    row->addWidget(card);
  }
  row->addStretch(1);
  on->addLayout(row);
  result_ = wrapped("drillResult");
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figures_ = wrapped("drillFigures");
  // The per-line grades, filled afresh by ShowGrades after each change of hand or answer.
  grades_ = ListOf<QTreeWidget>(shownWhileOn_, "drillGrades", QStringLiteral("The drill's lines, worst first"), 3);
  grades_->setRootIsDecorated(false);
  grades_->setWordWrap(true);  // a long line's words wrap in their column
  grades_->setSelectionMode(QAbstractItemView::NoSelection);
  grades_->setHeaderLabels({QStringLiteral("Line that decides"), QStringLiteral("Hands"), QStringLiteral("Errors"),
                            QStringLiteral("Given away")});
  grades_->header()->setStretchLastSection(false);
  grades_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grades_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  on->addWidget(grades_, 1);
  layout->addWidget(shownWhileOn_, 1);
  layout->addStretch(0);  // with the drill off, its button at the top

  connect(start_, &QPushButton::toggled, this, &DrillPanel::SetActive);
  connect(submit_, &QPushButton::clicked, this, &DrillPanel::Submit);
  connect(next_, &QPushButton::clicked, this, &DrillPanel::Next);
  connect(previous_, &QPushButton::clicked, this, &DrillPanel::Previous);
  // The combo's rows are in the order of LessonKind's values 0, 1, 2, so the index casts straight
  // to the kind.
  connect(lesson_, &QComboBox::currentIndexChanged, this, [this](int index) { SetLesson(static_cast<LessonKind>(index)); });
  // The item's user data holds the chart line's number; SetChart and ChooseLine block this list's
  // signals while they set check states, so only the player's clicks arrive here.
  connect(lines_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    ChooseLine(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
  });
  // The button starts unchecked, so this goes straight to hiding the drill's widgets and leaves
  // the event filter uninstalled.
  SetActive(false);
}

DrillPanel::~DrillPanel() {
  // The filter sits on the application object, which outlives this panel, so it is taken off
  // before the panel goes.
  if (filtering_) qApp->removeEventFilter(this);
}

bool DrillPanel::Active() const { return start_->isChecked(); }

void DrillPanel::SetActive(bool on) {
  // Setting the button re-enters through toggled with the states equal, so the work below runs
  // once per change.
  if (start_->isChecked() != on) {
    start_->setChecked(on);  // comes back here through toggled
    return;
  }
  submit_->setVisible(on);
  next_->setVisible(on);
  previous_->setVisible(on);
  shownWhileOn_->setVisible(on);
  // The drill's keys only while it is on: otherwise 1..5 and Enter stay the table's.
  if (on && !filtering_) qApp->installEventFilter(this);
  if (!on && filtering_) qApp->removeEventFilter(this);
  filtering_ = on;
  if (on) Start();
}

void DrillPanel::Start() {
  // The drill engine is made on the first start only, with the tables and chart known by then;
  // later starts reuse it and its grades.
  if (!drill_) {
    drill_ = std::make_unique<coach::Drill>(seed_, session::GamePayTable(), 1, tables_);
    if (chart_.Ready()) drill_->SetChart(chart_);
    ApplyLesson();
  }
  // Turning the drill back on keeps a dealt hand or an answered one as it was; a new hand is dealt
  // only when there is neither.
  if (!drill_->Dealt() && !Answered()) DealNext();
  ShowHand();
}

void DrillPanel::SetTables(const odds::Tables* tables) {
  // Kept so a drill made later by Start gets the tables too.
  tables_ = tables;
  if (drill_) drill_->SetTables(tables);
}

void DrillPanel::SetChart(const coach::ChartBook& book, coach::ChartLength length) {
  // The same chart again (its length clicked once more): the grades by its lines go on.
  if (chart_.Ready() && length == length_ && book.lines == chartLines_) return;
  chart_ = book.reader;
  length_ = length;
  chartLines_ = book.lines;
  {
    // Blocks itemChanged while the list is rebuilt, so ChooseLine is not called for each line
    // filled in.
    const QSignalBlocker quiet(lines_);
    lines_->clear();
    for (const coach::ChartLine& line : chartLines_) {
      auto* item = new QListWidgetItem(LineWords(line), lines_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setData(Qt::UserRole, line.number);
      // Picks are matched by the line's words, not its number, so they carry over to a chart whose
      // numbers differ.
      const bool picked = std::find(chosen_.begin(), chosen_.end(), line.words) != chosen_.end();
      item->setCheckState(picked ? Qt::Checked : Qt::Unchecked);
    }
  }
  // With no drill yet, Start hands it chart_ when it is made.
  if (!drill_) return;
  // The hand in play was dealt by the lines of the chart before: a new one, if not yet answered.
  drill_->SetChart(chart_);
  ApplyLesson();
  // An answered hand, or a view of an earlier one, is left as it is.
  if (drill_->Dealt() && viewing_ < 0 && drill_->InLesson()) DealNext();
  ShowHand();
}

void DrillPanel::SetLesson(LessonKind kind) {
  // Setting the combo re-enters through currentIndexChanged with the index matching, so the rest
  // runs once.
  if (lesson_->currentIndex() != static_cast<int>(kind)) {
    lesson_->setCurrentIndex(static_cast<int>(kind));  // comes back here through currentIndexChanged
    return;
  }
  // A beginner learns the short chart's lines first.
  const bool beginner = !drill_ || drill_->Stats().decisions == 0;
  // The short chart is asked for at most once, only for a lesson, only before any decision, and
  // only when another length is shown.
  if (kind != LessonKind::Free && beginner && !askedShort_ && length_ != coach::ChartLength::Short) {
    askedShort_ = true;
    emit shortChartWanted();
  }
  ApplyLesson();
  // An unanswered hand in play is replaced, so the next hand shown follows the new lesson.
  if (drill_ && drill_->Dealt() && viewing_ < 0) DealNext();  // the lesson starts with this hand
  ShowHand();
}

void DrillPanel::ChooseLine(int number, bool on) {
  // A number not on the current chart is ignored; chosen_ gains a line's words at most once and
  // loses them when unchecked.
  const auto line = std::find_if(chartLines_.begin(), chartLines_.end(), [number](const auto& l) { return l.number == number; });
  if (line == chartLines_.end()) return;
  const auto at = std::find(chosen_.begin(), chosen_.end(), line->words);
  if (on && at == chosen_.end()) chosen_.push_back(line->words);
  if (!on && at != chosen_.end()) chosen_.erase(at);
  for (int i = 0; i < lines_->count(); ++i) {
    QListWidgetItem* item = lines_->item(i);
    if (item->data(Qt::UserRole).toInt() != number) continue;
    const QSignalBlocker quiet(lines_);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Picks made under another lesson are kept for later but do not change the hand now.
  if (lesson_->currentIndex() != static_cast<int>(LessonKind::Chosen)) return;
  ApplyLesson();
  if (drill_ && drill_->Dealt() && viewing_ < 0) DealNext();
  ShowHand();
}

void DrillPanel::ApplyLesson() {
  // For "Free drill" the list stays empty, so the drill is given no lesson lines.
  const auto kind = static_cast<LessonKind>(lesson_->currentIndex());
  lines_->setVisible(kind == LessonKind::Chosen);
  std::vector<int> lines;
  if (kind == LessonKind::Chosen) {
    for (const coach::ChartLine& line : chartLines_) {
      if (std::find(chosen_.begin(), chosen_.end(), line.words) != chosen_.end()) lines.push_back(line.number);
    }
  } else if (kind == LessonKind::Weakest && drill_) {
    lines = drill_->WeakestLines(kWeakestInALesson);
  }
  if (drill_) drill_->SetLesson(lines);
  QString text;
  if (!chart_.Ready() && kind != LessonKind::Free) {
    text = QStringLiteral("The chart is being made: the free drill until it is there");
  } else if (kind == LessonKind::Weakest && lines.empty()) {
    text = QStringLiteral("No line missed yet: the free drill until one is");
  } else if (kind == LessonKind::Chosen && lines.empty()) {
    text = QStringLiteral("Pick the lines to practise");
  } else if (kind != LessonKind::Free) {
    QStringList numbers;
    for (int n : lines) numbers << QString::number(n);
    text = QStringLiteral("Hands of line%1 %2 and close calls against %3")
               .arg(lines.size() == 1 ? QString() : QStringLiteral("s"), numbers.join(QStringLiteral(", ")),
                    lines.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  }
  lessonLine_->setText(text);
  lessonLine_->setVisible(!text.isEmpty());
}

// True when an answer is kept and the drill has no hand dealt: ShowHand then shows the last answer
// as the hand in play.
bool DrillPanel::Answered() const { return !answers_.empty() && drill_ && !drill_->Dealt(); }

void DrillPanel::DealNext() {
  // "My weakest lines" follow the answers as they come.
  if (static_cast<LessonKind>(lesson_->currentIndex()) == LessonKind::Weakest) ApplyLesson();
  drill_->Deal();
  hold_ = 0;
  // A new hand starts with nothing held and is shown as the hand in play.
  viewing_ = -1;
}

void DrillPanel::ShowHand() {
  if (!drill_) return;
  const bool earlier = viewing_ >= 0;
  const bool answered = Answered();
  // The answer shown is the earlier one being viewed, else the last answer if the hand in play is
  // answered, else none, which shows the drill's hand with hold_.
  const Answer* shown = earlier ? &answers_[static_cast<std::size_t>(viewing_)] : answered ? &answers_.back() : nullptr;
  const auto& cards = shown ? shown->hand.cards : drill_->Hand().cards;
  const std::uint8_t hold = shown ? shown->answer.hold : hold_;
  // Once answered, the best hold's cards in bold beside the player's held ones.
  const std::uint8_t best = shown ? shown->answer.bestMask : 0;
  for (int i = 0; i < kHandSize; ++i) {
    QPushButton* card = cards_[static_cast<std::size_t>(i)];
    const QString name = ShortCardName(cards[static_cast<std::size_t>(i)]);
    card->setText(name);
    card->setChecked((hold >> i) & 1u);
    QFont font = card->font();
    font.setBold((best >> i) & 1u);
    card->setFont(font);
    card->setAccessibleName(name + ((hold >> i) & 1u ? QStringLiteral(", held") : QString()) +
                            ((best >> i) & 1u ? QStringLiteral(", in the best hold") : QString()));
  }
  // Submit only for the unanswered hand in play; Next only while an answer is shown.
  submit_->setEnabled(!shown);
  next_->setEnabled(shown != nullptr);
  next_->setToolTip(earlier ? QStringLiteral("Back to the hand in play (Enter)") : QStringLiteral("The next hand (Enter)"));
  // The hand before the one shown: the one before it in the list, or, from the hand in play,
  // the last one answered.
  const int before = earlier ? viewing_ - 1 : static_cast<int>(answers_.size()) - (answered ? 2 : 1);
  previous_->setEnabled(before >= 0);
  QString text;
  if (shown) {
    text = DrillAnswerText(shown->hand, shown->answer);
    if (earlier) text = QStringLiteral("Hand %1 of %2 answered: ").arg(viewing_ + 1).arg(answers_.size()) + text;
  }
  result_->setText(text);
  ShowGrades();
}

void DrillPanel::ShowGrades() {
  const coach::Grade& whole = drill_->LineGrades().Whole();
  const std::vector<coach::LineGrade> lines = drill_->LineGrades().Lines();
  // One decimal count serves the summary and every row, so the figures line up.
  std::vector<double> values{whole.GivenAwayPer100()};
  for (const auto& g : lines) values.push_back(g.grade.givenAway.Value());
  const int decimals = DecimalsShowing(values);
  figures_->setText(whole.decisions == 0
                        ? QStringLiteral("No decisions yet")
                        : QStringLiteral("%1 %2, %3 errors per 100, %4 credits given away per 100 at stake 1, %5% right")
                              .arg(whole.decisions)
                              .arg(whole.decisions == 1 ? QStringLiteral("decision") : QStringLiteral("decisions"))
                              .arg(QString::number(whole.ErrorsPer100(), 'f', 1))
                              .arg(CreditsText(whole.GivenAwayPer100(), decimals))
                              .arg(QString::number(100.0 * whole.ShareRight(), 'f', 1)));
  grades_->clear();
  for (const coach::LineGrade& g : lines) {
    auto* item = new QTreeWidgetItem(grades_);
    // A grade with no line is shown as coming from before the chart was there.
    item->setText(0, g.line ? LineWords(g.line) : QStringLiteral("before the chart was there"));
    item->setText(1, QString::number(g.grade.decisions));
    item->setText(2, QString::number(g.grade.errors));
    item->setText(3, CreditsText(g.grade.givenAway.Value(), decimals));
    for (int c = 1; c < 4; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
}

void DrillPanel::Toggle(int position) {
  if (!Active() || !drill_) return;
  // A hand answered, or an earlier one, keeps its hold: a click only puts the card back as it was.
  if (drill_->Dealt() && viewing_ < 0 && position >= 0 && position < kHandSize) hold_ ^= static_cast<std::uint8_t>(1u << position);
  ShowHand();
}

void DrillPanel::Submit() {
  // Only the unanswered hand in play can be submitted, never an earlier one being viewed.
  if (!Active() || !drill_ || !drill_->Dealt() || viewing_ >= 0) return;
  Answer a{drill_->Hand(), drill_->Submit(hold_)};
  answers_.push_back(std::move(a));
  // At most kAnswersKept answers stay, the oldest dropped first; viewing_ is -1 here, so no index
  // into the deque goes stale.
  if (answers_.size() > kAnswersKept) answers_.pop_front();
  ShowHand();
}

void DrillPanel::Next() {
  if (!Active() || !drill_) return;
  // With three answers, the last one the hand in play, viewing 0 moves to 1, and viewing 1 goes
  // back to the hand in play.
  if (viewing_ >= 0 && viewing_ + 1 < static_cast<int>(answers_.size()) - (Answered() ? 1 : 0)) {
    ++viewing_;  // the next of the earlier hands
  } else if (viewing_ >= 0) {
    viewing_ = -1;  // the hand in play, answered or not
  } else if (Answered()) {
    DealNext();
  }
  ShowHand();
}

void DrillPanel::Previous() {
  if (!Active() || !drill_) return;
  // The same hand before as ShowHand works out for enabling Previous.
  const int before = viewing_ >= 0 ? viewing_ - 1 : static_cast<int>(answers_.size()) - (Answered() ? 2 : 1);
  if (before < 0) return;
  viewing_ = before;
  ShowHand();
}

QString DrillPanel::ResultLine() const { return result_->text(); }
QString DrillPanel::FiguresLine() const { return figures_->text(); }
QString DrillPanel::LessonLine() const { return lessonLine_->text(); }

bool DrillPanel::OwnKey(int key) const {
  // Key_Enter is the keypad's Enter, Key_Return the main one.
  return (key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool DrillPanel::TakesKeys() const {
  // A drill on a tab not shown, or in a window in the background, leaves the keys to the table.
  return Active() && isVisible() && window()->isActiveWindow();
}

bool DrillPanel::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Installed on the application, the filter sees every object's events; only those in the drill's
  // own window count.
  if (!widget || widget->window() != window() || !TakesKeys()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad modifier is let through so the number pad's digits and Enter work; any other
  // modifier leaves the key to others.
  if (!OwnKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (type == QEvent::ShortcutOverride) {
    // Accepting the override stops a shortcut from taking the key, so it is delivered again as a
    // KeyPress, which the branches below handle.
    event->accept();  // the key comes as a key press to the drill, not as the table's shortcut
    return true;
  }
  if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
    // Key_1..Key_5 become positions 0..4.
    Toggle(key->key() - Qt::Key_1);
  } else if (drill_ && drill_->Dealt() && viewing_ < 0) {
    Submit();
  } else {
    Next();
  }
  return true;
}

}  // namespace drawlet::ui
