// Training mode.
#include "training_panel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "hold_text.h"
#include "odds_fit.h"
#include "round_log.h"
#include "verdict.h"

namespace drawlet::ui {

TrainingPanel::TrainingPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("trainingPanel"));
  // The box and the button in a row here; the line goes where the window puts it (LineLabel).
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  box_ = new QCheckBox(QStringLiteral("Training mode"), this);
  box_->setObjectName(QStringLiteral("training"));
  box_->setFocusPolicy(Qt::TabFocus);
  box_->setAccessibleDescription(
      QStringLiteral("Hides the ranked holds until the draw and holds back a Draw that gives credits away"));
  row->addWidget(box_);
  row->addStretch(1);
  // The margin: a Draw is held back when its hold gives away more than this; 0 holds back
  // anything that gives away at all.
  margin_ = new QDoubleSpinBox(this);
  margin_->setObjectName(QStringLiteral("trainingMargin"));
  margin_->setRange(0.0, 100.0);
  margin_->setDecimals(2);
  margin_->setSingleStep(0.05);
  margin_->setValue(0.0);
  margin_->setFocusPolicy(Qt::TabFocus);
  margin_->setAccessibleName(QStringLiteral("Margin in credits"));
  margin_->setToolTip(QStringLiteral("A Draw is held back when its hold gives away more than this many credits"));
  margin_->setEnabled(false);
  auto* marginLabel = new QLabel(QStringLiteral("Margin"), this);
  marginLabel->setObjectName(QStringLiteral("trainingMarginLabel"));
  marginLabel->setBuddy(margin_);
  marginLabel->setToolTip(margin_->toolTip());
  row->addWidget(marginLabel);
  marginLabel->setEnabled(false);
  connect(box_, &QCheckBox::toggled, marginLabel, &QLabel::setEnabled);
  connect(margin_, &QDoubleSpinBox::valueChanged, this, [this](double credits) {
    gate_ = coach::TrainingGate(static_cast<std::int64_t>(credits * 100.0 + 0.5));
  });
  row->addWidget(margin_);
  hint_ = new QPushButton(QStringLiteral("Hint"), this);
  hint_->setObjectName(QStringLiteral("hint"));
  hint_->setFocusPolicy(Qt::TabFocus);
  hint_->setToolTip(QStringLiteral("H: the line that decides the hand, then the cards to hold"));
  hint_->setEnabled(false);
  row->addWidget(hint_);
  line_ = new WrapLabel;
  line_->setObjectName(QStringLiteral("trainingLine"));
  line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Two lines at least, so that the holds below stay where they are as training is turned on
  // and off; a longer message takes the lines it needs.
  line_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  line_->setMinimumHeight(2 * line_->fontMetrics().lineSpacing() + 2);
  connect(box_, &QCheckBox::toggled, this, [this](bool on) {
    gate_.Forget();
    hintStep_ = 0;
    line_->clear();
    hint_->setEnabled(on && drawing_);
    margin_->setEnabled(on);
    emit toggled(on);
  });
  connect(hint_, &QPushButton::clicked, this, &TrainingPanel::Hint);
}

TrainingPanel::~TrainingPanel() {
  if (line_ && !line_->parent()) delete line_;
}

bool TrainingPanel::On() const { return box_->isChecked(); }
void TrainingPanel::SetOn(bool on) { box_->setChecked(on); }
QString TrainingPanel::Line() const { return line_->text(); }

void TrainingPanel::ShowRound(const GameState& state, const std::array<odds::HoldValue, 32>* holds) {
  const bool drawing = state.RoundPhase == AwaitDraw;
  const std::array<CardCode, kHandSize> hand = session::TableHand(state);
  const bool newHand = drawing && (!drawing_ || hand != hand_);
  const std::uint8_t hold = session::HeldMask(state);
  if (newHand) {
    gate_.Forget();
    hintStep_ = 0;
    line_->clear();
  } else if (drawing && hold != hold_ && !line_->text().isEmpty() && hintStep_ == 0) {
    line_->clear();  // the hold changed: what was said of the old one no longer holds
  }
  if (!drawing && drawing_) {
    hintStep_ = 0;
    line_->clear();
  }
  drawing_ = drawing;
  hand_ = hand;
  hold_ = hold;
  holds_ = drawing ? holds : nullptr;
  hint_->setEnabled(On() && drawing_);
}

bool TrainingPanel::AllowDraw(const GameState& state, const std::array<odds::HoldValue, 32>& holds) {
  if (!On() || state.RoundPhase != AwaitDraw) return true;
  const std::array<CardCode, kHandSize> hand = session::TableHand(state);
  const coach::GateAnswer answer = gate_.BeforeDraw(hand, session::HeldMask(state), holds, state.PlayerBet);
  if (!answer.holdBack) return true;
  // As many decimals as the hand's holds need to tell them apart: never "0.00" for a cost.
  QString text = QStringLiteral("Held back: this hold gives away %1 credits")
                     .arg(CreditsText(answer.givenAway.Value(), session::DistinctDecimals(holds, state.PlayerBet)));
  if (chart_.Ready()) {
    if (const auto line = chart_.deciding(hand)) {
      text += QStringLiteral(" and breaks line %1, %2").arg(line->number).arg(QString::fromStdString(coach::WordsInside(line->words)));
    }
  }
  text += QStringLiteral(". Draw again to draw anyway.");
  line_->setText(text);
  hintStep_ = 0;
  return false;
}

void TrainingPanel::Hint() {
  if (!On()) return;
  if (!drawing_) {
    line_->setText(QStringLiteral("Hint: once the cards are dealt"));
    return;
  }
  if (!holds_) {
    line_->setText(QStringLiteral("Hint: the holds are being worked out"));
    return;
  }
  emit hinted();  // the decision on this hand is no longer the player's alone
  if (hintStep_ == 0 && chart_.Ready()) {
    hintStep_ = 1;
    if (const auto line = chart_.deciding(hand_)) {
      line_->setText(QStringLiteral("Hint: line %1 decides this hand: %2")
                         .arg(line->number)
                         .arg(QString::fromStdString(line->words)));
      return;
    }
  }
  hintStep_ = 2;
  const std::uint8_t best = (*holds_)[0].mask;
  line_->setText(QStringLiteral("Hint: hold %1").arg(ShortHoldText(hand_, best)));
  emit holdWanted(best);
}

}  // namespace drawlet::ui
