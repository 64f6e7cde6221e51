// The table window.
#include "tform1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "drawlet_images.h"
#include "error_box.h"
#include "odds_window.h"
#ifdef Q_OS_WIN
#include "user_locale.h"
#endif

namespace drawlet::ui {

QFont SystemFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("sans-serif")});
  font.setStyleHint(QFont::SansSerif);
  // The font holds every character the table shows: no other font's glyphs are merged in,
  // which spares looking up fallback fonts for every size at start-up. The table's texts
  // are Latin, which the font places by the glyphs' advances alone (it has no kerning and
  // no Latin ligatures): they skip the shaper, and each comes out as the shaper would put
  // it (text_fit_test holds every text the table shows to that). Scripts that need shaping
  // are shaped all the same.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QString RegionalFormatName(const std::function<QByteArray(const char*)>& variable) {
  // The categories of the regional format, in the order they answer; LC_MESSAGES, LC_CTYPE,
  // LC_COLLATE and LANGUAGE are the display language and the text, never the format.
  static constexpr const char* kFormatCategories[] = {"LC_TIME",        "LC_NUMERIC", "LC_MONETARY",
                                                      "LC_MEASUREMENT", "LC_PAPER",   "LC_ADDRESS",
                                                      "LC_TELEPHONE",   "LC_NAME"};
  // As the C library reads them, an empty variable counts as unset.
  QByteArray name = variable("LC_ALL");
  for (const char* category : kFormatCategories) {
    if (!name.isEmpty()) break;
    name = variable(category);
  }
  if (name.isEmpty()) name = variable("LANG");
  return name.isEmpty() ? QStringLiteral("C") : QString::fromLocal8Bit(name);
}

QLocale RegionalFormat() {
#ifdef Q_OS_WIN
  // Windows sets no locale variables: the user's default locale identifier answers, and
  // only whether it is 1041 matters to the title.
  return platform::UserLocaleIsJapaneseJapan() ? QLocale(QLocale::Japanese, QLocale::Japan) : QLocale::c();
#elif defined(Q_OS_MACOS)
  // A program started from the Finder has no locale variables either: Qt reads the user's
  // locale from the system's own settings (CFLocale).
  return QLocale::system();
#else
  return QLocale(RegionalFormatName([](const char* name) { return qgetenv(name); }));
#endif
}

QString WindowTitleFor(const QLocale& locale) {
  // Identifier 1041 is Japanese as used in Japan, and nothing else: not the language alone
  // in another country, nor any other East Asian locale.
  const bool japaneseJapan = locale.language() == QLocale::Japanese && locale.territory() == QLocale::Japan;
  return japaneseJapan ? QStringLiteral(u"ミルダノール(Drawlet)") : QStringLiteral("Mildanor (Drawlet)");
}

namespace {

const QColor kGreenColour = QColor::fromRgb(static_cast<QRgb>(kGreen));  // the table's, as the game names it
const QColor kYellowColour = QColor::fromRgb(static_cast<QRgb>(kYellow));
const QColor kRedColour(0xFF, 0x00, 0x00);
const QColor kWhiteColour(0xFF, 0xFF, 0xFF);
const QColor kSilverColour(0xC0, 0xC0, 0xC0);

// The bet and credit boxes' usual font; a number too wide for its box is shown smaller.
QFont NumberFont() { return SystemFont(13, false); }

QColor FromRgb(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The pay table's rows from the top: the best hands red, the middle ones yellow, the rest white.
QColor RowColour(int row) { return row < 3 ? kRedColour : row < 6 ? kYellowColour : kWhiteColour; }

QLineEdit* NumberBox(QWidget* parent, const QString& name, const QRect& place) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setGeometry(place);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  box->setFont(NumberFont());
  QPalette p = box->palette();
  p.setColor(QPalette::Base, kGreenColour);
  p.setColor(QPalette::Text, kWhiteColour);
  box->setPalette(p);
  return box;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  button->setFont(SystemFont(13, true));
  button->setAutoDefault(false);
  return button;
}

// A box without an icon keeps an empty column for one (a spacer, or the hidden icon
// label): take it out and let the text span the whole width from the left margin.
void StartTextAtTheMargin(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid == nullptr || text == nullptr || grid->indexOf(text) < 0) return;
  for (int i = grid->count() - 1; i >= 0; --i) {
    QLayoutItem* item = grid->itemAt(i);
    const bool iconColumn = item->spacerItem() != nullptr ||
                            (item->widget() != nullptr && item->widget()->objectName() == QLatin1String("qt_msgboxex_icon_label"));
    if (iconColumn) delete grid->takeAt(i);  // the icon label itself stays, hidden, owned by the box
  }
  int row = 0, column = 0, rows = 1, columns = 1;
  grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
  grid->removeWidget(text);
  grid->addWidget(text, row, 0, rows, grid->columnCount());
}

}  // namespace

}  // namespace drawlet::ui

