// The page control, the progress bar, timers and pop-up menus.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "VclTestUtil.h"
#include "support/ScopedHook.h"

namespace {

using CommonControlsTest = VclFixture;

// Plain pointers for the tests' convenience; the form given to MakePages owns the controls, so
// copying this struct is harmless.
struct TPages {
  TPageControl* pc;
  TTabSheet* sheets[3];
};

TPages MakePages(TCustomForm* f) {
  TPages p;
  p.pc = new TPageControl(f);
  p.pc->SetParent(f);
  p.pc->SetBounds(10, 10, 300, 200);
  const char* names[] = {"První", "Druhá", "Třetí"};
  for (int i = 0; i < 3; ++i) {
    p.sheets[i] = new TTabSheet(f);
    // The form owns the sheet, but this call makes it a page. The order of the calls gives the
    // page indexes 0 to 2, and the first sheet ends up active.
    p.sheets[i]->SetPageControl(p.pc);
    p.sheets[i]->SetCaption(names[i]);
  }
  return p;
}

TEST_F(CommonControlsTest, ClickingATabAsksCanChangeAndSwitchesPages) {
  TTestForm* f = NewForm();
  TPages p = MakePages(f);
  VclTest::ShowAndActivate(f);
  EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
  EXPECT_TRUE(p.sheets[0]->Visible());
  EXPECT_FALSE(p.sheets[1]->Visible());
  bool allow = false;
  int changes = 0;
  // The handler reads allow by reference, so the same one refuses the first click and lets the
  // second through.
  p.pc->OnChanging = [&](TObject*, bool& a) { a = allow; };
  p.pc->OnChange = [&](TObject*) { ++changes; };
  TRect tab = p.pc->TabRect(1);
  VclTest::Click(p.pc, tab.left + 3, tab.top + 3);
  EXPECT_EQ(p.pc->ActivePageIndex(), 0);
  // A refused click still gives the page control the focus, which the arrow keys below depend on.
  EXPECT_TRUE(p.pc->Focused());
  allow = true;
  VclTest::Click(p.pc, tab.left + 3, tab.top + 3);
  EXPECT_EQ(p.pc->ActivePageIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(p.sheets[1]->Visible());
  EXPECT_FALSE(p.sheets[0]->Visible());
  // Keys walk the tabs, and stop at the ends.
  VclTest::PressKey(VK_RIGHT);
  EXPECT_EQ(p.pc->ActivePageIndex(), 2);
  VclTest::PressKey(VK_RIGHT);
  EXPECT_EQ(p.pc->ActivePageIndex(), 2);
  VclTest::PressKey(VK_LEFT);
  EXPECT_EQ(p.pc->ActivePageIndex(), 1);
  // The click counts one, Right from page 1 to 2 the second and Left back to 1 the third. The
  // Right pressed on the last page changes nothing and raises no event.
  EXPECT_EQ(changes, 3);
}

TEST_F(CommonControlsTest, HiddenTabsAreSkippedByTabIndex) {
  TTestForm* f = NewForm();
  TPages p = MakePages(f);
  p.sheets[1]->SetTabVisible(false);
  // Tab indexes count visible tabs only: with the middle sheet hidden the three sheets have 0, -1
  // and 1. Setting tab index 1 therefore picks the sheet whose page index is 2.
  EXPECT_EQ(p.sheets[2]->TabIndex(), 1);
  EXPECT_EQ(p.sheets[1]->TabIndex(), -1);
  p.pc->SetTabIndex(1);
  EXPECT_EQ(p.pc->ActivePage(), p.sheets[2]);
  EXPECT_EQ(p.pc->ActivePageIndex(), 2);
  // Hiding the active page moves the activity to the one sheet still visible.
  p.sheets[2]->SetTabVisible(false);
  EXPECT_EQ(p.pc->ActivePage(), p.sheets[0]);
}

TEST_F(CommonControlsTest, OwnerDrawnTabsAreDrawnByTheControl) {
  TTestForm* f = NewForm();
  TPages p = MakePages(f);
  p.pc->SetOwnerDraw(true);
  std::vector<std::pair<int, bool>> drawn;
  p.pc->OnDrawTab = [&](TPageControl*, int i, const TRect&, bool active) { drawn.emplace_back(i, active); };
  VclTest::ShowAndActivate(f);
  p.pc->Invalidate();
  p.pc->Update();
  VclTest::ProcessMessages();
  // More than one paint may have come in by now, so only a lower bound is checked, and then the
  // first entries, which belong to the first pass from the left.
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], std::make_pair(0, true));
  EXPECT_EQ(drawn[1], std::make_pair(1, false));
}

TEST_F(CommonControlsTest, ProgressBarKeepsItsPositionInRange) {
  TTestForm* f = NewForm();
  auto* bar = new TProgressBar(f);
  bar->SetParent(f);
  // No range is set here, so the default maximum of 100 applies and 150 is cut to it, as -5 is to
  // 0.
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetPosition(-5);
  EXPECT_EQ(bar->Position(), 0);
  // Set before the form is shown; the window must report the same value when asked by message.
  bar->SetPosition(40);
  VclTest::ShowAndActivate(f);
  EXPECT_EQ(SendMessage(bar->Handle(), PBM_GETPOS, 0, 0), 40);
}

