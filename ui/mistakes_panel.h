// The Odds window's list of the session's mistakes, most costly first, and saving it as CSV.
#pragma once

#include <QWidget>
#include <cstdint>

#include "mistakes.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace drawlet::ui {

class MistakesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MistakesPanel(QWidget* parent = nullptr);

  void Show(const coach::MistakeList& list);  // the list as it stands now
  // Writes the list shown to `path` as CSV; false (and a line saying why) when it could not.
  bool SaveTo(const QString& path);

  QTreeWidget* List() const { return list_; }
  QPushButton* SaveButton() const { return save_; }

 signals:
  // A mistake was selected: its hand and the hold drawn, to show the hand's holds again.
  void chosen(const coach::Mistake& mistake);

 private:
  void AskAndSave();

  QTreeWidget* list_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* status_ = nullptr;
  coach::MistakeList shown_;
};

}  // namespace drawlet::ui
