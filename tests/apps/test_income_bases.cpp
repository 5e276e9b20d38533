// The income method as the valuer fills it in: a land valued in the review
// at its co-owner's half and taken over automatically, a structure for the
// depreciation added through the cost list's add line and valued in its own
// sub-window (closed by "OK-Zavřít"), rent rows in the grid; then F9. The
// window shows the figures the calculation counts, and the report prints
// each cost with its basis and each rent row.
#include <filesystem>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaListView.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FVynosFrame.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/Pozemky.h"
#include "methods/VynosovaMetoda.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FHeaderFrame.h"
#include "shell/FObjekt.h"
#include "platform/vcl/Menus.h"
#include "shell/SideBar.h"

using valuetest::Printed;
using valuetest::U;
using vestora_test::Raw;
using valuetest::ValueWalkTest;

namespace {

class IncomeBasesTest : public ValueWalkTest {
protected:
    void TearDown() override
    {
        while (TFObjekt4Multi* d = IncomeDialog()) {
            if (KalixBasedApplication)
                KalixBasedApplication->DeleteWnd(d);
            delete d;
        }
        ValueWalkTest::TearDown();
    }
    // The open structure sub-window; none when none is open.
    TFObjekt4Multi* IncomeDialog()
    {
        TFObjekt4Multi* found = nullptr;
        for (int i = 0; Application && i < Application->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i)))
                found = d;
        return found;
    }
    // The land of the review: one parcel of building land, 1 000 m² at
    // 1 000 Kč/m², of which the valuation values the co-owner's half.
    void IncomeCoOwnedLand()
    {
        TKaObject* land =
            review->GetAlternative(0)->AddObject(review->GetReviewType()->FindSectionByGroup("SG_POZEMKY"));
        ASSERT_NE(land, nullptr);
        land->GetData()->SetString("Name", "Zahrada");
        TKaDataObject* plot = AddLandRow(land->GetMethod(0), "Stav3");
        ASSERT_NE(plot, nullptr);
        plot->SetByte("Typ", 3);
        plot->SetDouble("Rozloha", 1000.0);
        plot->SetDouble("Jedn cena", 1000.0);
        TKaDataObject* share = land->GetMethod(0)->GetInputData()->GetDataObject("VPodil");
        ASSERT_NE(share, nullptr);
        share->SetBool("Is vpodil", true);
        share->SetDword("Podil 1", 1);
        share->SetDword("Podil 2", 2);
    }
    // A rent row typed into the last row of the rented spaces' grid: its
    // name, and its area and rent, or its income alone.
    void IncomeTypeRow(TFVynosFrame* f, const char* name, const char* area, const char* rent, const char* income)
    {
        TKaGrid* g = f->KaGrid1;
        f->KaScrollBox1->ScrollInView(g);
        g->SetFocus();
        Settle();
        const int row = g->RowCount() - 1;
        ASSERT_TRUE(g->NewSelection(1, row));
        Settle();
        VclTest::TypeText(name);
        Settle();
        const struct {
            int col;
            const char* text;
        } cells[] = {{3, area}, {5, rent}, {8, income}};
        for (const auto& c : cells) {
            if (!c.text)
                continue;
            ASSERT_TRUE(g->NewSelection(c.col, row));
            Settle();
            VclTest::TypeText(c.text);
            Settle();
        }
        ASSERT_TRUE(g->NewSelection(1, row));
        Settle();
    }
    // The texts of the cost list's row (name, cost price, before wear).
    std::string IncomeListText(TKaListView* view, int row, int column)
    {
        TListItem* item = view->Items()->Item(row);
        if (!item)
            return std::string();
        if (column == 0)
            return Raw(item->Caption);
        return column - 1 < item->SubItems()->Count() ? Raw(item->SubItems()->Strings(column - 1)) : std::string();
    }
};

