// The engineering-structure frame in real object windows: kind, object and
// construction from the decree's table, the unit price taken on the user's
// choice only, the saleability by main structure or accessory, and the
// price the method computes from what was edited.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "KindsFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kaconsistlist.h"
#include "frames/buildings/FIngFrame.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/UnitLabel.h"
#include "methods/Depreciation.h"
#include "methods/InzenyrskeStavbyTabulky.h"
#include "model/MethodPriceResult.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

using IngFrameTest = KindFrameTest;

// The structure's wear estimated at 0 %, so that its check asks for no age.
void WithoutWear(TKaDataObject* in)
{
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
}

TEST_F(IngFrameTest, KindTakesCaptionsListsAndTheFirstPrice)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 10);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->HloubkaPanel->Visible());
    Input()->SetByte("Objekt", 3);
    Input()->SetByte("Konstrukce", 2);
    int kind = 11;
    f->IngSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_TRUE(f->HloubkaPanel->Visible());
    EXPECT_EQ(Raw(f->IngLabel1->Caption()), "Profil potrubí DN v mm:");
    EXPECT_EQ(Raw(f->IngLabel2->Caption()), "Konstrukční charakteristika (materiál potrubí):");
    EXPECT_EQ(Input()->GetByte("Objekt"), 0);
    EXPECT_EQ(Input()->GetByte("Konstrukce"), 0);
    // The first pipe profile in the first material.
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 1640.0);
    // The selections sit beside their captions.
    EXPECT_EQ(f->IngSelection2->Left(), f->IngLabel1->Left() + f->IngLabel1->Width() + 10);
    EXPECT_EQ(f->IngSelection3->Left(), f->IngLabel2->Left() + f->IngLabel2->Width() + 10);
    // The unit shows no rich-text codes.
    const std::string unit = Raw(f->IngLabel->Caption());
    EXPECT_EQ(unit.find('\\'), std::string::npos) << unit;
    EXPECT_EQ(unit.find('{'), std::string::npos) << unit;
    Screenshot(window, "structure_ing_640_vodovod");

}

TEST_F(IngFrameTest, ObjectOffersOnlyItsPricedConstructions)
{
    // The towers of 178/1994: the grain silos have no construction 5, the
    // chimneys only 1 and 3.
    auto* f = Open<TFIngFrame>("Ing stavba ", 1);
    ASSERT_NE(f, nullptr);
    int kind = 1;
    f->IngSelection1->SetData(&kind, sopWrite);
    EXPECT_EQ(Raw(f->IngLabel1->Caption()), "Objekt:");
    EXPECT_EQ(Raw(f->IngLabel2->Caption()), "Konstrukční charakteristika (druh svislé nosné konstrukce):");
    EXPECT_FALSE(f->HloubkaPanel->Visible());
    EXPECT_EQ(Raw(f->IngLabel->PlainText()), "m3 obestavěného prostoru");
    struct Case {
        int object;
        std::vector<unsigned> constructions;
        double firstPrice;
        std::vector<double> prices;  // of the offered constructions, from the decree's table
    };
    for (const Case& c : {Case{2, {1, 2, 3, 4}, 1410.0, {1410, 1428, 3243, 2177}}, Case{3, {1, 3}, 1670.0, {1670, 4142}},
                          Case{1, {2, 4, 5}, 0.0, {3467, 3150, 6141}}}) {
        SCOPED_TRACE(c.object);
        Input()->SetByte("Konstrukce", 4);
        int object = c.object;
        f->IngSelection2->SetData(&object, sopWrite);
        EXPECT_EQ(Input()->GetByte("Konstrukce"), 0);
        // Object key present, construction 0 stands for the first construction.
        EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), c.firstPrice);
        std::vector<unsigned> offered;
        for (const SelItem* s = f->IngSelection3->Params(); s && s->key != SEL_END; ++s)
            offered.push_back(s->key);
        EXPECT_EQ(offered, c.constructions);
        for (std::size_t i = 0; i < c.constructions.size(); ++i) {
            int v = static_cast<int>(c.constructions[i]);
            f->IngSelection3->SetData(&v, sopWrite);
            EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), c.prices[i]) << v;
        }
    }
    Screenshot(window, "structure_ing_178_vez");
}

TEST_F(IngFrameTest, ReopeningKeepsATypedPrice)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 9);
    ASSERT_NE(f, nullptr);
    int kind = 4;
    f->IngSelection1->SetData(&kind, sopWrite);
    double typed = 777.5;
    f->IngCena->SetData(&typed, sopWrite);
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 777.5);
    CloseWindow();
    window = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 777.5);
    EXPECT_EQ(Input()->GetByte("Typ"), 4);
}

TEST_F(IngFrameTest, AccessoryOrMainStructureSetsTheSaleability)
{
    const int kMainKp[10] = {0, 0, 0, 0, 0, 2, 2, 2, 2, 2};
    struct Case {
        unsigned char d;
        int main, kp, correction;
    };
    for (const Case& c : {Case{4, 1, 1, 0}, Case{4, 0, 0, 0}, Case{5, 1, 2, 0}, Case{10, 0, 2, 3}, Case{1, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.d) << " main " << c.main);
        auto* f = Open<TFIngFrame>("Ing stavba ", c.d);
        ASSERT_NE(f, nullptr);
        // A new structure is a main structure from the start.
        EXPECT_EQ(f->FKPFrame1->Mode(), kMainKp[c.d - 1]);
        int v = c.main;
        f->IngMainSelection->SetData(&v, sopWrite);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kp);
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), c.correction);
        EXPECT_EQ(f->FKPFrame1->Visible(), c.kp != 0);
        // Reopened, the stored choice sets the modes again.
        CloseWindow();
        window = OpenObjectWindow(object, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        VclTest::ProcessMessages();
        f = dynamic_cast<TFIngFrame*>(window->MethodFrame());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->FKPFrame1->Mode(), c.kp);
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), c.correction);
        CloseWindow();
    }
}

