// Messages: sent directly, posted through the queue, dispatched by message
// maps, and the exception barrier.
#include <stdexcept>

#include "VclTestUtil.h"

namespace {

using MessageTest = VclFixture;

// A control whose message map sends one message to OnMine and leaves the others to the base class
// named at the end of the map. The counters let a test tell which way a message went.
class TMapped : public TCustomControl {
 public:
  explicit TMapped(TComponent* o) : TCustomControl(o) {}
  int Hits = 0;
  WPARAM Seen = 0;
  void OnMine(TMessage& m) {
    ++Hits;
    Seen = m.WParam;
    // The result set here is what Perform returns to the sender.
    m.Result = 42;
  }
  BEGIN_MESSAGE_MAP
    VCL_MESSAGE_HANDLER(WM_USER + 5, TMessage, OnMine)
  END_MESSAGE_MAP(TCustomControl)
};

TEST_F(MessageTest, SendIsDirectAndPostRunsAfterTheCurrentMessage) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  HWND h = p->Handle();
  std::vector<std::string> order;
  // The handler posts first and sends second, so the sent message overtakes the posted one if
  // sending is direct.
  p->OnKeyDown = [&](TObject*, Word&, TShiftState) {
    order.push_back("key");
    PostMessage(h, WM_USER + 1, 7, 8);
    SendMessage(h, WM_USER + 2, 0, 0);
    order.push_back("after");
  };
  p->Watch.push_back(WM_USER + 2);
  p->SetFocus();
  VclTest::PressKey('A');
  // The sent message is in the log before the key handler ended; the posted
  // one not yet.
  EXPECT_EQ(p->Count(WM_USER + 2), 1);
  // This also needs PressKey to return without running the posted message; ProcessMessages below
  // delivers it.
  EXPECT_EQ(p->Count(WM_USER + 1), 0);
  VclTest::ProcessMessages();
  ASSERT_EQ(p->Count(WM_USER + 1), 1);
  EXPECT_EQ(p->Last(WM_USER + 1)->WParam, 7u);
  EXPECT_EQ(p->Last(WM_USER + 1)->LParam, 8);
  EXPECT_EQ(order, (std::vector<std::string>{"key", "after"}));
}

TEST_F(MessageTest, MessagesToInvalidOrDestroyedWindowsAreDropped) {
  EXPECT_EQ(PostMessage(nullptr, WM_USER, 0, 0), FALSE);
  EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(0x7777), WM_USER, 0, 0), 0);
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 0, 0, 10, 10);
  // The handle is kept on its own because the control is deleted below, and only the handle may be
  // used after that.
  HWND h = p->Handle();
  EXPECT_TRUE(IsWindow(h));
  // Posting succeeds while the window still exists; the window goes before the queue is run.
  EXPECT_EQ(PostMessage(h, WM_USER + 1, 0, 0), TRUE);
  delete p;
  EXPECT_FALSE(IsWindow(h));
  VclTest::ProcessMessages();  // the queued message finds no window: nothing happens
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 0);
}

TEST_F(MessageTest, RecreatedWindowGetsANewHandle) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 0, 0, 10, 10);
  HWND first = p->Handle();
  // The user data belongs to the window, not to the control: the 3 set here is gone after the
  // window is recreated, and the new one starts with 0.
  p->SetWindowUserData(3);
  p->RecreateWnd();
  EXPECT_NE(p->Handle(), first);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GetWindowLong(p->Handle(), GWL_USERDATA), 0);
}

TEST_F(MessageTest, MessageMapRoutesListedMessagesAndPassesTheRest) {
  TTestForm* f = NewForm();
  auto* m = Add<TMapped>(f, 0, 0, 10, 10);
  EXPECT_EQ(m->Perform(WM_USER + 5, 9, 0), 42);
  EXPECT_EQ(m->Hits, 1);
  EXPECT_EQ(m->Seen, 9u);
  // An unlisted message goes on to the base class, which leaves the result 0, and the hit count
  // stays at 1.
  EXPECT_EQ(m->Perform(WM_USER + 6, 0, 0), 0);
  EXPECT_EQ(m->Hits, 1);
}

// Each key press throws something different from the handler. If an exception got past the
// barrier, it would leave PressKey and end the test there.
TEST_F(MessageTest, ExceptionInAHandlerEndsAtTheApplicationNotInQt) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  std::vector<AnsiString> caught;
  Application->OnException = [&](TObject*, Exception* e) { caught.push_back(e->Message); };
  p->OnKeyDown = [](TObject*, Word&, TShiftState) { throw Exception("Chyba v obsluze"); };
  VclTest::PressKey('X');
  p->OnKeyDown = [](TObject*, Word&, TShiftState) { throw std::runtime_error("std"); };
  VclTest::PressKey('Y');
  // A thrown int carries no text, so the handler gets a general message instead.
  p->OnKeyDown = [](TObject*, Word&, TShiftState) { throw 5; };
  VclTest::PressKey('Z');
  // Abort ends the handler silently: four presses leave only three entries in the list.
  p->OnKeyDown = [](TObject*, Word&, TShiftState) { Abort(); };
  VclTest::PressKey('Q');
  ASSERT_EQ(caught.size(), 3u);
  EXPECT_EQ(caught[0], "Chyba v obsluze");
  EXPECT_EQ(caught[1], "std");
  EXPECT_EQ(caught[2], "Neznámá výjimka");
}

TEST_F(MessageTest, WithoutAHandlerTheFailureIsShownInABox) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 10, 10, 50, 20);
  VclTest::ShowAndActivate(f);
  p->SetFocus();
  Application->Title = "Vestora";
  // With no OnException set here, the message goes to a box, which the fixture records. The
  // application's title becomes the caption, and the text gains a full stop.
  p->OnKeyDown = [](TObject*, Word&, TShiftState) { throw Exception("Soubor nelze otevřít"); };
  VclTest::PressKey('X');
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, "Soubor nelze otevřít.");
  EXPECT_EQ(boxes.Boxes[0].Caption, "Vestora");
  EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(MessageTest, WindowLongKeepsUserDataAndStyle) {
  TTestForm* f = NewForm();
  auto* p = Add<TProbe>(f, 0, 0, 10, 10);
  HWND h = p->Handle();
  // SetWindowLong returns the previous value, which is 0 for a window whose user data was not set
  // yet.
  EXPECT_EQ(SetWindowLong(h, GWL_USERDATA, 3), 0);
  EXPECT_EQ(GetWindowLong(h, GWL_USERDATA), 3);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_TABSTOP);
  // The parent comes first and the child second; the swapped call must be false.
  EXPECT_TRUE(IsChild(f->Handle(), h));
  EXPECT_FALSE(IsChild(h, f->Handle()));
  EXPECT_EQ(GetParent(h), f->Handle());
}

// The quotient is rounded to the nearest whole number, with halves going away from zero: 7 * 1 / 2
// = 3.5 gives 4, and -3.5 gives -4. A zero divisor gives -1 instead of a division error.
TEST(MulDivTest, RoundsLikeWindows) {
  struct Case {
    int n, num, den, want;
  } cases[] = {{20, 120, 96, 25}, {20, 96, 96, 20}, {7, 1, 2, 4}, {-7, 1, 2, -4}, {5, 3, 0, -1}, {10, 144, 96, 15}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.want) << c.n << "*" << c.num << "/" << c.den;
}

}  // namespace
