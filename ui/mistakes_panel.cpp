// The mistakes list.
#include "mistakes_panel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "odds_fit.h"
#include "odds_holds.h"

namespace drawlet::ui {

namespace {

QString LineCell(const coach::Mistake& m, const std::optional<coach::ChartLine>& line) {
  if (!m.charted) return {};
  return QString::fromStdString(coach::LineText(line));
}

}  // namespace

MistakesPanel::MistakesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mistakesPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("mistakes"));
  list_->setAccessibleName(QStringLiteral("Mistakes of this session, most costly first"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QStringLiteral("Hand"), QStringLiteral("Held"), QStringLiteral("Best hold"),
                          QStringLiteral("Cost"), QStringLiteral("Line of the hold"),
                          QStringLiteral("Line that decides")});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  layout->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  status_ = new WrapLine(this);  // a long path in a save error wraps rather than widen the window
  status_->setObjectName(QStringLiteral("mistakesLine"));
  row->addWidget(status_, 1);
  save_ = new QPushButton(QStringLiteral("Save as CSV..."), this);
  save_->setObjectName(QStringLiteral("saveMistakes"));
  save_->setFocusPolicy(Qt::TabFocus);
  row->addWidget(save_);
  layout->addLayout(row);
  connect(save_, &QPushButton::clicked, this, &MistakesPanel::AskAndSave);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    const int index = list_->indexOfTopLevelItem(item);
    if (index >= 0 && index < static_cast<int>(shown_.Entries().size())) {
      emit chosen(shown_.Entries()[static_cast<std::size_t>(index)]);
    }
  });
  Show({});
}

void MistakesPanel::Show(const coach::MistakeList& list) {
  if (list.Entries() == shown_.Entries() && list_->topLevelItemCount() == static_cast<int>(list.Entries().size())) return;
  shown_ = list;
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (const coach::Mistake& m : shown_.Entries()) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ShortHoldText(m.hand, 0x1F));
    item->setText(1, ShortHoldText(m.hand, m.held));
    item->setText(2, ShortHoldText(m.hand, m.best));
    item->setText(3, CreditsText(m.cost.Value()));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(4, LineCell(m, m.heldLine));
    item->setText(5, LineCell(m, m.bestLine));
  }
  save_->setEnabled(!shown_.Empty());
  status_->setText(shown_.Empty() ? QStringLiteral("No mistakes yet")
                                  : QStringLiteral("%1 mistakes").arg(shown_.Entries().size()));
}

bool MistakesPanel::SaveTo(const QString& path) {
  QSaveFile file(path);
  const std::string csv = shown_.Csv();
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
                  file.commit();
  status_->setText(ok ? QStringLiteral("Saved to %1").arg(path)
                      : QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
  return ok;
}

void MistakesPanel::AskAndSave() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the mistakes"),
                                                    QStringLiteral("mistakes.csv"),
                                                    QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (!path.isEmpty()) SaveTo(path);
}

}  // namespace drawlet::ui
