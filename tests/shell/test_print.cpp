// Printing: the dialog "Tisk" and the print command, copies as separate
// jobs with their copy numbers, even and odd pages and page lists, written
// by a printer that makes PDF files.
#include <filesystem>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "ReportTestSupport.h"
#include "Kalix/core/Kaconsistlist.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Printers.h"
#include "shell/FTisk.h"
#include "support/ScopedHook.h"

using reporttest::FieldRtf;
using reporttest::ReportFixture;
using reporttest::RunCommand;
using reporttest::SetRichOption;
using vestora_test::Utf8;

namespace {

// Tests printing from the menu command down to the finished PDF files. Answer installs a runner
// that fills in the print dialog and presses one of its buttons. The print command then calls a
// hook before a copy, which adds a file name to jobs and points the printer at it. The tests count
// the jobs and read the files with pdfinfo and pdftotext. The dialog works on PrintSettings(),
// which SetUp puts back to defaults. PrintText sends expected texts through the same conversion as
// the texts they are compared with.
std::string PrintText(const char* text) { return Utf8(TKaString(text)); }

class PrintTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        DC_TISK_Defaults(PrintSettings());
        PrintSettings()->SetString("VYBER", "");
        printerHook = vestora_test::ScopedHook(SetReportPrinter, &printer);
        // Copy 2 goes to kopie2.pdf. The name depends on the copy number alone, so a test that
        // prints several times writes kopie1.pdf again and must clear jobs before each round.
        beforeCopyHook = vestora_test::ScopedHook(SetBeforeCopyHook, [this](int copy) {
            jobs.push_back(Utf8(folder->Path()) + "kopie" + std::to_string(copy) + ".pdf");
            printer.SetOutputFile(AnsiString(jobs.back().c_str()));
        });
        // The page header carries the copy number, so the text of a PDF shows which copy it is,
        // for instance "Vyhotoveni 2".
        SetRichOption(OG_PAGE, "HeaderAll", FieldRtf("Vyhotoveni ", "VYHOTOVENI"));
    }
    void TearDown() override
    {
        // These hooks run lambdas that use the fixture's members, so they are taken out before the
        // base class takes down the shell.
        printDialogRunner.Restore();
        beforeCopyHook.Restore();
        ReportFixture::TearDown();
    }
    // The dialog answered by typing into its controls and pressing a button.
    void Answer(std::function<void(TFTisk*)> fill, bool print = true)
    {
        // fill and print are captured by value because the runner is called later, when Answer has
        // already returned.
        printDialogRunner = vestora_test::ScopedHook(SetPrintDialogRunner, [this, fill, print](TFTisk* d) {
            VclTest::ShowAndActivate(d);
            if (fill)
                fill(d);
            // The flag belongs to the fixture object, so a test that opens the dialog in a loop
            // takes one picture.
            if (!screenshotTaken) {
                shelltest::Screenshot(d, "print_dialog");
                screenshotTaken = true;
            }
            VclTest::Click(print ? d->KaButton1 : d->KaButton2, 10, 10);
            return d->ModalResult();
        });
    }
    static void TypeInto(TWinControl* edit, const char* text)
    {
        edit->SetFocus();
        // Delete removes the selection, or with none the one character after the caret. Replacing
        // a longer text therefore relies on the edit selecting its content when it gets the focus.
        VclTest::PressKey(VK_DELETE);
        VclTest::TypeText(text);
    }
    int Pages(const std::string& pdf) const
    {
        const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
        const size_t at = info.find("Pages:");
        // Skips the six characters of "Pages:", and atoi skips the blanks after it. A file that
        // pdfinfo cannot read gives no such line and so -1, which matches no expected count. The
        // path stands in single quotes and must not contain one.
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
    std::string Text(const std::string& pdf) const { return RunCommand("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }

    TPrinter printer;
    // Members are destroyed in reverse order, so this hook goes before the printer whose address
    // it passed on.
    vestora_test::ScopedHook printerHook;
    std::vector<std::string> jobs;
    bool screenshotTaken = false;
    vestora_test::ScopedHook printDialogRunner;
    vestora_test::ScopedHook beforeCopyHook;
};

// Pages come out in the order typed, not sorted: " 2 - 3 , 1" gives 2, 3, 1. Empty items, falling
// ranges, page 0 and numbers too large for an int make the whole list invalid.
TEST(PageList, NumbersAndRangesOrNothing)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<int> pages;
    } cases[] = {{"1,3,5-7", true, {1, 3, 5, 6, 7}},
                 {" 2 - 3 , 1", true, {2, 3, 1}},
                 {"4", true, {4}},
                 {"", false, {}},
                 {"1,,2", false, {}},
                 {"3-1", false, {}},
                 {"0", false, {}},
                 {"a", false, {}},
                 {"1-", false, {}},
                 {"99999999999", false, {}}};
    for (const Case& c : cases) {
        // The 42 shows that the old content goes in both cases: a good list replaces it and a bad
        // one leaves the vector empty.
        std::vector<int> pages{42};
        EXPECT_EQ(ParsePageList(c.text, pages), c.ok) << c.text;
        EXPECT_EQ(pages, c.pages) << c.text;
    }
}