// 640/2004. Rents: flat 1 60 m² at 1 500 Kč/m² (90 000), flat 2 45 m² at
// 1 400 Kč/m² (63 000), a garage 12 000 Kč: 165 000 Kč. The land taken
// over: the whole parcel, 1 000 000 Kč for 1 000 m² (the land object values
// its half at 500 000 Kč); the building stands on 200 m², whose price is
// 200 000 Kč and its 5 % 10 000 Kč. The structure: 500 000 Kč with Ki 1 and
// Kp 2, worn 20 %: 800 000 Kč with Kp after wear, 400 000 Kč without Kp
// after wear, 500 000 Kč before it. The depreciation 400 000 × 0,03 /
// (1,03^30 − 1) = 8 407,70 Kč, the repairs 0,5 % of 500 000 = 2 500 Kč,
// insurance 1 000,10 Kč. Costs 21 907,80 Kč; net income 143 092,20 Kč; at
// 4 % (Bytové domy) 3 577 305 Kč.
TEST_F(IncomeBasesTest, TheIncomeWindowAndReportShowWhatTheCalculationCounts)
{
    TFVynosFrame* f = Open<TFVynosFrame>("Výnosová metoda ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", 500.0);
    IncomeCoOwnedLand();
    TKaDataObject* in = Input();
    in->SetByte("Oceneni", 0);
    in->SetByte("Druh kap", 8);
    in->SetDouble("Real vymera", 200.0);
    in->SetDouble("Pojistne", 1000.10);
    ASSERT_NE(ReopenWindow(), nullptr);
    f = dynamic_cast<TFVynosFrame*>(window->MethodFrame());
    ASSERT_NE(f, nullptr);

    // The land taken over: the whole parcel's price beside its whole area.
    ASSERT_TRUE(f->Panel8->Visible());
    EXPECT_EQ(Raw(f->KaDoubleEdit6->Text()), "1\xA0" "000\xA0" "000,00");
    EXPECT_EQ(Raw(f->KaDoubleEdit13->Text()), "1\xA0" "000,00");

    IncomeTypeRow(f, "byt 1", "60", "1500", nullptr);
    IncomeTypeRow(f, "byt 2", "45", "1400", nullptr);
    IncomeTypeRow(f, "garáž", nullptr, nullptr, "12000");
    ASSERT_EQ(in->GetList("Vynosy")->GetSize(), 3);
    // One form for the computed and the typed figures, and the rent's unit.
    f->KaGrid1->GetData();
    EXPECT_EQ(Raw(f->KaGrid1->Cells(3, 0)), "60,00");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(5, 0)), "1\xA0" "500,00");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(6, 0)), "Kč/m2");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 0)), "90\xA0" "000,00");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 1)), "63\xA0" "000,00");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 2)), "12\xA0" "000,00");

    // The structure, through the cost list's add line, in its sub-window.
    f->KaScrollBox1->ScrollInView(f->KaListView1);
    Settle();
    f->KaListView1->GetData();
    const int last = f->KaListView1->Items()->Count() - 1;
    ASSERT_GE(last, 0);
    const TRect line = f->KaListView1->ItemRect(last);
    VclTest::DoubleClick(f->KaListView1, line.left + 20, (line.top + line.bottom) / 2);
    Settle();
    TFObjekt4Multi* dialog = IncomeDialog();
    ASSERT_NE(dialog, nullptr);
    TKaMethodDesc* desc = IncomeAdminDesc(10);
    ASSERT_NE(desc, nullptr);
    std::string other;
    for (std::size_t i = 0; i < desc->Variants.size(); ++i)
        if (std::string(desc->Variants[i]->Id) == "Jina stavba 640")
            other = desc->VariantCaption(i);
    ASSERT_FALSE(other.empty());
    // The sub-window's variant choice, clicked, and its entry taken.
    bool picked = false;
    {
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* menu, int, int) -> TMenuItem* {
            for (int i = 0; i < menu->Items()->Count(); ++i) {
                TMenuItem* item = menu->Items()->Items(i);
                if (Raw(item->Caption) == other && item->Enabled && item->Visible) {
                    picked = true;
                    return item;
                }
            }
            return nullptr;
        });
        VclTest::Click(dialog->FHeaderFrame1->VarSelection, 5, 5);
        Settle();
    }
    ASSERT_TRUE(picked) << other;
    auto* structure = dynamic_cast<TFJinaStavbaFrame*>(dialog->MethodFrame());
    ASSERT_NE(structure, nullptr);
    TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Dům");
    TypeInto(structure->KaDoubleEdit1, "500000");
    TypeInto(structure->KaDoubleEdit2, "1");
    TypeInto(structure->KaDoubleEdit3, "2");
    TKaDataObject* wear = NestedObject(in->GetList("Seznam")->GetItem(0)->GetInternalData())
                              ->GetMethod(0)
                              ->GetInputData()
                              ->GetDataObject("Opotrebeni");
    // The wear estimated, as the wear frame's choice leaves it.
    wear->SetByte("Opotrebeni typ", 1);
    wear->SetByte("Opotrebeni met", 8);
    wear->SetDouble("Opotrebeni", 20.0);
    shelltest::Screenshot(dialog, "income_structure_subwindow");
    // "OK-Zavřít" at the sub-window's side closes it.
    ASSERT_NE(dialog->dxSideBar1, nullptr);
    TSideBarItem* ok = dialog->dxSideBar1->Groups(0)->Items(0);
    EXPECT_EQ(Raw(ok->Caption), "OK-Zavřít");
    const TRect r = dialog->dxSideBar1->ItemRect(ok);
    VclTest::Click(dialog->dxSideBar1, r.left + 20, r.top + 10);
    Settle();
    EXPECT_EQ(IncomeDialog(), nullptr);

    // The list shows the figures the costs count, not the structure's own
    // price with Kp (800 000).
    KalixBasedApplication->ChangeActiveWnd(window);
    Settle();
    f->KaListView1->GetData();
    EXPECT_EQ(IncomeListText(f->KaListView1, 0, 0), "Dům");
    EXPECT_EQ(IncomeListText(f->KaListView1, 0, 1), "400\xA0" "000,00");
    EXPECT_EQ(IncomeListText(f->KaListView1, 0, 2), "500\xA0" "000,00");
    shelltest::Screenshot(window, "income_bases_window");

    const Printed p = Value(true);
    ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
    shelltest::Screenshot(main, "income_bases_report");
    EXPECT_EQ(p.Amount("\tRoční výnosy"), 165000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   byt 1 (60,00 m2 za 1 500,00 Kč/m2)"), 90000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   byt 2 (45,00 m2 za 1 400,00 Kč/m2)"), 63000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   garáž"), 12000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   Dům (bez odpočtu opotřebení 500 000,- Kč)"), 400000.0) << U(p.text);
    // Each cost with its basis on the line below it.
    EXPECT_NEAR(p.Amount("\t   z toho odpisy"), 8407.70, 0.001) << U(p.text);
    EXPECT_TRUE(p.Has("z toho odpisy:\t8 407,70 Kč\r\n\t      z nákladové ceny 400 000,- Kč na další životnost 30 let\r\n"))
        << U(p.text);
    EXPECT_EQ(p.Amount("\t   z toho opravy a údržba"), 2500.0) << U(p.text);
    EXPECT_TRUE(p.Has("z toho opravy a údržba:\t2 500,- Kč\r\n"
                      "\t      0,50 % z nákladové ceny bez odpočtu opotřebení 500 000,- Kč\r\n"))
        << U(p.text);
    EXPECT_EQ(p.Amount("\t   z toho 5 % z ceny pozemku 200 000,- Kč"), 10000.0) << U(p.text);
    EXPECT_TRUE(p.Has("z toho 5 % z ceny pozemku 200 000,- Kč:\t10 000,- Kč\r\n"
                      "\t      zastavěná plocha 200,00 m2 z výměry pozemků 1 000,00 m2 za 1 000 000,- Kč\r\n"
                      "\t      cena a výměra pozemků převzaty z ocenění pozemků „Zahrada“\r\n"))
        << U(p.text);
    EXPECT_NEAR(p.Amount("\tNáklady celkem"), -21907.80, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\tRoční čistý výnos"), 143092.20, 0.001) << U(p.text);
    EXPECT_TRUE(p.Has("Výnosová hodnota\t3 577 305,- Kč")) << U(p.text);
    // The window after F9: the land and the structure as counted.
    EXPECT_EQ(Raw(f->KaDoubleEdit6->Text()), "1\xA0" "000\xA0" "000,00");
    EXPECT_EQ(IncomeListText(f->KaListView1, 0, 1), "400\xA0" "000,00");
    // The review is kept in the build folder to be walked in the program.
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/vynos_podil640.pos"));
}

}  // namespace
