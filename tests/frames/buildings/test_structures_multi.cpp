// The multi-building frame and the flat's accessories in real object
// windows: a part added through the list's add line is a valued object of
// its own that opens on its decree's method in the item dialog, and the
// dialog writes the part's name and price back into its row.
#include "KindsFixture.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FMultistavbaFrame.h"

#include <string>
#include "methods/BytyVBudovach.h"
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
