// The session's figures.
#include "odds_session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "hold_text.h"
#include "odds_fit.h"

namespace drawlet::ui {

SessionPanel::SessionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sessionPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* head = new QHBoxLayout;
  auto* heading = new QLabel(QStringLiteral("This session"), this);
  QFont f = heading->font();
  f.setBold(true);
  heading->setFont(f);
  head->addWidget(heading);
  head->addStretch(1);
  auto* reset = new QPushButton(QStringLiteral("Reset"), this);
  reset->setObjectName(QStringLiteral("reset"));
  reset->setAccessibleDescription(QStringLiteral("Starts the session's figures again from the next round"));
  connect(reset, &QPushButton::clicked, this, &SessionPanel::resetClicked);
  head->addWidget(reset);
  layout->addLayout(head);

  // Two figures a row, what was played above what the engine expected; the credits given away
  // across the last row.
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(1);
  grid->setHorizontalSpacing(8);
  // Every column shares the room, the captions more, so that a caption takes one line where
  // there is room for it.
  for (int column = 0; column < 4; ++column) grid->setColumnStretch(column, column % 2 == 0 ? 2 : 1);
  layout->addLayout(grid);
  auto add = [&](const char* name, const QString& caption, const QString& full, int row, int column, int span) {
    QLabel* value = new WrapLabel(this);
    value->setObjectName(QLatin1String(name));
    value->setTextFormat(Qt::PlainText);
    // Captions and values wrap on a narrow screen rather than make the window scroll sideways.
    auto* label = new WrapLabel(caption, this);
    label->setBuddy(value);
    grid->addWidget(label, row, column);
    grid->addWidget(value, row, column + 1, 1, span);
    return Figure{value, full};
  };
  rounds_ = add("rounds", QStringLiteral("Rounds"), QStringLiteral("Rounds played"), 0, 0, 1);
  staked_ = add("staked", QStringLiteral("Staked"), QStringLiteral("Credits staked"), 0, 2, 1);
  won_ = add("won", QStringLiteral("Won"), QStringLiteral("Credits won"), 1, 0, 1);
  actual_ = add("actualReturn", QStringLiteral("Actual return"), QStringLiteral("Actual return"), 1, 2, 1);
  chosen_ = add("chosenReturn", QStringLiteral("Expected, your holds"), QStringLiteral("Expected return of your holds"), 2, 0, 1);
  best_ = add("bestReturn", QStringLiteral("Expected, best play"), QStringLiteral("Expected return of best play on these hands"), 2, 2, 1);
  givenAway_ = add("givenAway", QStringLiteral("Expected given away"),
                   QStringLiteral("Expected credits given away by holds that were not the best"), 3, 0, 3);
}

void SessionPanel::Set(const Figure& figure, const QString& text) {
  figure.value->setText(text);
  figure.value->setAccessibleName(figure.name + QStringLiteral(": ") + text);
}

void SessionPanel::Show(const session::SessionFigures& s, bool expected) {
  const QString wait = QStringLiteral("...");
  const QString none = QStringLiteral("-");
  Set(rounds_, QString::number(s.rounds));
  Set(staked_, QString::number(s.staked));
  Set(won_, QString::number(s.won));
  Set(actual_, s.staked ? Percent(s.Percent(static_cast<double>(s.won))) : none);
  Set(chosen_, !expected ? wait : s.staked ? Percent(s.Percent(s.chosen.Value())) : none);
  Set(best_, !expected ? wait : s.staked ? Percent(s.Percent(s.best.Value())) : none);
  // A hold below the best never gives away "0.00": as many decimals as it takes.
  Set(givenAway_, !expected ? wait
                            : QStringLiteral("%1 credits in %2 of %3 rounds")
                                  .arg(SomeCreditsText(s.GivenAway(), s.notBest > 0))
                                  .arg(s.notBest)
                                  .arg(s.rounds));
}

}  // namespace drawlet::ui
