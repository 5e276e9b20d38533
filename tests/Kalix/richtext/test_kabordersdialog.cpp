/*
 * Drives the borders dialog and the colour button through real clicks and checks what reaches the
 * document or the data item. In the dialog tests a queued driver works on the open form while
 * Execute waits, and the paragraphs' border and shading are read after it returns. The colour
 * button has a fixture of its own, with a small form bound to one array element. Both fixtures put
 * the static colour dialog hook back when a test ends, since the helper that answers the dialog
 * overwrites it directly.
 */
#include "DialogFixture.h"

#include <QColorDialog>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaColorPickButton.h"
#include "platform/vcl/ColorDialog.h"
#include "support/ScopedHook.h"

using richedit::brdBetween;
using richedit::brdDouble;
using richedit::brdLeft;
using richedit::brdOn;
using richedit::brdRight;
using richedit::brdTop;
using richedit::TBorder;

namespace {

// The entry with a null name ends the list.
DataItem colorItems[] = {
    {"ColorItem", DT_ARRAY, DT_DWORD, 4, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_COLOR_TEST("DC_COLOR_TEST", 0, colorItems);

// The next colour dialog picks the colour and confirms, or is cancelled.
void AnswerColorDialog(bool accept, QColor color)
{
    // The hook runs before the dialog waits for input, so the answer is queued and arrives once
    // the dialog's event loop turns. The hook stays in place for later colour dialogs too, until
    // it is replaced or restored.
    TColorDialog::ShowHook = [accept, color](QDialog* d) {
        auto* cd = static_cast<QColorDialog*>(d);
        QTimer::singleShot(0, [cd, accept, color] {
            cd->setCurrentColor(color);
            if (accept) cd->accept();
            else cd->reject();
        });
    };
}

}  // namespace

class BordersDialogTest : public DialogFixture {
protected:
    void TearDown() override
    {
        // The hook is restored before the base fixture takes the form down.
        showHook.Restore();
        DialogFixture::TearDown();
    }
    // Leaves three paragraphs, all selected, so that the dialog works on each of them; \r
    // separates paragraphs in the inserted text.
    void ThreePars()
    {
        auto* ed = rt->Editor();
        ed->Clear();
        ed->InsertTextAtCP("Jedna\rDvě\rTři");
        ed->SelectAll();
    }
    TKaBorderDlg dlg{nullptr};
    // The colour dialog's hook as it was before the test.
    vestora_test::ScopedHook showHook{TColorDialog::ShowHook, TColorDialog::ShowHook};
};

TEST(BorderShade, MixedWithWhite)
{
    EXPECT_EQ(ShadeColor(clRed, 0), clWhite);
    EXPECT_EQ(ShadeColor(clRed, 100), clRed);
    // Half of the way from white to black is 127.5, and the fraction is dropped: 127.
    EXPECT_EQ(ShadeColor(RGB(0, 0, 0), 50), RGB(127, 127, 127));
    EXPECT_EQ(ShadeColor(clWhite, 50), clWhite);
}

TEST_F(BordersDialogTest, SidesBoxAndBetweenAreKeptInStepAndWrittenOnOk)
{
    ThreePars();
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* bf = static_cast<TFBorderDlg*>(f);
        EXPECT_TRUE(bf->SpeedButton6->Enabled());
        // The four sides on the picture make the box.
        VclTest::Click(bf->PaintBox1, 60, 8);     // top
        VclTest::Click(bf->PaintBox1, 60, 115);   // bottom
        VclTest::Click(bf->PaintBox1, 8, 60);     // left
        // Three sides are not yet a box; the box button goes down only with the fourth side.
        EXPECT_FALSE(bf->SpeedButton1->Down());
        VclTest::Click(bf->PaintBox1, 115, 60);   // right
        VclTest::ProcessMessages();
        EXPECT_TRUE(bf->SpeedButton3->Down());
        EXPECT_TRUE(bf->SpeedButton1->Down());
        // "between" down; lifting the box lifts it without its changed flag.
        ClickOn(bf->SpeedButton6);
        EXPECT_TRUE(bf->SpeedButton6->Down());
        // 2 points; 500 points of spacing are more than a paragraph keeps.
        TypeInto(bf->KaIntEdit2, "2");
        TypeInto(bf->KaIntEdit3, "500");
        bf->KaCheckBox1->SetChecked(true);
        Screen(f, "kabordersdialog");
        ClickOn(bf->KaButton1);
        // The field is corrected when OK is clicked, so the driver can still read the limited
        // value from the form.
        EXPECT_EQ(bf->KaIntEdit3->Text(), "255");
    });
    EXPECT_TRUE(dlg.Execute());
    for (size_t i = 0; i < 3; ++i) {
        const TBorder& b = rt->Document().Par(i).fmt.border;
        EXPECT_TRUE(b.flags & brdOn);
        EXPECT_TRUE(b.flags & brdTop);
        EXPECT_TRUE(b.flags & brdRight);
        EXPECT_TRUE(b.flags & brdBetween);
        EXPECT_TRUE(b.flags & brdDouble);
        // Widths are typed in points and stored in twips, 20 to the point: 2 becomes 40.
        EXPECT_EQ(b.width, 40);
        EXPECT_EQ(b.spacing, 255);
    }
    // Opened again: 2 points shown; lifting the box leaves "between" stored.
    Drive([&](TKaDlgForm* f) {
        auto* bf = static_cast<TFBorderDlg*>(f);
        EXPECT_EQ(bf->KaIntEdit2->Text(), "2");
        EXPECT_TRUE(bf->SpeedButton1->Down());
        ClickOn(bf->SpeedButton1);
        // The button comes up along with the box, but its changed flag stays false. OK writes only
        // what is flagged, which is why brdBetween, and with it brdOn, is still set below.
        EXPECT_FALSE(bf->SpeedButton6->Down());
        EXPECT_FALSE(bf->Changed[TFBorderDlg::chBetween]);
        ClickOn(bf->KaButton1);
    });
    EXPECT_TRUE(dlg.Execute());
    const TBorder& b = rt->Document().Par(0).fmt.border;
    EXPECT_FALSE(b.flags & brdTop);
    EXPECT_TRUE(b.flags & brdBetween);
    EXPECT_TRUE(b.flags & brdOn);
}

