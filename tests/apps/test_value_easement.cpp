// An easement valued from its yearly benefit in its object window: the
// duration chosen with the frame's radio buttons decides the multiplier the
// calculation, its check, the report F9 shows and the review's total use —
// the life of a person 10 times the benefit, a number of years that number
// (at most 5), indefinite 5 times; both reports print what was counted, the
// years entered beside the multiplier they give.
#include <cmath>
#include <filesystem>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/richtext/KaRichText.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FBremenaFrame.h"
#include "methods/VecnaBremena.h"
#include "model/ReviewView.h"
#include "platform/richedit/RtfReader.h"
#include "shell/ReportBuild.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

std::string EasementBoxTexts(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts)
        all += U(t) + "\n";
    return all;
}

class ValueEasementDurationTest : public ValueWalkTest {
protected:
    // A new easement of the review of 452/2003 in its object window.
    TFBremenaFrame* OpenEasement()
    {
        review = std::make_unique<TKaReview>(GetDecreeReviewType(9));
        TKaMSection* section = nullptr;
        TKaMethodDesc* descriptor = nullptr;
        TKaMVariant* found = nullptr;
        for (TKaMSection* sec : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : sec->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    if (!found && std::string(v->Id) == "Věcná břemena") {
                        found = v;
                        section = sec;
                        descriptor = desc;
                    }
        EXPECT_NE(found, nullptr);
        if (!found)
            return nullptr;
        object = review->GetAlternative(0)->AddObject(section);
        object->GetData()->SetString("Name", "Právo cesty");
        object->GetMethod(0)->SetDescriptor(descriptor);
        object->GetMethod(0)->SetVariant(found);
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1000, 700);
        VclTest::ShowAndActivate(window);
        Settle();
        return dynamic_cast<TFBremenaFrame*>(window->MethodFrame());
    }
    // The variant "from the yearly benefit" chosen, 12 000 Kč typed.
    void YearlyBenefit(TFBremenaFrame* f)
    {
        Choose(f, f->KaSelection1, "Věcná břemena počítána z ročního užitku");
        ASSERT_TRUE(f->KaDoubleEdit4->Enabled());
        f->KaScrollBox1->ScrollInView(f->KaDoubleEdit4);
        Settle();
        TypeInto(f->KaDoubleEdit4, "12000");
    }
    // A radio button of "Doba trvání věcného břemene" clicked.
    void Duration(TFBremenaFrame* f, const char* caption)
    {
        TKaRadioButton* chosen = nullptr;
        for (int i = 1; i <= 3; ++i)
            if (auto* r = dynamic_cast<TKaRadioButton*>(f->FindComponent(("KaRadioButton" + std::to_string(i)).c_str())))
                if (Raw(r->Caption()) == caption)
                    chosen = r;
        ASSERT_NE(chosen, nullptr) << caption;
        f->KaScrollBox1->ScrollInView(f->KaGroupBox1);
        Settle();
        VclTest::Click(chosen, 5, 8);
        Settle();
    }
    // The review's report as the output commands build it; the amount of
    // its "Výsledná cena celkem".
    double ReviewTotal()
    {
        TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
        EXPECT_NE(text, nullptr);
        if (!text)
            return std::nan("");
        reviewText = richedit::DocumentToPlainText(text->Document(), false);
        const std::string label = "Výsledná cena celkem";
        const std::size_t at = reviewText.find(label);
        if (at == std::string::npos)
            return std::nan("");
        std::string digits;
        for (std::size_t i = at + label.size(); i < reviewText.size() && reviewText[i] != '\n' && reviewText[i] != 'K';
             ++i)
            if ((reviewText[i] >= '0' && reviewText[i] <= '9') || reviewText[i] == '-')
                digits += reviewText[i];
            else if (reviewText[i] == ',')
                digits += '.';
        return std::strtod(digits.c_str(), nullptr);
    }
    std::string reviewText;
};

