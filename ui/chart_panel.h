// The Odds window's strategy chart for the table's pay table: standard length unless the
// player picks short or full; each line with an example hand it decides (the cards it keeps in
// bold); the line that decides the hand on the table highlighted and kept in sight, the line
// the player's hold belongs to beside it, and after the draw the verdict in the chart's words.
// The chart's words explained on demand, and the chart saved as a one-page PDF to print.
// Charts made ahead come at once; any other is made on a thread of its own, and the table
// never waits for one.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "chart_book.h"
#include "chart_lines.h"
#include "credits.h"
#include "game_state.h"
#include "odds.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace drawlet::ui {

using coach::ChartBook;
using coach::ChartLength;
using coach::ChartMaker;

class ChartPanel : public QWidget {
  Q_OBJECT
 public:
  explicit ChartPanel(ChartMaker maker, QWidget* parent = nullptr);
  ~ChartPanel() override;  // drops a chart still being made; never waits for it

  // The engine's tables, kept for the rest of the run. A chart is made once it is wanted
  // (its tab shown, training or the drill on) and the tables are there.
  void SetTables(const odds::Tables* tables);
  void Want();
  void SetLength(ChartLength length);  // as the player's click does
  ChartLength Length() const { return length_; }
  bool Ready() const { return book_ != nullptr; }  // the chart of the length shown is there
  bool Asked() const { return asked_[static_cast<std::size_t>(length_)]; }  // it is being made, or made
  const ChartBook* Book() const { return book_.get(); }

  // The round on the table: the deal highlights the deciding line, every toggle names the
  // hold's line; after the draw, `drawnHold` and its cost give the verdict.
  struct Round {
    bool dealt = false;  // five cards face up
    bool training = false;  // training mode before the draw: the hand's lines stay hidden
    std::array<CardCode, kHandSize> hand{};
    std::uint8_t hold = 0;
    std::optional<coach::ExactCredits> cost;  // after the draw: what the hold drawn gave away
    bool operator==(const Round&) const = default;
  };
  void ShowRound(const Round& round);

  int HighlightedRow() const;  // -1 when none
  // The panel's width at which every line of the chart shown has its words on one row beside
  // its example hand (0 with no chart): what the window asks for where the screen has room.
  int OneRowWidth() const;
  QString HoldLine() const;
  QString VerdictLine() const;
  QString SummaryLine() const;
  QListWidget* List() const { return list_; }

  // The chart's words explained, in the list's place while their button is down.
  void ShowWords(bool shown);
  QTextBrowser* Words() const { return words_; }
  QPushButton* WordsButton() const { return wordsButton_; }
  // The chart shown, as a one-page PDF: asks where, or writes to `path`; says what came of it.
  void AskAndSave();
  bool SaveTo(const QString& path);
  QPushButton* SaveButton() const { return save_; }
  QString SaveLine() const;

 signals:
  void chartReady();  // the chart of the length shown has arrived

 public:
  // Lines in sight whole, at the least, without scrolling the list.
  static constexpr int kLinesInSight = 12;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FitLines();  // the list's least height: its first kLinesInSight lines whole, at its width
  struct Background {
    std::mutex mutex;
    bool alive = true;
  };
  void Request(ChartLength length);
  void Arrived(ChartLength length, std::shared_ptr<const ChartBook> book);
  void Redraw();
  void ScrollToHighlight();  // the line that decides the hand in sight
  void ReadWords();

  ChartMaker maker_;
  ChartLength length_ = ChartLength::Standard;
  std::array<std::shared_ptr<const ChartBook>, 3> made_{};
  std::array<bool, 3> asked_{};
  std::shared_ptr<const ChartBook> book_;
  std::shared_ptr<Background> background_;
  const odds::Tables* tables_ = nullptr;
  bool wanted_ = false;
  Round round_;
  QButtonGroup* lengths_ = nullptr;
  QListWidget* list_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* holdLine_ = nullptr;
  QLabel* verdict_ = nullptr;
  QPushButton* wordsButton_ = nullptr;
  QPushButton* save_ = nullptr;
  QLabel* saved_ = nullptr;
  QTextBrowser* words_ = nullptr;
  QString wordsToRead_;  // the words of a chart not read into the browser yet: when it is shown
  int highlighted_ = -1;
  bool explainedShown_ = false;  // the list has the examples: once something wants the chart
};

}  // namespace drawlet::ui
