// The multi-building frame and the flat's accessories in real object
// windows: a part added through the list's add line is a valued object of
// its own that opens on its decree's method in the item dialog, and the
// dialog writes the part's name and price back into its row.
#include "KindsFixture.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FMultistavbaFrame.h"

#include <string>
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/lists/KaGrid.h"
#include <functional>
#include "methods/Multistavba.h"
#include "platform/vcl/ComCtrls.h"
#include "Kalix/controls/KaPageControl.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

class NestedListTest : public KindFrameTest {
protected:
    // Double-clicks the add line of the list view and returns the item
    // dialog it opened.
    TFObjekt4Multi* AddThroughTheAddLine(TKaListView* view)
    {
        view->GetData();
        const int last = view->Items()->Count() - 1;
        EXPECT_GE(last, 0);
        if (last < 0)
            return nullptr;
        TRect r = view->ItemRect(last);
        VclTest::DoubleClick(view, r.left + 20, (r.top + r.bottom) / 2);
        VclTest::ProcessMessages();
        return LastDialog();
    }
    TFObjekt4Multi* LastDialog()
    {
        TFObjekt4Multi* found = nullptr;
        for (int i = 0; Application && i < Application->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i)))
                found = d;
        return found;
    }
    // The dialog's close box pressed and "Ano" answered: the box's text,
    // the dialog still open.
    std::string CloseByBoxYes(TFObjekt4Multi* dialog)
    {
        boxes.answers = {KaBox::IdYes};
        boxes.texts.clear();
        VclTest::CloseWindow(dialog);
        VclTest::ProcessMessages();
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(dialog->Visible());
        return boxes.texts.empty() ? std::string() : boxes.texts[0];
    }
    void CloseDialog(TFObjekt4Multi* dialog)
    {
        boxes.answers = {KaBox::IdNo};
        bool canClose = false;
        dialog->FormCloseQuery(dialog, canClose);
        EXPECT_TRUE(canClose);
        if (KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(dialog);
        delete dialog;
        VclTest::ProcessMessages();
    }
};

TEST_F(NestedListTest, NewPartOpensOnItsDecreesMethod)
{
    auto* f = Open<TFMultistavbaFrame>("Stavba z více konstrukčních systémů ", 10);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FKorekceKPFrame1->Mode(), 0);
    Screenshot(window, "structure_multistavba_640");
    TFObjekt4Multi* dialog = AddThroughTheAddLine(f->KaListView1);
    TKaList* parts = Input()->GetList("Seznam");
    ASSERT_EQ(parts->GetSize(), 1);
    TKaDataObject* row = parts->GetItem(0)->GetInternalData();
    TKaObject* part = NestedObject(row);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Review, review.get());
    EXPECT_EQ(part->Alternative, object->Alternative);
    ASSERT_EQ(part->GetMethodCount(), 1);
    EXPECT_EQ(part->GetMethod(0)->GetDescriptor(), MultiBuildingDesc(10));
    EXPECT_EQ(part->GetMethod(0)->GetVariant(), MultiBuildingDesc(10)->Variants.front());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->MethodFrame(), nullptr);
    EXPECT_EQ(dialog->Object(), part);
    part->GetData()->SetString("Name", "Sklad");
    CloseDialog(dialog);
    EXPECT_EQ(Raw(row->GetString("Nazev")), "Sklad");
}

// The building's price is the sum of its parts', each part with its own KP:
// no correction of the whole is offered under any decree, for either kind.
TEST_F(NestedListTest, TheMultiBuildingOffersNoKpCorrectionOfTheWhole)
{
    for (const char* kind : {"Stavba z více konstrukčních systémů ", "Stavba s víceúčelovým užitím "})
        for (unsigned char d : {1, 5, 6, 8, 9, 10}) {
            if (d < 3 && std::string(kind).find("víceúčel") != std::string::npos)
                continue;
            auto* f = Open<TFMultistavbaFrame>(kind, d);
            ASSERT_NE(f, nullptr) << int(d);
            EXPECT_EQ(f->FKorekceKPFrame1->Mode(), 0) << int(d);
            EXPECT_FALSE(f->FKorekceKPFrame1->Visible()) << int(d);
            if (d == 10)
                Screenshot(window, "structure_multistavba_no_kp_correction");
            CloseWindow();
        }
}