TEST_F(BordersDialogTest, ShadingOnlyLeavesTheBordersAndTooWideIsLimited)
{
    ThreePars();
    // Only the middle paragraph gets a border, a left one of 20 twips or 1 point; the other two
    // keep flags of 0, so a border written by mistake would show in them.
    rt->DocumentMutable().ParMutable(1).fmt.border.flags = brdOn | brdLeft;
    rt->DocumentMutable().ParMutable(1).fmt.border.width = 20;
    dlg.RichText = rt;
    AnswerColorDialog(true, QColor(0, 0, 255));
    Drive([&](TKaDlgForm* f) {
        auto* bf = static_cast<TFBorderDlg*>(f);
        // Only the bordered paragraph counts.
        EXPECT_TRUE(bf->SpeedButton4->Down());
        EXPECT_FALSE(bf->SpeedButton3->Down());
        ClickOn(bf->KaColorPick1);
        EXPECT_EQ(bf->KaColorPick1->PickedColor(), RGB(0, 0, 255));
        TypeInto(bf->KaIntEdit1, "30");
        ClickOn(bf->KaButton1);
    });
    EXPECT_TRUE(dlg.Execute());
    const auto& doc = rt->Document();
    for (size_t i = 0; i < 3; ++i) {
        // The document gives the colour back with blue in the lowest byte, so pure blue reads
        // 0x0000FF.
        EXPECT_EQ(doc.NrToColor(doc.Par(i).fmt.shading.color), 0x0000FFu);
        EXPECT_EQ(doc.Par(i).fmt.shading.percent, 30);
    }
    // No border control was touched, so OK writes the shading to all three paragraphs and leaves
    // their different borders as they were.
    EXPECT_EQ(doc.Par(1).fmt.border.flags, brdOn | brdLeft);
    EXPECT_EQ(doc.Par(0).fmt.border.flags, 0);
    // 13 points are more than 255 twips: kept at 255, shown as 12.
    Drive([&](TKaDlgForm* f) {
        auto* bf = static_cast<TFBorderDlg*>(f);
        ClickOn(bf->SpeedButton1);
        // 13 points would be 260 twips. The limit of 255 is 12.75 points, and the field shows the
        // whole points only.
        TypeInto(bf->KaIntEdit2, "13");
        ClickOn(bf->KaButton1);
        EXPECT_EQ(bf->KaIntEdit2->Text(), "12");
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(doc.Par(2).fmt.border.width, 255);
    // Cancel changes nothing.
    auto before = doc.Par(0).fmt;
    Drive([&](TKaDlgForm* f) {
        ClickOn(static_cast<TFBorderDlg*>(f)->SpeedButton1);
        ClickOn(static_cast<TFBorderDlg*>(f)->KaButton2);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(doc.Par(0).fmt, before);
}

// Binds one colour button to the first element of an array item. It has its own stack and data
// because it does not build on the rich-text fixture, and it follows the same order: data, form,
// control, reference, GetData, show.
class ColorPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        Globals->UndoStack = stack;
        data = std::make_unique<TKaDataClassObject>(&DC_COLOR_TEST);
        data->SetDword("ColorItem.#0", static_cast<uint32_t>(RGB(10, 20, 30)));
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(nullptr);
        form->SetBounds(50, 50, 300, 120);
        pick = new TKaColorPick(form);
        pick->SetParent(form);
        pick->SetBounds(10, 10, 90, 22);
        pick->SetReference("ColorItem.#0");
        pick->SetEditable(true);
        // Counts the announcements, so a test can tell a confirmed choice from a cancelled one.
        pick->OnColorChanged = [this](TObject*) { ++changes; };
        pick->GetData();
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        showHook.Restore();
        // The button goes with its form, before the stack that its changes were recorded on.
        delete form;
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
    }
    void ClickPick()
    {
        VclTest::Click(pick, 20, 10);
        VclTest::ProcessMessages();
    }
    std::unique_ptr<TKaDataClassObject> data;
    TKaUndoStack* stack = nullptr;
    TKaForm* form = nullptr;
    TKaColorPick* pick = nullptr;
    int changes = 0;
    vestora_test::ScopedHook showHook{TColorDialog::ShowHook, TColorDialog::ShowHook};
};

TEST_F(ColorPickTest, ShowsTheItemAndWritesAChosenColourWithUndo)
{
    EXPECT_EQ(pick->PickedColor(), RGB(10, 20, 30));
    EXPECT_EQ(TKaColorPick::InstCnt, 1);
    ASSERT_NE(TKaColorPick::ColorDialog, nullptr);
    // First a cancelled dialog: although a colour was set in it, neither the counter nor the item
    // may move.
    AnswerColorDialog(false, QColor(255, 0, 0));
    ClickPick();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(data->GetDword("ColorItem.#0"), static_cast<uint32_t>(RGB(10, 20, 30)));
    AnswerColorDialog(true, QColor(255, 0, 0));
    ClickPick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pick->PickedColor(), RGB(255, 0, 0));
    EXPECT_EQ(data->GetDword("ColorItem.#0"), static_cast<uint32_t>(RGB(255, 0, 0)));
    EXPECT_TRUE(rttest::SaveScreen(form->Peer(), "kacolorpick"));
    // The choice was recorded as an undo step, so a single Undo brings the item back to its first
    // colour.
    stack->Undo();
    VclTest::ProcessMessages();
    EXPECT_EQ(data->GetDword("ColorItem.#0"), static_cast<uint32_t>(RGB(10, 20, 30)));
    // A button that is not editable opens no dialog.
    pick->SetEditable(false);
    bool opened = false;
    // Should a dialog open after all, it is rejected at once, so the test fails on the flag
    // instead of waiting for input.
    showHook = vestora_test::ScopedHook(TColorDialog::ShowHook, [&](QDialog* d) {
        opened = true;
        QTimer::singleShot(0, [d] { d->reject(); });
    });
    ClickPick();
    EXPECT_FALSE(opened);
}
