// Figures of the decree valuations as F9 prints them from the object window:
// a KP correction ticked and typed in its sub-frame counts for a building
// and a flat, and an untouched one changes nothing; a flat of the kinds J
// and K, which the later decrees value by comparison only, says why it has
// no cost price instead of printing a deduction from a price not used; the
// income method lists every part of its costs; a hall whose decree's table
// holds no volume shares is told so by the check, not that construction 1
// sums to 0 %.
#include <cmath>
#include <cstdlib>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaRichText.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FVynosFrame.h"
#include "frames/buildings/KindsFixture.h"
#include "methods/BuildingElements.h"
#include "methods/VynosovaMetoda.h"

using vestora_test::Raw;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class ValueDecreeFiguresTest : public ValueWalkTest {
protected:
    // The depreciation of 30 years of 100 by the linear method.
    void ThirtyOfHundredYears()
    {
        TKaDataObject* wear = Input()->GetDataObject("Opotrebeni");
        wear->SetByte("Opotrebeni typ", 0);
        wear->SetWord("Stari", 30);
        wear->SetWord("Dalsi zivotnost", 70);
        wear->SetWord("Celkova zivotnost", 100);
    }
    // A new building of kind A under 640/2004 (K5 1,000): one storey of
    // 10 × 10 m, 3 m high, 300 m³.
    TFBudovaFrame* NewBuilding()
    {
        TFBudovaFrame* f = Open<TFBudovaFrame>("Budova ", 10);
        if (!f)
            return nullptr;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
        AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*10", 255, 3.0);
        ThirtyOfHundredYears();
        f->FPodlaziFrame1->PodlaziGrid->GetData();
        f->FPodlaziFrame1->OPGrid->GetData();
        VclTest::ShowAndActivate(window);
        Settle();
        return f;
    }
    // "Korekce koeficientu Kp" ticked with the mouse, the percentage and the
    // justification typed.
    void Correct(TFBudovaKindFrame* f, const char* percent, const char* why)
    {
        TFKorekceKPFrame* k = f->FKorekceKPFrame1;
        ASSERT_TRUE(k->Visible());
        VclTest::ShowAndActivate(window);
        Settle();
        f->KaScrollBox1->ScrollInView(k->KaCheckBox1);
        Settle();
        VclTest::Click(k->KaCheckBox1, 5, 5);
        Settle();
        ASSERT_TRUE(k->KaDoubleEdit1->Visible());
        f->KaScrollBox1->ScrollInView(k->KaRichText1);
        Settle();
        // The justification typed, then the percentage, which F9 stores
        // from its field as it stores any edit in progress.
        k->KaRichText1->SetFocus();
        Settle();
        VclTest::TypeText(why);
        Settle();
        VclTest::Click(k->KaDoubleEdit1, 5, 5);
        Settle();
        ASSERT_EQ(VclTest::FocusedControl(), k->KaDoubleEdit1);
        VclTest::TypeText(percent);
        Settle();
    }
    // A flat of 60 m² in a building of kind J (a multi-flat house) under the
    // decree, masonry, the co-ownership share 1/10, a wear of 30 of 100
    // years, in its window opened anew (so that the frame shows what was
    // entered); false when it did not open.
    bool FlatOfKindJ(unsigned char d)
    {
        if (!Open<TFBytBudovaFrame>("Byt v budově ", d))
            return false;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        Input()->SetDword("Typ", 9);
        Input()->SetDword("SPodil 1", 1);
        Input()->SetDword("SPodil 2", 10);
        auto* area = new TKaDataClassObject(&DC_PLOCHA);
        area->SetString("Nazev", "Byt");
        area->SetExpression("Plocha", TKaExpression("60"));
        List("Plocha")->Insert(area);
        ThirtyOfHundredYears();
        return ReopenWindow() != nullptr;
    }
    // F9 in the object window: the report it shows; the texts of the boxes
    // it showed are kept in `boxes`.
    Printed Value() { return ValueWalkTest::Value(true); }
    std::string BoxTexts() const
    {
        std::string all;
        for (const std::string& t : boxes.texts)
            all += t + "\n";
        return all;
    }
};

