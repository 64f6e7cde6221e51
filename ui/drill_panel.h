// The Odds window's drill: practice hands of its own, never the table's. The player holds
// cards by click or the keys 1..5 and submits with Enter (while the drill's tab is shown in the
// active Odds window and the drill is on); the hand then stays, with the hold's line and the
// best hold's line in the chart's words and what the hold cost, until Enter or Next deals the
// next; Previous shows the hands before it again. A lesson deals only the lines picked (or the
// player's weakest); the drill's grade and its lines, worst first, below.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "chart_book.h"
#include "drill.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace drawlet::ui {

// What the drill says of an answer: the hold and its cost (as many decimals as tell the hand's
// holds apart) or that it is the best; with a chart, the hold's line and the best hold's line.
QString DrillAnswerText(const coach::DrillHand& hand, const coach::DrillAnswer& answer);

class DrillPanel : public QWidget {
  Q_OBJECT
 public:
  // seed: the drill's own generator's seed; nullopt seeds it from std::random_device.
  explicit DrillPanel(std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
  ~DrillPanel() override;

  bool Active() const;
  void SetActive(bool on);  // as the Drill button does
  void SetTables(const odds::Tables* tables);
  // The chart shown in the Chart tab, of `length`: the drill's lines and lessons are its.
  void SetChart(const coach::ChartBook& book, coach::ChartLength length);

  void Toggle(int position);  // 0..4
  void Submit();
  void Next();      // as Next does: back to the hand in play, or the next hand once answered
  void Previous();  // as Previous does: the hand before the one shown, with its answer

  enum class LessonKind { Free = 0, Weakest = 1, Chosen = 2 };
  void SetLesson(LessonKind kind);      // as the lesson's list does
  void ChooseLine(int number, bool on);  // as a line's check box in the lesson's lines does

  const coach::Drill* Engine() const { return drill_.get(); }
  std::uint8_t Hold() const { return hold_; }
  bool Answered() const;         // the hand in play has been submitted: Enter deals the next
  bool ShowingEarlier() const { return viewing_ >= 0; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* PreviousButton() const { return previous_; }
  QPushButton* Card(int position) const { return cards_[static_cast<std::size_t>(position)]; }
  QComboBox* LessonList() const { return lesson_; }
  QListWidget* LessonLines() const { return lines_; }
  QTreeWidget* GradeList() const { return grades_; }
  QString ResultLine() const;
  QString FiguresLine() const;
  QString LessonLine() const;

 signals:
  // A beginner starts a lesson while the chart shown is longer than the short one.
  void shortChartWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Answer {
    coach::DrillHand hand;
    coach::DrillAnswer answer;
  };
  void Start();
  void DealNext();
  void ApplyLesson();
  void ShowHand();
  void ShowGrades();
  bool OwnKey(int key) const;  // 1..5 or Enter
  bool TakesKeys() const;      // on, its tab shown, its window active

  std::uint64_t seed_;
  const odds::Tables* tables_ = nullptr;
  coach::ChartReader chart_;
  coach::ChartLength length_ = coach::ChartLength::Standard;
  std::vector<coach::ChartLine> chartLines_;
  std::vector<std::string> chosen_;  // the words of the lines picked, kept over a change of chart
  std::unique_ptr<coach::Drill> drill_;  // made when the drill is first started
  std::uint8_t hold_ = 0;
  std::deque<Answer> answers_;  // the hands answered, the latest last
  int viewing_ = -1;            // an index into answers_, or -1: the hand in play
  bool askedShort_ = false;
  QPushButton* start_ = nullptr;
  std::array<QPushButton*, 5> cards_{};
  QPushButton* submit_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* previous_ = nullptr;
  QComboBox* lesson_ = nullptr;
  QLabel* lessonLine_ = nullptr;
  QListWidget* lines_ = nullptr;
  QLabel* result_ = nullptr;
  QLabel* figures_ = nullptr;
  QTreeWidget* grades_ = nullptr;
  QWidget* shownWhileOn_ = nullptr;
  bool filtering_ = false;
  static constexpr std::size_t kAnswersKept = 100;
};

}  // namespace drawlet::ui
