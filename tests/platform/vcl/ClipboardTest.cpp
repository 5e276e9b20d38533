// The clipboard with registered formats, and a few small services.
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/QtBridge.h"
#include "VclTestUtil.h"

namespace {

using ClipboardTest = VclFixture;

TEST_F(ClipboardTest, RegisteredFormatsKeepTheirBytesApartFromText)
{
    UINT object = RegisterClipboardFormat("TarnelDObject");
    // Registered formats are numbered from 0xC000 up, clear of the predefined ones such as
    // CF_TEXT. The same name gives the same number again, and an empty name gives 0.
    EXPECT_GE(object, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("TarnelDObject"), object);
    EXPECT_NE(RegisterClipboardFormat("TarnelObject"), object);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    // The zero in the second place would cut a C string down to "K", so the length 4 has to travel
    // with the bytes, both here and in the expected string.
    const char bytes[] = {'K', 0, 'a', '\xE8'};
    Clipboard()->SetBuffer(object, bytes, 4);
    EXPECT_TRUE(IsClipboardFormatAvailable(object));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Clipboard()->GetBuffer(object), std::string(bytes, 4));
    // Setting text replaces the whole content, so the registered format is gone afterwards.
    Clipboard()->SetAsText("Cena: 1 250 Kč");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_FALSE(Clipboard()->HasFormat(object));
    EXPECT_EQ(Clipboard()->AsText(), "Cena: 1 250 Kč");
}

TEST_F(ClipboardTest, PostedKeysGoThroughTheDialogKeyStep)
{
    TTestForm* f = NewForm();
    auto* a = Add<TProbe>(f, 10, 10, 50, 20);
    auto* b = Add<TProbe>(f, 10, 40, 50, 20);
    VclTest::ShowAndActivate(f);
    a->SetFocus();
    // A posted Tab to a control that does not want it moves the focus, as
    // a typed one does.
    PostMessage(a->Handle(), WM_KEYDOWN, VK_TAB, 0);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), b);
    // The Tab is used up before it is dispatched: the control that had the focus never sees the
    // key.
    EXPECT_EQ(a->Count(WM_KEYDOWN), 0);
}

TEST_F(ClipboardTest, CaptionFollowsTheNameUntilItIsChanged)
{
    TTestForm* f = NewForm();
    auto* p = Add<TProbe>(f, 0, 0, 10, 10);
    p->SetName("Panel1");
    EXPECT_EQ(p->Caption(), "Panel1");
    p->SetName("Panel2");
    EXPECT_EQ(p->Caption(), "Panel2");
    // A caption that differs from the name cuts the tie, and later renames leave it alone.
    p->SetCaption("Vlastní");
    p->SetName("Panel3");
    EXPECT_EQ(p->Caption(), "Vlastní");
}

TEST_F(ClipboardTest, NumbersPrintWithAPointWhateverTheUsersLocale)
{
    EnsureQtApplication();
    // 12.375 is exact in binary, so the rounding to 12.38 doesn't hang on a representation error.
    EXPECT_EQ(AnsiString::Format("%.2f", 12.375), "12.38");
}

}  // namespace
