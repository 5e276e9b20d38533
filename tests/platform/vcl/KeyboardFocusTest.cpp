// Keyboard and focus translation: the Win32 order of key messages, dialog
// keys, Tab navigation by tab order, focus messages naming the other window,
// OnEnter/OnExit and the form's active control.
#include "VclTestUtil.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/TreeView.h"

namespace {

using KeyboardFocusTest = VclFixture;

// The log must hold exactly three messages: the Shift that goes with the key adds none of its own.
// Shift also makes the character a capital; the same kind of press without it gives "b" in a later
// test.
TEST_F(KeyboardFocusTest, KeyPressGivesKeyDownThenCharThenKeyUp) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  // Taking the focus is logged too, so the log is emptied before the key is pressed.
  p->Log.clear();
  VclTest::PressKey('A', TShiftState{ssShift});
  ASSERT_EQ(p->Log.size(), 3u);
  EXPECT_EQ(p->Log[0].Msg, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(p->Log[0].WParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(p->Log[1].Msg, static_cast<UINT>(WM_CHAR));
  EXPECT_EQ(p->Log[1].WParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(p->Log[2].Msg, static_cast<UINT>(WM_KEYUP));
  // Bit 31 of LParam is the transition state, which Windows sets for a key being released.
  EXPECT_TRUE(p->Log[2].LParam & (1 << 31));
}

TEST_F(KeyboardFocusTest, ControlCharactersAreThoseOfWindows) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  // The probe asks for every kind of key here; without DLGC_WANTTAB the Tab case would move the
  // focus and give no character.
  p->DlgCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTARROWS;
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  struct Case {
    Word key;
    TShiftState shift;
    // Ctrl with a letter gives the letter's place in the alphabet: V is the 22nd, hence 0x16. Ctrl
    // also turns Enter's carriage return into a line feed.
    char ch;
  } cases[] = {{VK_RETURN, {}, '\r'}, {VK_RETURN, {ssCtrl}, '\n'}, {VK_ESCAPE, {}, '\x1b'},
               {VK_BACK, {}, '\b'},   {'V', {ssCtrl}, '\x16'},      {VK_TAB, {}, '\t'}};
  for (const Case& c : cases) {
    p->Log.clear();
    VclTest::PressKey(c.key, c.shift);
    EXPECT_EQ(p->Chars(), std::string(1, c.ch)) << "key " << c.key;
  }
}

TEST_F(KeyboardFocusTest, CtrlStateIsReadableWhileTheKeyIsHandled) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  // Both start at the opposite of what is expected, so the test also fails if the handler never
  // runs.
  bool ctrl = false, shift = true;
  p->OnKeyDown = [&](TObject*, Word&, TShiftState s) {
    // GetKeyState sets the high bit of its short result while the key is down, which makes it
    // negative.
    ctrl = GetKeyState(VK_CONTROL) < 0;
    shift = s.Contains(ssShift);
  };
  VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_TRUE(ctrl);
  EXPECT_FALSE(shift);
}

TEST_F(KeyboardFocusTest, ConsumedKeyDownStillTypesItsCharacter) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  // Setting the key to 0 ends only the handling of the key-down; the WM_CHAR that follows is
  // separate and still arrives.
  p->OnKeyDown = [](TObject*, Word& key, TShiftState) { key = 0; };
  p->Log.clear();
  VclTest::PressKey('B');
  EXPECT_EQ(p->Chars(), "b");
}

TEST_F(KeyboardFocusTest, TabMovesByTabOrderUnlessTheControlWantsIt) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  auto* b = Add<TProbe>(f, 10, 40, 50, 20);
  auto* c = Add<TProbe>(f, 10, 70, 50, 20);
  // Created in the order a, b, c; moving c to place 0 pushes the other two back by one. The order
  // is a ring: Tab on b, the last, goes to c, and Shift+Tab on c goes back to b.
  c->SetTabOrder(0);  // c, a, b
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  EXPECT_EQ(VclTest::FocusedControl(), a);
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(VclTest::FocusedControl(), b);
  EXPECT_EQ(b->Count(WM_KEYDOWN), 0);  // a dialog key, not the control's
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(VclTest::FocusedControl(), c);
  VclTest::PressKey(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(VclTest::FocusedControl(), b);
  // A control that wants Tab gets it and keeps the focus.
  b->DlgCode = DLGC_WANTTAB;
  b->Log.clear();
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(VclTest::FocusedControl(), b);
  ASSERT_NE(b->Last(WM_KEYDOWN), nullptr);
  EXPECT_EQ(b->Last(WM_KEYDOWN)->WParam, static_cast<WPARAM>(VK_TAB));
  // Disabled and hidden controls are skipped.
  c->SetEnabled(false);
  // Without the wish for Tab taken back, b would keep the key and the focus would not move at all.
  b->DlgCode = 0;
  // From b the ring leads to c, which is disabled, so the search goes on to a.
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(VclTest::FocusedControl(), a);
}