using namespace drawlet;
using namespace drawlet::ui;

TForm1::TForm1(CardGenerator& generator, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint),
      game_(*this, generator) {
  setObjectName(QStringLiteral("Form1"));
  BuildControls();
  WireControls();
  CreateTimers();
  CreateMenus();
  WireKeys(*this);
  // Fixed size: the client area under the menu bar, nothing to resize or maximise.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  table_ = new QWidget(this);
  table_->setObjectName(QStringLiteral("table"));
  table_->setFixedSize(kClientWidth, kClientHeight);
  table_->setFont(SystemFont(13, false));
  table_->setAccessibleName(QStringLiteral("Table"));
  {
    QPalette p = table_->palette();
    p.setColor(QPalette::Window, kGreenColour);
    table_->setPalette(p);
  }
  table_->setAutoFillBackground(true);
  table_->installEventFilter(this);
  setCentralWidget(table_);

  // Created bottom to top: the boxes' outlines first, then labels and pictures, then the
  // edit boxes, the check box and the buttons above them all.
  Shape1 = new RoundedShape(table_, QStringLiteral("Shape1"), QRect(9, 1, 201, 193), Qt::black, 48);
  Shape3 = new RoundedShape(table_, QStringLiteral("Shape3"), QRect(216, 12, 45, 37), kSilverColour, 9);
  Shape2 = new RoundedShape(table_, QStringLiteral("Shape2"), QRect(268, 12, 113, 37), kSilverColour, 9);
  Shape1->setAccessibleName(QStringLiteral("Pay table"));
  Shape3->setAccessibleName(QStringLiteral("Bet frame"));
  Shape2->setAccessibleName(QStringLiteral("Credit frame"));

  // Second row: the amount stands at 32 and its name at 31 (not a typo: the layout's own measured places).
  static constexpr int kAmountTops[kPayRows] = {12, 32, 51, 72, 92, 112, 132, 152, 172};
  static constexpr int kNameTops[kPayRows] = {12, 31, 51, 72, 92, 112, 132, 152, 172};
  std::array<TextLabel*, kPayRows> amounts{};
  std::array<TextLabel*, kPayRows> names{};
  for (int row = 0; row < kPayRows; ++row) {
    // Right edge 63, 64 for Full House: the layout's own measured place, kept as it is.
    auto* amount = new TextLabel(table_, QStringLiteral("ozzu%1").arg(row), TextLabel::Anchor::Right,
                                 row == 3 ? 64 : 63, kAmountTops[row], 19, SystemFont(16, true));
    amount->SetTextColour(RowColour(row));
    amounts[static_cast<std::size_t>(row)] = amount;
  }
  for (int row = 0; row < kPayRows; ++row) {
    // Left edge 70, 69 for Straight Flush and Three of a Kind: measured places, kept as they are.
    auto* name = new TextLabel(table_, QStringLiteral("Label%1").arg(10 + row), TextLabel::Anchor::Left,
                               row == 1 || row == 6 ? 69 : 70, kNameTops[row], 16, SystemFont(13, true),
                               FromView(kHandNames[static_cast<std::size_t>(row) + 1]));
    name->SetTextColour(RowColour(row));
    names[static_cast<std::size_t>(row)] = name;
  }
  ozzu0 = amounts[0], ozzu1 = amounts[1], ozzu2 = amounts[2], ozzu3 = amounts[3], ozzu4 = amounts[4];
  ozzu5 = amounts[5], ozzu6 = amounts[6], ozzu7 = amounts[7], ozzu8 = amounts[8];
  Label10 = names[0], Label11 = names[1], Label12 = names[2], Label13 = names[3], Label14 = names[4];
  Label15 = names[5], Label16 = names[6], Label17 = names[7], Label18 = names[8];

  Label19 = new TextLabel(table_, QStringLiteral("Label19"), TextLabel::Anchor::Left, 272, 20, 19, SystemFont(16, true),
                          QStringLiteral("Credit"));
  Label19->SetTextColour(kWhiteColour);

  Label1 = new TextLabel(table_, QStringLiteral("Label1"), TextLabel::Anchor::Left, 120, 197, 22, SystemFont(19, true));
  Label1->SetTextColour(kYellowColour);
  Label1->SetBackground(kGreenColour);
  Label1->setAccessibleName(QStringLiteral("No result"));

  static constexpr int kCardLefts[kHandSize] = {12, 96, 180, 264, 348};
  static constexpr const char* kCardNames[kHandSize] = {"Pcard1", "Pcard2", "pcard3", "pcard4", "pcard5"};
  for (int i = 0; i < kHandSize; ++i) {
    auto* mark = new TextLabel(table_, QStringLiteral("Hold%1").arg(i), TextLabel::Anchor::Left,
                               kCardLefts[i] + 16, 320, 18, SystemFont(13, true), QStringLiteral(" "));
    mark->setAccessibleName(QStringLiteral("Card %1 not held").arg(i + 1));
    holdMarks_[static_cast<std::size_t>(i)] = mark;
  }
  Hold0 = holdMarks_[0], Hold1 = holdMarks_[1], Hold2 = holdMarks_[2], Hold3 = holdMarks_[3];
  Hold4 = holdMarks_[4];

  ImageV = new QLabel(table_);
  ImageV->setObjectName(QStringLiteral("ImageV"));
  ImageV->setGeometry(384, 12, 32, 32);
  ImageV->setAccessibleName(QStringLiteral("Emblem"));

  std::array<CardPicture*, kHandSize> cards{};
  for (int i = 0; i < kHandSize; ++i) {
    auto* card = new CardPicture(table_, QLatin1String(kCardNames[i]), QPoint(kCardLefts[i], 220));
    card->setAccessibleName(CardAccessibleName(0, false));
    cards[static_cast<std::size_t>(i)] = card;
  }
  Pcard1 = cards[0], Pcard2 = cards[1], pcard3 = cards[2], pcard4 = cards[3], pcard5 = cards[4];

  bet = NumberBox(table_, QStringLiteral("bet"), QRect(224, 16, 25, 26));
  bet->setAccessibleName(QStringLiteral("Bet"));
  credit = NumberBox(table_, QStringLiteral("credit"), QRect(324, 16, 53, 26));
  credit->setAccessibleName(QStringLiteral("Credit"));

  CheckBox1 = new QCheckBox(QStringLiteral("Bet Lock"), table_);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(236, 56, 85, 17);
  CheckBox1->setFont(SystemFont(13, true));

  BETUP = Button(table_, QStringLiteral("BETUP"), QStringLiteral("Bet Up"), QRect(216, 80, 97, 57));
  BETDOWN = Button(table_, QStringLiteral("BETDOWN"), QStringLiteral("Bet Down"), QRect(324, 80, 97, 57));
  DRAW = Button(table_, QStringLiteral("DRAW"), QStringLiteral("Draw"), QRect(216, 144, 205, 53));
}