TEST_F(NestedListTest, FlatAccessoryRowIsAValuedObject)
{
    auto* f = Open<TFBytBudovaFrame>("Byt v budově ", 9);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->TabSheet6, nullptr);
    EXPECT_EQ(Raw(f->TabSheet6->Caption()), "Příslušenství bytu");
    f->PageControl1->SetActivePage(f->TabSheet6);
    VclTest::ProcessMessages();
    Screenshot(window, "kind_byt_prislusenstvi");
    const char* lists[4] = {"Prislusenstvi objekty", "Prislusenstvi pozemky", "Prislusenstvi porosty",
                            "Prislusenstvi bremena"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lists[i]);
        EXPECT_EQ(f->KaListView[i]->Reference, lists[i]);
        TFObjekt4Multi* dialog = AddThroughTheAddLine(f->KaListView[i]);
        TKaList* l = Input()->GetList(lists[i]);
        ASSERT_EQ(l->GetSize(), 1);
        TKaObject* o = NestedObject(l->GetItem(0)->GetInternalData());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Review, review.get());
        if (FlatAccessoryDesc(9, static_cast<unsigned>(i))) {
            ASSERT_EQ(o->GetMethodCount(), 1);
            EXPECT_EQ(o->GetMethod(0)->GetDescriptor(), FlatAccessoryDesc(9, static_cast<unsigned>(i)));
        }
        ASSERT_NE(dialog, nullptr);
        CloseDialog(dialog);
    }
    // The flat in a hall has the tab too, the building none.
    CloseWindow();
    auto* hall = Open<TFBytHalaFrame>("Byt v hale ", 10);
    ASSERT_NE(hall, nullptr);
    EXPECT_NE(hall->TabSheet6, nullptr);
    CloseWindow();
    auto* b = Open<TFBudovaFrame>("Budova ", 10);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->TabSheet6, nullptr);
}

}  // namespace

// A part of a multi-building closed by its close box while it lacks its
// volume: "Ano" puts the focus in the field the box names first, not in
// another floor's field.
TEST_F(NestedListTest, TheCloseBoxFocusesTheFieldItNames)
{
    auto* f = Open<TFMultistavbaFrame>("Stavba z více konstrukčních systémů ", 10);
    ASSERT_NE(f, nullptr);
    TFObjekt4Multi* dialog = AddThroughTheAddLine(f->KaListView1);
    ASSERT_NE(dialog, nullptr);
    TKaObject* part = dialog->Object();
    ASSERT_NE(part, nullptr);
    TKaDataObject* in = part->GetMethod(0)->GetInputData();
    // Two floors with their heights and areas, no enclosed space.
    for (const char* name : {"1.NP", "2.NP"}) {
        auto* floor = new TKaDataClassObject(&DC_PODLAZI);
        floor->SetString("Nazev", name);
        floor->SetDouble("Vyska", 3.0);
        floor->SetExpression("Plocha", TKaExpression("100"));
        in->GetList("Podlazi")->Insert(floor);
    }
    if (auto* mf = dynamic_cast<TKaMainFrame*>(dialog->MethodFrame()))
        mf->UpdateFrame(10);
    VclTest::ProcessMessages();
    EXPECT_NE(CloseByBoxYes(dialog).find("Musí být vyplněno alespoň jeden obestavěný prostor."), std::string::npos);
    // The grid of the enclosed spaces, in its volume column: the next key
    // types the volume.
    TKaGrid* spaces = nullptr;
    std::function<void(TWinControl*)> find = [&](TWinControl* p) {
        for (int i = 0; i < p->ControlCount() && !spaces; ++i)
            if (auto* c = dynamic_cast<TWinControl*>(p->Controls(i))) {
                if (auto* g = dynamic_cast<TKaGrid*>(c); g && g->Reference() == AnsiString("OP"))
                    spaces = g;
                else
                    find(c);
            }
    };
    find(dialog);
    ASSERT_NE(spaces, nullptr);
    // In the volume column where the current line takes it there.
    if (spaces->AllowedCell(4, spaces->Row()) == 0) {
        auto* column = dynamic_cast<TKaWinControl*>(spaces->ColumnObject(spaces->Col()));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(Raw(column->Reference()), "OP");
    }
    TWinControl* focused = VclTest::FocusedControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == spaces || spaces->ContainsControl(focused) ||
                (dynamic_cast<TKaWinControl*>(focused) &&
                 Raw(dynamic_cast<TKaWinControl*>(focused)->Reference()) == "OP"))
        << Raw(focused->Name());
    Screenshot(dialog, "close_box_focus_nested_volume");

    // A line of enclosed space without its volume: its volume cell.
    auto* row = new TKaDataClassObject(&DC_OP);
    row->SetString("Nazev", "hlavní objem");
    in->GetList("OP")->Insert(row);
    spaces->GetData();
    spaces->SetCol(2);
    VclTest::ProcessMessages();
    EXPECT_NE(CloseByBoxYes(dialog).find("Musí být zadán obestavěný prostor."), std::string::npos);
    auto* column = dynamic_cast<TKaWinControl*>(spaces->ColumnObject(spaces->Col()));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(Raw(column->Reference()), "OP");
    // The grid's editor stands there with the focus: the volume typed next
    // is the line's.
    ASSERT_NE(dynamic_cast<TKaExpEdit*>(spaces->Editor()), nullptr);
    focused = VclTest::FocusedControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == spaces->Editor() || spaces->Editor()->ContainsControl(focused)) << Raw(focused->Name());
    VclTest::TypeText("450");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(row->GetExpression("OP")), "450");
    CloseDialog(dialog);
}