// The building's KP: kind A maps to the category "Zdravotnictví", whose KP
// of the default municipality 110050 under 640/2004 is 1,653. A correction
// of +10 % makes it 1,653 × 1,1 = 1,8183. With K1 0,939 (zděná), K2 =
// 0,92 + 6,6 / 100 = 0,9860, K3 = 0,30 + 2,1 / 3 = 1,0000 and the other
// coefficients as printed, the adjusted unit price grows in the same
// proportion, rounded to the hundredth.
TEST_F(ValueDecreeFiguresTest, AKPCorrectionTypedOnABuildingCounts)
{
    TFBudovaFrame* f = NewBuilding();
    ASSERT_NE(f, nullptr);
    // Untouched: the KP of the table, printed once, no correction.
    const Printed plain = Value();
    ASSERT_FALSE(plain.text.empty()) << U(BoxTexts());
    EXPECT_TRUE(plain.Has("Koeficient prodejnosti Kp (příloha č. 36):\t1,6530")) << U(plain.text);
    EXPECT_FALSE(plain.Has("upravený znalcem")) << U(plain.text);
    EXPECT_FALSE(plain.Has("Zdůvodnění korekce")) << U(plain.text);
    const double plainUnit = plain.Amount("Základní cena upravená (ZCU)");
    ASSERT_TRUE(std::isfinite(plainUnit)) << U(plain.text);

    // A value typed while the correction is not ticked changes nothing.
    Input()->SetDouble("KP.Korekce KP", 10.0);
    const Printed unticked = Value();
    EXPECT_DOUBLE_EQ(unticked.Amount("Základní cena upravená (ZCU)"), plainUnit);
    EXPECT_FALSE(unticked.Has("upravený znalcem")) << U(unticked.text);
    Input()->SetDouble("KP.Korekce KP", 0.0);

    Correct(f, "10", "Poloha u nádraží");
    const Printed corrected = Value();
    EXPECT_TRUE(Input()->GetBool("KP.Is korekce KP"));
    EXPECT_DOUBLE_EQ(Input()->GetDouble("KP.Korekce KP"), 10.0);
    ASSERT_FALSE(corrected.text.empty()) << U(BoxTexts());
    EXPECT_TRUE(corrected.Has("Koeficient prodejnosti Kp (příloha č. 36):\t1,6530")) << U(corrected.text);
    EXPECT_TRUE(corrected.Has("Korekce koeficientu Kp znalcem:\t10,0 %")) << U(corrected.text);
    EXPECT_TRUE(corrected.Has("Koeficient prodejnosti Kp upravený znalcem:\t1,8183")) << U(corrected.text);
    EXPECT_TRUE(corrected.Has("Zdůvodnění korekce koeficientu Kp:")) << U(corrected.text);
    EXPECT_TRUE(corrected.Has("Poloha u nádraží")) << U(corrected.text);
    // ZCU × 1,8183 / 1,6530 (to the hundredth either way).
    EXPECT_NEAR(corrected.Amount("Základní cena upravená (ZCU)"), plainUnit * 1.8183 / 1.653, 0.011)
        << U(corrected.text);
    const double unit = corrected.Amount("Základní cena upravená (ZCU)");
    EXPECT_NEAR(corrected.Amount("Cena stavby (ZCU × OP)"), unit * 300.0, 0.006) << U(corrected.text);
    vestora_test::Screenshot(f, "kp_correction_building");
}

