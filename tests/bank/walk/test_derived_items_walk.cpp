// What the bank receives never depends on which pages were opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "StoredItems.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/QZLVPlace.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "platform/lexicon/Lexikon.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "bank/pages/FKatastrEval.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/land/LandFrames.h"
#include "shell/CodeBookProvider.h"
#include "shell/FObjekt.h"
#include "shell/ObjectValuation.h"
#include "shell/SideBar.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Streams.h"
#include "support/TestFiles.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;
using bankwalk::WithoutTimeStamps;


class DerivedItemsWalk : public bankwalk::MainWindowWalk {
protected:
    DerivedItemsWalk() : MainWindowWalk("vestora_derived_items_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallObjectWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        InstallMainWindowHooks();
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
    }
    void Close(TKaReview* review)
    {
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
    TEditorVybaveni store;
};

TEST_F(DerivedItemsWalk, LookingThroughEveryBankDocumentChangesNothing)
{
    const std::vector<fs::path> files = BankDocuments();
    ASSERT_EQ(files.size(), 7u);
    for (const fs::path& source : files) {
        const std::string name = source.filename().string();
        SCOPED_TRACE(name);
        TKaReview* review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        ASSERT_TRUE(review->Saved);
        const storeditems::Items read = storeditems::Of(review);
        LookThroughEverything(review, name);
        EXPECT_TRUE(review->Saved);
        EXPECT_EQ(storeditems::Differences(read, storeditems::Of(review)), "");
        Close(review);
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    }
}

// The bank documents made on the pages, the plot's and the apartment
// building's, name their title deed's place as the deed page shows it and
// the cadastre's verification needs it: the cadastral area chosen (not
// "Neuvedeno") with its municipality, and every building's part of the
// municipality among the parts the page offers for it. The relay's house
// (the test relay's answer) lies in a part the page offers for the place of
// the parcel the relay answers.
TEST_F(DerivedItemsWalk, TheDocumentsDeedsNameAPlaceTheProgramKnows)
{
    const struct {
        const char* file;
        const char* area;
        std::uint32_t municipality;
    } documents[] = {{"qz_pozemek.pos", "Radošovice u Českých Budějovic", 544965},
                     {"qz_bytovy_dum.pos", "Nusle", 554782}};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.file);
        TKaReview* review = OpenCopy(fs::path(VESTORA_TEST_DATA_DIR "/pos") / d.file);
        ASSERT_NE(review, nullptr);
        ASSERT_GE(review->GetPartCount(), 1u);
        TKaDataObject* deed = review->GetPart(0)->GetData();
        auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Utf8(page->Place->KaSelection8->Text()), Utf8(d.area));
        EXPECT_EQ(deed->GetDword("KU"), deed->GetDword("Kód KU"));
        EXPECT_EQ(deed->GetDword("Obec"), d.municipality);
        const std::vector<TStrCode> parts = LVMunicipalityParts(review->GetLexikon(), d.municipality);
        TKaList* buildings = deed->GetList("Stavby");
        for (unsigned short i = 0; buildings && i < buildings->GetSize(); ++i) {
            const std::uint32_t part = buildings->GetItem(i)->GetInternalData()->GetDword("CastObceCode");
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [part](const TStrCode& p) { return p.Code == part; }))
                << "building " << i << ": part " << part;
        }
        EXPECT_TRUE(review->Saved);
        Close(review);
    }
    // The relay: house 15 of the part 490148 (Nové Město) on parcel 120/4
    // of the cadastral area 727181 (Nové Město, Praha).
    const std::string parcel = vestora_test::WholeFile(fs::path(VESTORA_TEST_DATA_DIR) / "katastr" / "najdiParcelu.xml");
    const std::string house = vestora_test::WholeFile(fs::path(VESTORA_TEST_DATA_DIR) / "katastr" / "najdiStavbu.xml");
    EXPECT_NE(parcel.find("<katuzeKod>727181</katuzeKod>"), std::string::npos);
    EXPECT_NE(house.find("<caobceKod>490148</caobceKod>"), std::string::npos);
    TKaReview* review = OpenCopy(fs::path(VESTORA_TEST_DATA_DIR "/pos") / "qz_bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    TCOMILexikonT& lexicon = review->GetLexikon();
    lexicon.SelectCode(727181);
    EXPECT_EQ(lexicon.get_KodObce(), 554782u);
    const std::vector<TStrCode> parts = LVMunicipalityParts(lexicon, lexicon.get_KodObce());
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](const TStrCode& p) {
        return p.Code == 490148 && p.Text && Utf8(p.Text) == Utf8("Nové Město");
    }));
    Close(review);
}