void TForm1::WireControls() {
  // Each press of a card, whatever the button, is its position's handler.
  connect(Pcard1, &CardPicture::pressed, this, &TForm1::Pcard1MouseDown);
  connect(Pcard2, &CardPicture::pressed, this, &TForm1::Pcard2MouseDown);
  connect(pcard3, &CardPicture::pressed, this, &TForm1::pcard3MouseDown);
  connect(pcard4, &CardPicture::pressed, this, &TForm1::pcard4MouseDown);
  connect(pcard5, &CardPicture::pressed, this, &TForm1::pcard5MouseDown);
  connect(BETUP, &QPushButton::clicked, this, &TForm1::BETUPClick);
  connect(BETDOWN, &QPushButton::clicked, this, &TForm1::BETDOWNClick);
  connect(DRAW, &QPushButton::clicked, this, &TForm1::DRAWClick);

  setTabOrder(BETUP, BETDOWN);
  setTabOrder(BETDOWN, DRAW);
  setTabOrder(DRAW, credit);
  setTabOrder(credit, bet);
  setTabOrder(bet, CheckBox1);
  BETUP->setFocus(Qt::OtherFocusReason);
}

void TForm1::CreateTimers() {
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(800);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(100);
  connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // In the window under its title bar, also on desktops with a global menu.
  bar->setNativeMenuBar(false);
  auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  mgame = bar->addMenu(QStringLiteral("GAME"));
  mgame->setObjectName(QStringLiteral("mgame"));
  NewGame1 = item(mgame, "NewGame1", QStringLiteral("NewGame"), &TForm1::NewGame1Click);
  mgameexit = item(mgame, "mgameexit", QStringLiteral("Exit"), &TForm1::mgameexitClick);
  // Shown beside the captions, which stay as they are.
  NewGame1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mgameexit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  NewGame1->setAutoRepeat(false);
  mgameexit->setAutoRepeat(false);

  moption = bar->addMenu(QStringLiteral("Option"));
  moption->setObjectName(QStringLiteral("moption"));
  // Check-mark items whose handlers flip the mark themselves: the menu's own flip is undone
  // first, so choosing the item and calling the handler do the same.
  auto option = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
    QAction* action = moption->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
      action->setChecked(!checked);
      (this->*handler)();
    });
    return action;
  };
  mbeep = option("mbeep", QStringLiteral("Beep OFF"), &TForm1::mbeepClick);
  Mcount = option("Mcount", QStringLiteral("Count OFF"), &TForm1::McountClick);

  mhelp = bar->addMenu(QStringLiteral("Help"));
  mhelp->setObjectName(QStringLiteral("mhelp"));
  mhelpversion = item(mhelp, "mhelpversion", QStringLiteral("Version"), &TForm1::mhelpversionClick);
  mhelpodds = item(mhelp, "mhelpodds", QStringLiteral("Odds..."), &TForm1::mhelpoddsClick);
  mhelpodds->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
}

