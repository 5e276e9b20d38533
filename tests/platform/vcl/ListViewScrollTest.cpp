// A list view with more lines than it shows scrolls: by its scroll bar, the
// wheel, the keys and MakeVisible, and a click hits the line drawn there.
#include <QScrollBar>
#include <QWidget>

#include "platform/vcl/ListView.h"
#include "VclTestUtil.h"

namespace {

using ListViewScrollTest = VclFixture;

TListView* MakeList(TCustomForm* f, int lines) {
  auto* lv = new TListView(f);
  lv->SetParent(f);
  lv->SetBounds(10, 10, 200, 150);
  lv->AddColumn()->Width = 150;
  for (int i = 0; i < lines; ++i) lv->Items()->Add()->Caption = AnsiString(("Řádek " + std::to_string(i)).c_str());
  return lv;
}

QScrollBar* BarOf(TListView* lv) {
  for (QScrollBar* b : lv->Peer()->findChildren<QScrollBar*>())
    if (b->isVisible()) return b;
  return nullptr;
}

TEST_F(ListViewScrollTest, ScrollsToWhatTheUserReaches) {
  TTestForm* f = NewForm();
  TListView* lv = MakeList(f, 100);
  VclTest::ShowAndActivate(f);
  const int visible = lv->VisibleRowCount();
  ASSERT_GT(visible, 2);
  ASSERT_LT(visible, 20);
  ASSERT_TRUE(lv->VertScrollBarVisible());
  QScrollBar* bar = BarOf(lv);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 100 - visible);
  // The lines leave room for the bar.
  EXPECT_LE(lv->ClientRect().right, 200 - bar->width());

  // End focuses the last line and shows it as the last whole line.
  lv->SetFocus();
  lv->SetItemFocused(lv->Items()->Item(0));
  VclTest::PressKey(VK_END);
  EXPECT_EQ(lv->ItemFocused(), lv->Items()->Item(99));
  EXPECT_EQ(lv->TopIndex(), 100 - visible);
  EXPECT_EQ(bar->value(), 100 - visible);
  // A click hits the line drawn under the mouse, not the unscrolled one.
  const TRect r = lv->ItemRect(97);
  VclTest::Click(lv, 20, r.top + 2);
  EXPECT_EQ(lv->Selected(), lv->Items()->Item(97));
  // Home goes back to the top.
  VclTest::PressKey(VK_HOME);
  EXPECT_EQ(lv->TopIndex(), 0);
  // The wheel scrolls three lines a notch.
  VclTest::Wheel(lv, 20, 40, -120);
  EXPECT_EQ(lv->TopIndex(), 3);
  // The scroll bar moves the lines.
  bar->setValue(40);
  EXPECT_EQ(lv->TopIndex(), 40);
  EXPECT_EQ(lv->TopItem(), lv->Items()->Item(40));
  // MakeVisible scrolls up to a line above the view, down to one below it.
  lv->MakeVisible(lv->Items()->Item(10), false);
  EXPECT_EQ(lv->TopIndex(), 10);
  lv->MakeVisible(lv->Items()->Item(80), false);
  EXPECT_EQ(lv->TopIndex(), 80 - visible + 1);
  // Fewer lines than the view: back to the top, no bar.
  lv->SetTopIndex(90);
  while (lv->Items()->Count() > 3) lv->Items()->Delete(lv->Items()->Count() - 1);
  EXPECT_EQ(lv->TopIndex(), 0);
  EXPECT_FALSE(lv->VertScrollBarVisible());
  EXPECT_EQ(BarOf(lv), nullptr);
}

}  // namespace
