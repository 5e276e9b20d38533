// A window's colours reach the screen when they change, whichever changes
// first: the background or the font colour.
#include <QPalette>
#include <QWidget>

#include "VclTestUtil.h"

namespace {

using ColourTest = VclFixture;

TEST_F(ColourTest, AChangedBackgroundShowsAtOnce) {
  TTestForm* f = NewForm();
  auto* c = new TProbe(f);
  c->SetParent(f);
  c->SetBounds(10, 10, 100, 20);
  VclTest::ShowAndActivate(f);
  // Focus colours as a check box sets them: background, then text.
  c->SetColor(0xFF0000);
  c->Font()->SetColor(0xFFFFFF);
  EXPECT_EQ(c->Peer()->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(c->Peer()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  // Given back in the other order: text first, then the background.
  c->Font()->SetColor(0x000000);
  c->SetColor(0xC0C0C0);
  EXPECT_EQ(c->Peer()->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(c->Peer()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

}  // namespace
