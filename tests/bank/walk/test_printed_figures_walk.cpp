// What the bank estimate's PDF prints, made from the main window as a valuer
// makes it: every figure a reader can work out from the lines printed with
// it, and no chapter of a method nobody valued.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/RoomListFrame.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/controls/KaPanel.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaCheckBox.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "reports/OfficeCheck.h"
#include "shell/FMainWindow.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;

class PrintedFiguresWalk : public bankwalk::MainWindowWalk {
protected:
    PrintedFiguresWalk() : MainWindowWalk("vestora_printed_figures_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        NameTheBankTechnician();
    }
    // "Výstup do PDF" of the menu "Výstup" for the review's window: the text
    // of the PDF written beside its file, blanks squeezed.
    std::string PdfText(TKaReview* review, const char* name)
    {
        const fs::path pdf = dir / (std::string(name) + ".pdf");
        fs::remove(pdf);
        KalixBasedApplication->ChangeActiveWnd(Window(review));
        VclTest::ProcessMessages();
        main->MenuBar1->OpenMenu(main->Vstup1);
        EXPECT_TRUE(main->MPDF->Enabled);
        main->MPDF->Click();
        VclTest::ProcessMessages();
        EXPECT_TRUE(fs::exists(pdf)) << pdf;
        return officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    }
};

// A current-state house valued by its cost and a comparison (its yield
// ticked, nothing entered on its page), switched to "rekonstrukce -
// stávající a budoucí stav" before anything of the future state is entered:
// its completion is 0 % (the constructions of a current-state house start
// at 0 %), its future state has no area for the comparison, its yield no
// value. The PDF prints no chapter of them, where it printed their zeros.
// By hand: 600 m3 x 5 000 Kč/m3 = 3 000 000 Kč, 20 % wear: 2 400 000 Kč;
// the comparable's 5 000 000 Kč / 100 m2 = 50 000 Kč/m2 over the house's
// 180 m2: 9 000 000 Kč.
TEST_F(PrintedFiguresWalk, ChaptersNobodyValuedAfterSwitchingToAReconstructionPrintNothing)
{
    TKaReview* review = NewEstimate("dum");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection1, "1.1 bez nebytových prostor"));
    ASSERT_TRUE(Choose(title->KaSelection2, "stávající stav"));
    ASSERT_EQ(e->GetDword("Typ stavby"), 1u);
    VclTest::Click(title->UsedVynosovaMetoda, 6, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(e->GetBool("Is Výnosová metoda"));

    // The house on its cost page.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    ASSERT_TRUE(Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP"));
    TKaDataObject* in = cost->DataObject();
    in->SetDouble("Jedn_cena", 5000.0);
    Row(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("600"));
    in->SetDouble("Opotrebeni.Opotrebeni", 20.0);
    // Its usable area, 180 m2, on its two floors.
    for (unsigned char floor : {1, 0}) {
        TKaDataObject* f = Row(in, "Podlazi", &DC_PODLAZI_VECNA);
        f->SetByte("Typ", floor);
        f->SetExpression("Plocha", TKaExpression("100"));
        f->SetExpression("Uzitna_plocha", TKaExpression("90"));
    }
    Edit();
    ASSERT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 180.0);

    // One comparable added on "Porovnávací metoda" through its dialog.
    auto* comparisonPage = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(comparisonPage, nullptr);
    auto* comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->MethodFrame());
    ASSERT_NE(comparison, nullptr);
    VclTest::Click(comparison->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    Type(dialog->KaStringEdit1, "RD Lhota");
    Type(dialog->KaDoubleEdit1, "100");
    Type(dialog->KaDoubleEdit4, "5000000");
    VclTest::Click(dialog->KaButton1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(TFPorovTrhItem::OpenDialogs().empty());

    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "3400000");

    const std::string before = PdfText(review, "dum");
    EXPECT_NE(before.find(Utf8("Věcná hodnota – stávající stav")), std::string::npos) << before;
    EXPECT_NE(before.find(Utf8("Věcná hodnota: 2 400 000,- Kč")), std::string::npos) << before;
    EXPECT_NE(before.find(Utf8("Porovnávací hodnota: 9 000 000,- Kč")), std::string::npos) << before;
    // The yield nobody valued prints nothing.
    EXPECT_EQ(before.find(Utf8("Výnosová hodnota")), std::string::npos) << before;

    title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection2, "rekonstrukce - stávající a budoucí stav"));
    ASSERT_EQ(e->GetDword("Typ stavby"), 5u);
    const std::string after = PdfText(review, "dum");
    const std::size_t valuation = after.find(Utf8("3. Ocenění"));
    const std::size_t closing = after.find(Utf8("4. Závěr"));
    ASSERT_NE(valuation, std::string::npos) << after;
    ASSERT_NE(closing, std::string::npos) << after;
    const std::string chapter = after.substr(valuation, closing - valuation);
    for (const char* gone : {"Věcná hodnota", "Rozestavěnost", "Porovnávací hodnota", "Výnosová hodnota", ": 0,- Kč"})
        EXPECT_EQ(chapter.find(Utf8(gone)), std::string::npos) << Utf8(gone) << "\n" << chapter;
    EXPECT_NE(chapter.find(Utf8("Obvyklá cena – stávající stav: 3 400 000,- Kč")), std::string::npos) << chapter;
}