// "Výstup do PDF" and "Výstup do XML" of each bank document straight after
// opening it write what they write after every page and every object
// window of it was shown once.
TEST_F(DerivedItemsWalk, WhatTheBankReceivesIsTheSameWithOrWithoutThePagesShown)
{
    NameTheBankTechnician();
    WireXmlEvaluation();
    for (const fs::path& source : BankDocuments()) {
        const std::string name = source.filename().stem().string();
        SCOPED_TRACE(name);
        TKaReview* review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        const Sent straight = WhatIsSent(review, name + "_straight");
        EXPECT_TRUE(review->Saved);
        Close(review);
        review = OpenCopy(source);
        ASSERT_NE(review, nullptr);
        LookThroughEverything(review, name);
        // The outputs are asked for on the title page, as straight after
        // opening (a page may choose the report it prints).
        ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
        const Sent looked = WhatIsSent(review, name + "_looked");
        EXPECT_TRUE(review->Saved);
        EXPECT_FALSE(straight.pdf.empty());
        EXPECT_FALSE(straight.xml.empty());
        EXPECT_EQ(WithoutTimeStamps(straight.pdf), WithoutTimeStamps(looked.pdf));
        EXPECT_EQ(WithoutTimeStamps(straight.xml), WithoutTimeStamps(looked.xml));
        Close(review);
    }
}

// A stored estimate whose purchase values, sent to the bank as "od:Vyse",
// an older version chose from its acquisition documents otherwise than this
// one would (the contract for work of 1 000 000 Kč, where the rule takes the
// purchase contract with the deposit, 500 000 Kč), the box "Stanovit
// odesílané hodnoty na Vuvivir manuálně" not ticked. Opened, it sends what
// it was saved with and what the valuer last saw, and it is not changed (the
// close box asks nothing, auto-save has nothing to write); once the valuer
// edits the documents' list, the values follow the rule.
TEST_F(DerivedItemsWalk, AStoredPurchaseValueIsSentAsSavedUntilTheDocumentsAreEdited)
{
    NameTheBankTechnician();
    WireXmlEvaluation();
    const fs::path file = dir / "koupe.pos";
    {
        TMemoryStream in;
        in.LoadFromFile(AnsiString(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos"));
        in.SetPosition(0);
        TKaReview model(GetReviewTypeQuorvia());
        model.Read(&in);
        TKaDataObject* recap = model.GetReviewData()->GetDataObject("Rekapitulace");
        ASSERT_NE(recap, nullptr);
        recap->SetBool("Nabývací ceny", true);
        recap->SetBool("IsKupniCenaMan", false);
        TKaList* documents = recap->GetList("Nabývací doklady");
        documents->Clear();
        const struct {
            const char* kind;
            const char* date;
            double price;
        } kept[] = {{"KSKN", "1.1.2019", 500000.0}, {"SDEL", "1.3.2021", 1000000.0}};
        for (const auto& d : kept) {
            auto* doc = new TKaDataClassObject(recap->GetListClass("Nabývací doklady"));
            doc->SetBookCode("Druh dokladu code", d.kind);
            doc->SetString("Datum", d.date);
            doc->SetDouble("Cena", d.price);
            documents->Insert(doc);
        }
        recap->SetBookCode("KCDruhDokladu", "SDEL");
        recap->SetString("KCDatum", "1.3.2021");
        recap->SetDouble("KCCena", 1000000.0);
        TMemoryStream out;
        model.Write(&out);
        out.SaveToFile(AnsiString(Utf8ToCp1250(file.string()).c_str()));
    }
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    TKaDataObject* recap = review->GetReviewData()->GetDataObject("Rekapitulace");
    EXPECT_TRUE(review->Saved);
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 1000000.0);
    EXPECT_EQ(Utf8(recap->GetBookCode("KCDruhDokladu")), "SDEL");
    const Sent read = WhatIsSent(review, "koupe_read");
    EXPECT_NE(read.xml.find("<od:Vyse>1000000.00</od:Vyse>"), std::string::npos) << read.xml.substr(0, 4000);
    EXPECT_TRUE(review->Saved);
    // The recapitulation shows it, and showing it changes nothing.
    auto* page = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Utf8(page->KaDoubleEditKCCena->Text()), "1\xC2\xA0" "000\xC2\xA0" "000");
    EXPECT_TRUE(review->Saved);
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 1000000.0);

    // A note typed to the first document: the list is edited, the values
    // are chosen by the rule.
    ASSERT_TRUE(page->KaSheet1->Visible());
    for (TWinControl* p = page->KaSheet1->Parent(); p; p = p->Parent())
        if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
            box->ScrollInView(page->KaSheet1);
    VclTest::ProcessMessages();
    TypeCell(page->KaSheet1, 4, 0, "vklad povolen");
    EXPECT_FALSE(review->Saved);
    EXPECT_DOUBLE_EQ(recap->GetDouble("KCCena"), 500000.0);
    EXPECT_EQ(Utf8(recap->GetBookCode("KCDruhDokladu")), "KSKN");
    EXPECT_EQ(Utf8(recap->GetString("KCDatum")), "1.1.2019");
    const Sent edited = WhatIsSent(review, "koupe_edited");
    EXPECT_NE(edited.xml.find("<od:Vyse>500000.00</od:Vyse>"), std::string::npos) << edited.xml.substr(0, 4000);
}