void TForm1::WireKeys(QWidget& window) {
  // The whole table from the keyboard, whatever control has the focus: each key does what
  // a press with the mouse does, through the same handler, and a key held down acts once,
  // as a held mouse button does.
  auto keys = [this, &window](const char* name, QList<QKeySequence> sequences, auto press) {
    auto* shortcut = new QShortcut(&window);
    shortcut->setObjectName(QLatin1String(name));
    shortcut->setKeys(sequences);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, press);
  };
  // A key for a button or the check box acts only while the control is enabled, as a click.
  auto pressIfEnabled = [](QAbstractButton* control) {
    return [control] {
      if (control->isEnabled()) control->click();
    };
  };
  using K = QKeySequence;
  constexpr auto pad = Qt::KeypadModifier;
  // The cards take presses in every phase, so their keys always act.
  keys("keyCard1", {K(Qt::Key_1), K(pad | Qt::Key_1)}, &TForm1::Pcard1MouseDown);
  keys("keyCard2", {K(Qt::Key_2), K(pad | Qt::Key_2)}, &TForm1::Pcard2MouseDown);
  keys("keyCard3", {K(Qt::Key_3), K(pad | Qt::Key_3)}, &TForm1::pcard3MouseDown);
  keys("keyCard4", {K(Qt::Key_4), K(pad | Qt::Key_4)}, &TForm1::pcard4MouseDown);
  keys("keyCard5", {K(Qt::Key_5), K(pad | Qt::Key_5)}, &TForm1::pcard5MouseDown);
  keys("keyDraw", {K(Qt::Key_Return), K(Qt::Key_Enter), K(pad | Qt::Key_Enter)}, pressIfEnabled(DRAW));
  // "=" is "+" without Shift on the keyboards that have both on one key.
  keys("keyBetUp", {K(Qt::Key_Plus), K(pad | Qt::Key_Plus), K(Qt::Key_Equal)}, pressIfEnabled(BETUP));
  keys("keyBetDown", {K(Qt::Key_Minus), K(pad | Qt::Key_Minus)}, pressIfEnabled(BETDOWN));
  keys("keyBetLock", {K(Qt::Key_L)}, pressIfEnabled(CheckBox1));
  if (&window != this) return;

  int key = 1;
  for (CardPicture* card : {Pcard1, Pcard2, pcard3, pcard4, pcard5}) {
    card->setToolTip(QStringLiteral("Click or press %1 to hold or release this card").arg(key++));
  }
}

