// The Mistakes tab.
#include "mistakes_panel.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "hold_text.h"
#include "odds_fit.h"

namespace drawlet::ui {

namespace {

// A mistake not charted gets an empty cell even when a line is known.
QString LineCell(const coach::Mistake& m, const std::optional<coach::ChartLine>& line) {
  if (!m.charted) return {};
  return QString::fromStdString(coach::LineText(line));
}

// A missing line names the group of mistakes taken before the chart existed.
QString LineName(const std::optional<coach::ChartLine>& line) {
  return line ? QString::fromStdString(coach::LineText(line)) : QStringLiteral("Before the chart was there");
}

}  // namespace

MistakesModel::MistakesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Every row now belongs to another list, so the whole view resets and the cached row is dropped.
void MistakesModel::SetList(const coach::MistakeList* list) {
  beginResetModel();
  list_ = list;
  cached_ = -1;
  endResetModel();
}

std::size_t MistakesModel::Count() const {
  // With a filter only that group counts, including the group of mistakes taken before the chart.
  if (!list_) return 0;
  return filter_ ? list_->SizeOn(*filter_) : list_->Size();
}

void MistakesModel::SetFilter(const Filter& filter) {
  // An unchanged filter leaves the rows, selection and scroll position as they are.
  if (filter == filter_) return;
  beginResetModel();
  filter_ = filter;
  cached_ = -1;
  endResetModel();
}

void MistakesModel::SetMostCostlyFirst(bool first) {
  if (first == costlyFirst_) return;
  // Reversed: row r becomes row n - 1 - r; the view's current row and selection follow.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The count is the same before and after, so one n maps both ways: with 4 rows, row 0 goes to 3
  // and row 3 to 0.
  const int n = static_cast<int>(Count());
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& i : before) after << index(n - 1 - i.row(), i.column());
  // Flipped only after the persistent indexes were read in the old order and mapped, and before
  // the view is told the layout changed.
  costlyFirst_ = first;
  cached_ = -1;
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

coach::Mistake MistakesModel::At(int row) const {
  // Each row's six cells all call At, so one list read serves the whole row.
  if (row == cached_) return cachedMistake_;
  const std::size_t n = Count();
  // Rank 0 is the row shown first when most costly first; the other way the row is mirrored, so
  // with 5 rows row 0 reads rank 4. The caller must keep row below Count() with a list set.
  const std::size_t rank = costlyFirst_ ? static_cast<std::size_t>(row) : n - 1 - static_cast<std::size_t>(row);
  cachedMistake_ = filter_ ? list_->AtOn(*filter_, rank) : list_->At(rank);
  cached_ = row;
  return cachedMistake_;
}

int MistakesModel::RowOfOrder(std::size_t order) const {
  // Orders count from 1: 0 and anything past the list's size are not mistakes.
  if (!list_ || order == 0 || order > list_->Size()) return -1;
  std::size_t rank = 0;
  if (filter_) {
    rank = list_->RankOn(*filter_, order);
    // The rank is checked by reading that row back: a mistake outside the filtered group yields a
    // rank whose row holds another mistake, and so -1.
    if (rank >= Count() || At(costlyFirst_ ? static_cast<int>(rank) : static_cast<int>(Count() - 1 - rank)).order != order) return -1;
  } else {
    rank = list_->RankOf(order);
  }
  // Rank to row, the same mirror that At undoes.
  return costlyFirst_ ? static_cast<int>(rank) : static_cast<int>(Count() - 1 - rank);
}

// Must run before the list changes: the place is measured against the rows as they still are, and
// Qt needs the begin call before the model moves.
void MistakesModel::BeforeTake(const coach::RoundsTaken& taken) {
  pending_ = Pending::None;
  // Nothing taken: no begin call, so AfterTake ends nothing.
  if (!list_ || (taken.mistakes.empty() && !taken.many)) return;
  if (taken.mistakes.size() == 1 && !taken.many) {
    const coach::Mistake& m = taken.mistakes.front();
    // A mistake the filter hides changes no visible row.
    if (!Shows(m)) return;
    // One mistake, as after each round: its row goes in where it belongs.
    const std::size_t place = filter_ ? list_->PlaceOnFor(m) : list_->PlaceFor(m);
    // Count() is still the old count here: with 3 rows and place 0, least costly first puts it at
    // row 3, where At reads rank 0 once there are 4 rows.
    const int row = costlyFirst_ ? static_cast<int>(place) : static_cast<int>(Count() - place);
    pending_ = Pending::Insert;
    beginInsertRows({}, row, row);
    return;
  }
  // A part of a backlog: many rows at once.
  pending_ = Pending::Reset;
  beginResetModel();
}

void MistakesModel::AfterTake(const coach::RoundsTaken&) {
  // Inserted rows shift those below them, so the cached row may now be another mistake.
  cached_ = -1;
  if (pending_ == Pending::Insert) endInsertRows();
  if (pending_ == Pending::Reset) endResetModel();
  pending_ = Pending::None;
}

void MistakesModel::LinesArrived() {
  cached_ = -1;
  // Only the two line columns, adjacent in the enum, change, and they change on every row.
  if (Count() > 0) emit dataChanged(index(0, HeldLineColumn), index(static_cast<int>(Count()) - 1, DecidingColumn));
}

int MistakesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Count());
}

int MistakesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant MistakesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case HandColumn: return QStringLiteral("Hand");
    case HeldColumn: return QStringLiteral("Held");
    case BestColumn: return QStringLiteral("Best hold");
    case CostColumn: return QStringLiteral("Cost");
    case HeldLineColumn: return QStringLiteral("Line of the hold");
    case DecidingColumn: return QStringLiteral("Line that decides");
    default: return {};
  }
}

QVariant MistakesModel::data(const QModelIndex& index, int role) const {
  // An index kept from before a reset or filter change can point past the rows; it gets nothing
  // rather than reading the list.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole) {
    return index.column() == CostColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Display, accessible text and tooltip all share the cell's text.
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole) return {};
  const coach::Mistake m = At(index.row());
  switch (index.column()) {
    // A mask with the low five bits set marks every position held: the whole hand.
    case HandColumn: return ShortHoldText(m.hand, 0x1F);
    case HeldColumn: return ShortHoldText(m.hand, m.held);
    case BestColumn: return ShortHoldText(m.hand, m.best);
    // As many decimals as the hand's holds need: never "0.00" for a hold below the best.
    case CostColumn: return CreditsText(m.cost.Value(), m.decimals);
    case HeldLineColumn: return LineCell(m, m.heldLine);
    case DecidingColumn: return LineCell(m, m.bestLine);
    default: return {};
  }
}

