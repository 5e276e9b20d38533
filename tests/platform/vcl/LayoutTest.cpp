// Alignment, automatic size and scrolling.
#include "platform/vcl/ExtCtrls.h"
#include "VclTestUtil.h"

namespace {

using LayoutTest = VclFixture;

// Top and bottom panels take the full width first. The left panel then gets the height between
// them, and the client panel the rest: 200 - 30 - 20 leaves 150 rows, from 30 to 180. An aligned
// panel keeps only its thickness, so the width of 10 given to the top one becomes 300.
TEST_F(LayoutTest, AlignedChildrenShareTheClientArea) {
  TTestForm* f = NewForm();
  f->SetClientSize(300, 200);
  auto* top = Add<TPanel>(f, 0, 0, 10, 30);
  top->SetAlign(alTop);
  auto* bottom = Add<TPanel>(f, 0, 0, 10, 20);
  bottom->SetAlign(alBottom);
  auto* left = Add<TPanel>(f, 0, 0, 50, 10);
  left->SetAlign(alLeft);
  auto* client = Add<TPanel>(f, 0, 0, 10, 10);
  client->SetAlign(alClient);
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 300, 30));
  EXPECT_EQ(bottom->BoundsRect(), TRect(0, 180, 300, 200));
  EXPECT_EQ(left->BoundsRect(), TRect(0, 30, 50, 180));
  EXPECT_EQ(client->BoundsRect(), TRect(50, 30, 300, 180));
  // Resizing the form aligns the children again with no further call: the bottom strip now starts
  // at 250 - 20 = 230.
  f->SetClientSize(400, 250);
  EXPECT_EQ(client->BoundsRect(), TRect(50, 30, 400, 230));
  // A hidden panel gives up its space, so the left one moves up by 30 while its lower edge stays
  // at 230.
  top->SetVisible(false);
  EXPECT_EQ(left->BoundsRect(), TRect(0, 0, 50, 230));
}

TEST_F(LayoutTest, AutoSizedContainerFollowsItsVisibleChildren) {
  TTestForm* f = NewForm();
  auto* box = Add<TPanel>(f, 0, 0, 200, 10);
  // Without the outer bevel the expected height is just the sum of the children, 40 + 25 = 65.
  box->SetBevelOuter(bvNone);
  auto* a = new TPanel(f);
  a->SetParent(box);
  a->SetBounds(0, 0, 10, 40);
  a->SetAlign(alTop);
  auto* b = new TPanel(f);
  b->SetParent(box);
  b->SetBounds(0, 40, 10, 25);
  b->SetAlign(alTop);
  box->SetAutoSize(true);
  EXPECT_EQ(box->Height(), 65);
  EXPECT_EQ(box->Width(), 200);  // top-aligned children leave the width alone
  a->SetVisible(false);
  // The hidden child no longer counts: 65 - 40 = 25, and the second panel moves up into its place.
  EXPECT_EQ(box->Height(), 25);
  EXPECT_EQ(b->Top(), 0);
  a->SetVisible(true);
  EXPECT_EQ(box->Height(), 65);
}

TEST_F(LayoutTest, ScrollBoxScrollsChildrenAndBringsOneIntoView) {
  TTestForm* f = NewForm();
  f->SetClientSize(300, 300);
  auto* box = Add<TScrollBox>(f, 0, 0, 200, 100);
  box->SetBorderStyle(bsNone);
  box->VertScrollBar()->SetMargin(24);
  auto* near = new TPanel(f);
  near->SetParent(box);
  near->SetBounds(0, 0, 50, 20);
  auto* far = new TPanel(f);
  far->SetParent(box);
  far->SetBounds(0, 300, 50, 20);
  VclTest::ShowAndActivate(f);
  // The range is the lowest child's bottom edge, 300 + 20, plus the margin.
  EXPECT_EQ(box->VertScrollBar()->Range(), 320 + 24);  // the margin lies beyond the content
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  box->ScrollInView(far);
  // The far panel's bottom plus the margin reaches the bottom of the view.
  EXPECT_EQ(box->VertScrollBar()->Position(), 320 + 24 - box->ClientHeight());
  EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->MaxPosition());
  // Top() is measured from the visible area, so it changes with scrolling. With a client height of
  // 100 the position is 344 - 100 = 244, the far panel's top is 300 - 244 = 56, and 56 + 20 + 24 =
  // 100.
  EXPECT_EQ(far->Top() + far->Height() + 24, box->ClientHeight());
  EXPECT_EQ(near->Top(), -box->VertScrollBar()->Position());
  box->ScrollInView(near);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(near->Top(), 0);
  // Line scrolling through the scroll message.
  box->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->Increment());
  // A position beyond the end is cut to the maximum, not refused.
  box->VertScrollBar()->SetPosition(100000);
  EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->MaxPosition());
}

TEST_F(LayoutTest, AChildMovedInAScrollBoxIsReachedByItsBars) {
  TTestForm* f = NewForm();
  f->SetClientSize(300, 300);
  auto* box = Add<TScrollBox>(f, 0, 0, 200, 100);
  box->SetBorderStyle(bsNone);
  auto* button = new TPanel(f);
  button->SetParent(box);
  button->SetBounds(10, 40, 50, 20);
  VclTest::ShowAndActivate(f);
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
  // Moved below the view without a change of size (the buttons under a
  // sheet that grew): the bar appears and reaches it.
  button->SetTop(300);
  EXPECT_EQ(box->VertScrollBar()->Range(), 320);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  // Moved back: the bar goes.
  button->SetTop(40);
  // 40 + 20 = 60 fits into the box's height of 100, so no bar is needed.
  EXPECT_EQ(box->VertScrollBar()->Range(), 60);
  EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
  // Sideways alike.
  button->SetLeft(400);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 450);
  EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
}

}  // namespace

namespace {

TEST_F(LayoutTest, HidingAChildWithAWindowHidesItAtOnce) {
  TTestForm* f = NewForm();
  auto* panel = Add<TPanel>(f, 10, 10, 50, 50);
  VclTest::ShowAndActivate(f);
  // The handle is taken once and used to the end, so hiding and showing must keep the same window.
  // No messages are processed in between, so the change must take effect within SetVisible itself.
  HWND h = panel->Handle();
  ASSERT_TRUE(IsWindowVisible(h));
  panel->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(h));
  panel->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(h));
}

}  // namespace