TEST_F(PrintTest, NoDocumentPrintsNothing)
{
    // Calls the handler itself, so whether the menu item is enabled plays no part.
    main->MPrint->OnClick(main->MPrint);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_STREQ(boxes.boxes[0].Text.c_str(), "Dokument nelze vytisknout. Není aktivní žádný dokument.");
    EXPECT_TRUE(jobs.empty());
}

TEST_F(PrintTest, APrinterThatCannotBeUsedIsNamedAndThePdfOutputOffered)
{
    OpenReview();
    // The printer itself, not a file, and one the print system does not
    // have (as a desktop without any).
    beforeCopyHook = vestora_test::ScopedHook(SetBeforeCopyHook, [](int) {});
    // The fixture's own hook would set a PDF name again before the first copy, which is why it was
    // replaced above. The empty name leaves the output to the named printer.
    printer.SetOutputFile(AnsiString());
    printer.SetPrinterName("Vestora-zkusebni-tiskarna");
    Answer(nullptr);
    ASSERT_TRUE(main->MPrint->Enabled);
    main->MPrint->Click();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(PrintText(boxes.boxes.back().Text.c_str()),
              PrintText("Tiskárnu „Vestora-zkusebni-tiskarna“ nelze použít.\n\n"
                        "Posudek lze uložit do souboru PDF příkazem „Výstup do PDF ...“ v nabídce Výstup a "
                        "vytisknout jej z prohlížeče PDF."));
    EXPECT_EQ(PrintText(boxes.boxes.back().Caption.c_str()), "Chyba");
}

TEST_F(PrintTest, ThreeCopiesAreThreeJobsNumberedOneToThree)
{
    OpenReview();
    Answer([](TFTisk* d) {
        TypeInto(d->KaIntEdit1, "3");
        VclTest::PressKey(VK_TAB);
    });
    main->MPrint->OnClick(main->MPrint);
    ASSERT_EQ(jobs.size(), 3u);
    // Copy n is jobs[n - 1]. Each job holds the whole document, so three copies are three files of
    // three pages, not one file of nine.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(std::filesystem::exists(jobs[n - 1]));
        EXPECT_EQ(Pages(jobs[n - 1]), 3);
        const std::string text = Text(jobs[n - 1]);
        EXPECT_NE(text.find("Vyhotoveni " + std::to_string(n)), std::string::npos) << text;
        EXPECT_NE(text.find("Posudek 123/2026 konec"), std::string::npos);
    }
    EXPECT_EQ(PrintSettings()->GetByte("POCET_KOPII"), 3);
}

