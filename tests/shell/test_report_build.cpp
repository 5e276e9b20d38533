// Building a review's report into the main window's rich text: page set-up
// from the options, headers and footers, number symbols, the data classes.
#include "OptionGroupGuard.h"
#include "ReportTestSupport.h"

#include "Kalix/richtext/KaReportFormat.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "model/ReviewView.h"
#include "shell/ReportBuild.h"
#include "shell/Startup.h"

using reporttest::FieldRtf;
using reporttest::ReportFixture;
using reporttest::SetRichOption;

namespace {

// Adds nothing to the fixture; it gives the window-based tests a suite name of their own. The unit
// suite beside it uses plain TEST, since it needs no main window.
class ReportBuildTest : public ReportFixture {};

TEST(ReportBuildUnits, CentimetresBecomeWholeTwips)
{
    // One centimetre is 1440 / 2.54 = 566.93 twips, rounded to the nearest: 2.0 cm is 1133.86 and
    // gives 1134, where truncation would give 1133. A negative length becomes 0.
    struct Case {
        double cm;
        int tw;
    } cases[] = {{2.5, 1417}, {2.0, 1134}, {0.0, 0}, {1.0, 567}, {-1.0, 0}, {21.0, 11906}};
    for (const Case& c : cases)
        EXPECT_EQ(CentimetresToTwips(c.cm), c.tw) << c.cm;
}

TEST(ReportBuildUnits, TemporaryDefaultsAndTheReviewPointer)
{
    TKaDataClassObject t(&DC_TEMPORARY);
    EXPECT_EQ(t.GetByte("idx"), 1);
    EXPECT_EQ(t.GetByte("index1"), 1);
    EXPECT_FALSE(t.GetBool("FIRST_NUM"));
    EXPECT_TRUE(t.GetBool("TISK_POPIS"));
    EXPECT_TRUE(t.GetBool("IS_VYPOCET_K4"));
    EXPECT_TRUE(t.GetBool("IS_NOT_VYNOS338"));
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_TEMPORARY"), &DC_TEMPORARY);
    // Only the type of the field is checked: the review travels as a pointer, so this object needs
    // no review behind it.
    TKaDataClassObject p(&DC_POSUDEK);
    EXPECT_EQ(p.TestData("Posudek"), DT_POINTER);
}

TEST_F(ReportBuildTest, SymbolsFollowThePrintOptions)
{
    // The print options are put back for the tests that follow.
    shelltest::OptionGroupGuard keepPrintOptions(OG_PRINT);
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    TKaReporter* r = main->KaReporter1;
    // The options hold indexes into symbol tables, not the characters themselves, and they reach
    // the reporter only through SetReporterSymbols. That is why each group of changes below is
    // followed by a new call.
    print->SetByte("Symbol mul", 2);
    print->SetByte("Symbol div", 1);
    print->SetByte("Symbol dec", 0);
    print->SetByte("Symbol tis", 1);
    print->SetByte("Symbol cur", 4);
    TFMainWindow::SetReporterSymbols(r);
    EXPECT_EQ(r->NumberChars.Multiply, '\xD7');
    EXPECT_EQ(r->NumberChars.Divide, ':');
    // Thousands index 1 means no separator, expressed as a zero character; index 0, used further
    // down, gives a space.
    EXPECT_EQ(r->NumberChars.Thousands, '\0');
    EXPECT_STREQ(r->NumberChars.MoneySuffix.c_str(), ",00");
    // The input has a point while the chosen decimal symbol is a comma, so the number has to be
    // rewritten: 1234567.5 becomes 1234567,5. The second round goes the other way, from comma to
    // point, and also groups the digits.
    TKaString n("1234567.5");
    KaRepNormalizeNumber(n, false, r->NumberChars);
    EXPECT_STREQ(n.c_str(), "1234567,5");

    print->SetByte("Symbol tis", 0);
    print->SetByte("Symbol dec", 1);
    print->SetByte("Symbol cur", 3);
    TFMainWindow::SetReporterSymbols(r);
    // The suffix starts with the decimal symbol in force, here the point; \x96 is the en dash in
    // code page 1250.
    EXPECT_STREQ(r->NumberChars.MoneySuffix.c_str(), ".\x96  ");
    n = "1234567,5";
    KaRepNormalizeNumber(n, false, r->NumberChars);
    EXPECT_STREQ(n.c_str(), "1 234 567.5");
    // An index outside its table keeps the symbol.
    print->SetByte("Symbol mul", 9);
    TFMainWindow::SetReporterSymbols(r);
    EXPECT_EQ(r->NumberChars.Multiply, '\xD7');
}

TEST_F(ReportBuildTest, TheReportGetsTheOptionsPageAndTheReviewNumber)
{
    // The margins are set in centimetres before the build and come back from the header in twips:
    // left 2.5 gives 1417, right 2.0 gives 1134, top 1.0 gives 567 and bottom 3.0 gives 1701.
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka LO", 2.5);
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka PO", 2.0);
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka HO", 1.0);
    GetOptionGroup(OG_PAGE)->SetDouble("Stranka DO", 3.0);
    OpenReview();
    TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
    // The build returns the main window's own control, not a new one, so the caller has nothing to
    // free.
    ASSERT_EQ(text, main->KaRichText1);
    const richedit::TTextHeader& h = text->Editor()->Header();
    // The template's own page (Letter, wide margins) gives way to the options.
    EXPECT_EQ(h.pageWidth, 11906);
    // With the width above this is A4 upright: 29.7 cm is 16837.8 twips, rounded to 16838.
    EXPECT_EQ(h.pageHeight, 16838);
    EXPECT_EQ(h.marginLeft, 1417);
    EXPECT_EQ(h.marginRight, 1134);
    EXPECT_EQ(h.marginTop, 567);
    EXPECT_EQ(h.marginBottom, 1701);
    EXPECT_EQ(ReportText().substr(0, 24), "Posudek 123/2026 konec|S");
    EXPECT_EQ(ReviewNumberText, "123/2026");
    EXPECT_EQ(text->Editor()->PageCount(), 3);
    // Nothing of the build stays on the engine's stack.
    EXPECT_EQ(main->KaReporter1->DataStack().Depth(), 0u);
}

TEST_F(ReportBuildTest, HeadersAndFootersGoWhereTheOptionsSay)
{
    OpenReview();
    // Nothing set: no header and no footer.
    ASSERT_TRUE(BuildReportText(main, TReviewView::Of(*review)));
    EXPECT_FALSE(main->KaRichText1->Document().HasHeadersOrFooters());

    // Only "HeaderAll": every page, the first included (odd pages).
    SetRichOption(OG_PAGE, "HeaderAll", FieldRtf("Hlava ", "POSUDEK"));
    // The options stay set from one build to the next, so each step below adds to the texts
    // already given.
    ASSERT_TRUE(BuildReportText(main, TReviewView::Of(*review)));
    const richedit::TRichDocument& d = main->KaRichText1->Document();
    EXPECT_FALSE(d.PageHeader(richedit::hfFirstPage));
    ASSERT_TRUE(d.PageHeader(richedit::hfOddPages));
    ASSERT_TRUE(d.PageHeader(richedit::hfEvenPages));
    // The common header is stored once for odd and once for even pages, and the all-pages slot
    // stays empty. With no first-page header either, page one takes the odd one.
    EXPECT_FALSE(d.PageHeader(richedit::hfAllPages));
    EXPECT_FALSE(d.PageFooter(richedit::hfOddPages));

    // The first page's own texts.
    SetRichOption(OG_PAGE, "HeaderFirst", FieldRtf("Prvni ", "DATUM"));
    SetRichOption(OG_PAGE, "FooterFirst", FieldRtf("Pata1 ", "NP"));
    SetRichOption(OG_PAGE, "FooterAll", FieldRtf("Pata ", "NPM2"));
    ASSERT_TRUE(BuildReportText(main, TReviewView::Of(*review)));
    // The document is fetched from the control again after the build, so the checks read the new
    // report.
    const richedit::TRichDocument& e = main->KaRichText1->Document();
    ASSERT_TRUE(e.PageHeader(richedit::hfFirstPage));
    ASSERT_TRUE(e.PageFooter(richedit::hfFirstPage));
    ASSERT_TRUE(e.PageFooter(richedit::hfOddPages));
    ASSERT_TRUE(e.PageFooter(richedit::hfEvenPages));
    EXPECT_NE(richedit::DocumentToPlainText(*e.PageHeader(richedit::hfFirstPage), false).find("Prvni"),
              std::string::npos);
}

TEST_F(ReportBuildTest, ATemplateThatYieldsNothingLeavesTheLastReport)
{
    OpenReview();
    ASSERT_TRUE(BuildReportText(main, TReviewView::Of(*review)));
    const std::string before = ReportText();
    // No variant of the template: the engine gives nothing.
    main->KaReporter1->Profiles()->Profily.At(0)->Volby.clear();
    main->KaReporter1->Clear();
    // A null result means that the control still holds the earlier report, so callers must test
    // the result before treating the text as new. The data stack must be empty on this path too.
    EXPECT_EQ(BuildReportText(main, TReviewView::Of(*review)), nullptr);
    EXPECT_EQ(ReportText(), before);
    EXPECT_EQ(main->KaReporter1->DataStack().Depth(), 0u);
}

TEST_F(ReportBuildTest, StartUpWiresTheEngine)
{
    TStartupServices& s = StartupServices();
    // Compared by address, so a different function with the same effect would fail here.
    EXPECT_EQ(s.InstallPageFieldHook, &InstallPageFieldHook);
    ASSERT_TRUE(s.RegisterReportFunctions);
    ASSERT_TRUE(s.InitReportProfiles);
    s.RegisterReportFunctions(main);
    EXPECT_EQ(GetReportOptionGroupSource(), &GetOptionGroup);
    // The bank's cost-value block took its place before the registration.
    EXPECT_TRUE(main->KaReporter1->FindFuncFce("PrepareDataVecna"));
    int found = 0;
    // The comparison and the && are evaluated before the +=, so each entry adds 1 only if it is of
    // the function kind and the engine finds it by name.
    for (const TReportFceEntry& e : ReportFunctionTable())
        found += e.Kind == RFK_FUNCTION && main->KaReporter1->FindFuncFce(e.Name) != nullptr;
    // A lower bound, so functions can be added to the table without touching the test.
    EXPECT_GT(found, 20);
    EXPECT_TRUE(main->KaReporter1->MessagePump);
    // Called directly to show that pumping messages during a build leaves the rich text hidden.
    main->KaReporter1->MessagePump();
    EXPECT_FALSE(main->KaRichText1->Visible());
}

}  // namespace
