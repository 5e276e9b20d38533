// A bank estimate of a building plot made from the main window ("Nový odhad
// QZ"), its title page, title deed and "Místopis a rizika" filled, saved
// with "Uložit": the test document tests/data/pos/qz_pozemek.pos
// (VESTORA_UPDATE_FIXTURES=1 stores the document made now in its place).
// Land is not insured against floods: whatever the estimate held, its
// output recommends nothing, whether "Místopis a rizika" was shown or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/QZLVPlace.h"
#include "Kalix/controls/KaIntEdit.h"
#include "bank/pages/QZValuePages.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewView.h"
#include "shell/CodeBookProvider.h"
#include "support/TestStrings.h"
#include "bank/model/QZOutputView.h"

namespace fs = std::filesystem;
using vestora_test::Utf8;

namespace {

constexpr const char* kLandDocument = "qz_pozemek.pos";

class LandEstimateWalk : public bankwalk::MainWindowWalk {
protected:
    LandEstimateWalk() : MainWindowWalk("vestora_land_estimate_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        WireXmlEvaluation();
        NameTheBankTechnician();
    }
    static TKaSelection* Selection(TControl* page, const char* reference)
    {
        return dynamic_cast<TKaSelection*>(bankwalk::Bound(dynamic_cast<TComponent*>(page), reference));
    }
    // The flood insurance's text as the output view writes it, in a view
    // of the estimate (the document stays as it is).
    static std::string FloodRecommendation(TKaReview* review)
    {
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        return Utf8(view.Review().GetReviewData()->GetString("Místopis a rizika.Pojištění proti povodni txt"));
    }
    TKaReview* OpenCopy()
    {
        const fs::path file = dir / kLandDocument;
        fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / kLandDocument, file,
                      fs::copy_options::overwrite_existing);
        return Open(file.string());
    }
};

TEST_F(LandEstimateWalk, TheBuildingPlotIsMadeOnItsPages)
{
    TKaReview* review = NewEstimate("pozemek");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Choose(title->KaSelection1, "13.1 RD-individ. (max. 2)"));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 131);
    Type(title->KaStringEdit16, "16/12/2026");
    Type(title->KaStringEdit6, "10.12.2026");
    Type(title->KaStringEdit13, "10.12.2026");
    TypeItem(title, "Objednatel.Jmeno", "Eva");
    TypeItem(title, "Objednatel.Prijmeni", "Malá");

    // The title deed: its place by the code of its cadastral area, typed as
    // the valuer types it (the lexicon names the region, district,
    // municipality and area, so that the deed can be verified as stored);
    // the plot as the cadastre's check fills it.
    auto* deedPage = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(deedPage, nullptr);
    Type(deedPage->Place->KaIntEdit3, "738557");
    TKaDataObject* deed = review->GetPart(0)->GetData();
    EXPECT_EQ(deed->GetDword("KU"), 738557u);
    EXPECT_EQ(deed->GetDword("Obec"), 544965u);
    EXPECT_EQ(Utf8(deed->GetString("KU TXT")), Utf8("Radošovice u Českých Budějovic"));
    deed->SetString("Název", "512");
    TKaDataObject* p = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "1022");
    p->SetString("PCPoddeleni", "4");
    p->SetDword("Vymera", 820);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        p->SetDword(code, 0);
    p->SetBool("IsUsed", true);
    p->SetBool("IsValidated", true);
    e->SetBool("IsValidated", true);
    Edit();
    ASSERT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // "Místopis a rizika": the plot's position and surroundings; the flood
    // insurance is not asked for land (its choice disabled).
    TControl* site = ShowPage(review, "Místopis a rizika");
    ASSERT_NE(site, nullptr);
    TKaSelection* position = Selection(site, "Poloha v obci kód");
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(Choose(position, "okrajová část obce"));
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);
    Edit();
    EXPECT_EQ(e->GetByte("Místopis a rizika.Pojištění proti povodni"), 0);
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);

    EXPECT_TRUE(SaveWithTheMenu(review));
    const fs::path made = dir / "pozemek.pos";
    ASSERT_TRUE(fs::exists(made));
    if (std::getenv("VESTORA_UPDATE_FIXTURES"))
        fs::copy_file(made, fs::path(VESTORA_TEST_DATA_DIR "/pos") / kLandDocument,
                      fs::copy_options::overwrite_existing);
}

// A land estimate that holds a flood insurance (as an older file or a
// record may) recommends none in its output, straight after opening and
// after "Místopis a rizika" was shown; its XML is the same both ways.
TEST_F(LandEstimateWalk, LandRecommendsNoFloodInsuranceWhetherOrNotThePageWasShown)
{
    TKaReview* review = OpenCopy();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->GetReviewData()->GetWord("Typ nemovitosti"), 131);
    // What an older file held, taken as one edit.
    review->GetReviewData()->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    Edit();
    EXPECT_EQ(review->GetReviewData()->GetByte("Místopis a rizika.Pojištění proti povodni"), 0);
    ASSERT_TRUE(SaveWithTheMenu(review));
    const std::string straight = FloodRecommendation(review);
    const Sent sentStraight = WhatIsSent(review, "pozemek_straight");
    ASSERT_NE(ShowPage(review, "Místopis a rizika"), nullptr);
    EXPECT_TRUE(review->Saved) << "showing the page wrote nothing";
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    EXPECT_EQ(straight, "");
    EXPECT_EQ(FloodRecommendation(review), "");
    const Sent sentLooked = WhatIsSent(review, "pozemek_looked");
    EXPECT_FALSE(sentStraight.xml.empty());
    EXPECT_EQ(bankwalk::WithoutTimeStamps(sentStraight.xml), bankwalk::WithoutTimeStamps(sentLooked.xml));
    EXPECT_EQ(bankwalk::WithoutTimeStamps(sentStraight.pdf), bankwalk::WithoutTimeStamps(sentLooked.pdf));
}

}  // namespace
