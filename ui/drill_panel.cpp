// The drill.
#include "drill_panel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <random>

#include "odds_figures.h"
#include "odds_holds.h"

namespace drawlet::ui {

namespace {

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

DrillPanel::DrillPanel(std::optional<std::uint64_t> seed, QWidget* parent)
    : QWidget(parent), seed_(seed ? *seed : FreshSeed()) {
  setObjectName(QStringLiteral("drillPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The button and Submit above, the five cards below: narrow enough for the window's column.
  auto* top = new QHBoxLayout;
  start_ = new QPushButton(QStringLiteral("Drill"), this);
  start_->setObjectName(QStringLiteral("drill"));
  start_->setCheckable(true);
  start_->setFocusPolicy(Qt::TabFocus);
  start_->setToolTip(QStringLiteral("Practice hands of the drill's own: 1..5 hold, Enter submits"));
  top->addWidget(start_);
  submit_ = new QPushButton(QStringLiteral("Submit"), this);
  submit_->setObjectName(QStringLiteral("drillSubmit"));
  submit_->setFocusPolicy(Qt::NoFocus);
  top->addWidget(submit_);
  top->addStretch(1);
  layout->addLayout(top);
  auto* row = new QHBoxLayout;
  for (int i = 0; i < kHandSize; ++i) {
    auto* card = new QPushButton(this);
    card->setObjectName(QStringLiteral("drillCard%1").arg(i + 1));
    card->setCheckable(true);
    card->setFocusPolicy(Qt::NoFocus);
    card->setMinimumWidth(44);
    connect(card, &QPushButton::clicked, this, [this, i] { Toggle(i); });
    cards_[static_cast<std::size_t>(i)] = card;
    row->addWidget(card);
  }
  row->addStretch(1);
  layout->addLayout(row);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("drillResult"));
  result_->setWordWrap(true);
  layout->addWidget(result_);
  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("drillFigures"));
  layout->addWidget(figures_);
  layout->addStretch(1);
  connect(start_, &QPushButton::toggled, this, &DrillPanel::SetActive);
  connect(submit_, &QPushButton::clicked, this, &DrillPanel::Submit);
  SetActive(false);
}

DrillPanel::~DrillPanel() {
  if (filtering_) qApp->removeEventFilter(this);
}

bool DrillPanel::Active() const { return start_->isChecked(); }

void DrillPanel::SetActive(bool on) {
  if (start_->isChecked() != on) {
    start_->setChecked(on);  // comes back here through toggled
    return;
  }
  for (QPushButton* card : cards_) card->setVisible(on);
  submit_->setVisible(on);
  result_->setVisible(on);
  figures_->setVisible(on);
  // The drill's keys only while it is on: otherwise 1..5 and Enter stay the table's.
  if (on && !filtering_) qApp->installEventFilter(this);
  if (!on && filtering_) qApp->removeEventFilter(this);
  filtering_ = on;
  if (!on) return;
  if (!drill_) drill_ = std::make_unique<coach::Drill>(seed_, session::GamePayTable(), 1, tables_, kind_);
  if (!drill_->Dealt()) DealNext();
  ShowHand();
}

void DrillPanel::SetTables(const odds::Tables* tables) {
  tables_ = tables;
  if (drill_) drill_->SetTables(tables);
}

void DrillPanel::SetKind(coach::HandKind kind) {
  kind_ = kind;
  if (drill_) drill_->SetKind(std::move(kind));
}

void DrillPanel::DealNext() {
  drill_->Deal();
  hold_ = 0;
}

void DrillPanel::ShowHand() {
  if (!drill_) return;
  const auto& hand = drill_->Hand();
  for (int i = 0; i < kHandSize; ++i) {
    QPushButton* card = cards_[static_cast<std::size_t>(i)];
    card->setText(ShortCardName(hand.cards[static_cast<std::size_t>(i)]));
    card->setChecked((hold_ >> i) & 1u);
    card->setAccessibleName(ShortCardName(hand.cards[static_cast<std::size_t>(i)]) +
                            ((hold_ >> i) & 1u ? QStringLiteral(", held") : QString()));
  }
  const coach::DrillStats& s = drill_->Stats();
  figures_->setText(s.decisions == 0 ? QStringLiteral("No decisions yet")
                                     : QStringLiteral("%1 %2, %3% best, %4 credits lost per 100")
                                           .arg(s.decisions)
                                           .arg(s.decisions == 1 ? QStringLiteral("decision") : QStringLiteral("decisions"))
                                           .arg(QString::number(s.Accuracy(), 'f', 1))
                                           .arg(CreditsText(s.LostPer100())));
}

void DrillPanel::Toggle(int position) {
  if (!Active() || !drill_ || position < 0 || position >= kHandSize) return;
  hold_ ^= static_cast<std::uint8_t>(1u << position);
  ShowHand();
}

void DrillPanel::Submit() {
  if (!Active() || !drill_ || !drill_->Dealt()) return;
  const auto hand = drill_->Hand();
  const coach::DrillAnswer a = drill_->Submit(hold_);
  result_->setText(a.best ? QStringLiteral("%1: the best hold").arg(ShortHoldText(hand.cards, hold_))
                          : QStringLiteral("%1 cost %2 credits; the best hold was %3")
                                .arg(ShortHoldText(hand.cards, hold_), CreditsText(a.cost.Value()),
                                     ShortHoldText(hand.cards, a.bestMask)));
  DealNext();
  ShowHand();
}

QString DrillPanel::ResultLine() const { return result_->text(); }
QString DrillPanel::FiguresLine() const { return figures_->text(); }

bool DrillPanel::OwnKey(int key) const {
  return (key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool DrillPanel::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window() || !Active()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!OwnKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (type == QEvent::ShortcutOverride) {
    event->accept();  // the key comes as a key press to the drill, not as the table's shortcut
    return true;
  }
  if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
    Toggle(key->key() - Qt::Key_1);
  } else {
    Submit();
  }
  return true;
}

}  // namespace drawlet::ui