TEST_F(IngFrameTest, TheMethodPricesWhatWasEdited)
{
    // 100 units at 1000 Kč under 295/1995 without depreciation: 100000 Kč.
    auto* f = Open<TFIngFrame>("Ing stavba ", 2);
    ASSERT_NE(f, nullptr);
    // The review's location coefficient, as its page sets it.
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    int kind = 1;
    f->IngSelection1->SetData(&kind, sopWrite);
    // The towers of 295/1995 are not in the table yet: no price is proposed.
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 0.0);
    double price = 1000.0;
    f->IngCena->SetData(&price, sopWrite);
    f->KaExpEdit9->SetData(const_cast<char*>("40+60"), sopWrite);
    WithoutWear(Input());
    EXPECT_DOUBLE_EQ(Input()->GetExpression("Mnozstvi").Evaluate(), 100.0);
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 1000.0);
    TKaConsistList findings;
    object->GetMethod(0)->CheckConsistency(findings);
    for (const TKaConsistItem& i : findings.Items)
        ADD_FAILURE() << Raw(i.Message) << " " << Raw(i.Reference);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Calculate(r), 100000.0);
}

// 540/2002, "4. Komunikace pozemní": a new structure starts without a unit
// price; the kind's objects and unit are not in the tables, so its KI of
// 1,000 and its unit are stand-ins the check names, and the report's unit is
// the stand-in's, never empty.
TEST_F(IngFrameTest, ARoadWithoutItsObjectsSaysItsKiAndUnitAreStandIns)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 8);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(std::isnan(Input()->GetDouble("Jed cena")));
    EXPECT_EQ(Raw(f->IngCena->Text()), "");
    int kind = 4;
    f->IngSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Objekt"), 0);
    EXPECT_EQ(Raw(f->IngLabel->Caption()), "m.j. (měrná jednotka přílohy vyhlášky)");
    double price = 1200.0;
    f->IngCena->SetData(&price, sopWrite);
    f->KaExpEdit9->SetData(const_cast<char*>("500"), sopWrite);
    WithoutWear(Input());
    TKaConsistList findings;
    object->GetMethod(0)->CheckConsistency(findings);
    std::vector<std::string> warnings;
    for (const TKaConsistItem& i : findings.Items) {
        EXPECT_NE(i.Type, ciError) << Raw(i.Message);
        warnings.push_back(Raw(i.Message));
    }
    const std::string ki = "Index ceny KI: objekty stavby druhu „4. Komunikace pozemní“ nejsou v tabulkách "
                           "programu, zatřídění a jeho KI proto nejsou známy, použito KI = 1,000.";
    const std::string unit = "Měrná jednotka druhu stavby „4. Komunikace pozemní“ není v tabulkách programu: "
                             "jednotková cena a množství jsou v měrné jednotce přílohy vyhlášky (m.j.).";
    bool kiSaid = false, unitSaid = false;
    for (const std::string& w : warnings) {
        kiSaid = kiSaid || w.find(ki) != std::string::npos;
        unitSaid = unitSaid || w.find(unit) != std::string::npos;
    }
    EXPECT_TRUE(kiSaid);
    EXPECT_TRUE(unitSaid);
    // 500 m.j. x 1 200 Kc (K5, KI and KP 1,000) = 600 000 Kc.
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Calculate(r), 600000.0);
    TKaDataObject* result = object->GetMethod(0)->GetResultData();
    EXPECT_EQ(Raw(result->GetString("Jednotka")), "m.j.");
    EXPECT_NE(Raw(result->GetString("Upozorneni")).find(ki), std::string::npos);
    Screenshot(window, "structure_ing_540_road");
    // Kept in the build folder to be walked in the program.
    object->GetData()->SetString("Name", "Komunikace");
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/silnice540.pos"));
}

// A chosen kind whose objects the tables hold, with none chosen yet: the
// check asks for the object.
TEST_F(IngFrameTest, AWaterMainWithoutItsProfileAsksForIt)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 10);
    ASSERT_NE(f, nullptr);
    int kind = 11;
    f->IngSelection1->SetData(&kind, sopWrite);
    f->KaExpEdit9->SetData(const_cast<char*>("10"), sopWrite);
    WithoutWear(Input());
    TKaConsistList findings;
    object->GetMethod(0)->CheckConsistency(findings);
    bool asked = false;
    for (const TKaConsistItem& i : findings.Items)
        asked = asked || Raw(i.Message).find("Index ceny KI: není určen objekt stavby druhu „11. Vodovody trubní“, "
                                             "zatřídění a jeho KI proto nejsou známy, použito KI = ") == 0;
    EXPECT_TRUE(asked);
}

TEST(UnitLabelText, SuperscriptsAreRaisedNotShownAsCodes)
{
    auto segs = TUnitLabel::Parse("m{\\super 3} obestavěného prostoru");
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(Raw(segs[0].text), "m");
    EXPECT_FALSE(segs[0].raised);
    EXPECT_EQ(Raw(segs[1].text), "3");
    EXPECT_TRUE(segs[1].raised);
    EXPECT_EQ(Raw(segs[2].text), " obestavěného prostoru");
    EXPECT_TRUE(TUnitLabel::Parse(nullptr).empty());
    // Unbalanced or unknown codes never show.
    auto odd = TUnitLabel::Parse("}m{\\b{\\super 2}}x\\{");
    std::string all;
    for (auto& s : odd)
        all += Raw(s.text);
    EXPECT_EQ(all, "m2x{");
}

}  // namespace
