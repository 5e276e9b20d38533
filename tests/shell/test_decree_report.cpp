// The court valuation report as a valuer gets it from the program: decree
// reviews written by the program, opened with "Otevřít", the report built
// through the main window's report text and compared with reviewed goldens,
// previewed, and written as RTF and PDF beside the review.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "DecreeReportSupport.h"
#include "../reports/PricedMethodFixtures.h"
#include "OptionGroupGuard.h"
#include "Kalix/richtext/KaReportFormat.h"
#include "ReportTestSupport.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/RtfReader.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "model/ReviewView.h"
#include "shell/FOptions.h"
#include "shell/FTextEditor.h"
#include "shell/OptionPages.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ReportBuild.h"
#include "support/ScopedHook.h"

using decreereport::DecreeReportFixture;
using decreereport::Dump;
using decreereport::DumpReport;
using decreereport::FixturePath;
using decreereport::MakeDecreeReview;
using decreereport::SetEasementsAdded;
using vestora_test::Utf8;

namespace {

// Money as the report prints it (two decimals only where there are some),
// written without the report engine's formatting.
std::string Money(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return reptests::CzechAmount(buf);
}

double ObjectPrice(TKaObject* o)
{
    double price = 0.0;
    for (unsigned short k = 0; k < o->GetMethodCount(); ++k) {
        MethodPriceResult r;
        o->GetMethod(k)->Calculate(r);
        price += r.TotalPrice;
    }
    return price;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class DecreeReportTest : public DecreeReportFixture {
protected:
    // The stored review of the decree copied into the test folder under
    // the name, and its path.
    std::string CopyFixture(unsigned char decree, const char* name)
    {
        const std::string target = Utf8(folder->Path()) + name;
        std::filesystem::copy_file(FixturePath(decree), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }
    // The review's window brought to the front, as a click on it does.
    void Activate(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ShowAndActivate(review->Window);
        VclTest::ProcessMessages();
    }
    // The review opened as "Otevřít" opens it, or null.
    TKaReview* Open(const std::string& path)
    {
        AnswerFileDialog(TKaString(Utf8ToCp1250(path).c_str()));
        main->BOpen->Click();
        VclTest::ProcessMessages();
        fileDialogs.Restore();
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (auto* r = dynamic_cast<TKaReview*>(d))
                return r;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// The stored reviews

class StoredReview : public DecreeReportTest, public ::testing::WithParamInterface<int> {};

// The .pos files are the program's own: made by the review model and saved
// by the document's save (VESTORA_UPDATE_FIXTURES=1 writes them again); the
// stored file reads back to the prices of a review made now. They were
// stored before the easement's data version 1, which the test of their
// totals below relies on: written again, their right of way is stored as
// added and the valuer is no longer told of it at opening.
TEST_P(StoredReview, IsTheProgramsOwnAndPricesAsAReviewMadeNow)
{
    const unsigned char d = static_cast<unsigned char>(GetParam());
    std::unique_ptr<TKaReview> made(MakeDecreeReview(d));
    if (std::getenv("VESTORA_UPDATE_FIXTURES")) {
        SetEasementsAdded(made.get());
        const TKaString stored(Utf8ToCp1250(FixturePath(d)).c_str());
        made->WriteToFile(stored);
        made->CloseStream();
        // The save's backup copy of the previous file is not kept here.
        std::filesystem::remove(Utf8(TKaDocument::BackupNameOf(stored)));
    }
    // The stored right of way was saved at "ocenit samostatně" while that
    // still counted into the total: it reads as added, as it counted.
    SetEasementsAdded(made.get());
    const double expected = made->GetAlternative(0)->GetPrice();
    TKaReview* stored = Open(CopyFixture(d, "ulozeny.pos"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetReviewType(), GetDecreeReviewType(d));
    EXPECT_DOUBLE_EQ(stored->GetAlternative(0)->GetPrice(), expected);
    EXPECT_GT(expected, 0.0);
    EXPECT_EQ(stored->GetAlternative(0)->GetObjectCount(), made->GetAlternative(0)->GetObjectCount());
}

INSTANTIATE_TEST_SUITE_P(TenDecrees, StoredReview, ::testing::Range(1, 11));

// The stored reviews were saved while an easement left at "Věcné břemeno
// ocenit samostatně" still counted into the total, added: each holds the
// right of way, 1 234,50 Kč a year for a life, 10 × 1 234,50 = 12 345 Kč,
// so counted. Opened, each prints the total it was stored with (the figure
// its report printed then), shows the right of way as added and tells the
// valuer so once, naming it. The review of the comparison objects, which
// holds a flat, prints its recapitulations' "Cena celkem" only: 5 299 103
// (the 640/2004 review with the garden's half) + the flat 3 078 862,65 + the
// chalet 398 345,40 + the garage 265 437 + the right of way 12 345.
TEST_F(DecreeReportTest, EachStoredReviewPrintsTheTotalItWasStoredWith)
{
    const struct {
        std::string path;
        const char* printed;  // "Výsledná cena celkem"
        double total;
        const char* rounded = nullptr;  // "Výsledná cena po zaokrouhlení", where checked
        const char* label = "Výsledná cena celkem";
    } stored[] = {
        {FixturePath(1), "592 135", 592135.0},
        {FixturePath(2), "592 135", 592135.0},
        {FixturePath(3), "1 865 942,20", 1865942.20},
        {FixturePath(4), "853 889,80", 853889.80},
        {FixturePath(5), "894 061", 894061.0},
        {FixturePath(6), "925 388,20", 925388.20},
        {FixturePath(7), "925 388,20", 925388.20},
        {FixturePath(8), "3 227 050,60", 3227050.60},
        {FixturePath(9), "3 248 485", 3248485.0, "3 248 490"},
        {FixturePath(10), "5 326 543", 5326543.0, "5 326 540"},
        {decreereport::ComparisonFixturePath(), "9 054 093,05", 9054093.05, nullptr, "Cena celkem"},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.path);
        const std::string target = Utf8(folder->Path()) + std::filesystem::path(s.path).filename().string();
        std::filesystem::copy_file(s.path, target, std::filesystem::copy_options::overwrite_existing);
        boxes.Clear();
        TKaReview* review = Open(target);
        ASSERT_NE(review, nullptr);
        int told = 0;
        for (std::size_t i = 0; i < boxes.texts.size(); ++i) {
            const bool easement = boxes.texts[i].find("„Právo cesty“") != std::string::npos;
            told += easement;
            if (easement) {
                EXPECT_EQ(boxes.captions[i], "Informace");
                EXPECT_NE(boxes.texts[i].find("„Věcné břemeno přičíst k ocenění“"), std::string::npos);
                EXPECT_NE(boxes.texts[i].find("dřívější verzí programu"), std::string::npos);
            }
        }
        EXPECT_EQ(told, 1);
        EXPECT_NEAR(review->GetAlternative(0)->GetPrice(), s.total, 0.001);
        // The right of way shows how it counts.
        TKaAlternative* alt = review->GetAlternative(0);
        int easements = 0;
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
            TKaDataClassObject* in = alt->GetObject(i)->GetMethod(0)->GetInputData();
            if (std::string(in->GetDataClass()->GetName()) == "DC_VECNA_BREMENA") {
                ++easements;
                EXPECT_EQ(in->GetByte("Typ"), 1);
            }
        }
        EXPECT_EQ(easements, 1);
        const std::string dump = ReportOf(review);
        EXPECT_NE(dump.find(Utf8(s.label) + "\\t" + s.printed), std::string::npos) << dump;
        if (s.rounded)
            EXPECT_NE(dump.find(Utf8("Výsledná cena po zaokrouhlení\\t") + s.rounded), std::string::npos) << dump;
        EXPECT_EQ(dump.find(Utf8("oceněno samostatně")), std::string::npos) << dump;
        VclTest::CloseWindow(dynamic_cast<TForm*>(review->Window));
        VclTest::ProcessMessages();
        EXPECT_TRUE(KalixBasedApplication->GetDocuments().empty());
    }
}

// ---------------------------------------------------------------------------
// Goldens of the report as the main window builds it

class DecreeReportGolden : public DecreeReportTest, public ::testing::WithParamInterface<int> {};

TEST_P(DecreeReportGolden, BuiltReportEqualsTheReviewedGolden)
{
    const unsigned char d = static_cast<unsigned char>(GetParam());
    // The print options are put back for the tests that follow.
    shelltest::OptionGroupGuard keepPrintOptions(OG_PRINT);
    TKaReview* review = Open(CopyFixture(d, "posudek.pos"));
    ASSERT_NE(review, nullptr);
    // The print options' number symbols, as the output commands set them;
    // under 178/1994 money with ",00".
    if (d == 1)
        GetOptionGroup(OG_PRINT)->SetByte("Symbol cur", 4);
    TFMainWindow::SetReporterSymbols(main->KaReporter1);
    const std::string suffix = d == 1 ? ",00" : ",-";
    auto money = [&suffix](double v) {
        const std::string m = Money(v);
        return m.find(',') == std::string::npos ? m + suffix : m;
    };
    main->KaReporter1->ClearDiagnostics();
    TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
    ASSERT_EQ(text, main->KaRichText1);
    for (const TKaString& diag : main->KaReporter1->Diagnostics())
        ADD_FAILURE() << Cp1250ToUtf8(diag.c_str());
    const std::string dump = DumpReport(text->Document());
    const std::string path = std::string(VESTORA_TEST_DATA_DIR "/templates/Report_") + DecreeShortNumber(d) + ".txt";
    if (std::getenv("VESTORA_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "golden written: " << path;
    }
    const std::string golden = ReadWholeFile(path);
    ASSERT_FALSE(golden.empty()) << path;
    EXPECT_EQ(dump, golden);

    // Every object's printed price is its calculation; the total as well,
    // but for an easement valued on its own ("Typ" 0, "ocenit samostatně"),
    // which stands beside the total.
    TKaAlternative* alt = review->GetAlternative(0);
    double total = 0.0;
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
        TKaObject* o = alt->GetObject(i);
        const double price = ObjectPrice(o);
        TKaDataClassObject* in = o->GetMethod(0)->GetInputData();
        const bool alone = std::string(in->GetDataClass()->GetName()) == "DC_VECNA_BREMENA" && in->GetByte("Typ") == 0;
        if (!alone)
            total += price;
        const std::string line = Utf8("Cena ") + Utf8(o->GetData()->GetString("Name")) + "\\t" + money(price) + Utf8(" Kč");
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    }
    EXPECT_NE(dump.find(Utf8("Výsledná cena celkem\\t") + money(total) + Utf8(" Kč")), std::string::npos);
    // The worked figures: under 178/1994 the family house of type A, 300 m3
    // at 2 290 Kč/m3 = 687 000 Kč, 20 of its 100 years worn (20 %).
    if (d == 1) {
        EXPECT_NE(dump.find(Utf8("Cena stavby (ZCU × OP):\\t687 000,00 Kč")), std::string::npos);
        EXPECT_NE(dump.find(Utf8("Cena Rodinný dům\\t549 600,00 Kč")), std::string::npos);
    }
    if (d == 10) {
        EXPECT_NE(dump.find(Utf8("2 250 000,- Kč")), std::string::npos);
        EXPECT_NE(dump.find(Utf8("1 234,50 Kč")), std::string::npos);
    }
    // The title page states the page count as a Czech count, the footer
    // numbers the pages, the valuer signs with the options' name.
    EXPECT_NE(dump.find(Utf8("Rozsah posudku:\\t{NP}")), std::string::npos);
    const int pages = text->Editor()->PageCount();
    EXPECT_GE(pages, 2);
    EXPECT_EQ(richedit::FieldText("NP", {1, pages}), CzechPagesText(pages));
    EXPECT_NE(dump.find("== footer odd\n---|- {PAGE} -"), std::string::npos);
    EXPECT_NE(dump.find(Utf8("\\tIng. Jan Novák")), std::string::npos);
    EXPECT_NE(dump.find(Utf8("V Brně dne 1. 3. 2026")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TenDecrees, DecreeReportGolden, ::testing::Range(1, 11));

// ---------------------------------------------------------------------------
// Tried as a new user would

std::string Capture(const std::string& command) { return reporttest::RunCommand(command); }

std::string Squeeze(const std::string& s)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
            ++i;
            c = ' ';
        }
        if (c <= ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

TEST_F(DecreeReportTest, OpenPreviewAndWriteTheReportBesideTheReview)
{
    // "Otevřít" on a review under 640/2004 with a building, land and growths.
    const std::string path = CopyFixture(10, Utf8("Lipová 7.pos").c_str());
    TKaReview* review = Open(path);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(DocumentCount(), 1);
    Activate(review);

    // "Prohlédnout odhad": the whole report, numbered, in a read-only window.
    main->MPreview->Click();
    VclTest::ProcessMessages();
    auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_NE(preview, nullptr);
    TKaRichText* shown = preview->FTextEditorFrame1->KaRichText1;
    EXPECT_TRUE(shown->Editor()->ReadOnly());
    const std::string text = Dump(shown->Document());
    for (const char* expected :
         {"ZNALECKÝ POSUDEK", "č. 123/2026", "Lipová 7, 602 00 Brno", "Objednatel:\\tPetr Svoboda",
          "vyhlášky Ministerstva financí č. 640/2004 Sb.", "I. Nález", "II. Ocenění", "III. Rekapitulace", "IV. Závěr",
          "a) Rodinný dům", "Cena Rodinný dům\\t", "Cena Zahrada\\t", "Cena Okrasné porosty\\t", "Cena Právo cesty\\t",
          "Výsledná cena po zaokrouhlení", "slovy: ", "\\tIng. Jan Novák"})
        EXPECT_NE(text.find(Utf8(expected)), std::string::npos) << Utf8(expected);
    // Every object is priced (none at zero) and shows its calculated price.
    const std::string suffix = ",-";
    TKaAlternative* alt = review->GetAlternative(0);
    int priced = 0;
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
        TKaObject* o = alt->GetObject(i);
        const double price = ObjectPrice(o);
        priced += price > 0.0;
        std::string m = Money(price);
        if (m.find(',') == std::string::npos)
            m += suffix;
        const std::string line = Utf8("Cena ") + Utf8(o->GetData()->GetString("Name")) + "\\t" + m + Utf8(" Kč");
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(priced, alt->GetObjectCount());
    shelltest::Screenshot(preview, "decree_report_preview");
    const int pages = main->KaRichText1->Editor()->PageCount();
    ASSERT_GE(pages, 2);

    // "Výstup do RTF": the file beside the review holds the report with the
    // page count answered.
    Activate(review);
    main->MRTF->Click();
    const std::string rtfPath = Utf8(folder->Path()) + Utf8("Lipová 7.rtf");
    ASSERT_TRUE(std::filesystem::exists(rtfPath));
    const std::string rtf = ReadWholeFile(rtfPath);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    richedit::TRichDocument written;
    richedit::TRtfReader::Read(rtf, written);
    const std::string writtenDump = Dump(written);
    EXPECT_NE(writtenDump.find(Utf8("Cena Rodinný dům\\t")), std::string::npos);
    EXPECT_NE(rtf.find("{\\fldrslt " + Utf8ToCp1250(CzechPagesText(pages)) + "}"), std::string::npos)
        << CzechPagesText(pages);

    // "Výstup do PDF": a PDF of as many pages as the title page states.
    Activate(review);
    main->MPDF->Click();
    const std::string pdfPath = Utf8(folder->Path()) + Utf8("Lipová 7.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdfPath));
    EXPECT_EQ(ReadWholeFile(pdfPath).rfind("%PDF", 0), 0u);
    if (Capture("command -v pdftotext").empty() || Capture("command -v pdfinfo").empty())
        GTEST_SKIP() << "poppler-utils missing";
    const std::string info = Capture("pdfinfo '" + pdfPath + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), pages);
    const std::string pdfText = Squeeze(Capture("pdftotext -layout '" + pdfPath + "' - 2>/dev/null"));
    EXPECT_NE(pdfText.find(Utf8("Rozsah posudku: ") + CzechPagesText(pages)), std::string::npos);
    // The footer numbers the pages ("- 2 -"; the PDF reader may drop the blanks).
    std::string tight = pdfText;
    tight.erase(std::remove(tight.begin(), tight.end(), ' '), tight.end());
    EXPECT_NE(tight.find("-2-"), std::string::npos);
    EXPECT_NE(tight.find("-" + std::to_string(pages) + "-"), std::string::npos);
    EXPECT_NE(pdfText.find(Utf8("Výsledná cena celkem")), std::string::npos);
}

// The clause the valuer types on the options page "Uživatel" closes the
// report under its heading.
TEST_F(DecreeReportTest, TheExpertsClauseTypedInTheOptionsClosesTheReport)
{
    ASSERT_TRUE(main->Options1->Enabled);
    main->Options1->Click();
    VclTest::ProcessMessages();
    TFOptions* options = nullptr;
    for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
        if (auto* o = dynamic_cast<TFOptions*>(f))
            options = o;
    ASSERT_NE(options, nullptr);
    options->PageControl1->SetActivePageIndex(3);
    VclTest::ProcessMessages();
    ASSERT_NE(options->UserPage->ZnaleckaDolozka, nullptr);
    options->UserPage->ZnaleckaDolozka->Editor()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::TypeText("Znalecky posudek jsem podal jako znalec jmenovany soudem");
    VclTest::Click(options->OkButton, 5, 5);
    VclTest::ProcessMessages();

    TKaReview* review = Open(CopyFixture(10, "dolozka.pos"));
    ASSERT_NE(review, nullptr);
    Activate(review);
    main->MPreview->Click();
    VclTest::ProcessMessages();
    auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_NE(preview, nullptr);
    const std::string text = Dump(preview->FTextEditorFrame1->KaRichText1->Document());
    const std::size_t heading = text.find(Utf8("Znalecká doložka"));
    ASSERT_NE(heading, std::string::npos) << text;
    const std::size_t clause = text.find("Znalecky posudek jsem podal jako znalec jmenovany soudem");
    ASSERT_NE(clause, std::string::npos);
    EXPECT_LT(heading, clause);
}

// LibreOffice reads the RTF the program writes: the text, and the page
// count the program stated.
TEST_F(DecreeReportTest, LibreOfficeReadsTheWrittenReport)
{
    if (Capture("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice missing";
    const std::string path = CopyFixture(10, "lo.pos");
    TKaReview* review = Open(path);
    ASSERT_NE(review, nullptr);
    Activate(review);
    main->MRTF->Click();
    const std::string dir = Utf8(folder->Path());
    ASSERT_TRUE(std::filesystem::exists(dir + "lo.rtf"));
    const int pages = main->KaRichText1->Editor()->PageCount();
    Capture("cd '" + dir + "' && timeout 180 soffice -env:UserInstallation=file://" + dir +
            "lo-profile --headless --convert-to 'txt:Text (encoded):UTF8' lo.rtf >/dev/null 2>&1");
    const std::string lo = Squeeze(ReadWholeFile(dir + "lo.txt"));
    ASSERT_FALSE(lo.empty()) << "LibreOffice wrote no text";
    EXPECT_NE(lo.find(Utf8("Rozsah posudku: ") + CzechPagesText(pages)), std::string::npos);
    EXPECT_NE(lo.find(Utf8("vyhlášky Ministerstva financí č. 640/2004 Sb.")), std::string::npos);
    EXPECT_NE(lo.find(Utf8("Ing. Jan Novák")), std::string::npos);

    // Converted to PDF by LibreOffice: the footer's page field numbers the
    // pages and the title page keeps the count the program stated.
    if (Capture("command -v pdftotext").empty())
        GTEST_SKIP() << "poppler-utils missing";
    Capture("cd '" + dir + "' && timeout 180 soffice -env:UserInstallation=file://" + dir +
            "lo-profile --headless --convert-to pdf lo.rtf >/dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(dir + "lo.pdf")) << "LibreOffice wrote no PDF";
    std::string pdf = Squeeze(Capture("pdftotext -layout '" + dir + "lo.pdf' - 2>/dev/null"));
    EXPECT_NE(pdf.find(Utf8("Rozsah posudku: ") + CzechPagesText(pages)), std::string::npos);
    pdf.erase(std::remove(pdf.begin(), pdf.end(), ' '), pdf.end());
    EXPECT_NE(pdf.find("-2-"), std::string::npos);
}

}  // namespace