// 12 000 Kč a year for 8 years: at most five years count, 5 × 12 000 =
// 60 000 Kč; for the life of a person 10 × 12 000 = 120 000 Kč; indefinite
// 5 × 12 000 = 60 000 Kč. The review holds the easement alone, so its total
// is the easement's price.
TEST_F(ValueEasementDurationTest, TheDurationChosenIsTheMultiplierPrintedAndCounted)
{
    struct Case {
        const char* radio;
        unsigned char stored;
        const char* years;  // typed into "Počet let", when shown
        const char* line;   // the report's line of the duration
        const char* notLine;
        double price;
        const char* line2 = nullptr;  // a second line printed, when given
    } cases[] = {
        // The years entered and the multiplier they give, two figures.
        {"Na konkrétní počet let", 1, "10", "Doba trvání:\t10 let", "dožití", 60000.0,
         "Násobek ročního užitku:\t5 (počítá se nejvýše 5 let)"},
        {"Na dobu dožití konkrétní osoby", 0, nullptr,
         "Břemeno je zřízeno na dobu dožití oprávněného (násobek 10).", "Doba trvání:", 120000.0},
        // No years entered: what was counted is printed, not years.
        {"Na neurčito", 2, nullptr, "Doba trvání:\tna neurčito, násobek 5", "let", 60000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        TFBremenaFrame* f = OpenEasement();
        ASSERT_NE(f, nullptr);
        YearlyBenefit(f);
        // Added to the valuation: the review's total counts it.
        Choose(f, f->KaSelection3, "Věcné břemeno přičíst k ocenění");
        Duration(f, c.radio);
        EXPECT_EQ(Input()->GetByte("Doba trvání"), c.stored);
        // The years are asked for that duration only.
        EXPECT_EQ(f->KaIntEdit2->Visible(), c.years != nullptr);
        if (c.years) {
            TypeInto(f->KaIntEdit2, c.years);
            Screenshot(window, "value_easement_years");
        }
        const Printed report = Value();
        EXPECT_TRUE(report.Has(c.line)) << U(report.text);
        if (c.line2)
            EXPECT_TRUE(report.Has(c.line2)) << U(report.text);
        else
            EXPECT_FALSE(report.Has("Násobek ročního užitku")) << U(report.text);
        EXPECT_FALSE(report.Has(c.notLine)) << U(report.text);
        EXPECT_EQ(report.Has("dožití"), c.stored == edLifelong) << U(report.text);
        EXPECT_DOUBLE_EQ(report.Amount("Roční užitek"), 12000.0) << U(report.text);
        EXPECT_DOUBLE_EQ(report.Amount("Cena břemene"), c.price) << U(report.text);
        EXPECT_DOUBLE_EQ(ReviewTotal(), c.price) << U(reviewText);
        // The review's report prints the same line.
        EXPECT_NE(reviewText.find(c.line), std::string::npos) << U(reviewText);
        if (c.line2)
            EXPECT_NE(reviewText.find(c.line2), std::string::npos) << U(reviewText);
        CloseWindow();
        review.reset();
    }
}

// How the easement counts, chosen in its window: valued on its own, its
// price stands beside the total (the review's total, of the easement alone,
// is 0 and its recapitulation says why); added, the total is its price;
// deducted, the total is less by it. 5 x 12 000 = 60 000 Kč in each case.
TEST_F(ValueEasementDurationTest, AnEasementValuedOnItsOwnStandsBesideTheTotal)
{
    struct Case {
        const char* counting;
        double total;
        bool alone;
    } cases[] = {
        {"Věcné břemeno ocenit samostatně", 0.0, true},
        {"Věcné břemeno přičíst k ocenění", 60000.0, false},
        {"Věcné břemeno odečíst od ocenění", -60000.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counting);
        TFBremenaFrame* f = OpenEasement();
        ASSERT_NE(f, nullptr);
        YearlyBenefit(f);
        Duration(f, "Na neurčito");
        Choose(f, f->KaSelection3, c.counting);
        const Printed report = Value();
        EXPECT_EQ(report.Has("Břemeno je oceněno samostatně, do ceny celkem se nezapočítává."), c.alone)
            << U(report.text);
        EXPECT_DOUBLE_EQ(report.Amount("Cena břemene"), 60000.0) << U(report.text);
        EXPECT_DOUBLE_EQ(ReviewTotal(), c.total) << U(reviewText);
        EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), c.total);
        // Chapter III prints the amount that stands beside the total: in
        // the section's place and, named, under the total.
        EXPECT_EQ(reviewText.find("Ocenění věcných břemen\toceněno samostatně: 60 000,- Kč") != std::string::npos,
                  c.alone)
            << U(reviewText);
        EXPECT_EQ(reviewText.find("Věcná břemena oceněná samostatně, v ceně celkem nezapočtená:\r\n\tPrávo cesty\t"
                                  "60 000,- Kč") != std::string::npos,
                  c.alone)
            << U(reviewText);
        EXPECT_EQ(reviewText.find("oceněno samostatně") != std::string::npos, c.alone) << U(reviewText);
        if (c.alone) {
            Screenshot(window, "value_easement_alone");
            // Kept in the build folder to be walked in the program.
            std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
            review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/bremeno452.pos"));
        }
        CloseWindow();
        review.reset();
    }
}