// A flat at 4 000 000 Kč with a front garden of 50 000 Kč and 62,50 m2 of
// counted area: the PDF's unit price of the counted area is printed with
// the lines it follows from, each a figure of the page "Rekapitulace,
// obvyklá cena", and the lines give it. By hand: 4 000 000 - 50 000 =
// 3 950 000 Kč; 3 950 000 / 62,5 = 63 200,00 Kč/m2 (the unadjusted price
// would be 64 000).
TEST_F(PrintedFiguresWalk, TheFlatsUnitPriceIsPrintedWithTheLinesItFollowsFrom)
{
    TKaReview* review = NewEstimate("byt");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection1, "10.1 Byt"));
    ASSERT_TRUE(Choose(title->KaSelection2, "stávající stav"));

    // The flat's page: the front garden's price.
    auto* flatPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Jednotka"));
    ASSERT_NE(flatPage, nullptr);
    auto* flat = dynamic_cast<TFQZVecnaFrame*>(flatPage->MethodFrame());
    ASSERT_NE(flat, nullptr);
    TFJednotkyFrame* areas = flat->FJednotkyFrame1;
    ASSERT_TRUE(areas->Visible());
    // The front garden's price, its field clicked into.
    flat->KaScrollBox1->ScrollInView(areas->KaDoubleEdit6);
    VclTest::ProcessMessages();
    VclTest::Click(areas->KaDoubleEdit6, 10, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(areas->KaDoubleEdit6->Focused());
    VclTest::TypeText("50000");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    // Its one room of 62,5 m2, as the list of areas makes the row (the kind
    // chosen gives its coefficient and the counted area).
    TKaDataObject* room = Row(flat->DataObject(), "Jednotky", &DC_JEDNOTKA);
    room->SetByte("Typ_vymery", 4);
    room->SetExpression("Plocha", TKaExpression("62.5"));
    room->SetDouble("Koeficient", 1.0);
    room->SetDouble("Prepoctena_plocha", 62.5);
    Edit();
    TKaDataObject* in = flat->DataObject();
    ASSERT_DOUBLE_EQ(in->GetDouble("Zapocitatelna plocha"), 62.5);
    ASSERT_DOUBLE_EQ(in->GetDouble("Predzahradka cena"), 50000.0);

    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "4000000");
    ASSERT_DOUBLE_EQ(e->GetDouble("Rekapitulace.JCZP Jednotkova cena"), 63200.0);

    const std::string pdf = PdfText(review, "byt");
    const std::size_t at = pdf.find(Utf8("Cenové ukazatele"));
    ASSERT_NE(at, std::string::npos) << pdf;
    const std::string block = pdf.substr(at, pdf.find(Utf8("4. Závěr"), at) - at);
    EXPECT_EQ(block, Utf8("Cenové ukazatele Obvyklá cena – stávající stav: 4 000 000,- Kč – obvyklá cena předzahrádek: "
                          "50 000,- Kč Upravená obvyklá cena: 3 950 000,- Kč Započitatelná plocha: 62,50 m2 "
                          "Jednotková cena započitatelné plochy: 63 200,00 Kč/m2 (bez vlivu garáží, pozemků, "
                          "ostatních staveb a venkovních úprav) "));
    // The recapitulation's own line above it states the same usual price.
    EXPECT_NE(pdf.find(Utf8("Obvyklá cena – stávající stav: 4 000 000,- Kč")), std::string::npos);
}

}  // namespace