TEST_F(CommonControlsTest, TimerFiresInTheLoopAndFailuresStayInside) {
  TTestForm* f = NewForm();
  auto* t = new TTimer(f);
  t->SetInterval(1);
  int ticks = 0;
  std::vector<AnsiString> caught;
  Application->OnException = [&](TObject*, Exception* e) { caught.push_back(e->Message); };
  t->OnTimer = [&](TObject*) {
    // The second tick throws. The loop has to catch it, hand it to OnException and let the timer
    // go on, or the third tick never comes.
    if (++ticks == 2) throw Exception("tik");
  };
  // The bound of 200 counts handled messages, so a stream of other messages can't keep the loop
  // going for good.
  for (int i = 0; i < 200 && ticks < 3; ++i) Application->HandleMessage();
  t->SetEnabled(false);
  EXPECT_GE(ticks, 3);
  ASSERT_EQ(caught.size(), 1u);
  EXPECT_EQ(caught[0], "tik");
}

TEST_F(CommonControlsTest, ContextMenuShowsThePopupMenuAndRunsTheChosenItem) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  auto* menu = new TPopupMenu(f);
  auto* a = new TMenuItem(menu);
  a->Caption = "Kopírovat";
  auto* sep = new TMenuItem(menu);
  sep->Caption = "-";
  auto* b = new TMenuItem(menu);
  b->Caption = "Vložit";
  menu->Items()->Add(a);
  menu->Items()->Add(sep);
  menu->Items()->Add(b);
  int clicked = 0;
  b->OnClick = [&](TObject*) { ++clicked; };
  p->SetPopupMenu(menu);
  TPoint where;
  TPopupMenu* shown = nullptr;
  // The tracker stands in for the pop-up on screen: it notes what it was asked to show and returns
  // the chosen item. Index 2 is "Vložit", as the separator takes index 1, and its OnClick must
  // then run.
  vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int x, int y) -> TMenuItem* {
    shown = m;
    where = TPoint(x, y);
    return m->Items()->Items(2);
  });
  VclTest::ShowAndActivate(f);
  VclTest::ContextMenu(p, 5, 6);
  hook.Restore();
  EXPECT_EQ(shown, menu);
  // The request is made in the control's own coordinates, while the tracker gets screen
  // coordinates.
  EXPECT_EQ(where, p->ClientToScreen(TPoint(5, 6)));
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(menu->PopupComponent, p);
  // A control without a menu hands the request to its parent.
  p->SetPopupMenu(nullptr);
  TWMContextMenu* seen = nullptr;
  (void)seen;
  int parentSaw = 0;
  f->OnContextPopup = [&](TObject*, TPoint, bool& handled) {
    ++parentSaw;
    // Marks the request as dealt with, so it ends at the form.
    handled = true;
  };
  VclTest::ContextMenu(p, 5, 6);
  EXPECT_EQ(parentSaw, 1);
}

TEST_F(CommonControlsTest, DestroyingTheMenuClearsTheReference) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  // Created without an owner, so the test alone decides when it goes; the control only refers to
  // it and must drop the pointer.
  auto* menu = new TPopupMenu(nullptr);
  p->SetPopupMenu(menu);
  delete menu;
  EXPECT_EQ(p->PopupMenu(), nullptr);
}

// A pop-up menu with nothing to offer opens nothing: the next click of the
// user goes where it is aimed instead of closing an empty menu.
// Pops the menu up and tells whether a pop-up came up meanwhile (one that
// did is closed, as the click of the user would close it).
bool PopupShown(TPopupMenu& menu)
{
    // The probe looks every 20 ms for a visible QMenu among the top-level windows and closes it,
    // which also lets a Popup that waits for its menu return. The watch lasts 300 ms from before
    // the call, so an empty menu always costs that full time.
    bool shown = false;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) {
                shown = true;
                w->close();
            }
    });
    probe.start();
    QTimer stop;
    // A single shot makes isActive() turn false once it has fired, and that ends the waiting loop
    // below.
    stop.setSingleShot(true);
    stop.start(300);
    QObject::connect(&stop, &QTimer::timeout, [&] { probe.stop(); });
    menu.Popup(10, 10);
    // A menu that returned at once leaves the probe nothing to see.
    while (stop.isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return shown;
}

TEST(PopupMenu, AnEmptyMenuOpensNothingAndAFilledOneOpens)
{
    // A running application (an earlier test may have ended it), the
    // toolkit's own pop-up, not a test's tracker, over a shown form.
    Application->ClearTerminated();
    // With no tracker set the real pop-up opens, which is what the probe looks for.
    vestora_test::ScopedHook noTracker(SetPopupTracker, nullptr);
    std::unique_ptr<TForm> form(CreateComponent<TForm>(static_cast<TComponent*>(nullptr)));
    form->SetBounds(0, 0, 300, 200);
    VclTest::ShowAndActivate(form.get());
    struct Case {
        int items;
        bool hidden;
        // Two hidden items must count as an empty menu; only the two visible ones open it.
        bool shown;
    } cases[] = {{0, false, false}, {2, true, false}, {2, false, true}};
    for (const Case& c : cases) {
        // Lives for one case only, and its items are created with it as their owner, so each case
        // starts from an empty menu.
        TPopupMenu menu(nullptr);
        for (int i = 0; i < c.items; ++i) {
            auto* item = new TMenuItem(&menu);
            item->Caption = "Položka";
            item->Visible = !c.hidden;
            menu.Items()->Add(item);
        }
        EXPECT_EQ(PopupShown(menu), c.shown) << c.items << " " << c.hidden;
    }
    noTracker.Restore();
}

}  // namespace