// A lump sum, 10 000 Kč, counts as the valuer chooses in its window, as
// every variant does: on its own beside the total, added to the valuation,
// or deducted from the burdened property (most often so).
TEST_F(ValueEasementDurationTest, ALumpSumCountsAsChosen)
{
    struct Case {
        const char* counting;
        double total;
        const char* price;  // "Cena věcného břemene"
    } cases[] = {
        {"Věcné břemeno ocenit samostatně", 0.0, "10 000,- Kč"},
        {"Věcné břemeno přičíst k ocenění", 10000.0, "10 000,- Kč"},
        {"Věcné břemeno odečíst od ocenění", -10000.0, "-10 000,- Kč"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counting);
        TFBremenaFrame* f = OpenEasement();
        ASSERT_NE(f, nullptr);
        Choose(f, f->KaSelection1, "Ocenění paušální částkou");
        ASSERT_TRUE(f->KaSelection3->Showing());
        Choose(f, f->KaSelection3, c.counting);
        Screenshot(window, "value_easement_lump_sum");
        const Printed report = Value();
        EXPECT_TRUE(report.Has("Břemeno je oceněno paušální částkou.")) << U(report.text);
        EXPECT_TRUE(report.Has(std::string("Cena věcného břemene\t") + c.price)) << U(report.text);
        EXPECT_DOUBLE_EQ(ReviewTotal(), c.total) << U(reviewText);
        EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), c.total);
        CloseWindow();
        review.reset();
    }
}

// A section that mixes kinds: the right of way deducted (5 × 12 000 =
// 60 000 Kč) and a lump sum of 10 000 Kč valued on its own. The section's
// sum is the deduction, the lump sum's amount is printed under it and under
// the total, which is -60 000 Kč.
TEST_F(ValueEasementDurationTest, ChapterThreePrintsALumpSumValuedOnItsOwnBesideTheSum)
{
    TFBremenaFrame* f = OpenEasement();
    ASSERT_NE(f, nullptr);
    YearlyBenefit(f);
    Duration(f, "Na neurčito");
    Choose(f, f->KaSelection3, "Věcné břemeno odečíst od ocenění");
    TKaObject* lump = review->GetAlternative(0)->AddObject(object->GetSection());
    lump->GetData()->SetString("Name", "Věcné břemeno elektro");
    lump->GetMethod(0)->SetDescriptor(object->GetMethod(0)->GetDescriptor());
    lump->GetMethod(0)->SetVariant(object->GetMethod(0)->GetVariant());
    lump->GetMethod(0)->GetInputData()->SetByte("Druh", 3);
    lump->GetMethod(0)->GetInputData()->SetByte("Typ", 0);
    EXPECT_DOUBLE_EQ(ReviewTotal(), -60000.0) << U(reviewText);

    for (const char* line :
         {"Ocenění věcných břemen\t-60 000,- Kč\r\n\toceněno samostatně, nezapočteno:\t10 000,- Kč",
          "Cena celkem\t-60 000,- Kč",
          "Věcná břemena oceněná samostatně, v ceně celkem nezapočtená:\r\n\tVěcné břemeno elektro\t10 000,- Kč"})
        EXPECT_NE(reviewText.find(line), std::string::npos) << line << "\n" << U(reviewText);
}

// A number of years chosen and cleared to 0: the check names the years, as
// it does for no other duration.
TEST_F(ValueEasementDurationTest, OnlyADurationOfYearsAsksForTheYears)
{
    TFBremenaFrame* f = OpenEasement();
    ASSERT_NE(f, nullptr);
    YearlyBenefit(f);
    Duration(f, "Na konkrétní počet let");
    TypeInto(f->KaIntEdit2, "0");
    Value(true);
    EXPECT_TRUE(boxes.Has("Není zadán počet let trvání věcného břemene.")) << EasementBoxTexts(boxes.texts);
    KalixBasedApplication->ChangeActiveWnd(window);
    Duration(f, "Na dobu dožití konkrétní osoby");
    const Printed life = Value(true);
    EXPECT_FALSE(boxes.Has("počet let")) << EasementBoxTexts(boxes.texts);
    EXPECT_DOUBLE_EQ(life.Amount("Cena břemene"), 120000.0) << U(life.text);
}

}  // namespace