// A building of kind J under 640/2004, the kind picked in its choice: the
// decree's table of the elements' shares holds no row of the kind, and the
// row of kind A stands in (the same shares, so the equipment stays). The
// vertical structures (element 2, 16,3 % in kind A's row) ticked above
// standard (× 1,54) with the mouse in the column "N": K4 = (100 - 16,3) % +
// 16,3 % × 1,54 = 0,8370 + 0,2510 = 1,0880. F9's box and the report say
// whose shares were used, the report under the building's figures.
TEST_F(ValueDecreeFiguresTest, ABuildingOfKindJTellsTheBorrowedSharesInItsReport)
{
    TFBudovaFrame* f = NewBuilding();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(PickFromMenu(f, f->KaSelection1, "J. domy vícebytové (typové)"));
    ASSERT_EQ(Input()->GetDword("Typ"), 9u);
    f->PageControl1->SetActivePageIndex(1);
    f->VSGrid1->GetData();
    Settle();
    ASSERT_GT(List("Vybaveni")->GetSize(), 1);
    TKaDataObject* walls = List("Vybaveni")->GetItem(1)->GetInternalData();
    ASSERT_DOUBLE_EQ(walls->GetDouble("ZP"), 16.3);
    // The column under the header "N".
    TKaGrid* grid = f->VSGrid1;
    int col = -1;
    for (int i = 0; i < 9 && col < 0; ++i) {
        auto* l = dynamic_cast<TKaLabel*>(f->FindComponent(("VSHeader" + std::to_string(i)).c_str()));
        if (!l || Raw(l->Caption()) != "N")
            continue;
        const int middle = l->Left() + 3 - grid->Left();
        for (int k = 0; k < grid->ColCount(); ++k) {
            const TRect cell = grid->CellRect(k, 0);
            if (middle >= cell.left && middle < cell.right)
                col = k;
        }
    }
    ASSERT_GE(col, 0);
    const TRect cell = grid->CellRect(col, 1);
    VclTest::Click(grid, cell.left + 5, cell.top + 5);
    Settle();
    if (!walls->GetBool("S3")) {
        // The first click made the cell's editor: the second ticks it.
        VclTest::Click(grid, cell.left + 5, cell.top + 5);
        Settle();
    }
    ASSERT_TRUE(walls->GetBool("S3"));
    ASSERT_FALSE(walls->GetBool("S2"));
    vestora_test::Screenshot(f, "building_kind_j_equipment");

    const Printed p = Value();
    ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
    const std::string gap = "Upozornění: Podíly konstrukcí a vybavení: v tabulce vyhlášky 640/2004 Sb. chybí řádek "
                            "druhu „J. domy vícebytové (typové)“, použity podíly druhu „A. zdravotní péče“.";
    EXPECT_NE(BoxTexts().find(gap), std::string::npos) << U(BoxTexts());
    EXPECT_TRUE(p.Has("Koeficient vybavení K4:\t1,0880")) << U(p.text);
    EXPECT_EQ(Occurrences(p.text, gap), 1u) << U(p.text);
    // Under the figures of the building, before its price.
    EXPECT_LT(p.text.find("Koeficient vybavení K4:"), p.text.find(gap)) << U(p.text);
    EXPECT_LT(p.text.find(gap), p.text.find("Cena zjištěná:")) << U(p.text);
}

// A flat of kind J under 640/2004: 60 m² at 8 020 Kč/m². The decree values
// it by comparison: F9 says so once in its warnings and once in the report,
// which prints neither a price before the deduction nor a deduction, and
// the price found is 0.
TEST_F(ValueDecreeFiguresTest, AFlatOfKindJSaysWhyItHasNoCostPrice)
{
    ASSERT_TRUE(FlatOfKindJ(10));
    const Printed p = Value();
    ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
    const std::string why = "Byt v domě vícebytovém (typ J nebo K) se podle této vyhlášky oceňuje porovnávacím "
                            "způsobem, nákladovým způsobem se jeho cena nezjišťuje";
    EXPECT_EQ(Occurrences(BoxTexts(), why), 1u) << U(BoxTexts());
    EXPECT_EQ(Occurrences(p.text, why), 1u) << U(p.text);
    EXPECT_TRUE(p.Has("Základní cena (ZC):\t8 020,00 Kč/m2")) << U(p.text);
    EXPECT_FALSE(p.Has("Cena před odpočtem opotřebení")) << U(p.text);
    EXPECT_FALSE(p.Has("Odpočet opotřebení")) << U(p.text);
    EXPECT_FALSE(p.Has("Cena bytu (ZCU × PP)")) << U(p.text);
    EXPECT_EQ(p.Amount("Cena zjištěná"), 0.0) << U(p.text);
    // The recapitulation counts it at 0, as the price written.
    EXPECT_EQ(Input()->GetDouble("Cena"), 0.0);
}

