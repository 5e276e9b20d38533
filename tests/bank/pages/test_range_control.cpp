// The range check window before filing: shown only with findings, listing
// them, and answering the valuer's choice.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kaexpression.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "methods/BuildingElements.h"
#include "bank/pages/FQZRangeControl.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"

using vestora_test::Raw;

namespace {

// Checks the range window that appears before an estimate is sent when results lie outside the
// allowed limits. The environment registers the review types once, before any test runs, and the
// fixture then builds for each test an estimate whose values give no finding. A test puts values
// out of range in the recap or the land list and calls CheckResultRanges, whose modal loop is
// replaced by TFQZRangeControl::ModalRunner. That replacement reads the window, answers it with a
// click, a key or a close, and hands back the modal result, which the check turns into 1 (send) or
// 0 (do not send).
class PagesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        RegisterReviewTypes();
        RegisterQuorviaReviewType();
    }
};
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new PagesEnvironment);

using vestora_test::ScreensDir;
class RangeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        Estimate()->SetWord("Typ nemovitosti", 11);
        Estimate()->SetDword("Typ stavby", 1);
        // The estimate as the program keeps it: its house valued at
        // 5 000 Kč/m3 for 500 m3 (within the range), its comparison not used.
        ComputeEstimate(review.get());
        // The type words are set and the estimate computed before the house is looked up. The
        // second ComputeEstimate then takes in the price and the volume put on it here.
        TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
        ASSERT_NE(house, nullptr);
        house->SetDouble("Jedn_cena", 5000.0);
        auto* volume = new TKaDataClassObject(&DC_OP);
        volume->SetExpression("OP", TKaExpression("500"));
        house->GetList("OP")->Insert(volume);
        review->FindObjectDataInBundle("SG_POROVNANI", "Objects")->SetBool("Is used", false);
        ComputeEstimate(review.get());
        TKaDataObject* recap = Estimate()->GetDataObject("Rekapitulace");
        // These are blanked after the last computation and nothing computes again, so a finding on
        // the usual price can come only from a number that the test itself writes.
        for (const char* item : {"Obvyklá cena stávající", "VH ostatní", "Reprodukční hodnota ostatní"})
            recap->SetDouble(item, NAN);
    }
    // The runner is static and its lambda refers to this fixture, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { TFQZRangeControl::ModalRunner = nullptr; }
    TKaDataObject* Estimate() { return review->GetReviewData(); }

    // Runs the check; the valuer answers with the button (none: closes the
    // window). Records what the window showed.
    int Run(const char* button, const char* screenshot = nullptr)
    {
        shown = false;
        lines.clear();
        // The runner stays installed after Run returns, so the two parameters are captured by
        // value; the members are reached through the fixture.
        TFQZRangeControl::ModalRunner = [&, button, screenshot](TFQZRangeControl* w) {
            shown = true;
            // Everything shown is copied before the window is answered, because the branch that
            // closes it leaves no window to read.
            caption = Raw(w->Caption());
            width = w->Width();
            height = w->Height();
            for (int i = 0; i < w->KaMemo1->Lines()->Count(); ++i)
                lines.push_back(Raw(w->KaMemo1->Lines()->Strings(i)));
            question = Raw(w->KaLabel1->Caption());
            int result = mrNone;
            VclTest::ShowAndActivate(w);
            VclTest::ProcessMessages();
            if (screenshot)
                SaveControlImage(w, AnsiString((ScreensDir() + "/" + screenshot + ".png").c_str()));
            if (!button) {
                // Closing the window frees it: no choice made.
                std::weak_ptr<int> alive = w->AliveToken();
                VclTest::CloseWindow(w);
                VclTest::ProcessMessages();
                closedAndFreed = alive.expired();
                result = closedAndFreed ? mrCancel : w->ModalResult();
            } else {
                // Any text but "Ano" picks BNe; the caption check below catches a wrong name.
                TKaButton* b = std::string(button) == "Ano" ? w->BAno : w->BNe;
                EXPECT_EQ(Raw(b->Caption()), button);
                VclTest::Click(b, b->Width() / 2, b->Height() / 2);
                VclTest::ProcessMessages();
                result = w->ModalResult();
            }
            return result;
        };
        return CheckResultRanges(TReviewView::Of(*review));
    }

    std::unique_ptr<TKaReview> review;
    bool shown = false;
    bool closedAndFreed = false;
    std::vector<std::string> lines;
    std::string caption, question;
    int width = 0, height = 0;
};

TEST_F(RangeWindow, NoFindingsNoWindow)
{
    // "Ne" would give 0 if the window came up, so 1 shows that the check passed without asking.
    EXPECT_EQ(Run("Ne"), 1);
    EXPECT_FALSE(shown);
}

TEST_F(RangeWindow, ListsTheFindingsAndAnswersTheChoice)
{
    TKaDataObject* recap = Estimate()->GetDataObject("Rekapitulace");
    // 90 000 is below the lower limit of 100 000, and the parcel's 12 000 000 is above the 10 000
    // 000 allowed for land, so two lines are expected, the price first.
    recap->SetDouble("Obvyklá cena stávající", 90000);
    // A parcel of 1 000 m2 at 12 000 Kč/m2: land worth 12 000 000 Kč.
    auto* parcel = new TKaDataClassObject(&DC_QZ_POZEMEK);
    parcel->SetDouble("Rozloha", 1000.0);
    parcel->SetDouble("Jednotková cena", 12000.0);
    Estimate()->GetList("Ocenění pozemku.Pozemky")->Insert(parcel);
    EXPECT_EQ(Run("Ano", "range_control"), 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(caption, "Kontrola cenových rozsahů");
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 336);
    EXPECT_EQ(question, "Chcete přesto odhad odeslat?");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Obvyklá cena je mimo povolené meze 100.000,- Kč. až 50.000.000,- Kč.",
                         "Hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč).",
                     }));
    // The findings are still in the estimate, so each further Run shows the window again.
    EXPECT_EQ(Run("Ne"), 0);
    EXPECT_EQ(Run(nullptr), 0);
    EXPECT_TRUE(closedAndFreed);
}

TEST_F(RangeWindow, EnterSendsEscapeDoesNot)
{
    Estimate()->GetDataObject("Rekapitulace")->SetDouble("Obvyklá cena stávající", 90000);
    for (auto [key, expected] : {std::pair<Word, int>{VK_RETURN, 1}, {VK_ESCAPE, 0}}) {
        // A structured binding cannot be captured by its plain name in C++17, hence the copy key =
        // key.
        TFQZRangeControl::ModalRunner = [key = key](TFQZRangeControl* w) {
            VclTest::ShowAndActivate(w);
            VclTest::PressKey(key);
            VclTest::ProcessMessages();
            return w->ModalResult();
        };
        EXPECT_EQ(CheckResultRanges(TReviewView::Of(*review)), expected) << key;
    }
}

}  // namespace
