// The Odds window's Mistakes tab: the session's grade, its chart lines worst first, and the
// mistakes of the line picked (or of all lines), most costly first; saving them as CSV. The
// list is a view of the session's own list of mistakes: it grows by the rounds added and is
// never built again.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "grades.h"
#include "mistakes.h"
#include "odds_background.h"
#include "round_analysis.h"
#include "rows_view.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace drawlet::ui {

// The mistakes of a list as rows: all of them, or those of one deciding line; most costly
// first, or least costly first.
class MistakesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { HandColumn, HeldColumn, BestColumn, CostColumn, HeldLineColumn, DecidingColumn, kColumns };
  explicit MistakesModel(QObject* parent = nullptr);
  void SetList(const coach::MistakeList* list);  // nullptr: none

  // nullopt: every line; a line (nullopt inside: the mistakes taken before a chart).
  using Filter = std::optional<std::optional<coach::ChartLine>>;
  void SetFilter(const Filter& filter);
  const Filter& CurrentFilter() const { return filter_; }
  void SetMostCostlyFirst(bool first);
  bool MostCostlyFirst() const { return costlyFirst_; }

  coach::Mistake At(int row) const;
  int RowOfOrder(std::size_t order) const;  // where the how-manyth mistake shows; -1 if not here

  // Around what the session adds: one mistake is inserted in its place, more reset the rows.
  void BeforeTake(const coach::RoundsTaken& taken);
  void AfterTake(const coach::RoundsTaken& taken);
  void BeforeReset() { beginResetModel(); }
  void AfterReset() { cached_ = -1; endResetModel(); }
  void LinesArrived();  // the lines of mistakes taken without a chart can be read now

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::size_t Count() const;
  bool Shows(const coach::Mistake& m) const { return !filter_ || coach::MistakeList::GroupOf(m) == *filter_; }

  const coach::MistakeList* list_ = nullptr;
  Filter filter_;
  bool costlyFirst_ = true;
  enum class Pending { None, Insert, Reset } pending_ = Pending::None;
  mutable int cached_ = -1;  // the row last read, kept: a row is read once per cell
  mutable coach::Mistake cachedMistake_;
};

// Writes `mistakes` as CSV to `path`: into a new file beside it (`staging`, if given, in its
// place), every write and the flush to the disk checked, then put in the place of `path`. On
// any failure an existing file at `path` stays as it was. Returns what failed, or "".
QString SaveMistakesCsv(const coach::MistakeSnapshot& mistakes, const QString& path, const QString& staging = {});

class MistakesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MistakesPanel(QWidget* parent = nullptr);

  // The session's walk whose mistakes and grades this shows; its changes come through
  // the walk's listener, handed on by the coach (BeforeTake ... AfterReset).
  void Attach(const coach::SessionWalk& walk);
  void BeforeTake(const coach::RoundsTaken& taken);
  void AfterTake(const coach::RoundsTaken& taken);
  void BeforeReset();
  void AfterReset();
  void LinesArrived();

  // Writes the list to `path` as CSV, on this thread; false (and a line saying why) when it
  // could not. The Save button writes off the window's thread (SaveInBackground).
  bool SaveTo(const QString& path);
  void SaveInBackground(const QString& path);
  // The grade's line and the status line, for the tests.
  QString GradeLine() const;
  QString StatusLine() const;

  RowsView* List() const { return list_; }
  MistakesModel* Model() const { return model_; }
  QTreeWidget* Lines() const { return lines_; }
  QPushButton* SaveButton() const { return save_; }
  // Shows the mistakes of the line in row `row` of the lines list (0: all lines).
  void PickLine(int row);

 signals:
  // A mistake was selected: its hand and the hold drawn, to show the hand's holds again.
  void chosen(const coach::Mistake& mistake);
  void saved(bool ok);  // a save in the background is done

 private:
  void AskAndSave();
  void ShowGrades();
  void ShowCount();
  void FitScrollBars();

  const coach::SessionWalk* walk_ = nullptr;
  QLabel* grade_ = nullptr;
  QTreeWidget* lines_ = nullptr;
  RowsView* list_ = nullptr;
  MistakesModel* model_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* status_ = nullptr;
  std::vector<coach::LineGrade> shownLines_;  // the lines list's rows after "All lines"
  coach::Grade shownWhole_;
  bool saving_ = false;
  OddsBackground background_;  // last: it goes first, and drops a save's answer still to come
};

}  // namespace drawlet::ui
