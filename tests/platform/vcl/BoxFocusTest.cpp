// A box answered with Enter while the next keys are already on their way:
// the window system still addresses them to the box (it had the keyboard
// when they were typed), and the window the box was shown over gets the
// keyboard only once the window manager comes round to it. The keys go to
// the field the program gives the focus to after the box, as the user
// meant them.
#include "VclTestUtil.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

[[maybe_unused]] const bool kBoxFocusReadsQueuedInput = VclTest::ReadQueuedInput();

// A field that keeps the focus when its value is refused: leaving it shows
// the refusal box and takes the focus back, as the program's fields do.
class TRefusingField : public TProbe {
 public:
  explicit TRefusingField(TComponent* owner) : TProbe(owner) {}
  bool Refuse = true;
  int Refusals = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_KILLFOCUS && Refuse) {
      Refuse = false;
      ++Refusals;
      TProbe::WndProc(m);
      ShowMessageBox("Číslo odhadu musí mít tvar ...", "Upozornění", MB_OK | MB_ICONWARNING);
      if (CanFocus()) SetFocus();
      return;
    }
    TProbe::WndProc(m);
  }
};

class BoxFocusTest : public VclFixture {
 protected:
  void SetUp() override {
    VclFixture::SetUp();
    // The toolkit's own boxes, answered by keys.
    qtBoxes = vestora_test::ScopedHook(SetMessageBoxUI, nullptr);
  }
  void TearDown() override {
    qtBoxes.Restore();
    VclFixture::TearDown();
  }
  vestora_test::ScopedHook qtBoxes;
};

TEST_F(BoxFocusTest, KeysTypedRightAfterTheRefusalBoxReachTheFieldItNamed) {
  TTestForm* f = NewForm();
  auto* field = Add<TRefusingField>(f, 10, 10, 80, 20);
  auto* next = Add<TProbe>(f, 10, 40, 80, 20);
  VclTest::ShowAndActivate(f);
  field->SetFocus();
  VclTest::ProcessMessages();
  ASSERT_TRUE(field->Focused());
  field->Log.clear();
  // Once the box stands: Enter answers it, and "12" follows at once, all
  // addressed to the box as the display routes them.
  bool queued = false;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.OnTimer = [&](TObject*) {
    if (queued || field->Refusals == 0) return;
    queued = true;
    VclTest::QueueTypedTextToActiveWindow("\r12");
  };
  timer.SetEnabled(true);
  next->SetFocus();
  timer.SetEnabled(false);
  for (int i = 0; i < 10; ++i) VclTest::ProcessMessages();
  ASSERT_TRUE(queued);
  EXPECT_EQ(field->Refusals, 1);
  EXPECT_TRUE(field->Focused());
  EXPECT_EQ(field->Chars(), "12");
  EXPECT_EQ(next->Chars(), "");
  // The form the box was shown over is the active one again.
  EXPECT_TRUE(f->Active());
}

}  // namespace