QString SaveMistakesCsv(const coach::MistakeSnapshot& mistakes, const QString& path, const QString& staging) {
  // A new file beside the old one, so that a failure leaves the old one as it was.
  std::unique_ptr<QFile> file;
  if (staging.isEmpty()) {
    // The pattern's X's are replaced with a unique suffix; being in the target's own directory
    // keeps the later rename on one file system.
    auto temporary = std::make_unique<QTemporaryFile>(QFileInfo(path).absoluteDir().filePath(
        QFileInfo(path).fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary->open()) return temporary->errorString();
    file = std::move(temporary);
  } else {
    file = std::make_unique<QFile>(staging);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return file->errorString();
  }
  QString failed;
  // A short write records the device's error text and answers false.
  const bool written = mistakes.WriteCsv([&](std::string_view piece) {
    if (file->write(piece.data(), static_cast<qint64>(piece.size())) == static_cast<qint64>(piece.size())) return true;
    failed = file->errorString();
    return false;
  });
  // The buffer to the file, and the file to the disk: a full disk may say so only here.
  if (written && !file->flush()) failed = file->errorString();
#if defined(__unix__) || defined(__APPLE__)
  // EINVAL means the file cannot be synced at all, so it is not a failure; `errno` is read before
  // anything else can change it.
  if (written && failed.isEmpty() && ::fsync(file->handle()) != 0 && errno != EINVAL) {
    failed = QString::fromLocal8Bit(std::strerror(errno));
  }
#endif
  // Catches a write error the device kept without the callback seeing it.
  if (failed.isEmpty() && file->error() != QFileDevice::NoError) failed = file->errorString();
  // The name written to, taken before close, for the rename.
  const QString written_at = file->fileName();
  // The permissions of the file it replaces, or a new file's.
  file->setPermissions(QFileInfo::exists(path) ? QFile::permissions(path)
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                     QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  file->close();
  // Closing can fail too, as it writes out what is still buffered.
  if (failed.isEmpty() && file->error() != QFileDevice::NoError) failed = file->errorString();
  if (!failed.isEmpty()) {
    // A staging file named by the caller is left in place; only the temporary one is removed.
    if (staging.isEmpty()) file->remove();
    return failed;
  }
  // In the place of the old file, at once (rename replaces it where QFile::rename would not).
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(written_at.toStdU16String()), std::filesystem::path(path.toStdU16String()),
                          error);
  if (error) {
    // The target is untouched; only the new file goes.
    file->remove();
    return QString::fromStdString(error.message());
  }
  // Otherwise the temporary file's destruction would try to remove its old name, which the rename
  // has just moved to `path`.
  if (auto* temporary = dynamic_cast<QTemporaryFile*>(file.get())) temporary->setAutoRemove(false);
  return {};
}

// The panel itself is the background's receiver, so a save's answer runs on the panel's thread.
MistakesPanel::MistakesPanel(QWidget* parent) : QWidget(parent), background_(*this) {
  setObjectName(QStringLiteral("mistakesPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grade_ = new WrapLabel(this);
  grade_->setObjectName(QStringLiteral("gradeLine"));
  grade_->setTextFormat(Qt::PlainText);
  layout->addWidget(grade_);

  lines_ = new QTreeWidget(this);
  lines_->setObjectName(QStringLiteral("mistakeLines"));
  lines_->setAccessibleName(QStringLiteral("Chart lines of this session, most credits given away first"));
  lines_->setRootIsDecorated(false);
  lines_->setUniformRowHeights(true);
  lines_->setHeaderLabels({QStringLiteral("Line that decides"), QStringLiteral("Hands"), QStringLiteral("Errors"),
                           QStringLiteral("After a hint"), QStringLiteral("Given away")});
  lines_->header()->setStretchLastSection(false);
  lines_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 5; ++c) lines_->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Ignored height lets the layout's stretch factors, 1 here and 2 for the mistakes, split the
  // height whatever the row counts.
  lines_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  lines_->setToolTip(QStringLiteral("Pick a line to list its mistakes; credits given away at stake 1"));
  layout->addWidget(lines_, 1);

  model_ = new MistakesModel(this);
  list_ = new RowsView(this);
  list_->setObjectName(QStringLiteral("mistakes"));
  list_->setAccessibleName(QStringLiteral("Mistakes of this session, most costly first"));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows of one height, columns of set widths: nothing here measures or keeps every row.
  QHeaderView* head = list_->horizontalHeader();
  head->setSectionResizeMode(QHeaderView::Interactive);
  head->setStretchLastSection(true);
  head->setSortIndicatorShown(true);
  head->setSortIndicator(MistakesModel::CostColumn, Qt::DescendingOrder);
  head->setSectionsClickable(true);
  const QFontMetrics fm = list_->fontMetrics();
  const QString sample[] = {QStringLiteral("10\u2660 10\u2665 10\u2666 10\u2663 9\u2660"),
                            QStringLiteral("10\u2660 10\u2665 10\u2666"), QStringLiteral("10\u2660 10\u2665 10\u2666 10\u2663"),
                            QStringLiteral("Cost 00.0000"), QStringLiteral("line 00: four to a straight flush")};
  // Widths from the widest text each column is expected to show, plus 16 pixels of margin, in the
  // view's own font.
  for (int c = 0; c < 5; ++c) head->resizeSection(c, fm.horizontalAdvance(sample[c]) + 16);
  connect(head, &QHeaderView::sectionClicked, this, [this, head](int section) {
    // Only the cost sorts: most costly first, or least.
    if (section == MistakesModel::CostColumn) model_->SetMostCostlyFirst(!model_->MostCostlyFirst());
    // Run for every column clicked: Qt moves the indicator to the clicked section, and this puts
    // it back on the cost.
    head->setSortIndicator(MistakesModel::CostColumn, model_->MostCostlyFirst() ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  layout->addWidget(list_, 2);

  auto* row = new QHBoxLayout;
  status_ = new WrapLine(this);  // a long path in a save error wraps rather than widen the window
  status_->setObjectName(QStringLiteral("mistakesLine"));
  status_->setWordWrap(true);
  row->addWidget(status_, 1);
  save_ = new QPushButton(QStringLiteral("Save as CSV..."), this);
  save_->setObjectName(QStringLiteral("saveMistakes"));
  // Tab reaches the button, a click does not move focus to it.
  save_->setFocusPolicy(Qt::TabFocus);
  row->addWidget(save_);
  layout->addLayout(row);
  connect(save_, &QPushButton::clicked, this, &MistakesPanel::AskAndSave);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // Only a valid current row reports; a reset that clears the current row emits nothing.
    if (current.isValid()) emit chosen(model_->At(current.row()));
  });
  connect(lines_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // A null item, as while the tree is cleared, picks nothing.
    if (item) PickLine(lines_->indexOfTopLevelItem(item));
  });
  connect(model_, &QAbstractItemModel::modelReset, this, &MistakesPanel::FitScrollBars);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &MistakesPanel::FitScrollBars);
  // With no walk yet these show the empty grade, "No mistakes yet" and a disabled Save button.
  ShowGrades();
  ShowCount();
  FitScrollBars();
}

void MistakesPanel::Attach(const coach::SessionWalk& walk) {
  // Only the pointer is kept: the walk must outlive the panel or be replaced by another Attach.
  walk_ = &walk;
  model_->SetList(&walk.Mistakes());
  ShowGrades();
  ShowCount();
}

void MistakesPanel::FitScrollBars() {
  // An empty list has nothing to scroll to, sideways either.
  list_->setHorizontalScrollBarPolicy(model_->rowCount() == 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void MistakesPanel::BeforeTake(const coach::RoundsTaken& taken) { model_->BeforeTake(taken); }

void MistakesPanel::AfterTake(const coach::RoundsTaken& taken) {
  // Ends whatever BeforeTake began before the panel reads the grown list.
  model_->AfterTake(taken);
  ShowGrades();
  // The count changes only when mistakes were taken.
  if (!taken.mistakes.empty()) ShowCount();
}

void MistakesPanel::BeforeReset() { model_->BeforeReset(); }

void MistakesPanel::AfterReset() {
  // The model's reset must end before the grades and count are read again.
  model_->AfterReset();
  ShowGrades();
  ShowCount();
}

void MistakesPanel::LinesArrived() { model_->LinesArrived(); }

QString MistakesPanel::GradeLine() const { return grade_->text(); }
QString MistakesPanel::StatusLine() const { return status_->text(); }

void MistakesPanel::ShowGrades() {
  const coach::Grade whole = walk_ ? walk_->LiveGrades().Whole() : coach::Grade{};
  std::vector<coach::LineGrade> lines = walk_ ? walk_->LiveGrades().Lines() : std::vector<coach::LineGrade>{};
  if (whole.decisions == 0) {
    grade_->setText(QStringLiteral("Your grade: once a hand is drawn"));
  } else {
    QString text = QStringLiteral("Your grade: %1 errors per 100 hands, %2 credits given away per 100 hands at stake 1, "
                                  "%3 of decisions right (%4 hands")
                       .arg(QString::number(whole.ErrorsPer100(), 'f', 1))
                       .arg(SomeCreditsText(whole.GivenAwayPer100(), whole.givenAway.units > 0))
                       .arg(Percent(100.0 * whole.ShareRight()))
                       .arg(whole.decisions);
    if (whole.assisted > 0) text += QStringLiteral(", %1 after a hint, never counted right").arg(whole.assisted);
    grade_->setText(text + QStringLiteral(")"));
  }
  // Nothing changed and the tree holds "All lines" plus one row per line: the tree stays as it is.
  if (lines == shownLines_ && whole == shownWhole_ && lines_->topLevelItemCount() == static_cast<int>(lines.size()) + 1) return;
  auto fill = [](QTreeWidgetItem* item, const QString& name, const coach::Grade& g) {
    const QString texts[] = {name, QString::number(g.decisions), QString::number(g.errors), QString::number(g.assisted),
                             SomeCreditsText(g.givenAway.Value(), g.givenAway.units > 0)};
    for (int c = 0; c < 5; ++c) {
      // A cell whose text is unchanged is not set again.
      if (item->text(c) != texts[c]) item->setText(c, texts[c]);
      if (c > 0) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
  };
  // The same lines in the same order: only their figures change, row by row.
  bool sameRows = lines_->topLevelItemCount() == static_cast<int>(lines.size()) + 1 && lines.size() == shownLines_.size();
  for (std::size_t i = 0; sameRows && i < lines.size(); ++i) sameRows = lines[i].line == shownLines_[i].line;
  shownLines_ = std::move(lines);
  shownWhole_ = whole;
  // The tree's currentItemChanged would call PickLine and reset the filter while rows are refilled
  // or rebuilt.
  const QSignalBlocker quiet(lines_);
  if (sameRows) {
    fill(lines_->topLevelItem(0), QStringLiteral("All lines"), whole);
    for (std::size_t i = 0; i < shownLines_.size(); ++i) {
      fill(lines_->topLevelItem(static_cast<int>(i) + 1), LineName(shownLines_[i].line), shownLines_[i].grade);
    }
    return;
  }
  // A few dozen lines at most: built again when their order changes.
  const MistakesModel::Filter picked = model_->CurrentFilter();
  lines_->clear();
  auto* all = new QTreeWidgetItem(lines_);
  fill(all, QStringLiteral("All lines"), whole);
  QTreeWidgetItem* current = all;
  for (const coach::LineGrade& g : shownLines_) {
    auto* item = new QTreeWidgetItem(lines_);
    fill(item, LineName(g.line), g.grade);
    if (picked && *picked == g.line) current = item;
  }
  lines_->setCurrentItem(current);
}

void MistakesPanel::PickLine(int row) {
  // Row 0, a negative row or one past the lines all show every line.
  if (row <= 0 || row > static_cast<int>(shownLines_.size())) {
    model_->SetFilter(std::nullopt);
  } else {
    model_->SetFilter(shownLines_[static_cast<std::size_t>(row - 1)].line);
  }
  // Called from outside, the tree's current row is moved to match, with its signal blocked so it
  // does not pick again.
  if (lines_->indexOfTopLevelItem(lines_->currentItem()) != row && row >= 0 && row < lines_->topLevelItemCount()) {
    const QSignalBlocker quiet(lines_);
    lines_->setCurrentItem(lines_->topLevelItem(row));
  }
  FitScrollBars();
}

void MistakesPanel::ShowCount() {
  // During a background save the "Saving to" line and the disabled button stay until the save's
  // answer resets them.
  if (saving_) return;
  const std::size_t n = walk_ ? walk_->Mistakes().Size() : 0;
  save_->setEnabled(n > 0);
  status_->setText(n == 0 ? QStringLiteral("No mistakes yet") : QStringLiteral("%1 mistakes").arg(n));
}

bool MistakesPanel::SaveTo(const QString& path) {
  // Without a walk an empty snapshot is written.
  const QString failed = SaveMistakesCsv(walk_ ? walk_->Mistakes().Snapshot() : coach::MistakeSnapshot{}, path);
  status_->setText(failed.isEmpty() ? QStringLiteral("Saved to %1").arg(path)
                                    : QStringLiteral("Could not save %1: %2").arg(path, failed));
  return failed.isEmpty();
}

void MistakesPanel::SaveInBackground(const QString& path) {
  // One save at a time.
  if (saving_ || !walk_) return;
  saving_ = true;
  save_->setEnabled(false);
  status_->setText(QStringLiteral("Saving to %1...").arg(path));
  // The snapshot is taken here on the window's thread and held by the job, so the thread never
  // reads the live list.
  background_.Run([this, path, snapshot = walk_->Mistakes().Snapshot()](const OddsBackground::Post& post) {
    const QString failed = SaveMistakesCsv(snapshot, path);
    // Back on the panel's thread; if the panel has gone by then, the call is dropped.
    post([this, path, failed] {
      saving_ = false;
      ShowCount();
      status_->setText(failed.isEmpty() ? QStringLiteral("Saved to %1").arg(path)
                                        : QStringLiteral("Could not save %1: %2").arg(path, failed));
      emit saved(failed.isEmpty());
    });
  });
}

void MistakesPanel::AskAndSave() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the mistakes"),
                                                    QStringLiteral("mistakes.csv"),
                                                    QStringLiteral("CSV files (*.csv);;All files (*)"));
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) SaveInBackground(path);
}

}  // namespace drawlet::ui