TEST_F(PrintTest, EvenOddPagesAndAPageList)
{
    OpenReview();
    pages = 3;
    struct Case {
        std::function<void(TFTisk*)> fill;
        int pages;
    } cases[] = {
        {[](TFTisk* d) { VclTest::Click(d->KaRadioButton5, 5, 5); }, 2},  // odd: 1, 3
        {[](TFTisk* d) { VclTest::Click(d->KaRadioButton4, 5, 5); }, 1},  // even: 2
        {[](TFTisk* d) {
             VclTest::Click(d->KaRadioButton3, 5, 5);
             TypeInto(d->KaStringEdit1, "1,3");
             VclTest::PressKey(VK_TAB);
         },
         2},
        {[](TFTisk* d) { TypeInto(d->KaStringEdit1, "2-3"); }, 2},
    };
    // The settings are not reset between rounds, so each dialog starts from what the round before
    // left in them.
    for (size_t i = 0; i < std::size(cases); ++i) {
        jobs.clear();
        Answer(cases[i].fill);
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        main->MPrint->OnClick(main->MPrint);
        ASSERT_EQ(jobs.size(), 1u) << i;
        EXPECT_EQ(Pages(jobs[0]), cases[i].pages) << i;
    }
    // Typing the list chose "Vybrané listy:".
    EXPECT_EQ(PrintSettings()->GetByte("ROZSAH"), 1);
    // Two pages would also fit a print of pages 1 and 2. The missing text of page 1 shows that
    // "2-3" was followed.
    EXPECT_TRUE(jobs.size() == 1 && Text(jobs[0]).find("Strana posudku 1") == std::string::npos);
}

TEST_F(PrintTest, AnUnreadablePageListPrintsNothingAndSaysSo)
{
    OpenReview();
    // A semicolon does not separate pages. The print button is pressed all the same, so the list
    // is refused after the dialog.
    Answer([](TFTisk* d) { TypeInto(d->KaStringEdit1, "1;3"); });
    main->MPrint->OnClick(main->MPrint);
    EXPECT_TRUE(jobs.empty());
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_NE(Utf8(boxes.boxes.back().Text).find(PrintText("nelze přečíst")), std::string::npos);
}

// The check's findings before the print: errors and warnings are shown
// (and the print goes on), notes alone print without a box.
EKaConsistItemType g_findingKind = ciInfo;

TEST_F(PrintTest, OnlyErrorsAndWarningsOfTheCheckAreShown)
{
    OpenReview();
    // The lambda captures nothing and takes the kind of its finding from g_findingKind, which each
    // round sets before printing. The callback sits on the review type, not on the one review, so
    // it is hooked just for this test.
    vestora_test::ScopedHook check(review->ReviewType->CheckCallback, [](TKaReview*, TKaConsistList& list) {
        list.AddItem(g_findingKind, "Zkušební nález kontroly", "");
        return 0;
    });
    const struct {
        EKaConsistItemType kind;
        bool shown;
    } cases[] = {{ciInfo, false}, {ciWarning, true}, {ciError, true}};
    for (const auto& c : cases) {
        g_findingKind = c.kind;
        boxes.Clear();
        jobs.clear();
        Answer(nullptr);
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(main->MPrint->Visible && main->MPrint->Enabled);
        main->MPrint->Click();
        VclTest::ProcessMessages();
        EXPECT_EQ(boxes.Has("Zkušební nález kontroly"), c.shown) << int(c.kind);
        if (c.shown) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_STREQ(boxes.boxes[0].Caption.c_str(), "Upozornění");
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << int(c.kind);
        }
        // One job in every round: an error found by the check is shown but does not stop the
        // print.
        EXPECT_EQ(jobs.size(), 1u) << int(c.kind);
    }
}

TEST_F(PrintTest, StornoPrintsNothingAndKeepsTheValues)
{
    OpenReview();
    Answer([](TFTisk* d) {
        TypeInto(d->KaIntEdit1, "4");
        VclTest::PressKey(VK_TAB);
        // The value is in the data object while the dialog is still open, so Storno stops the
        // print but does not take the 4 back.
        EXPECT_EQ(d->DataObject()->GetByte("POCET_KOPII"), 4);
    }, false);
    main->MPrint->OnClick(main->MPrint);
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(PrintSettings()->GetByte("POCET_KOPII"), 4);
}

}  // namespace