// The income method under 640/2004: incomes 120 000 Kč; the land's 5 % of
// 200 000 × 500 / 1 000 = 100 000 Kč is 5 000 Kč; the depreciation of a
// cost price of 1 000 000 Kč over 30 years 21 019,26 Kč; repairs 0,5 % of
// 1 200 000 Kč = 6 000 Kč; administration 4 000,10, taxes 2 500 and
// insurance 3 000 Kč. The costs 41 519,36 Kč leave 78 480,64 Kč, which at
// 4 % (Bytové domy) give 1 962 016 Kč.
TEST_F(ValueDecreeFiguresTest, TheIncomeMethodPrintsEveryPartOfItsCosts)
{
    TFVynosFrame* f = Open<TFVynosFrame>("Výnosová metoda ", 10);
    ASSERT_NE(f, nullptr);
    TKaDataObject* in = Input();
    auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
    row->SetString("Nazev", "Nájem bytů");
    row->SetDouble("Hodnota", 120000.0);
    in->GetList("Vynosy")->Insert(row);
    in->SetByte("Oceneni", 0);
    in->SetByte("Druh kap", 8);
    in->SetBool("Is auto poz", false);
    in->SetDouble("Cena poz", 200000.0);
    in->SetDouble("Celk vymera", 1000.0);
    in->SetDouble("Real vymera", 500.0);
    in->SetBool("Is auto stavba", false);
    in->SetDouble("Nakl cena", 1000000.0);
    in->SetDouble("Nakl cena bez opot", 1200000.0);
    in->SetWord("Zivotnost", 30);
    in->SetDouble("Opravy", 0.5);
    in->SetDouble("Sprava", 4000.10);
    in->SetDouble("Dane", 2500.0);
    in->SetDouble("Pojistne", 3000.0);
    CloseWindow();
    window = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ShowAndActivate(window);
    Settle();
    const Printed p = Value();
    ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
    EXPECT_NEAR(p.Amount("Náklady celkem"), -41519.36, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho odpisy"), 21019.26, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho opravy a údržba"), 6000.0, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho 5 % z ceny pozemku 100 000,- Kč"), 5000.0, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho správa"), 4000.10, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho daně"), 2500.0, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("\t   z toho pojistné"), 3000.0, 0.001) << U(p.text);
    EXPECT_NEAR(p.Amount("Roční čistý výnos"), 78480.64, 0.001) << U(p.text);
    EXPECT_TRUE(p.Has("Výnosová hodnota\t1 962 016,- Kč")) << U(p.text);
}

// A new hall under 640/2004: the decree's table of the halls' volume shares
// is not transcribed, so no construction has its share K4 while every row
// shows its part "Podíl" of 100 %. The check says that the shares are
// missing, not that construction 1's parts sum to 0 %.
TEST_F(ValueDecreeFiguresTest, AHallWithoutTheDecreesSharesIsToldSo)
{
    TFHalaFrame* f = Open<TFHalaFrame>("Hala ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    Input()->SetDword("Typ", 4);
    AddRow(&DC_OP, "OP", "Hala", "OP", "20*10*6", 255);
    AddRow(&DC_PODLAZI, "Podlazi", "Hala", "Plocha", "20*10", 255, 6.0);
    ThirtyOfHundredYears();
    VclTest::ShowAndActivate(window);
    f->PageControl1->SetActivePageIndex(1);
    f->VSGrid1->GetData();
    Settle();
    ASSERT_GT(List("Vybaveni")->GetSize(), 0);
    EXPECT_EQ(Raw(f->VSGrid1->Cells(5, 0)), "100");
    Value();
    const std::string all = BoxTexts();
    EXPECT_NE(all.find("Žádná konstrukce ve vybavení stavby nemá zadán objemový podíl K4"), std::string::npos)
        << U(all);
    EXPECT_EQ(all.find("Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0%"), std::string::npos)
        << U(all);
}

// The same flat of kind J under 540/2002, whose KP table holds no row of the
// municipality: KP does not price the flat, so neither F9's box nor the
// report tells that gap; the sentence why it has no cost price is told.
TEST_F(ValueDecreeFiguresTest, AFlatOfKindJTellsNoGapOfKP)
{
    ASSERT_TRUE(FlatOfKindJ(8));
    const Printed p = Value();
    ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
    EXPECT_NE(BoxTexts().find("vícebytovém (typ J nebo K)"), std::string::npos) << U(BoxTexts());
    for (const std::string& told : {BoxTexts(), p.text})
        EXPECT_EQ(told.find("Koeficient prodejnosti KP:"), std::string::npos) << U(told);
}

}  // namespace