TEST_F(KeyboardFocusTest, FocusMessagesNameTheOtherWindowAndEnterExitFollow) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  auto* b = Add<TProbe>(f, 10, 40, 50, 20);
  std::vector<std::string> events;
  a->OnEnter = [&](TObject*) { events.push_back("enter a"); };
  a->OnExit = [&](TObject*) { events.push_back("exit a"); };
  b->OnEnter = [&](TObject*) { events.push_back("enter b"); };
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  b->SetFocus();
  ASSERT_NE(a->Last(WM_KILLFOCUS), nullptr);
  // Each focus message carries the other side's window: WM_KILLFOCUS the one that gains the focus,
  // WM_SETFOCUS the one that lost it.
  EXPECT_EQ(reinterpret_cast<HWND>(a->Last(WM_KILLFOCUS)->WParam), b->Handle());
  ASSERT_NE(b->Last(WM_SETFOCUS), nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(b->Last(WM_SETFOCUS)->WParam), a->Handle());
  // Exactly one "enter a" is allowed, whether a got the focus when the form was shown or from
  // SetFocus. The exit of the old control comes before the enter of the new one.
  EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
  EXPECT_EQ(f->ActiveControl(), b);
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(a->Focused());
  EXPECT_EQ(GetFocus(), b->Handle());
  EXPECT_EQ(Screen->ActiveControl(), b);
}

// A click reaches the control as a message and as OnClick, but moves no focus by itself; a control
// that wants the focus on a click has to take it.
TEST_F(KeyboardFocusTest, ClickOnAFocusableCustomControlDoesNotStealFocus) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  auto* b = Add<TProbe>(f, 10, 40, 50, 20);
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  VclTest::Click(b, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->Count(WM_LBUTTONDOWN), 1);
  // The position counts from the control's own corner: 5, 5 here, though the same point is 15, 45
  // in the form.
  EXPECT_EQ(GET_X_LPARAM(b->Last(WM_LBUTTONDOWN)->LParam), 5);
  EXPECT_EQ(GET_Y_LPARAM(b->Last(WM_LBUTTONDOWN)->LParam), 5);
  EXPECT_EQ(VclTest::FocusedControl(), a);
}

TEST_F(KeyboardFocusTest, ControlWithoutAParentWindowCannotTakeTheFocus) {
  // With neither owner nor parent the probe has nothing to make its window in, so even asking for
  // the handle throws.
  TProbe lonely(nullptr);
  EXPECT_FALSE(lonely.CanFocus());
  EXPECT_THROW(lonely.SetFocus(), EInvalidOperation);
  EXPECT_THROW(lonely.Handle(), EInvalidOperation);
  // Checked after the failed Handle call, which must not leave a half-made window behind.
  EXPECT_FALSE(lonely.HandleAllocated());
  EXPECT_FALSE(lonely.Focused());
}

TEST_F(KeyboardFocusTest, HiddenOrDisabledControlRefusesTheFocus) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  a->SetVisible(false);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  // Shown again first, so that being disabled is the only reason left for the refusal.
  a->SetVisible(true);
  a->SetEnabled(false);
  EXPECT_FALSE(a->CanFocus());
}

// A control disabled when its window was made has its window enabled with
// it (and takes the focus then); disabled later, its window is disabled too.
TEST_F(KeyboardFocusTest, AControlMadeDisabledHasItsWindowEnabledWithIt) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  auto* b = Add<TProbe>(f, 10, 40, 50, 20);
  b->SetEnabled(false);
  // The windows exist from here on, so b's is made while b is already disabled.
  VclTest::ShowAndActivate(f);
  EXPECT_FALSE(IsWindowEnabled(b->Handle()));
  b->SetEnabled(true);
  EXPECT_TRUE(IsWindowEnabled(b->Handle()));
  b->SetFocus();
  EXPECT_EQ(VclTest::FocusedControl(), b);
  // The focus leaves b first, so b is disabled without holding it.
  a->SetFocus();
  b->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(b->Handle()));
  // Disabling b must touch its own window only, not that of its neighbour.
  EXPECT_TRUE(IsWindowEnabled(a->Handle()));
}

TEST_F(KeyboardFocusTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  f->KeyPreview = true;
  // With KeyPreview the form's handler runs before the control's. A key it sets to 0 is used up,
  // so F5 stops here and F6 goes on to the control.
  f->OnKeyDown = [](TObject*, Word& key, TShiftState) {
    if (key == VK_F5) key = 0;
  };
  a->Log.clear();
  VclTest::PressKey(VK_F5);
  VclTest::PressKey(VK_F6);
  ASSERT_EQ(a->Count(WM_KEYDOWN), 2);  // the message arrives; the form ate F5 in its handler
  int f5Seen = 0;
  // Attached only now, so it watches just the one F5 pressed below; the two presses before were
  // counted from the message log.
  a->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    if (key == VK_F5) ++f5Seen;
  };
  VclTest::PressKey(VK_F5);
  EXPECT_EQ(f5Seen, 0);
}

