// A bank estimate of a family house under construction in Ostrava-Poruba,
// valued in its present and its future state, made on the program's pages
// from the main window and saved with "Uložit": the test document
// tests/data/pos/qz_rozestavba.pos (VESTORA_UPDATE_FIXTURES=1 stores the
// document made now in its place). While the completions of the
// constructions are typed, "Celková rozestavěnost" follows each row. The
// stored document then goes to "Výstup do PDF", and the PDF's text is
// compared with the figures of the estimate worked out by hand; its pages
// "Identifikace nemovitosti" and "Porovnávací metoda" show their page box's
// thumb where the page is.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FQZVynos.h"
#include "Kalix/controls/KaCheckBox.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "frames/buildings/FPorovTrh.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/TypeInto.h"
#include "methods/BuildingElements.h"
#include "platform/imaging/Imaging.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "reports/OfficeCheck.h"
#include "shell/CodeBookProvider.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "bank/pages/TestPictures.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUnfinishedDocument = "qz_rozestavba.pos";

using bankwalk::Bound;

class UnfinishedHouseWalk : public bankwalk::MainWindowWalk {
protected:
    UnfinishedHouseWalk() : MainWindowWalk("vestora_unfinished_house_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
    }
    // A value typed into a cell of the sheet and confirmed with Enter.
    static void EnterCell(TKaSheet* sheet, int col, int row, const char* text)
    {
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        ASSERT_NE(sheet->FocusedEditor(), nullptr) << col << "," << row;
        VclTest::PressKey(VK_END);
        for (int i = 0; i < 16; ++i)
            VclTest::PressKey(VK_BACK);
        VclTest::TypeText(text);
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }
    static std::string Shown(TKaDoubleEdit* edit) { return Utf8(TKaString(edit->Text().c_str())); }

    TKaReview* MakeUnfinishedHouse();
};

// The column of the constructions' completion on the cost page.
constexpr int kCompletionColumn = 16;
// The constructions of the house's kind ("Rodinný dům - podsklepený s 2 NP")
// whose completion is typed, row by row: the row, the completion typed, the
// total completion after it and "Celková rozestavěnost" as shown. Every
// other row stays finished (100 %), so each row takes its share of the
// house (%, the kind's table) x (100 - completion) / 100 off the total:
//   row  6 Vnitřní omítky      5,8 x 100 % = 5,80 -> 94,20 %, shown "94"
//   row  7 Fasádní omítky      2,8 x 100 % = 2,80 -> 91,40 %        "91"
//   row  9 Vnitřní obklady     2,3 x 100 % = 2,30 -> 89,10 %        "89"
//   row 11 Dveře               3,2 x 100 % = 3,20 -> 85,90 %        "86"
//   row 12 Okna                5,2 x  50 % = 2,60 -> 83,30 %        "83"
//   row 13 Podlahy obytných    2,2 x 100 % = 2,20 -> 81,10 %        "81"
//   row 14 Podlahy ostatních   1,0 x 100 % = 1,00 -> 80,10 %        "80"
//   row 15 Vytápění            5,2 x  60 % = 3,12 -> 76,98 %        "77"
//   row 16 Elektroinstalace    4,3 x  40 % = 1,72 -> 75,26 %        "75"
//   row 22 Vybavení kuchyně    0,5 x 100 % = 0,50 -> 74,76 %        "75"
//   row 23 Vnitřní vybavení    4,1 x 100 % = 4,10 -> 70,66 %        "71"
//   row 24 Záchod              0,3 x 100 % = 0,30 -> 70,36 %        "70"
//   row 25 Ostatní             3,4 x  75 % = 2,55 -> 67,81 %        "68"
struct TypedCompletion {
    int row;
    const char* typed;
    double total;
    const char* shown;
};
const TypedCompletion completions[] = {
    {6, "0", 94.20, "94"},  {7, "0", 91.40, "91"},  {9, "0", 89.10, "89"},   {11, "0", 85.90, "86"},
    {12, "50", 83.30, "83"}, {13, "0", 81.10, "81"}, {14, "0", 80.10, "80"},  {15, "40", 76.98, "77"},
    {16, "60", 75.26, "75"}, {22, "0", 74.76, "75"}, {23, "0", 70.66, "71"}, {24, "0", 70.36, "70"},
    {25, "25", 67.81, "68"}};

