// The review's town lexicon answers for the review's valuation date
// ("Datum započtení"), not for the day the program runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Kalix/core/Validate.h"
#include "ModelTestSupport.h"
#include "platform/lexicon/LexikonFixture.h"

namespace {

// Hrušky (500011) counted 1,500 inhabitants from 1 January 2001 and 1,600
// from 1 January 2004; no figure is given before 2001.
class ReviewLexikonDate : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new lexikon_test::TempFolder();
        auto files = lexikon_test::FixtureFiles();
        files["populations.csv"] =
            "municipality_code,population,working_age,valid_from,valid_to\n"
            "500011,1500,900,2001-01-01,2003-12-31\n"
            "500011,1600,950,2004-01-01,\n";
        lexikon_test::WriteSources(folder_->Path(), files);
        dbPath_ = folder_->Path() + "/Lexikon.db";
        std::string error;
        ASSERT_TRUE(lexikon::BuildLexikonDatabase(folder_->Path(), dbPath_, error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override
    {
        previousPath_ = LexikonDatabasePath();
        SetLexikonDatabasePath(dbPath_);
        previousFactory_ = SetReviewLexikonFactory(&CreateLexikon);
    }
    void TearDown() override
    {
        SetReviewLexikonFactory(previousFactory_);
        SetLexikonDatabasePath(previousPath_);
    }

    static inline lexikon_test::TempFolder* folder_ = nullptr;
    static inline std::string dbPath_;
    std::string previousPath_;
    TKaLexikonFactory previousFactory_ = nullptr;
};

TEST_F(ReviewLexikonDate, ThePopulationIsTheOneValidAtTheValuationDate)
{
    TKaReview review(GetReviewTypeVyhlaska640());
    TKaDataClassObject* data = review.GetReviewData();
    ASSERT_EQ(data->TestData("Datum započtení"), DT_STRING);
    // The municipality is selected once; changing the date alone changes
    // the answer.
    data->SetString("Datum započtení", "30.6.2003");
    review.GetLexikon().SelectCode(500011);
    const struct {
        const char* date;
        std::uint32_t population;
    } cases[] = {
        {"30.6.2003", 1500},   // between the two figures: the older one
        {"31.12.2003", 1500},  // the older figure's last day
        {"1.1.2004", 1600},    // the newer figure's first day
        {"15.3.2010", 1600},   // after both
        {"1.6.1999", 1500},    // before the first: the earliest figure
        {"30.6.2003", 1500},   // and back
    };
    for (const auto& c : cases) {
        data->SetString("Datum započtení", c.date);
        TCOMILexikonT& lex = review.GetLexikon();
        ASSERT_EQ(lex.get_ValidData(), 1) << c.date;
        EXPECT_EQ(lex.get_MaPocetObyvatel(), 1) << c.date;
        EXPECT_EQ(lex.get_PocetObyvatel(), c.population) << c.date;
        EXPECT_EQ(lex.get_PocetPracujicich(), c.population == 1500 ? 900u : 950u) << c.date;
    }
}

TEST_F(ReviewLexikonDate, AReviewWithoutAReadableDateAsksForToday)
{
    TKaReview review(GetReviewTypeVyhlaska640());
    TKaDataClassObject* data = review.GetReviewData();
    data->SetString("Datum započtení", "1.6.2002");
    EXPECT_DOUBLE_EQ(review.GetLexikon().get_Datum(), 37408.0);  // 1 June 2002
    for (const char* text : {"", "xx", "32.13.2002"}) {
        data->SetString("Datum započtení", text);
        EXPECT_DOUBLE_EQ(review.GetValuationDate(), 0.0) << text;
        review.GetLexikon().SelectCode(500011);
        EXPECT_EQ(review.GetLexikon().get_PocetObyvatel(), 1600u) << text;
        EXPECT_EQ(review.GetLexikon().get_Datum(), std::floor(KaValidate::KaToday())) << text;
    }
}

// Each review keeps its own date: two reviews of different dates do not
// move each other's answers.
TEST_F(ReviewLexikonDate, EachReviewAnswersForItsOwnDate)
{
    TKaReview older(GetReviewTypeVyhlaska640());
    TKaReview newer(GetReviewTypeVyhlaska640());
    older.GetReviewData()->SetString("Datum započtení", "1.2.2002");
    newer.GetReviewData()->SetString("Datum započtení", "1.2.2005");
    older.GetLexikon().SelectCode(500011);
    newer.GetLexikon().SelectCode(500011);
    EXPECT_EQ(older.GetLexikon().get_PocetObyvatel(), 1500u);
    EXPECT_EQ(newer.GetLexikon().get_PocetObyvatel(), 1600u);
    EXPECT_EQ(older.GetLexikon().get_PocetObyvatel(), 1500u);
}

}  // namespace