TEST_F(KeyboardFocusTest, EscapeAndEnterGoToTheControlWhenNoButtonTakesThem) {
  TTestForm* f = NewForm();
  auto* a = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  a->Log.clear();
  VclTest::PressKey(VK_ESCAPE);
  VclTest::PressKey(VK_RETURN);
  // Both keys are offered as dialog keys first; nothing on this form answers, so they arrive as
  // ordinary key-downs.
  ASSERT_EQ(a->Count(WM_KEYDOWN), 2);
  // A form that answers the dialog key takes it away.
  int dialogKeys = 0;
  // Stands in for a button that reacts to Escape: it answers CM_DIALOGKEY with a result of 1,
  // which marks the key as handled. Other messages take the usual way through TProbe.
  class TGreedy : public TProbe {
   public:
    using TProbe::TProbe;
    int* Counter = nullptr;
    void WndProc(TMessage& m) override {
      if (m.Msg == CM_DIALOGKEY && m.WParam == VK_ESCAPE) {
        ++*Counter;
        m.Result = 1;
        return;
      }
      TProbe::WndProc(m);
    }
  };
  auto* g = Add<TGreedy>(f, 100, 10, 10, 10);
  // The counter must be set before Escape is pressed, as WndProc writes through the pointer
  // unchecked.
  g->Counter = &dialogKeys;
  g->SetTabStop(false);
  a->Log.clear();
  VclTest::PressKey(VK_ESCAPE);
  // g never had the focus, yet it was asked, and once only: dialog keys are offered to the form's
  // controls, not just to the focused one. Its answer keeps the key-down from a.
  EXPECT_EQ(dialogKeys, 1);
  EXPECT_EQ(a->Count(WM_KEYDOWN), 0);
}

}  // namespace

TEST_F(KeyboardFocusTest, ADeletedFocusedControlLeavesNoTraceInItsForm) {
  TTestForm* f = NewForm();
  auto* panel = Add<TProbe>(f, 0, 0, 200, 100);
  panel->ControlStyle << csAcceptsControls;
  auto* inner = Add<TProbe>(panel, 10, 10, 50, 20);
  auto* a = Add<TProbe>(f, 10, 120, 50, 20);
  auto* b = Add<TProbe>(f, 10, 150, 50, 20);
  VclTest::ShowAndActivate(f);
  a->SetFocus();
  ASSERT_EQ(f->ActiveControl(), a);
  delete a;
  // The form must not hold on to the deleted control, nor does it pick another one in its place.
  EXPECT_EQ(f->ActiveControl(), nullptr);
  std::vector<TWinControl*> order;
  f->GetTabOrderList(order);
  // The list must be rebuilt without a, and b must be in it once, neither lost nor doubled.
  EXPECT_EQ(std::count(order.begin(), order.end(), static_cast<TWinControl*>(b)), 1);
  EXPECT_EQ(order.size(), 3u);  // the panel, its child and b
  b->SetFocus();
  EXPECT_EQ(VclTest::FocusedControl(), b);
  // A container that goes takes its focused child's trace with it.
  inner->SetFocus();
  ASSERT_EQ(f->ActiveControl(), inner);
  // The focus is on the child, not on the panel itself, so the form has to notice that its active
  // control goes along with the container.
  delete panel;
  EXPECT_EQ(f->ActiveControl(), nullptr);
  b->SetFocus();
  EXPECT_EQ(VclTest::FocusedControl(), b);
  // b is the only control left, so Tab goes round the ring and ends on b again.
  VclTest::PressKey(VK_TAB);
  EXPECT_EQ(VclTest::FocusedControl(), b);
}

// Down could also be taken as a move to the next control. Each part therefore checks two things:
// the focus stays, and the selection moves by one.
TEST_F(KeyboardFocusTest, ListsTreesAndGridsKeepTheirArrowKeys) {
  TTestForm* f = NewForm();
  auto* list = Add<TListView>(f, 10, 10, 150, 80);
  for (int i = 0; i < 3; ++i) list->Items()->Add()->Caption = AnsiString::Format("Položka %d", i);
  auto* tree = Add<TTreeView>(f, 10, 100, 150, 80);
  TTreeNode* first = tree->Items()->AddChild(nullptr, "Kraj");
  TTreeNode* second = tree->Items()->AddChild(nullptr, "Okres");
  auto* grid = Add<TStringGrid>(f, 10, 190, 150, 80);
  grid->SetRowCount(3);
  auto* below = Add<TProbe>(f, 10, 280, 50, 20);
  (void)below;
  VclTest::ShowAndActivate(f);

  list->SetFocus();
  list->SetSelected(list->Items()->Item(0));
  // The selected and the focused item are set apart from each other; both are put on item 0 so
  // that Down has one clear start and lands on item 1.
  list->SetItemFocused(list->Items()->Item(0));
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(VclTest::FocusedControl(), list);
  EXPECT_EQ(list->Selected(), list->Items()->Item(1));

  tree->SetFocus();
  tree->SetSelected(first);
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(VclTest::FocusedControl(), tree);
  EXPECT_EQ(tree->Selected(), second);

  grid->SetFocus();
  // Row 0 of three is the start, so Down has a next row to go to.
  grid->SetRow(0);
  VclTest::PressKey(VK_DOWN);
  EXPECT_EQ(VclTest::FocusedControl(), grid);
  EXPECT_EQ(grid->Row(), 1);
}
