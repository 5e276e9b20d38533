// The keys that change a page: Ctrl+Tab and Ctrl+Page Down forward,
// Ctrl+Shift+Tab and Ctrl+Page Up back, from the tabs or from any field of
// a page (one that takes Tab for itself too); the focus goes on into the
// page shown; an inner page control steps first and hands the key on at its
// last page.
#include "VclTestUtil.h"
#include "platform/vcl/ComCtrls.h"

namespace {

using PageKeysTest = VclFixture;

// A field that takes Tab, arrows and characters for itself, as the
// library's data-bound fields do.
class TField : public TProbe {
 public:
  explicit TField(TComponent* owner) : TProbe(owner) { DlgCode = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS; }
};

struct TKeyPages {
  TPageControl* pc;
  std::vector<TTabSheet*> sheets;
  std::vector<TField*> fields;
};

TKeyPages MakeKeyPages(TComponent* owner, TWinControl* parent, int count, const TRect& bounds) {
  TKeyPages p;
  p.pc = new TPageControl(owner);
  p.pc->SetParent(parent);
  p.pc->SetBoundsRect(bounds);
  for (int i = 0; i < count; ++i) {
    auto* sheet = new TTabSheet(owner);
    sheet->SetPageControl(p.pc);
    sheet->SetCaption(AnsiString("Strana ") + AnsiString(std::to_string(i + 1).c_str()));
    auto* field = new TField(owner);
    field->SetParent(sheet);
    field->SetBounds(10, 10, 80, 20);
    p.sheets.push_back(sheet);
    p.fields.push_back(field);
  }
  return p;
}

TEST_F(PageKeysTest, CtrlTabAndCtrlPageDownChangeThePageFromAField) {
  TTestForm* f = NewForm();
  TKeyPages p = MakeKeyPages(f, f, 3, TRect(10, 10, 380, 250));
  VclTest::ShowAndActivate(f);
  p.fields[0]->SetFocus();
  VclTest::ProcessMessages();
  ASSERT_TRUE(p.fields[0]->Focused());
  p.fields[0]->Log.clear();

  struct Step {
    Word key;
    TShiftState shift;
    int page;
  } steps[] = {
      {VK_TAB, TShiftState{ssCtrl}, 1},           {VK_NEXT, TShiftState{ssCtrl}, 2},
      {VK_TAB, TShiftState{ssCtrl}, 0},  // round from the last to the first
      {VK_PRIOR, TShiftState{ssCtrl}, 2},          {VK_TAB, TShiftState{ssCtrl, ssShift}, 1},
      {VK_PRIOR, TShiftState{ssCtrl}, 0},
  };
  for (const Step& s : steps) {
    VclTest::PressKey(s.key, s.shift);
    VclTest::ProcessMessages();
    EXPECT_EQ(p.pc->ActivePageIndex(), s.page) << "key " << s.key;
    // The focus went on into the page shown.
    EXPECT_TRUE(p.fields[static_cast<size_t>(s.page)]->Focused()) << "key " << s.key;
  }
  // The field never saw the keys as its own Tab.
  EXPECT_EQ(p.fields[0]->Count(WM_KEYDOWN), 0);
}

TEST_F(PageKeysTest, OnTheTabsTheFocusStaysThere) {
  TTestForm* f = NewForm();
  TKeyPages p = MakeKeyPages(f, f, 2, TRect(10, 10, 380, 250));
  VclTest::ShowAndActivate(f);
  p.pc->SetFocus();
  VclTest::ProcessMessages();
  VclTest::PressKey(VK_NEXT, TShiftState{ssCtrl});
  EXPECT_EQ(p.pc->ActivePageIndex(), 1);
  EXPECT_TRUE(p.pc->Focused());
  // A refused change keeps the page, and the key is taken all the same.
  p.pc->OnChanging = [](TObject*, bool& allow) { allow = false; };
  VclTest::PressKey(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(p.pc->ActivePageIndex(), 1);
  EXPECT_TRUE(p.pc->Focused());
}

TEST_F(PageKeysTest, FromAButtonBelowThePagesTheFormsPagesChange) {
  TTestForm* f = NewForm();
  TKeyPages p = MakeKeyPages(f, f, 2, TRect(10, 10, 380, 220));
  auto* ok = Add<TProbe>(f, 10, 240, 80, 24);
  VclTest::ShowAndActivate(f);
  ok->SetFocus();
  VclTest::ProcessMessages();
  VclTest::PressKey(VK_NEXT, TShiftState{ssCtrl});
  EXPECT_EQ(p.pc->ActivePageIndex(), 1);
  // The focus stays where it was.
  EXPECT_TRUE(ok->Focused());
  VclTest::PressKey(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(p.pc->ActivePageIndex(), 0);
}

TEST_F(PageKeysTest, AnInnerPageControlStepsFirstAndHandsOnAtItsEnd) {
  TTestForm* f = NewForm();
  f->SetBounds(50, 50, 600, 500);
  TKeyPages outer = MakeKeyPages(f, f, 2, TRect(10, 10, 580, 460));
  TKeyPages inner = MakeKeyPages(f, outer.sheets[0], 2, TRect(10, 40, 400, 300));
  VclTest::ShowAndActivate(f);
  inner.fields[0]->SetFocus();
  VclTest::ProcessMessages();
  ASSERT_TRUE(inner.fields[0]->Focused());
  VclTest::PressKey(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(inner.pc->ActivePageIndex(), 1);
  EXPECT_EQ(outer.pc->ActivePageIndex(), 0);
  // The inner one's last page: the outer one goes on.
  VclTest::PressKey(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(inner.pc->ActivePageIndex(), 1);
  EXPECT_EQ(outer.pc->ActivePageIndex(), 1);
  EXPECT_TRUE(outer.fields[1]->Focused());
}

}  // namespace
