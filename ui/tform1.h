// The table window: every control at its place, the image store and the emblem, the menus
// and the options. It is the Table through which the game shows itself, and it forwards
// each player action and timer tick to the game.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QLocale>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "alert_sound.h"
#include "cards.h"
#include "game.h"
#include "image_store.h"
#include "round_log.h"
#include "settings_store.h"
#include "table.h"
#include "table_link.h"
#include "table_widgets.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace drawlet::ui {

class OddsWindow;

// The font standing in for the "System" font of the table: IPA P Gothic (Debian package
// fonts-ipafont-gothic), a proportional sans with Latin and Japanese glyphs, then its
// fixed-pitch sibling, then whatever sans the machine has. Sizes are pixels.
QFont SystemFont(int pixelSize, bool bold);

// The name of the user's regional format (dates, numbers, money), from the environment
// as `variable` reads it: LC_ALL, else the first format category set (LC_TIME,
// LC_NUMERIC, ...), else LANG, else "C". The display language (LANGUAGE, LC_MESSAGES)
// plays no part, unlike in QLocale::system().
QString RegionalFormatName(const std::function<QByteArray(const char*)>& variable);
// Of this process's environment; on Windows from the user's default locale identifier, on
// macOS from the system's settings of the user.
QLocale RegionalFormat();

// "ミルダノール(Drawlet)" for Japanese as used in Japan (locale identifier 1041), else
// "Mildanor (Drawlet)".
QString WindowTitleFor(const QLocale& locale);

}  // namespace drawlet::ui

class TForm1 : public QMainWindow, public drawlet::Table, public drawlet::ui::TableLink {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 430;
  static constexpr int kClientHeight = 340;

  // Builds every control, then runs FormCreate, all before the window is first shown.
  explicit TForm1(drawlet::CardGenerator& generator, QWidget* parent = nullptr);
  ~TForm1() override;

  drawlet::Game& game() { return game_; }
  // The Odds window, once it has been opened.
  drawlet::ui::OddsWindow* oddsWindow() const { return odds_.get(); }
  // Replaces the desktop's alert sound, for a window that must stay silent.
  void SetAlertSound(std::function<void()> beep) { beep_ = std::move(beep); }

  // The controls, by their names on the table.
  drawlet::ui::RoundedShape *Shape1, *Shape2, *Shape3;
  drawlet::ui::TextLabel *ozzu0, *ozzu1, *ozzu2, *ozzu3, *ozzu4, *ozzu5, *ozzu6, *ozzu7, *ozzu8;
  drawlet::ui::TextLabel *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17,
      *Label18;
  drawlet::ui::TextLabel *Label19, *Label1;
  drawlet::ui::TextLabel *Hold0, *Hold1, *Hold2, *Hold3, *Hold4;
  QLineEdit *bet, *credit;
  QLabel* ImageV;
  QCheckBox* CheckBox1;
  QPushButton *BETUP, *BETDOWN, *DRAW;
  drawlet::ui::CardPicture *Pcard1, *Pcard2, *pcard3, *pcard4, *pcard5;
  QMenu *mgame, *moption, *mhelp;
  QAction *NewGame1, *mgameexit, *mbeep, *Mcount, *mhelpversion;
  QTimer *Timer1, *Timer2;
  QAction* mhelpodds = nullptr;  // Help > Odds...: the Odds window

  // Indexed access, bound by FormCreate.
  std::array<drawlet::ui::TextLabel*, drawlet::kPayRows> OzzuArray{};
  std::array<drawlet::ui::CardPicture*, drawlet::kHandSize> PcardArray{};

  int EmblemFrame = 0;  // the frame the emblem's last step showed; 0 while the start picture shows
  // The settings store while one option operation runs.
  std::unique_ptr<drawlet::ui::SettingsStore> Reg;

 public slots:
  void FormCreate();
  void FormPaint();
  void BETUPClick();
  void BETDOWNClick();
  void DRAWClick();
  void Pcard1MouseDown();
  void Pcard2MouseDown();
  void pcard3MouseDown();
  void pcard4MouseDown();
  void pcard5MouseDown();
  void Timer1Timer();
  void Timer2Timer();
  void NewGame1Click();
  void mgameexitClick();
  void mbeepClick();
  void McountClick();
  void mhelpversionClick();
  void mhelpoddsClick();

 signals:
  // After every handler that calls into the game: whatever it changed is in game().State().
  void gameChanged();

 public:
  // drawlet::ui::TableLink, for the Odds window
  const drawlet::GameState& GameView() const override { return game_.State(); }
  const drawlet::session::RoundLog& Rounds() const override { return roundLog_; }  // every draw of this run
  QWidget& TableWindow() override { return *this; }
  void HoldCards(std::uint8_t mask) override;
  void AddTableKeys(QWidget& window) override;
  void SetDrawGate(drawlet::ui::DrawGate* gate) override { drawGate_ = gate; }

  // drawlet::Table
  void PlaceCard(int position, drawlet::CardCode code) override;
  void ShowCardBack(int position) override;
  void SetHoldMark(int position, bool held, std::string_view text, std::optional<drawlet::Rgb> colour) override;
  void ShowPayAmount(int row, drawlet::Credits amount) override;
  void ShowCredit(drawlet::Credits credit, bool repaintNow) override;
  void ShowBet(int bet) override;
  void SetResultLine(std::string_view text, std::optional<drawlet::Rgb> background,
                     drawlet::Rgb textColour) override;
  void SetEnabled(drawlet::Control control, bool enabled) override;
  bool BetLockChecked() override;
  void ClearBetLock() override;
  void StartTimer(drawlet::Timer timer) override;
  void StopTimer(drawlet::Timer timer) override;
  void ShowGameOver(std::string_view message) override;
  void Beep() override;
  bool BeepOff() override;
  bool CountOff() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction, in this order: every control at its place, then their signals, the Tab
  // order and the first focus, then the two timers, then the menus, then the keys.
  void BuildControls();
  void WireControls();
  void CreateTimers();
  void CreateMenus();
  void WireKeys(QWidget& window);  // the table's keys, as shortcuts of `window`
  void LoadOptions();
  void StoreOption(QAction* item, const QString& valueName);
  void ShowMessage(const QString& text);
  void UpdateCardName(int position);
  void Play(void (drawlet::Game::*entry)());  // a game entry, then gameChanged()

  drawlet::Game game_;
  drawlet::ui::ImageStore images_;
  drawlet::ui::AlertSound alertSound_;
  std::function<void()> beep_;
  QWidget* table_ = nullptr;  // the client area
  std::array<drawlet::ui::TextLabel*, drawlet::kHandSize> holdMarks_{};
  std::array<drawlet::CardCode, drawlet::kHandSize> shownCards_{};  // 0: the back
  bool placed_ = false;
  drawlet::session::RoundLog roundLog_;
  drawlet::ui::DrawGate* drawGate_ = nullptr;       // training mode's, while the Odds window has it on
  std::unique_ptr<drawlet::ui::OddsWindow> odds_;  // made when it is first opened; clears drawGate_ as it goes
};