void TForm1::FormCreate() {
  setWindowTitle(WindowTitleFor(RegionalFormat()));
  // Only the sizes title bars and window switchers use (drawlet_icon_sizes.h): the
  // launcher sizes would make the window's icon property several hundred kilobytes, sent
  // to the X server at every start. The table does not show the icon, so it is read and
  // sent once the table is on the screen; the application takes it too, for the title
  // bars of the message boxes.
  AfterFirstPaint(table_, [this] {
    setWindowIcon(images::WindowIcon());
    QGuiApplication::setWindowIcon(windowIcon());
  });

  EmblemFrame = 0;
  ImageV->setPixmap(images_.EmblemStart());
  Timer1->start();

  OzzuArray = {ozzu0, ozzu1, ozzu2, ozzu3, ozzu4, ozzu5, ozzu6, ozzu7, ozzu8};
  PcardArray = {Pcard1, Pcard2, pcard3, pcard4, pcard5};
  // ImageArray is the image store's: each face is read when it is first dealt.

  // Hand names, pay rates, credit 49 and stake 1, the pay table and the card backs.
  game_.StartUp();

  LoadOptions();
}

void TForm1::LoadOptions() {
  try {
    Reg = std::make_unique<SettingsStore>();
    if (Reg->OpenKey(false)) {
      mbeep->setChecked(Reg->ReadInteger(QStringLiteral("beep")) != 0);
      Mcount->setChecked(Reg->ReadInteger(QStringLiteral("count")) != 0);
      Reg->CloseKey();
    } else {
      // First run: the key is made with the options as they are, both unchecked. The file
      // is put in place before the window shows, and waited onto the disk once the table
      // is on the screen: a start keeps to the time of one that reads the file.
      Reg->OpenKey(true);
      Reg->WriteInteger(QStringLiteral("beep"), mbeep->isChecked() ? 1 : 0);
      Reg->WriteInteger(QStringLiteral("count"), Mcount->isChecked() ? 1 : 0);
      Reg->FlushLater();
      Reg->CloseKey();
      AfterFirstPaint(table_, [] { SettingsStore::FlushToDisk(); });
    }
    Reg.reset();
  } catch (const SettingsError& error) {
    // The rest is skipped: what was not read keeps its default, and nothing is written.
    Reg.reset();
    ShowErrorBox(error.Message(), isVisible() ? this : nullptr);
  }
}

void TForm1::StoreOption(QAction* item, const QString& valueName) {
  item->setChecked(!item->isChecked());
  try {
    Reg = std::make_unique<SettingsStore>();
    Reg->OpenKey(true);
    Reg->WriteInteger(valueName, item->isChecked() ? 1 : 0);
    Reg->CloseKey();
    Reg.reset();
  } catch (const SettingsError& error) {
    // The mark keeps its new state for this run; the stored value stays as it was.
    Reg.reset();
    ShowErrorBox(error.Message(), isVisible() ? this : nullptr);
  }
}

void TForm1::mbeepClick() { StoreOption(mbeep, QStringLiteral("beep")); }
void TForm1::McountClick() { StoreOption(Mcount, QStringLiteral("count")); }