// "Určit koeficient nemovitosti automaticky" ticked on the stored
// supervised estimate, its building worn 30 % (a life of 100, the age 30,
// typed on the building's page): the coefficient is 1,00. The age typed to
// 80 (80 %) lowers it to 0,95 at once, without the page "Supervize" ever
// shown, and the XML sends 0,95.
TEST_F(DerivedItemsWalk, TheAutomaticSupervisionCoefficientFollowsTheWearTypedOnTheBuildingsPage)
{
    NameTheBankTechnician();
    WireXmlEvaluation();
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_supervize.pos");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    // Ticked, as a supervision entered before (the page is not shown).
    e->SetBool("Supervize.Koeficient automaticky", true);
    Edit();
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 1.0, 1e-9);
    auto* page = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(page, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(page->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TFOpotrebeniFrame* wear = cost->FOpotrebeniFrame1;
    ASSERT_NE(wear, nullptr);
    TKaDataObject* record = wear->DataObject();
    ASSERT_NE(record, nullptr);
    // The building's life, then its age: worn 30 %.
    Type(wear->KaIntEdit3, "100");
    Type(wear->KaIntEdit1, "30");
    EXPECT_NEAR(record->GetDouble("Opotrebeni"), 30.0, 1e-9);
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 1.0, 1e-9);
    // The age typed to 80: worn 80 %.
    Type(wear->KaIntEdit1, "80");
    EXPECT_NEAR(record->GetDouble("Opotrebeni"), 80.0, 1e-9);
    EXPECT_NEAR(e->GetDouble("Supervize.Koeficient nemovitosti"), 0.95, 1e-9);
    EXPECT_FALSE(review->Saved);
    // The bank's own estimate with its number, as filed.
    e->SetByte("Typ odhadu", 0);
    e->SetString("Číslo odhadu", "15/02/2026");
    const Sent sent = WhatIsSent(review, "supervize_80");
    const std::size_t at = sent.xml.find("<od:KoefNemovitosti>");
    ASSERT_NE(at, std::string::npos) << sent.xml.substr(0, 4000);
    const std::size_t value = sent.xml.find("<od:Hodnota>", at);
    ASSERT_NE(value, std::string::npos);
    EXPECT_EQ(sent.xml.substr(value, 29), "<od:Hodnota>0.95</od:Hodnota>") << sent.xml.substr(at, 200);
}

}  // namespace
