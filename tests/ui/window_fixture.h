// A table window of the tests' own: its settings folder, scripted cards, counted beeps.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "tform1.h"
#include "game_access.h"
#include "window_support.h"

namespace drawlet::test {

class WindowTest : public ::testing::Test {
 protected:
  // Builds the window (FormCreate runs); `show` also puts it on the offscreen screen.
  TForm1& Open(bool show = true) {
    form = std::make_unique<TForm1>(cards);
    form->SetAlertSound([this] { ++beeps; });
    if (show) {
      form->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    return *form;
  }
  GameState& State() { return GameAccess::State(form->game()); }

  void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, {}, QPoint(widget->width() / 2, widget->height() / 2));
  }

  SettingsFolder settings;
  static constexpr std::uint32_t kCardSeed = 2024;  // after the scripted cards: the window tests' own
  ScriptedCards cards{{}, kCardSeed};
  std::unique_ptr<TForm1> form;
  int beeps = 0;
};

}  // namespace drawlet::test