void TForm1::mhelpversionClick() { ShowMessage(QStringLiteral("[Mildanor Game v2]")); }

void TForm1::mgameexitClick() {
  // Ends the run here and now: no more ticks, nothing saved, no question; the event loop
  // returns 0 to the entry, which destroys the window without closing it.
  Timer1->stop();
  Timer2->stop();
  QCoreApplication::exit(0);
}

void TForm1::FormPaint() {
  Shape1->SetFill(kGreenColour);
  Shape2->SetFill(kGreenColour);
  Shape3->SetFill(kGreenColour);
}

void TForm1::Play(void (Game::*entry)()) {
  (game_.*entry)();
  emit gameChanged();
}

void TForm1::BETUPClick() { Play(&Game::BETUPClick); }
void TForm1::BETDOWNClick() { Play(&Game::BETDOWNClick); }
void TForm1::DRAWClick() {
  if (drawGate_ && game_.State().RoundPhase == AwaitDraw && !drawGate_->AllowDraw()) return;
  const session::RoundLog::Pending pending = session::RoundLog::BeforeDraw(game_.State());
  game_.DRAWClick();
  roundLog_.AfterDraw(pending, game_.State());
  emit gameChanged();
}
void TForm1::Pcard1MouseDown() { Play(&Game::Pcard1MouseDown); }
void TForm1::Pcard2MouseDown() { Play(&Game::Pcard2MouseDown); }
void TForm1::pcard3MouseDown() { Play(&Game::pcard3MouseDown); }
void TForm1::pcard4MouseDown() { Play(&Game::pcard4MouseDown); }
void TForm1::pcard5MouseDown() { Play(&Game::pcard5MouseDown); }
void TForm1::Timer2Timer() { Play(&Game::Timer2Timer); }
void TForm1::NewGame1Click() { Play(&Game::NewGame1Click); }