TKaReview* UnfinishedHouseWalk::MakeUnfinishedHouse()
{
    TKaReview* review = NewEstimate("rozestavba");
    if (!review)
        return nullptr;
    TKaDataObject* e = review->GetReviewData();

    // The title page: a family house, built now and valued in both states.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    EXPECT_NE(title, nullptr);
    if (!title)
        return nullptr;
    EXPECT_TRUE(Choose(title->KaSelection1, "1.1 bez nebytových prostor"));
    EXPECT_TRUE(Choose(title->KaSelection2, "výstavba - stávající a budoucí stav"));
    EXPECT_EQ(e->GetDword("Typ stavby"), 4u);
    Type(title->KaStringEdit16, "83/12/2026");
    Type(title->KaStringEdit6, "10.12.2026");
    Type(title->KaStringEdit13, "12.12.2026");
    EXPECT_TRUE(Choose(title->KaSelection11, BranchTable()->Name));
    TypeItem(title, "Objednatel.Jmeno", "Petr");
    TypeItem(title, "Objednatel.Prijmeni", "Svoboda");

    // The title deed as the cadastre's check fills it: a building under
    // construction without a number in Průběžná 12, its parcel and two
    // owners.
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetString("Název", "2345");
    deed->SetDword("Kód KU", 715174);
    deed->SetString("Ulice", "Průběžná");
    deed->SetString("ČO", "12");
    TKaDataObject* b = Row(deed, "Stavby", &DC_LV_STAVBA);
    b->SetDword("Index", 1);
    b->SetDword("TypStavbyCode", 3);
    b->SetByte("IsPomocnaIdent", 1);
    b->SetString("CastObce", "Poruba");
    b->SetBool("IsUsed", true);
    b->SetBool("IsValidated", true);
    TKaDataObject* p = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "1517");
    p->SetString("PCPoddeleni", "3");
    p->SetDword("Vymera", 812);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        p->SetDword(code, 0);
    p->SetBool("IsUsed", true);
    p->SetBool("IsValidated", true);
    const struct {
        const char *name, *first, *last, *id;
    } owners[] = {{"Nováková Eva", "Eva", "Nováková", "855512/1234"}, {"Novák Jan", "Jan", "Novák", "830101/1235"}};
    for (const auto& owner : owners) {
        TKaDataObject* o = Row(deed, "Vlastnici", &DC_LV_VLASTNIK);
        o->SetDword("TypVlastnictviCode", 0);
        o->SetString("Nazev", owner.name);
        o->SetString("Vlastnik.Jmeno", owner.first);
        o->SetString("Vlastnik.Prijmeni", owner.last);
        o->SetString("Vlastnik.ICO", owner.id);
        o->SetString("Vlastnik.Mesto", "Ostrava");
        o->SetString("Vlastnik.PSC", "70800");
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 2);
    }
    LinkParcelToBuilding(review, 1, 10, false);
    e->SetBool("IsValidated", true);
    Edit();
    EXPECT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // The present state: the house's kind chosen, its volume, price and
    // the completion of each construction typed row by row.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba -\nstávající stav"));
    EXPECT_NE(costPage, nullptr);
    if (!costPage)
        return nullptr;
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    EXPECT_NE(cost, nullptr);
    if (!cost)
        return nullptr;
    EXPECT_TRUE(Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP"));
    // "Evidovaná na LV jako": the building under construction by its part
    // of the municipality, its kind and its deed, no empty item between.
    TKaString registered;
    cost->KaSelection11->GetText(registered);
    EXPECT_EQ(Utf8(registered), Utf8("Poruba, rozestavěná stavba, LV 2345"));
    TKaDataObject* in = cost->DataObject();
    in->SetDouble("Jedn_cena", 6150.0);
    Row(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("742"));
    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    in->SetDword("IdStavbaLV", 1);
    // The constructions' tab, clicked as the valuer clicks it; then the
    // completion of each row typed and confirmed with Enter: "Celková
    // rozestavěnost" follows each row.
    TKaPageControl* tabs = cost->PageControl1;
    const TRect tab = tabs->TabRect(cost->TabSheet2->TabIndex());
    VclTest::Click(tabs, tab.left + 5, tab.top + 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(tabs->ActivePage(), cost->TabSheet2);
    EXPECT_EQ(in->GetList("Vybaveni")->GetSize(), 26);
    EXPECT_EQ(Shown(cost->KaDoubleEdit9), "100");
    for (const TypedCompletion& c : completions) {
        SCOPED_TRACE(c.row);
        EnterCell(cost->VSGrid1, kCompletionColumn, c.row, c.typed);
        EXPECT_NEAR(in->GetDouble("Rozestavenost"), c.total, 1e-9);
        EXPECT_EQ(Shown(cost->KaDoubleEdit9), c.shown);
    }
    // Another tab and back: the field shows the same.
    const TRect first = tabs->TabRect(cost->TabSheet1->TabIndex());
    VclTest::Click(tabs, first.left + 5, first.top + 5);
    VclTest::ProcessMessages();
    VclTest::Click(tabs, tab.left + 5, tab.top + 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(Shown(cost->KaDoubleEdit9), "68");
    shelltest::Screenshot(main, "bank_unfinished_house_completion");
    // The building's other data of the bank.
    for (const auto& [reference, entry] : {std::pair{"Stav stavby", "dobrý"}, std::pair{"Typ konstrukce kód", "zděná"},
                                           std::pair{"Vytápění kód", "ústřední plynové"}}) {
        auto* field = dynamic_cast<TKaSelection*>(Bound(cost, reference));
        EXPECT_NE(field, nullptr) << reference;
        if (field) {
            EXPECT_TRUE(Choose(field, entry)) << Utf8(entry);
        }
    }
    in->SetWord("AdditionalQZ.Počet PP podlaží", 1);
    in->SetWord("AdditionalQZ.Počet NP podlaží", 2);
    in->SetDouble("AdditionalQZ.OP celkem", 742.0);
    in->SetDouble("AdditionalQZ.ZP celkem", 100.0);
    in->SetDouble("AdditionalQZ.UP celkem", 180.0);
    in->SetByte("AdditionalQZ.Typ budovy", 0);
    in->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
    in->SetDword("AdditionalQZ.Typ bytu1 kód", 8);

    // The future state: the present state's data taken over with the
    // page's button, every construction finished.
    auto* futurePage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba -\nbudoucí stav"));
    EXPECT_NE(futurePage, nullptr);
    if (!futurePage)
        return nullptr;
    auto* future = dynamic_cast<TFQZVecnaFrame*>(futurePage->MethodFrame());
    EXPECT_NE(future, nullptr);
    if (!future)
        return nullptr;
    EXPECT_TRUE(future->KaButton3->Visible());
    VclTest::Click(future->KaButton3, 5, 5);
    VclTest::ProcessMessages();
    TKaDataObject* fin = future->DataObject();
    EXPECT_DOUBLE_EQ(fin->GetDouble("Jedn_cena"), 6150.0);
    EXPECT_TRUE(fin->GetBool("Is FullFuture"));
    EXPECT_DOUBLE_EQ(fin->GetDouble("Rozestavenost"), 100.0);

    // The land: the deed's parcel, its prices of both states typed in;
    // the fence, finished in the future state only.
    auto* land = ShowPage(review, "Pozemky, příslušenství");
    EXPECT_NE(land, nullptr);
    if (!land)
        return nullptr;
    auto* parcels = dynamic_cast<TKaSheet*>(Bound(land, "Pozemky"));
    EXPECT_NE(parcels, nullptr);
    if (!parcels)
        return nullptr;
    EXPECT_EQ(parcels->GetLineCnt(), 1);
    EnterCell(parcels, 7, 0, "2400");
    EnterCell(parcels, 8, 0, "2600");
    TKaDataObject* fence = Row(e->GetDataObject("Ocenění pozemku"), "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
    fence->SetString("Název", "Oplocení");
    fence->SetDouble("Množství", 60.0);
    fence->SetString("Jednotka", "bm");
    fence->SetDouble("Jednotková cena", 2700.0);
    fence->SetDouble("Reprodukční cena", 162000.0);
    fence->SetDouble("Opotřebení", 0.0);
    fence->SetDouble("Věcná hodnota", 162000.0);
    fence->SetBool("IsUsed", true);
    fence->SetDword("Typ", 8);

    // The usual prices of both states.
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    EXPECT_NE(recap, nullptr);
    if (!recap)
        return nullptr;
    Type(recap->KaDoubleEdit5, "4800000");
    Type(recap->KaDoubleEdit14, "7200000");

    // An eight-photo sheet with three photographs.
    TKaDataObject* doc = Row(e->GetDataObject("Podklady"), "Podklady", &DC_QZ_PODKLAD);
    doc->SetString("Text", "Fotodokumentace stavby");
    doc->SetBool("Příloha", true);
    doc->SetDword("Počet stran", 1);
    doc->SetDword("Počet stran foto", 1);
    TKaDataObject* sheet = Row(doc, "Soubory", &DC_QZ_SOUBOR);
    sheet->SetString("Titulek", "Rozestavěný dům");
    sheet->SetByte("Druh podkladu", 9);
    const std::uint32_t colours[] = {0xFF2060C0u, 0xFFC06020u, 0xFF20A040u};
    for (int i = 1; i <= 3; ++i) {
        TKaFile*& f = sheet->GetFile(("Soubor" + std::to_string(i)).c_str());
        if (!f)
            f = new TKaFile();
        f->ChangeName(("foto" + std::to_string(i) + ".png").c_str());
        const std::string bytes = testpictures::Photo(160, 120, colours[i - 1]);
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        f->GetFile()->SetPosition(0);
        sheet->SetString(("Popis" + std::to_string(i)).c_str(), ("Pohled " + std::to_string(i)).c_str());
    }
    ShowPage(review, "Titulní strana");

    // "Uložit" of the menu "Soubor".
    EXPECT_TRUE(SaveWithTheMenu(review));
    return review;
}

TEST_F(UnfinishedHouseWalk, TheHouseUnderConstructionIsMadeOnItsPages)
{
    TKaReview* review = MakeUnfinishedHouse();
    ASSERT_NE(review, nullptr);
    const fs::path made = dir / "rozestavba.pos";
    ASSERT_TRUE(fs::exists(made));
    if (std::getenv("VESTORA_UPDATE_FIXTURES"))
        fs::copy_file(made, fs::path(VESTORA_TEST_DATA_DIR "/pos") / kUnfinishedDocument, fs::copy_options::overwrite_existing);
}

// The stored house under construction to "Výstup do PDF": the PDF's text
// holds the figures worked out by hand, each sum can be added up from the
// parts it prints, the address has no kind of building, and the sheet of
// eight photographs prints its three.
TEST_F(UnfinishedHouseWalk, ThePdfOfTheHouseUnderConstructionAddsUp)
{
    const fs::path pos = dir / "rozestavba.pos";
    fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / kUnfinishedDocument, pos, fs::copy_options::overwrite_existing);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    KalixBasedApplication->ChangeActiveWnd(review->Window);
    VclTest::ProcessMessages();
    ASSERT_TRUE(main->MPDF->Enabled);
    main->MPDF->Click();
    VclTest::ProcessMessages();
    const fs::path pdf = dir / "rozestavba.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text =
        officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    ASSERT_FALSE(text.empty());
    // The figures worked out by hand from the document: the house of
    // 742 m3 at 6 150 Kč/m3 is 742 x 6 150 = 4 563 300 Kč new (wear 0 %);
    // built to 67,81 % (see the completions above) it is 4 563 300 x
    // 0,6781 = 3 094 373,73, in whole crowns 3 094 374 Kč; finished it is
    // the 4 563 300 Kč and speaks of no completion. The parcel of 812 m2 is
    // 812 x 2 400 = 1 948 800 Kč now and 812 x 2 600 = 2 111 200 Kč
    // finished; the fence of 162 000 Kč counts in the future state only.
    // Now: 3 094 374 + 1 948 800 = 5 043 174, in tens 5 043 170 Kč;
    // finished: 4 563 300 + 162 000 + 2 111 200 = 6 836 500 Kč.
    const char* const printed[] = {
        "Věcná hodnota – stávající stav Obestavěný prostor: 742,00 m3",
        "Jednotková cena: 6 150,00 Kč/m3 Reprodukční cena: 4 563 300,- Kč Rozestavěnost: 67,81 % "
        "Reprodukční cena stávajícího stavu: 3 094 374,- Kč Opotřebení: 0,00 % Věcná hodnota: 3 094 374,- Kč",
        "Jednotková cena: 6 150,00 Kč/m3 Reprodukční cena: 4 563 300,- Kč Opotřebení: 0,00 % "
        "Věcná hodnota: 4 563 300,- Kč Upozornění: Zvolený typ stavby nemá v tabulce podílů konstrukcí vlastní "
        "řádek; podíly konstrukcí jsou převzaty z prvního řádku druhu stavby. Pozemky",
        "1517/3 Poruba 812,00 2 400,00 2 600,00 Výměra celkem: 812,00 m2 "
        "Cena pozemků – stávající stav: 1 948 800,- Kč Cena pozemků – budoucí stav: 2 111 200,- Kč",
        "Oplocení 162 000,- 0,00 162 000,- Příslušenství a ostatní stavby se započítávají pouze do věcné "
        "hodnoty budoucího stavu.",
        "Věcná hodnota stávající: 5 043 170,- Kč – stavba: 3 094 374,- Kč – pozemky: 1 948 800,- Kč "
        "Věcná hodnota budoucí: 6 836 500,- Kč – stavba: 4 563 300,- Kč – příslušenství a ostatní stavby: "
        "162 000,- Kč – pozemky: 2 111 200,- Kč Věcná hodnota je součet uvedených částí zaokrouhlený na "
        "desítky Kč.",
    };
    for (const char* part : printed)
        EXPECT_NE(text.find(Utf8(part)), std::string::npos) << Utf8(part) << "\n" << text;
    // The house's kind ("Rodinný dům - podsklepený s 2 NP") has no row of
    // its own in the table of construction shares: each state's cost value
    // says whose shares it took, as a decree's fall-back is said.
    const std::string fallBack = Utf8("Věcná hodnota: 3 094 374,- Kč Upozornění: Zvolený typ stavby nemá v tabulce "
                                      "podílů konstrukcí vlastní řádek; podíly konstrukcí jsou převzaty z prvního "
                                      "řádku druhu stavby.");
    EXPECT_NE(text.find(fallBack), std::string::npos) << text;
    // The completion is spoken of once: the future state has none.
    EXPECT_EQ(text.find(Utf8("Rozestavěnost")), text.rfind(Utf8("Rozestavěnost")));
    EXPECT_EQ(text.find(Utf8("100,00 %")), std::string::npos);
    // The address on the cover and in section 1: the orientation number,
    // no kind of building where the house number goes.
    const std::string address = Utf8("Adresa: Průběžná 12, Ostrava");
    const std::size_t cover = text.find(address);
    ASSERT_NE(cover, std::string::npos);
    EXPECT_NE(text.find(address, cover + 1), std::string::npos);
    EXPECT_EQ(text.find(Utf8("rozestavěná stavba/")), std::string::npos);
    // The sheet of eight photographs prints its three, with their captions.
    EXPECT_NE(text.find(Utf8("Fotodokumentace – Rozestavěný dům Pohled 1 Pohled 2 Pohled 3")), std::string::npos);
    const std::string images = officecheck::Capture("pdfimages -list '" + pdf.string() + "' 2>/dev/null");
    int lines = 0;
    for (char ch : images)
        lines += ch == '\n';
    EXPECT_EQ(lines - 2, 3) << images;
}

// The future state valued by its yield too, with the insurance as 0,15 % of
// the finished house's reproduction value: the page "Výnosová metoda -
// budoucí stav", the PDF and the XML give the value that the printed lines
// give. By hand: the finished house of 810 m3 at 8 239 Kč/m3 is
// 810 x 8 239 = 6 673 590 Kč; its insurance 0,15 % of it is 10 010,385,
// printed as 10 010 Kč; expenses 19 100 (tax) + 10 010 = 29 110 Kč; the net
// yield 353 664 - 29 110 = 324 554 Kč; capitalised at 4,50 %
// 324 554 / 0,045 = 7 212 311,11, in tens 7 212 310 Kč.
TEST_F(UnfinishedHouseWalk, TheFutureYieldValueIsWhatItsPrintedLinesGive)
{
    const fs::path pos = dir / "rozestavba.pos";
    fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / kUnfinishedDocument, pos, fs::copy_options::overwrite_existing);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    // "Výnosová metoda" ticked on the title page.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    if (!e->GetBool("Is Výnosová metoda"))
        VclTest::Click(title->UsedVynosovaMetoda, 6, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(e->GetBool("Is Výnosová metoda"));
    // The finished house: 810 m3 at 8 239 Kč/m3.
    auto* futurePage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba -\nbudoucí stav"));
    ASSERT_NE(futurePage, nullptr);
    auto* future = dynamic_cast<TFQZVecnaFrame*>(futurePage->MethodFrame());
    ASSERT_NE(future, nullptr);
    TKaDataObject* fin = future->DataObject();
    fin->SetDouble("Jedn_cena", 8239.0);
    fin->GetList("OP")->Clear();
    Row(fin, "OP", &DC_OP)->SetExpression("OP", TKaExpression("810"));
    // Its floor of 180 m2, which the bank's price indicators divide by.
    if (fin->GetList("Podlazi")->GetSize() == 0) {
        TKaDataObject* floor = Row(fin, "Podlazi", &DC_PODLAZI_VECNA);
        floor->SetByte("Typ", 0);
        floor->SetExpression("Plocha", TKaExpression("100"));
        floor->SetDouble("UPlocha", 180.0);
    }
    // What the bank's XML asks for besides, as an outside valuer fills it.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
    GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
    e->SetBookCode("Místopis a rizika.Poloha v obci kód", "03");
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);
    TKaList* documents = e->GetList("Podklady.Podklady");
    ASSERT_GT(documents->GetSize(), 0);
    documents->GetItem(0)->GetInternalData()->SetBool("Podatelna", true);
    Edit();
    ASSERT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Reprodukční hodnota budoucí"), 6673590.0);

    // The future yield page: one rented house of 353 664 Kč a year, the tax
    // 19 100 Kč, the insurance 0,15 % of the reproduction value, 4,50 %.
    auto* line = new TKaDataClassObject(&DC_QZ_VYNOS_ITEM);
    e->GetDataObject("Výnosová metoda F")->GetList("Výnosy")->Insert(line);
    line->SetString("Název", "rodinný dům");
    line->SetExpression("Plocha", TKaExpression("180"));
    auto* page = dynamic_cast<TFQZVynos*>(ShowPage(review, "Výnosová metoda -\r\nbudoucí stav"));
    ASSERT_NE(page, nullptr);
    TypeCell(page->KaSheet1, 8, 0, "353664");
    ASSERT_TRUE(Choose(page->KaSelection1, "stanovené procentem z reprodukční ceny"));
    Type(page->KaDoubleEditPojisteni, "0,15");
    TypeItem(page, "Ztráta nájemného", "0");
    TypeItem(page, "Daň", "19100");
    TypeItem(page, "Kapitalizace", "4,5");
    VclTest::ProcessMessages();
    shelltest::Screenshot(main, "bank_future_yield_page");
    const auto shown = [](TKaDoubleEdit* edit) {
        std::string t = Utf8(TKaString(edit->Text().c_str()));
        for (std::size_t at; (at = t.find("\xC2\xA0")) != std::string::npos;)
            t.replace(at, 2, " ");
        return t;
    };
    EXPECT_EQ(shown(page->KaDoubleEditVydaje), "29 110");
    EXPECT_EQ(shown(page->KaDoubleEditVynos), "324 554");
    EXPECT_EQ(shown(page->KaDoubleEditHodnota), "7 212 310");
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Výnosová hodnota budoucí"), 7212310.0);

    // What the bank receives: the PDF's block of the future yield and the
    // XML's future yield value.
    WireXmlEvaluation();
    const Sent sent = WhatIsSent(review, "rozestavba");
    const std::size_t block = sent.pdf.find(Utf8("Výnosová hodnota – budoucí stav"));
    ASSERT_NE(block, std::string::npos) << sent.pdf;
    const std::string printed = sent.pdf.substr(block, 1200);
    // The expenses with their parts: the tax, and the insurance of 0,15 %
    // of the future reproduction value 6 673 590 Kč, 10 010,385, in whole
    // crowns 10 010; 19 100 + 10 010 = 29 110.
    EXPECT_NE(printed.find(Utf8("Výdaje: 29 110,- Kč – daň z nemovitosti: 19 100,- Kč – pojištění (0,15 % z "
                                "reprodukční hodnoty 6 673 590,- Kč): 10 010,- Kč Čistý výnos za rok: 324 554,- Kč "
                                "Míra kapitalizace: 4,50 %")),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(Utf8("Výnosová hodnota: 7 212 310,- Kč")), std::string::npos) << printed;
    EXPECT_NE(sent.pdf.find(Utf8("Výnosová hodnota budoucí: 7 212 310,- Kč")), std::string::npos) << sent.pdf;
    EXPECT_NE(sent.xml.find("<od:VynosovaHodnotaBud>7212310.00</od:VynosovaHodnotaBud>"), std::string::npos)
        << sent.xml;
}

// The page box of "Identifikace nemovitosti" and "Porovnávací metoda" in a
// window lower than the page: the top is shown and the box's bar shows its
// thumb at the top, darker than the groove below it, so that the thumb is
// seen where it is and the groove is not taken for it.
TEST_F(UnfinishedHouseWalk, ThePageBoxShowsItsThumbWhereThePageIs)
{
    const fs::path pos = dir / "rozestavba.pos";
    fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / kUnfinishedDocument, pos, fs::copy_options::overwrite_existing);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    main->SetBounds(0, 0, 1200, 700);
    VclTest::ProcessMessages();
    TFPosudekBar* w = Window(review);
    ASSERT_NE(w, nullptr);
    for (const char* caption : {"Identifikace nemovitosti", "Porovnávací metoda"}) {
        SCOPED_TRACE(caption);
        ASSERT_NE(ShowPage(review, caption), nullptr);
        TKaScrollBox* box = w->KaScrollBox1;
        ASSERT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
        EXPECT_EQ(box->VertScrollBar()->Position(), 0);
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : box->Peer()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible() && b->orientation() == Qt::Vertical)
                bar = b;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->value(), 0);
        // The thumb covers the top of the track (the part of the page shown);
        // the groove is the rest, at the bottom.
        const QImage image = bar->grab().toImage();
        const int x = image.width() / 2;
        const int arrow = image.width();
        const int track = image.height() - 2 * arrow;
        const int thumb = track * bar->pageStep() / (bar->pageStep() + bar->maximum());
        ASSERT_GT(track - thumb, 8);
        const int inThumb = qGray(image.pixel(x, arrow + thumb / 2));
        const int inGroove = qGray(image.pixel(x, arrow + thumb + (track - thumb) / 2));
        EXPECT_LT(inThumb + 24, inGroove) << "thumb " << inThumb << ", groove " << inGroove;
        shelltest::Screenshot(main, caption[0] == 'I' ? "bank_page_box_identification" : "bank_page_box_comparison");
    }
}

}  // namespace
