// Forms: creation and loading, closing with its query and actions, modal
// forms, release, the main form and the application.
#include <QTimer>

#include "VclTestUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/WorkArea.h"
#include "support/LayoutCheck.h"
#include "support/ScopedHook.h"
#include "support/MainFormHook.h"

namespace {

using FormTest = VclFixture;

class TBuiltForm : public TForm {
 public:
  explicit TBuiltForm(TComponent* o) : TForm(o) {
    SetCaption("Zpráva");
    Inner = new TProbe(this);
    Inner->SetParent(this);
    SetVisible(true);
    OnCreate = [this](TObject*) { CreatedWhileLoading = IsLoading(); };
  }
  TProbe* Inner;
  bool CreatedWhileLoading = true;
};

TEST_F(FormTest, FormBuiltInItsConstructorLoadsAndShowsAfterIt) {
  auto* f = CreateComponent<TBuiltForm>(nullptr);
  forms.push_back(f);
  EXPECT_FALSE(f->IsLoading());
  EXPECT_FALSE(f->Inner->IsLoading());
  EXPECT_FALSE(f->CreatedWhileLoading);
  EXPECT_TRUE(f->Visible());
  ASSERT_TRUE(f->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_TRUE(IsWindowVisible(f->Inner->Handle()));
  EXPECT_EQ(f->Caption(), "Zpráva");
}

TEST_F(FormTest, CloseAsksTheQueryAndFollowsTheCloseAction) {
  TTestForm* f = NewForm();
  VclTest::ShowAndActivate(f);
  bool allow = false;
  int closes = 0;
  f->OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  TCloseAction action = caHide;
  f->OnClose = [&](TObject*, TCloseAction& a) {
    ++closes;
    a = action;
  };
  f->Close();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(closes, 0);
  allow = true;
  action = caNone;
  f->Close();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(closes, 1);
  action = caHide;
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
}

TEST_F(FormTest, CaFreeReleasesAfterPendingMessages) {
  TTestForm* f = NewForm();
  Forget(f);
  VclTest::ShowAndActivate(f);
  std::weak_ptr<int> alive = f->AliveToken();
  bool destroyed = false;
  f->OnDestroy = [&](TObject*) { destroyed = true; };
  f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
  f->Close();
  EXPECT_FALSE(alive.expired());  // not inside the handler that asked
  VclTest::ProcessMessages();
  EXPECT_TRUE(alive.expired());
  EXPECT_TRUE(destroyed);
}

TEST_F(FormTest, WindowManagerCloseGoesThroughWmClose) {
  TTestForm* f = NewForm();
  VclTest::ShowAndActivate(f);
  bool asked = false;
  f->OnCloseQuery = [&](TObject*, bool& can) {
    asked = true;
    can = false;
  };
  VclTest::CloseWindow(f);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(f->Visible());
}

TEST_F(FormTest, ClosingTheMainFormTerminatesTheApplication) {
  TTestForm* f = NewForm();
  vestora_test::ScopedHook mainForm = vestora_test::ScopedMainForm(f);
  VclTest::ShowAndActivate(f);
  f->Close();
  EXPECT_TRUE(Application->Terminated());
  mainForm.Restore();
}

TEST_F(FormTest, ShowModalRunsUntilModalResultAndTheQueryAgrees) {
  TTestForm* f = NewForm();
  int queries = 0;
  f->OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1; };
  QTimer::singleShot(0, [f] { f->SetModalResult(mrOk); });
  QTimer::singleShot(20, [f] { f->SetModalResult(mrOk); });
  int r = f->ShowModal();
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(queries, 2);
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(f->FormState.Contains(fsModal));
  // A visible form cannot be shown modally.
  f->Show();
  EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST_F(FormTest, CloseOfAModalFormSetsCancel) {
  TTestForm* f = NewForm();
  QTimer::singleShot(0, [f] { f->Close(); });
  EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(FormTest, ClientSizeExcludesTheBorderWidth) {
  TTestForm* f = NewForm();
  f->SetBorderWidth(5);
  f->SetClientSize(402, 64);
  EXPECT_EQ(f->Width(), 412);
  EXPECT_EQ(f->Height(), 74);
  auto* p = Add<TProbe>(f, 0, 0, 10, 10);
  VclTest::ShowAndActivate(f);
  TPoint origin = p->ClientToScreen(TPoint(0, 0));
  TPoint formOrigin = f->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(origin.x, formOrigin.x);
  TRect wr;
  GetWindowRect(p->Handle(), &wr);
  EXPECT_EQ(wr.left, formOrigin.x);
}

// A window opens inside the screen's work area with its frame: moved in
// where it would stand out, shrunk where it is larger; a window that fits
// stays where it was put. Without a display no work area is known.
TEST_F(FormTest, WindowsOpenInsideTheWorkArea) {
  struct Case {
    const char* what;
    TPosition position;
    int left, top, width, height;
    int expectLeft, expectTop, expectWidth, expectHeight;
  } cases[] = {
      // Work area (0, 40) - (1000, 740); a frame of 4 px, a title bar of 30.
      {"fits", poDesigned, 100, 120, 300, 200, 100, 120, 300, 200},
      {"past the right and bottom edges", poDesigned, 900, 600, 300, 200, 696, 536, 300, 200},
      {"above and left of the area", poDesigned, -50, 0, 300, 200, 4, 70, 300, 200},
      {"larger than the area", poDesigned, 0, 0, 1100, 800, 4, 70, 992, 666},
      {"centred on a screen larger than the area", poScreenCenter, 0, 0, 1020, 744, 4, 70, 992, 666},
  };
  const TRect area(0, 40, 1000, 740);
  // The override is off unless a test sets it.
  vestora_test::ScopedHook workArea([]() -> const TRect* { return nullptr; }, SetWorkAreaOverride, &area);
  for (const Case& c : cases) {
    TTestForm* f = NewForm();
    f->Position = c.position;
    f->SetBounds(c.left, c.top, c.width, c.height);
    f->Show();
    EXPECT_EQ(f->Left(), c.expectLeft) << c.what;
    EXPECT_EQ(f->Top(), c.expectTop) << c.what;
    EXPECT_EQ(f->Width(), c.expectWidth) << c.what;
    EXPECT_EQ(f->Height(), c.expectHeight) << c.what;
    f->Hide();
  }
  workArea.Restore();
  TTestForm* f = NewForm();
  f->SetBounds(900, 600, 300, 200);
  f->Show();
  EXPECT_EQ(f->Left(), 900) << "no display, no work area";
  EXPECT_EQ(f->Width(), 300);
}

// A window shrunk into a small work area keeps its panels at the size they
// were laid out for and scrolls over them: the control at the foot of its
// body panel and the buttons of its bottom panel stay in reach. Made large
// again, the window needs no scroll bar and the body fills it.
TEST_F(FormTest, AWindowShrunkIntoTheWorkAreaScrollsOverItsPanels) {
  TTestForm* f = NewForm();
  f->SetBorderStyle(bsSingle);
  f->SetClientSize(600, 400);
  auto* buttons = Add<TPanel>(f, 0, 360, 600, 40);
  buttons->SetAlign(alBottom);
  auto* ok = Add<TProbe>(buttons, 500, 8, 80, 24);
  ok->SetName("OK");
  auto* body = Add<TPanel>(f, 0, 0, 600, 360);
  body->SetAlign(alClient);
  auto* last = Add<TProbe>(body, 20, 320, 100, 24);
  last->SetName("Last");
  // Room for a client of about 200 px: the window is shrunk.
  const TRect area(0, 0, 1000, 240);
  SetWorkAreaOverride(&area);
  f->Show();
  SetWorkAreaOverride(nullptr);
  VclTest::ProcessMessages();
  ASSERT_LT(f->ClientHeight(), 300) << "the window was shrunk";
  EXPECT_EQ(body->Height(), 360);
  EXPECT_TRUE(f->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(layoutcheck::Lines(layoutcheck::Unreachable(f)), "");
  // Scrolled to its end, the buttons show inside the client.
  f->VertScrollBar()->SetPosition(f->VertScrollBar()->MaxPosition());
  VclTest::ProcessMessages();
  const TRect client = layoutcheck::ScreenClient(f);
  EXPECT_TRUE(layoutcheck::Inside(layoutcheck::ScreenBounds(ok), client))
      << layoutcheck::RectText(layoutcheck::ScreenBounds(ok)) << " in " << layoutcheck::RectText(client);
  f->VertScrollBar()->SetPosition(0);
  f->SetBounds(f->Left(), f->Top(), 760, 560);
  VclTest::ProcessMessages();
  EXPECT_FALSE(f->VertScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(f->HorzScrollBar()->IsScrollBarVisible());
  EXPECT_GT(f->ClientHeight(), 400);
  EXPECT_EQ(body->Height(), f->ClientHeight() - 40);
  EXPECT_EQ(body->Width(), f->ClientWidth());
}

TEST_F(FormTest, ActiveFormFollowsActivation) {
  TTestForm* a = NewForm();
  TTestForm* b = NewForm();
  int activations = 0;
  a->OnActivate = [&](TObject*) { ++activations; };
  VclTest::ShowAndActivate(a);
  EXPECT_EQ(Screen->ActiveForm(), a);
  EXPECT_TRUE(a->Active());
  VclTest::ShowAndActivate(b);
  EXPECT_EQ(Screen->ActiveForm(), b);
  EXPECT_FALSE(a->Active());
  VclTest::ShowAndActivate(a);
  EXPECT_EQ(activations, 2);
}

TEST_F(FormTest, ScreenCursorIsOverriddenAndRestored) {
  EXPECT_EQ(Screen->Cursor(), crDefault);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

}  // namespace

#include "platform/vcl/Placeholder.h"

namespace {

TEST_F(FormTest, PlaceholderMainWindowRunsUntilItIsClosed)
{
    vestora_test::ScopedHook mainForm = vestora_test::ScopedMainForm(nullptr);
    AnsiString caption;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TCustomForm* main = Application->MainForm();
        ASSERT_NE(main, nullptr);
        caption = main->Caption();
        shown = main->Visible();
        VclTest::CloseWindow(main);
    });
    char arg0[] = "Vestora";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(RunPlaceholderMainWindow(1, argv), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, "Vestora - Program pro oceňování nemovitostí");
    delete Application->MainForm();
    mainForm.Restore();
    Application->ClearTerminated();
}

}  // namespace