void TForm1::mhelpoddsClick() {
  // Made the first time: until then nothing of the odds engine runs.
  if (!odds_) {
    odds_ = std::make_unique<OddsWindow>(*this);
    connect(this, &TForm1::gameChanged, odds_.get(), &OddsWindow::Refresh);
    odds_->PlaceBesideTable();
    // The table keeps the keyboard: its keys go on playing while the odds follow the hand.
    odds_->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  odds_->show();
  odds_->raise();
}

void TForm1::HoldCards(std::uint8_t mask) {
  for (int i = 0; i < kHandSize; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool held = game_.State().HoldFlags[at] != 0;
    // A press of the card, as its picture reports a click: the same connection, the same handler.
    if (held != ((mask >> i & 1u) != 0)) emit PcardArray[at]->pressed();
  }
}

void TForm1::AddTableKeys(QWidget& window) {
  WireKeys(window);
  // The menu items' own keys (Ctrl+N, Ctrl+Q, Ctrl+O) act in every window they are added to.
  window.addActions({NewGame1, mgameexit, mhelpodds});
}

void TForm1::Timer1Timer() {
  EmblemFrame = EmblemFrame + 1 == 10 ? 0 : EmblemFrame + 1;
  ImageV->setPixmap(images_.Emblem(EmblemFrame));
}

void TForm1::showEvent(QShowEvent* event) {
  if (!placed_) {
    // The first time: centred on the screen.
    placed_ = true;
    if (QScreen* where = screen()) {
      const QRect area = where->availableGeometry();
      const QSize size = frameGeometry().size();
      move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
  }
  QMainWindow::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The client area paints before the controls on it.
  if (watched == table_ && event->type() == QEvent::Paint) FormPaint();
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::UpdateCardName(int position) {
  const auto i = static_cast<std::size_t>(position);
  PcardArray[i]->setAccessibleName(CardAccessibleName(shownCards_[i], PcardArray[i]->Held()));
}

void TForm1::PlaceCard(int position, CardCode code) {
  const auto i = static_cast<std::size_t>(position);
  PcardArray[i]->setPixmap(images_.Face(code));
  shownCards_[i] = code;
  UpdateCardName(position);
}

void TForm1::ShowCardBack(int position) {
  const auto i = static_cast<std::size_t>(position);
  PcardArray[i]->setPixmap(images_.TopBit());
  shownCards_[i] = 0;
  UpdateCardName(position);
}

void TForm1::SetHoldMark(int position, bool held, std::string_view text, std::optional<Rgb> colour) {
  const auto i = static_cast<std::size_t>(position);
  TextLabel* mark = holdMarks_.at(i);
  mark->SetCaption(FromView(text));
  if (colour) mark->SetTextColour(FromRgb(*colour));
  PcardArray[i]->SetHeld(held);
  mark->setAccessibleName(QStringLiteral("Card %1 %2").arg(position + 1).arg(held ? "held" : "not held"));
  UpdateCardName(position);
}

void TForm1::ShowPayAmount(int row, Credits amount) {
  TextLabel* label = OzzuArray.at(static_cast<std::size_t>(row));
  label->SetCaption(QString::number(amount));
  label->setAccessibleName(
      QStringLiteral("%1: %2").arg(QString::fromStdString(game_.State().HandNames.at(static_cast<std::size_t>(row) + 1)),
                                   label->text()));
}

void TForm1::ShowCredit(Credits value, bool repaintNow) {
  ShowWhole(*credit, QString::number(value), NumberFont());
  // During the count-up every single credit is seen, not just the last of the event.
  if (repaintNow) credit->repaint();
}

void TForm1::ShowBet(int value) { ShowWhole(*bet, QString::number(value), NumberFont()); }

void TForm1::SetResultLine(std::string_view text, std::optional<Rgb> background, Rgb textColour) {
  Label1->SetCaption(FromView(text));
  if (background) Label1->SetBackground(FromRgb(*background));
  Label1->SetTextColour(FromRgb(textColour));
  Label1->setAccessibleName(Label1->text().isEmpty() ? QStringLiteral("No result") : Label1->text());
}

void TForm1::SetEnabled(Control control, bool enabled) {
  QWidget* widget = nullptr;
  switch (control) {
    case Control::Draw:
      widget = DRAW;
      break;
    case Control::BetUp:
      widget = BETUP;
      break;
    case Control::BetDown:
      widget = BETDOWN;
      break;
    case Control::BetLock:
      widget = CheckBox1;
      break;
  }
  const bool wasEnabled = widget->isEnabled();
  // Left to itself Qt would hand the focus of a control being disabled along the Tab chain,
  // into the credit or bet box. It goes to Draw while that can be pressed, else to the table
  // itself, which shows no frame and takes no keys of its own: the keys work from there.
  if (!enabled && focusWidget() == widget) {
    if (widget != DRAW && DRAW->isEnabled()) {
      DRAW->setFocus(Qt::OtherFocusReason);
    } else {
      table_->setFocus(Qt::OtherFocusReason);
    }
  }
  widget->setEnabled(enabled);
  // Draw enabled again is a new round (or a new game) ready: Enter or Space deals it.
  if (enabled && !wasEnabled && widget == DRAW) DRAW->setFocus(Qt::OtherFocusReason);
}

bool TForm1::BetLockChecked() { return CheckBox1->isChecked(); }
void TForm1::ClearBetLock() { CheckBox1->setChecked(false); }

void TForm1::StartTimer(drawlet::Timer timer) { (timer == drawlet::Timer::Emblem ? Timer1 : Timer2)->start(); }
void TForm1::StopTimer(drawlet::Timer timer) { (timer == drawlet::Timer::Emblem ? Timer1 : Timer2)->stop(); }

void TForm1::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Drawlet"), text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  StartTextAtTheMargin(box);
  box.exec();
}

void TForm1::ShowGameOver(std::string_view message) { ShowMessage(FromView(message)); }

void TForm1::Beep() {
  if (beep_) {
    beep_();
  } else {
    alertSound_.Play();
  }
}

bool TForm1::BeepOff() { return mbeep->isChecked(); }
bool TForm1::CountOff() { return Mcount->isChecked(); }
