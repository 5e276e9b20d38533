// The menu bar's keys given through the X server while a field refuses
// what was typed into it: the field's refusal box comes when the field
// loses the focus, also when a menu opened by its key takes the focus. No
// key ends the program; the typed characters reached the field.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <filesystem>

#include "VclTestUtil.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"
#include "support/XKeyScript.h"
#include "support/XSession.h"

namespace {

// A field that refuses its value whenever it loses the focus, as a field
// with a value the bank rejects does: a real box, then the focus back.
class TRefusedIdField : public TProbe {
 public:
  explicit TRefusedIdField(TComponent* owner) : TProbe(owner) { DlgCode = DLGC_WANTCHARS; }
  bool Refusing = true;
  int Refusals = 0;

 private:
  bool FInBox = false;

 public:
  void WndProc(TMessage& m) override {
    TProbe::WndProc(m);
    // (Not again for the focus its own box takes.)
    if (m.Msg == WM_KILLFOCUS && Refusing && !FInBox) {
      ++Refusals;
      FInBox = true;
      ShowMessageBox("Hash Id workflow není platný.", "Upozornění", MB_OK | MB_ICONWARNING);
      FInBox = false;
      SetFocus();
    }
  }
};

class XInputMenuKeys : public VclFixture {
 protected:
  void SetUp() override {
    VclFixture::SetUp();
    x = vestora_test::ThisProgramsSession();
    ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
    // The boxes are the real ones, on the screen.
    uiHook.Restore();
    realBoxes = vestora_test::ScopedHook(SetMessageBoxUI, nullptr);
  }
  void TearDown() override {
    realBoxes.Restore();
    VclFixture::TearDown();
  }
  static void Pump() { VclTest::ProcessMessages(); }
  TMenuItem* Item(TComponent* owner, TMenuItem* parent, const char* caption, int* clicks = nullptr) {
    auto* item = new TMenuItem(owner);
    item->Caption = caption;
    if (clicks) item->OnClick = [clicks](TObject*) { ++*clicks; };
    parent->Add(item);
    return item;
  }
  static bool BoxShown() { return vestora_test::XKeyScript::BoxShown(); }

  vestora_test::XSession* x = nullptr;
  vestora_test::ScopedHook realBoxes;
};

// The walk that ended the program: a value refused on Tab, its box, then
// Alt+V, Up, Escape, Alt+V, F10, Escape. "Výstup" and "Nápověda" share
// the V of their keys: Alt+V opens one or the other, never ends anything.
TEST_F(XInputMenuKeys, MenuKeysOverARefusedFieldNeverEndTheProgram) {
  TTestForm* f = NewForm();
  f->SetBounds(100, 100, 500, 300);
  auto* menu = new TMainMenu(f);
  int pdf = 0, help = 0;
  TMenuItem* output = Item(f, menu->Items(), "&Výstup");
  Item(f, output, "Výstup do P&DF ...", &pdf);
  TMenuItem* helpMenu = Item(f, menu->Items(), "Nápo&věda");
  Item(f, helpMenu, "&Nápověda pro Vestora", &help);
  auto* bar = new TMenuBar(f);
  bar->SetParent(f);
  bar->SetMenu(menu);
  auto* field = Add<TRefusedIdField>(f, 10, 60, 160, 24);
  auto* next = Add<TProbe>(f, 10, 100, 160, 24);
  (void)next;
  f->Show();
  QWidget* w = PeerWidget(f);
  ASSERT_NE(w, nullptr);
  vestora_test::XSession::Frame frame;
  ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(static_cast<unsigned long>(w->winId()), frame); }, Pump));
  field->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { field->SetFocus(); };
  const TPoint at = field->ClientToScreen(TPoint{20, 10});
  x->Click(at.x, at.y);
  ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump));
  ASSERT_TRUE(x->Type("HASH1"));
  ASSERT_TRUE(x->WaitFor([&] { return field->Chars() == "HASH1"; }, Pump)) << field->Chars();
  // Tab: the refusal box; then the menu keys while it is up and after it.
  auto keys = vestora_test::XKeyScript::Start(x, {"Tab", "box?", "alt+v", "Up", "Escape", "alt+v", "F10", "Escape",
                                                  "alt+v", "alt+v", "Escape", "Escape", "boxes!"});
  ASSERT_TRUE(x->WaitFor([&] { return keys->Done(); }, Pump, 60000)) << "the keys never ended";
  EXPECT_TRUE(keys->Failed().empty()) << keys->Failed().front();
  x->Settle(Pump);
  EXPECT_FALSE(BoxShown());
  EXPECT_GE(field->Refusals, 1);
  EXPECT_EQ(pdf, 0);
  EXPECT_EQ(help, 0);
  EXPECT_TRUE(f->Visible());
  // The field still takes what is typed, and the menu's key still opens
  // the menu and its item's key runs it.
  field->Refusing = false;
  x->Click(at.x, at.y);
  ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump));
  field->Log.clear();
  ASSERT_TRUE(x->Type("2"));
  ASSERT_TRUE(x->WaitFor([&] { return field->Chars() == "2"; }, Pump));
  ASSERT_TRUE(x->Key("alt+v"));
  x->Settle(Pump, 300);
  ASSERT_TRUE(x->Key("d"));
  x->Settle(Pump, 300);
  if (pdf == 0) {
    // Alt+V opened "Nápověda": its own item's key.
    ASSERT_TRUE(x->Key("n"));
    x->Settle(Pump, 300);
    EXPECT_EQ(help, 1);
  } else {
    EXPECT_EQ(pdf, 1);
  }
  const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
  std::filesystem::create_directories(screens);
  x->Screenshot(screens + "/x-menu-keys.png");
}

}  // namespace
