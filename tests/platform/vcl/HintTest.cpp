// Hints: a control's Hint is its tooltip while ShowHint holds (its own, or
// its parent's through ParentShowHint) and the application shows hints.
#include "VclTestUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class HintTest : public VclFixture {
 protected:
  void TearDown() override {
    Application->ShowHint = true;
    VclFixture::TearDown();
  }
  // The tip shown after the pointer rested on the control's middle.
  static std::string TipOver(TControl* c) {
    VclTest::Hover(c, c->Width() / 2, c->Height() / 2);
    return VclTest::ShownHint().str();
  }
};

// A graphic control: it has no window, its parent's shows its tip.
class TSpot : public TGraphicControl {
 public:
  explicit TSpot(TComponent* owner) : TGraphicControl(owner) {}
};

TEST_F(HintTest, TheHintOfEachControlThatShowsItIsItsTooltip) {
  TTestForm* f = NewForm();
  auto* shown = Add<TProbe>(f, 10, 10, 80, 20);
  shown->Hint = "Uložit odhad";
  shown->ShowHint = true;
  auto* quiet = Add<TProbe>(f, 10, 40, 80, 20);
  quiet->Hint = "Neukazovat";
  auto* panel = Add<TPanel>(f, 150, 10, 200, 100);
  panel->ShowHint = true;
  // With ParentShowHint the panel's ShowHint is the child's.
  auto* inherits = Add<TProbe>(panel, 10, 10, 80, 20);
  inherits->Hint = "Z panelu";
  auto* own = Add<TProbe>(panel, 10, 40, 80, 20);
  own->Hint = "Vlastní";
  own->ParentShowHint = false;
  auto* spot = new TSpot(f);
  spot->SetParent(f);
  spot->SetBounds(10, 80, 40, 40);
  spot->Hint = "Nápověda|Text stavového řádku";
  spot->ShowHint = true;
  auto* disabled = Add<TProbe>(f, 10, 140, 80, 20);
  disabled->Hint = "Tisk";
  disabled->ShowHint = true;
  disabled->SetEnabled(false);
  VclTest::ShowAndActivate(f);

  EXPECT_EQ(TipOver(shown), "Uložit odhad");
  EXPECT_EQ(TipOver(inherits), "Z panelu");
  // The short part before "|".
  EXPECT_EQ(TipOver(spot), "Nápověda");
  // A command not available now still says what it does.
  EXPECT_EQ(TipOver(disabled), "Tisk");
  // Its own ShowHint off: no tip, also not the parent's; the tip of the
  // control the pointer left goes.
  EXPECT_EQ(TipOver(quiet), "");
  EXPECT_EQ(TipOver(shown), "Uložit odhad");
  EXPECT_EQ(TipOver(own), "");
  // The application's switch turns every tip off.
  Application->ShowHint = false;
  EXPECT_EQ(TipOver(shown), "");
}

}  // namespace
