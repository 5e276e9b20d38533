// Labels, memos and shape groups.
#include "ControlsFixture.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaShape.h"

namespace {

using StaticControlsTest = ControlsFixture;

// Drives labels, memos and shapes through their public setters and checks the resulting text,
// size, colour or line list, reading it either from the control or from a recorded paint. Labels
// get their text from a bound data item when GetData runs, so the reference and the decimal places
// are set before that call. Paint checks use a fresh recording context for each state. Shape group
// settings are static and outlive a form, so the shape test sets plain values again at its end.
TEST_F(StaticControlsTest, LabelShowsItsItemByType)
{
    auto data = NewData();
    SetPendingFormData(data.get(), nullptr);
    TKaForm* f = NewForm();
    auto* l = new TKaLabel(f);
    l->SetParent(f);
    // The places only set the rounding, while two digits are shown in each decimal row: 12.375 at
    // 0 places becomes 12 and reads 12,00, and 12.3456 at 3 places becomes 12.346 and reads 12,35.
    // Integer rows ignore the places, and their largest values check that nothing turns negative.
    struct Case {
        const char* path;
        std::function<void()> set;
        Word places;
        const char* want;
    } cases[] = {
        {"Cena", [&] { data->SetDouble("Cena", 12.375); }, 2, "12,38"},
        {"Cena", [&] { data->SetDouble("Cena", 12.375); }, 0, "12,00"},
        {"Cena", [&] { data->SetDouble("Cena", 12.3456); }, 3, "12,35"},
        {"Pocet", [&] { data->SetWord("Pocet", 65535); }, 2, "65535"},
        {"Velky", [&] { data->SetDword("Velky", 4294967295u); }, 2, "4294967295"},
        {"Stav", [&] { data->SetByte("Stav", 7); }, 2, "7"},
        {"Jmeno", [&] { data->SetString("Jmeno", "Kraj:"); }, 2, "Kraj:"},
    };
    for (const Case& c : cases) {
        c.set();
        l->SetReference(c.path);
        l->RefDoubleDecPlaces = c.places;
        l->GetData();
        EXPECT_EQ(l->Text(), c.want) << c.path << " " << c.places;
    }
    // A Bool item leaves the design text.
    l->SetText("Návrh");
    l->SetReference("Flag");
    l->GetData();
    EXPECT_EQ(l->Text(), "Návrh");
    l->HandleNeeded();
    EXPECT_EQ(l->Tag, KIND_LABEL);
}

TEST_F(StaticControlsTest, LabelConstructionFollowsTheScreen)
{
    TKaForm* f = NewForm();
    auto* l = new TKaLabel(f);
    EXPECT_EQ(l->Width(), 120);
    // The height scales with the screen and the width does not: at 120 pixels per inch the height
    // is 120 * 20 / 96 = 25.
    EXPECT_EQ(l->Height(), Screen->PixelsPerInch() * 20 / 96);
    EXPECT_EQ(l->Font()->Size(), 10);
    EXPECT_TRUE(l->TabStop());
    EXPECT_EQ(l->RefDoubleDecPlaces, 2);
    EXPECT_TRUE(l->ParentColor());
}

TEST_F(StaticControlsTest, AutoWidthFitsTheTextAndFiresOncePerChange)
{
    TKaForm* f = NewForm();
    auto* l = new TKaLabel(f);
    l->SetParent(f);
    l->SetAutoWidth(true);
    int fired = 0;
    DWORD width = 0;
    l->OnAutoWidth = [&](TObject*, DWORD w) {
        ++fired;
        width = w;
    };
    l->SetText("Obec:");
    // The 6 extra pixels leave 3 on each side, which matches the left offset of 3 at which the
    // text is drawn.
    int want = l->Canvas()->TextWidth("Obec:") + 6;
    EXPECT_EQ(l->Width(), want);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(width, static_cast<DWORD>(want));
    // Setting the same text again and painting both leave the width as it is, so the count must
    // stay at 1.
    l->SetText("Obec:");
    TRecordingDC dc;
    l->PaintTo(dc.Handle(), 0, 0);
    EXPECT_EQ(fired, 1);
}

TEST_F(StaticControlsTest, DisabledLabelGreysItsTextButKeepsItsColour)
{
    TKaForm* f = NewForm();
    auto* l = new TKaLabel(f);
    l->SetParent(f);
    l->SetText("Šedý");
    l->Font()->SetColor(clNavy);
    TRecordingDC on;
    l->PaintTo(on.Handle(), 0, 0);
    ASSERT_NE(on.FindText("Šedý"), nullptr);
    EXPECT_EQ(on.FindText("Šedý")->TextColor, clNavy);
    EXPECT_EQ(on.FindText("Šedý")->Rect.left, 3);
    EXPECT_EQ(on.FindText("Šedý")->Rect.top, 3);
    l->SetEnabled(false);
    TRecordingDC off;
    l->PaintTo(off.Handle(), 0, 0);
    ASSERT_NE(off.FindText("Šedý"), nullptr);
    EXPECT_EQ(off.FindText("Šedý")->TextColor, clGrayText);
    // Grey is chosen while painting. The font keeps navy, so enabling the label again needs no
    // saved colour.
    EXPECT_EQ(l->Font()->Color(), clNavy);
    EXPECT_FALSE(l->Enabled());
}

TEST_F(StaticControlsTest, MemoJoinsWrapsReplacesAndClips)
{
    TKaForm* f = NewForm();
    auto* m = new TKaMemo(f);
    m->SetParent(f);
    m->SetBounds(0, 0, 300, 40);
    EXPECT_EQ(m->Tag, KIND_MEMO);
    m->Lines()->Add("abc");
    m->Lines()->Add("def");
    m->SetAutoWrap(true);
    TRecordingDC wrapped;
    m->PaintTo(wrapped.Handle(), 0, 0);
    // Wrapping joins the lines with nothing between them, so abc and def become one run of text.
    EXPECT_EQ(wrapped.Texts(), (std::vector<AnsiString>{"abcdef"}));
    m->SetAutoWrap(false);
    m->Lines()->Add("ghi");
    // Three lines are present here. Setting the text replaces them all rather than adding a
    // fourth.
    m->SetText("jediný řádek");
    ASSERT_EQ(m->Lines()->Count(), 1);
    EXPECT_EQ(m->Lines()->Get(0), "jediný řádek");
    // More lines than fit: those below the bottom edge are not drawn.
    for (int i = 0; i < 10; ++i) m->Lines()->Add("řádek " + AnsiString(i));
    TRecordingDC clipped;
    m->PaintTo(clipped.Handle(), 0, 0);
    int lineHeight = clipped.TextMetrics().tmHeight;
    // This is 39 divided by the line height, rounded up, so a line that is only partly visible
    // still counts. With a height of 16 it gives 54 / 16 = 3.
    EXPECT_EQ(static_cast<int>(clipped.Texts().size()), (40 - 1 + lineHeight - 1) / lineHeight);
}

TEST_F(StaticControlsTest, ShapeGroupsRecolourEveryShapeOfTheGroup)
{
    // Two forms are used because a group reaches its shapes whichever form owns them.
    TKaForm* f1 = NewForm();
    TKaForm* f2 = NewForm();
    auto* s1 = new TKaShape(f1);
    s1->SetShapeGroup(1);
    auto* s2 = new TKaShape(f2);
    s2->SetShapeGroup(1);
    auto* other = new TKaShape(f2);
    other->SetShapeGroup(2);
    auto* loose = new TKaShape(f1);
    loose->Brush()->SetColor(clAqua);
    TKaShape::ChangeBrushColor(1, clRed);
    EXPECT_EQ(s1->Brush()->Color(), clRed);
    EXPECT_EQ(s2->Brush()->Color(), clRed);
    EXPECT_NE(other->Brush()->Color(), clRed);
    EXPECT_EQ(loose->Group(), -1);
    // A shape without a group reports -1, yet -1 does not address such shapes as a group, so the
    // aqua brush stays.
    TKaShape::ChangeBrushColor(-1, clLime);
    EXPECT_EQ(loose->Brush()->Color(), clAqua);
    // A shape loaded later with the group takes the group's colour over its own.
    class TShapeForm : public TKaForm {
    public:
        explicit TShapeForm(TComponent* o) : TKaForm(o)
        {
            Shape = new TKaShape(this);
            Shape->SetShapeGroup(1);
            // Yellow is assigned after the group, so the red expected below has to win over a
            // later assignment, not just over a default.
            Shape->Brush()->SetColor(clYellow);
        }
        TKaShape* Shape;
    };
    auto* f3 = NewForm<TShapeForm>();
    EXPECT_EQ(f3->Shape->Brush()->Color(), clRed);
    // Group numbers above 9 are 9.
    s1->SetShapeGroup(12);
    EXPECT_EQ(s1->Group(), 9);
    TKaShape::ChangePenColor(15, clBlue);
    EXPECT_EQ(TKaShape::PenColorGroups[9], clBlue);
    EXPECT_EQ(s1->Pen()->Color(), clBlue);
    // A destroyed shape is no longer reached.
    delete s2;
    // The first shape has moved to group 9 and the second is deleted, so the form's shape is the
    // one left in group 1.
    TKaShape::ChangeBrushStyle(1, bsClear);
    EXPECT_EQ(f3->Shape->Brush()->Style(), bsClear);
    TKaShape::ChangeBrushColor(1, 0);
    TKaShape::ChangeBrushStyle(1, bsSolid);
    TKaShape::ChangePenColor(9, 0);
}

}  // namespace
