// The output commands from the main window: preview and edit windows, RTF
// and PDF beside the review's file, the external program, the warnings
// without an active review.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <thread>

#include "Kalix/richtext/KaReportFormat.h"
#include "ReportTestSupport.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Loops.h"
#include "shell/FTisk.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/OutputCommands.h"
#include "shell/ShellToolButton.h"
#include "platform/vcl/Dialogs.h"
#include "support/FullTmpfs.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

using reporttest::H;
using reporttest::ReadFile;
using reporttest::ReportFixture;
using reporttest::RunCommand;
using vestora_test::Utf8;

namespace {

// A program text (code page 1250) as a UTF-8 path or message.
std::string U(const char* text) { return Utf8(TKaString(text)); }

class OutputCommandsTest : public ReportFixture {
protected:
    void TearDown() override
    {
        shellOpenHandler.Restore();
        ReportFixture::TearDown();
    }
    // The review named dům.verze.pos in the test folder.
    std::string NamedReview()
    {
        const TKaString path = folder->Path() + "dům.verze.pos";
        OpenReview(std::string(path.c_str()));
        return Utf8(folder->Path());
    }
    void Run(TMenuItem* item) { item->Click(); }
    std::string LastText() const { return boxes.boxes.empty() ? std::string() : Utf8(boxes.boxes.back().Text); }
    void ActivateReview() { KalixBasedApplication->ChangeActiveWnd(review->Window); }
    vestora_test::ScopedHook shellOpenHandler;
};

TEST(ReportTarget, OnlyTheFileNamesExtensionIsReplaced)
{
    struct Case {
        const char* file;
        const char* rtf;
    } cases[] = {{"/d/dům.verze.pos", "/d/dům.verze.rtf"},
                 {"/d.x/dum", "/d.x/dum.rtf"},
                 {"/d/dum.", "/d/dum.rtf"},
                 {"/d/.skryty", "/d/.skryty.rtf"},
                 {"dum.pos", "dum.rtf"},
                 {"C:\\a.b\\dum", "C:\\a.b\\dum.rtf"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ReportTargetName(TKaString(c.file), ".rtf").c_str(), c.rtf) << c.file;
}

TEST_F(OutputCommandsTest, WithoutAReviewEachCommandWarns)
{
    struct Case {
        TMenuItem* item;
        const char* text;
    } cases[] = {{main->MPreview, "Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad."},
                 {main->MEdit, "Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad."},
                 {main->MWord, "Převod do externího editoru nelze dokončit. Není aktivní žádný odhad."},
                 {main->MRTF, "Výstup do RTF nelze dokončit. Není aktivní žádný odhad."},
                 {main->MPDF, "Odhad nelze převést do formátu PDF.. Není aktivní žádný odhad."}};
    for (const Case& c : cases) {
        boxes.boxes.clear();
        c.item->OnClick(c.item);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
        EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(TKaString(c.text)));
        EXPECT_EQ(Utf8(boxes.boxes[0].Caption), U("Upozornění"));
    }
    EXPECT_EQ(DocumentCount(), 0);
}

// Without a document the output commands are off, in the menus and on the
// tool bar; a review's window turns them on, and closing it off again.
TEST_F(OutputCommandsTest, WithoutADocumentTheOutputCommandsAreDisabled)
{
    struct Command {
        const char* name;
        std::function<bool()> enabled;
    };
    const std::vector<Command> commands = {
        {"Výstup do RTF", [&] { return main->MRTF->Enabled; }},
        {"Výstup do PDF", [&] { return main->MPDF->Enabled; }},
        {"Otevřít externě", [&] { return main->MWord->Enabled; }},
        {"Prohlédnout odhad", [&] { return main->MPreview->Enabled; }},
        {"Upravit odhad", [&] { return main->MEdit->Enabled; }},
        {"Výstup: Tisk", [&] { return main->MPrint->Enabled; }},
        {"Soubor: Tisk", [&] { return main->Tisk1->Enabled; }},
        {"tlačítko Tisk", [&] { return main->BPrint->Enabled(); }},
        {"tlačítko Prohlédnout odhad", [&] { return main->BPreview->Enabled(); }},
        {"tlačítko Upravit odhad", [&] { return main->BEdit->Enabled(); }},
        {"tlačítko Otevřít externě", [&] { return main->BWord->Enabled(); }},
    };
    ASSERT_EQ(DocumentCount(), 0);
    for (const Command& c : commands)
        EXPECT_FALSE(c.enabled()) << U(c.name) << " without a document";
    OpenReview();
    for (const Command& c : commands)
        EXPECT_TRUE(c.enabled()) << U(c.name) << " with the review's window active";
    review->Saved = true;
    review->Window->QueryCloseForm();
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);
    for (const Command& c : commands)
        EXPECT_FALSE(c.enabled()) << U(c.name) << " after the review was closed";
    review = nullptr;
}

TEST_F(OutputCommandsTest, PreviewIsReadOnlyAndEditIsEditableEachACopy)
{
    OpenReview();
    main->MPreview->OnClick(main->MPreview);
    auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->FTextEditorFrame1->KaRichText1->Editor()->ReadOnly());
    EXPECT_EQ(CopyNumberText, "1");
    const std::string text = richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false);
    EXPECT_NE(text.find("Posudek 123/2026 konec"), std::string::npos);
    shelltest::Screenshot(main, "report_preview");

    ActivateReview();
    main->MEdit->OnClick(main->MEdit);
    auto* edit = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_TRUE(edit);
    ASSERT_NE(edit, preview);
    TKaRichText* rt = edit->FTextEditorFrame1->KaRichText1;
    EXPECT_FALSE(rt->Editor()->ReadOnly());
    // Editing the window's copy changes neither the other window nor the report.
    rt->Editor()->SetCPPosition(0);
    rt->Editor()->InsertRtfAtCP("{\\rtf1 ZMENA}");
    EXPECT_EQ(ReportText().find("ZMENA"), std::string::npos);
    EXPECT_EQ(richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false).find("ZMENA"),
              std::string::npos);
}

TEST_F(OutputCommandsTest, RtfLandsBesideTheReviewAndAsksBeforeOverwriting)
{
    // Skipped only where LibreOffice is not installed; a file it cannot
    // read is a failure.
    if (RunCommand("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice missing";
    const std::string dir = NamedReview();
    main->MRTF->OnClick(main->MRTF);
    const std::string target = dir + U("dům.verze.rtf");
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(LastText(), U("Výstup do RTF byl úspěšně dokončen."));
    EXPECT_EQ(ReadFile(target).rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(CopyNumberText.empty());
    EXPECT_FALSE(FieldRenderFlag);
    // No temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        files += e.is_regular_file() && e.path().extension() != ".pos";
    EXPECT_EQ(files, 1);

    // Yes overwrites; No goes to the save dialog.
    std::filesystem::resize_file(target, 3);
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    main->MRTF->OnClick(main->MRTF);
    ASSERT_GE(boxes.boxes.size(), 2u);
    EXPECT_NE(Utf8(boxes.boxes[0].Text).find(U("již existuje, chcete jej opravdu přepsat?")), std::string::npos);
    EXPECT_GT(std::filesystem::file_size(target), 100u);

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    const TKaString other = folder->Path() + "jiny.rtf";
    AnswerFileDialog(other);
    main->MRTF->OnClick(main->MRTF);
    EXPECT_TRUE(std::filesystem::exists(Utf8(other)));
    EXPECT_STREQ(main->SaveDialog1->Filter.c_str(), "Dokument ve formátu RTF (*.rtf)|*.rtf");
    EXPECT_STREQ(main->SaveDialog1->Title.c_str(), "Výstup do RTF");
}

// "Ne" to the overwrite question opens the save dialog captioned by the
// command that asks: the file outputs name themselves, "Otevřít externě"
// only its own.
TEST_F(OutputCommandsTest, TheSaveDialogAfterNoIsCaptionedByItsCommand)
{
    const std::string dir = NamedReview();
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [](const AnsiString&) { return true; });
    struct Case {
        TMenuItem* item;
        const char* existing;
        const char* chosen;
        const char* title;
        const char* filter;
    } cases[] = {
        {main->MPDF, "dům.verze.pdf", "jiny.pdf", "Výstup do PDF", "Dokument ve formátu PDF (*.pdf)|*.pdf"},
        {main->MRTF, "dům.verze.rtf", "jiny.rtf", "Výstup do RTF", "Dokument ve formátu RTF (*.rtf)|*.rtf"},
        {main->MWord, "dům.verze.rtf", "jiny2.rtf", "Otevřít externě", "Dokument ve formátu RTF (*.rtf)|*.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::ofstream(dir + U(c.existing)) << "drive";
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdNo};
        std::string title;
        const TKaString chosen = folder->Path() + c.chosen;
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
            title = Utf8(TKaString(d->Title.c_str()));
            d->FileName = AnsiString(chosen.c_str());
            return true;
        });
        ActivateReview();
        ASSERT_TRUE(c.item->Enabled);
        c.item->Click();
        EXPECT_EQ(title, U(c.title));
        EXPECT_STREQ(main->SaveDialog1->Filter.c_str(), c.filter);
        EXPECT_TRUE(std::filesystem::exists(Utf8(chosen)));
        // The file beside the review is not written over.
        EXPECT_EQ(ReadFile(dir + U(c.existing)), "drive");
    }
}

// A file output onto a full disk (the name chosen in the save dialog after
// "Ne" to overwriting the one beside the review): the box names the full
// disk as a save's box does, not another program, and nothing is left
// there.
TEST_F(OutputCommandsTest, AnOutputOntoAFullDiskSaysTheDiskIsFull)
{
    const std::string dir = NamedReview();
    const std::string full = dir + "plny/";
    vestora_test::FullTmpfs disk(full);
    ASSERT_TRUE(disk.Mounted());
    struct Case {
        TMenuItem* item;
        const char* existing;
        const char* chosen;
    } cases[] = {
        {main->MPDF, "dům.verze.pdf", "posudek.pdf"},
        {main->MRTF, "dům.verze.rtf", "posudek.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::ofstream(dir + U(c.existing)) << "drive";
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdNo};
        const std::string chosen = full + c.chosen;
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
            d->FileName = AnsiString(chosen.c_str());
            return true;
        });
        ActivateReview();
        ASSERT_TRUE(c.item->Enabled);
        c.item->Click();
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(Utf8(boxes.boxes[1].Text),
                  U("Do souboru ") + chosen + U(" nelze zapsat. Na disku není dostatek místa."));
        EXPECT_EQ(Utf8(boxes.boxes[1].Caption), U("Chyba"));
        EXPECT_TRUE(SaveMessageBoxImage(AnsiString(boxes.boxes[1].Text.c_str()), "Chyba", MB_OK | MB_ICONERROR,
                                        AnsiString((vestora_test::ScreensDir() + "/output_full_disk_" +
                                                    std::string(c.chosen).substr(8) + ".png")
                                                       .c_str())));
        EXPECT_FALSE(std::filesystem::exists(chosen));
        EXPECT_EQ(ReadFile(dir + U(c.existing)), "drive");
    }
}

TEST_F(OutputCommandsTest, ACancelledSaveDialogWritesAndReportsNothing)
{
    OpenReview();
    SetFileDialogHandler([](TOpenDialog*) { return false; });
    main->MPDF->OnClick(main->MPDF);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OutputCommandsTest, PdfCarriesTheDocumentInformation)
{
    const std::string dir = NamedReview();
    main->MPDF->OnClick(main->MPDF);
    const std::string target = dir + U("dům.verze.pdf");
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(LastText(), U("Výstup do PDF byl úspěšně dokončen.\n\nPosudek byl zapsán do souboru ") + target + ".");
    // A success is news, not a warning.
    EXPECT_EQ(Utf8(boxes.boxes.back().Caption), U("Informace"));
    const std::string info = RunCommand("pdfinfo '" + target + "' 2>&1");
    EXPECT_NE(info.find("Created by Vestora"), std::string::npos) << info;
    EXPECT_NE(info.find("Posudek"), std::string::npos) << info;
    EXPECT_NE(info.find("Tarnel-KVD spol. s r. o."), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    const std::string text = RunCommand("pdftotext '" + target + "' - 2>&1");
    EXPECT_NE(text.find("Posudek 123/2026 konec"), std::string::npos) << text;

    // Overwrite true writes over an existing PDF without asking.
    boxes.boxes.clear();
    EXPECT_TRUE(main->PDFCreate(review, true, TKaString()));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OutputCommandsTest, TheExternalProgramGetsTheRtfFile)
{
    const std::string dir = NamedReview();
    std::vector<std::string> opened;
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [&](const AnsiString& a) {
        opened.push_back(a.c_str());
        return true;
    });
    main->MWord->OnClick(main->MWord);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(Utf8(TKaString(opened[0].c_str())), dir + U("dům.verze.rtf"));
    EXPECT_TRUE(std::filesystem::exists(dir + U("dům.verze.rtf")));

    // A program that cannot be started.
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [](const AnsiString&) { return false; });
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    main->MWord->OnClick(main->MWord);
    // Where the file lies, to open it by hand.
    EXPECT_EQ(LastText(), U("Posudek nelze otevřít v externím editoru.\n\nDokument je uložen v: ") + dir + U("dům.verze.rtf"));
}

// The report the valuer writes is the valuer's: it gets the mode the
// umask gives, never write permission for everybody.
TEST_F(OutputCommandsTest, TheRtfReportGetsTheModeTheUmaskGives)
{
    const std::string dir = NamedReview();
    for (mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove(dir + U("dům.verze.rtf"));
        const mode_t saved = ::umask(mask);
        main->MRTF->OnClick(main->MRTF);
        ::umask(saved);
        EXPECT_EQ(LastText(), U("Výstup do RTF byl úspěšně dokončen."));
        struct stat st;
        ASSERT_EQ(::stat((dir + U("dům.verze.rtf")).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mask == 022 ? 0644u : 0600u);
    }
}

TEST_F(OutputCommandsTest, XdgOpenIsStartedWithTheFileAsOneArgument)
{
    const std::string dir = NamedReview();
    const std::string bin = dir + "bin";
    std::filesystem::create_directories(bin);
    const std::string log = dir + "args.txt";
    {
        std::ofstream s(bin + "/xdg-open");
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log << "'\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, nullptr);
    main->MWord->OnClick(main->MWord);
    for (int i = 0; i < 100 && ReadFile(log).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(ReadFile(log), "1\n" + dir + U("dům.verze.rtf") + "\n");
}

// While "Otevřít externě" waits for the opener's answer it only waits: the
// program's end (which cancels every wait) ends the wait at once and the
// command returns, the opener still running; it is no work the end would
// have to let finish, nor the idle program whose windows it closes.
TEST_F(OutputCommandsTest, TheWaitForTheOpenersAnswerIsAWaitTheEndCancels)
{
    const std::string dir = NamedReview();
    const std::string bin = dir + "bin";
    std::filesystem::create_directories(bin);
    const std::string release = dir + "release";
    const std::string started = dir + "started";
    {
        // An opener that answers only once it is released.
        std::ofstream s(bin + "/xdg-open");
        // It also ends once the test's folder is gone, so that it never
        // outlives the test holding the test program's output open.
        s << "#!/bin/sh\n: > '" << started << "'\nwhile [ ! -e '" << release << "' ] && [ -d '" << bin
          << "' ]; do sleep 0.05; done\nexit 4\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, nullptr);
    bool inWait = false, outermost = true, cancelled = false;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) {
        if (cancelled || !std::filesystem::exists(started))
            return;
        inWait = vcl::InWait();
        outermost = vcl::InOutermostLoop();
        cancelled = true;
        vcl::CancelWaits();
    };
    timer.SetEnabled(true);
    boxes.boxes.clear();
    ActivateReview();
    ASSERT_TRUE(main->MWord->Enabled);
    main->MWord->Click();
    timer.SetEnabled(false);
    // Returned before the opener answered (it answers 4 once released).
    const bool returnedFirst = !std::filesystem::exists(release);
    std::ofstream(release) << "";
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(inWait);
    EXPECT_FALSE(outermost);
    EXPECT_TRUE(returnedFirst);
    // A wait that was cancelled is no failure of the opener.
    for (const auto& box : boxes.boxes)
        EXPECT_EQ(Utf8(box.Text).find(U("Posudek nelze otevřít")), std::string::npos);
    EXPECT_EQ(DocumentCount(), 1);
}

// xdg-open ends with 3 when no program opens the type and with 4 when the
// opening failed: "Otevřít externě" then says so, as for an opener that
// cannot be started; with 0 it says nothing.
TEST_F(OutputCommandsTest, AnOpenerThatAnswersItCannotOpenTheFileIsReported)
{
    const std::string dir = NamedReview();
    const std::string bin = dir + "bin";
    std::filesystem::create_directories(bin);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, nullptr);
    struct Case {
        int exitCode;
        bool reported;
    } cases[] = {{3, true}, {4, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exitCode);
        {
            std::ofstream s(bin + "/xdg-open");
            s << "#!/bin/sh\nexit " << c.exitCode << "\n";
        }
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        boxes.boxes.clear();
        // The RTF written before is written over.
        boxes.answers = {KaBox::IdYes};
        ActivateReview();
        ASSERT_TRUE(main->MWord->Enabled);
        main->MWord->Click();
        if (c.reported) {
            EXPECT_EQ(LastText(),
                      U("Posudek nelze otevřít v externím editoru.\n\nDokument je uložen v: ") + dir + U("dům.verze.rtf"));
            EXPECT_EQ(Utf8(boxes.boxes.back().Caption), U("Chyba"));
        } else {
            for (const auto& box : boxes.boxes)
                EXPECT_EQ(Utf8(box.Text).find(U("Posudek nelze otevřít")), std::string::npos);
        }
        EXPECT_TRUE(std::filesystem::exists(dir + U("dům.verze.rtf")));
    }
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(OutputCommandsTest, LibreOfficeReadsTheRtf)
{
    // Skipped only where LibreOffice is not installed; a file it cannot
    // read is a failure.
    if (RunCommand("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice missing";
    const std::string dir = NamedReview();
    main->MRTF->OnClick(main->MRTF);
    const std::string target = dir + U("dům.verze.rtf");
    ASSERT_TRUE(std::filesystem::exists(target));
    const std::string out = dir + "lo";
    RunCommand("HOME='" + dir + "' timeout 120 soffice --headless --norestore --convert-to txt:Text --outdir '" + out +
               "' '" + target + "' >/dev/null 2>&1");
    const std::string text = ReadFile(out + U("/dům.verze.txt"));
    ASSERT_FALSE(text.empty()) << "LibreOffice did not read the RTF the program wrote";
    EXPECT_NE(text.find("Posudek 123/2026 konec"), std::string::npos) << text;
    EXPECT_NE(text.find("Strana posudku 3"), std::string::npos) << text;
}

// Every output path prints money as the print options ask ("Formát měny"
// "-" gives ",-"), also as the first command of a new program, before any
// preview set the report engine's symbols.
TEST_F(OutputCommandsTest, EveryOutputBeforeAnyPreviewHasTheOptionsCurrencyFormat)
{
    SetTemplate("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain Cena " +
                H("[Cena ZPoz|-]") + " K\\'e8\\par " + H("endtemplate") + "}");
    GetOptionGroup(OG_PRINT)->SetByte("Symbol cur", 0);
    GetOptionGroup(OG_PRINT)->SetByte("Symbol tis", 0);
    const std::string dir = NamedReview();
    review->GetReviewData()->SetDouble("Cena ZPoz", 120000.0);
    // The printer writes its one copy to a PDF file.
    DC_TISK_Defaults(PrintSettings());
    PrintSettings()->SetString("VYBER", "");
    TPrinter printer;
    const std::string printed = dir + "tisk.pdf";
    vestora_test::ScopedHook printerHook(SetReportPrinter, &printer);
    vestora_test::ScopedHook copyHook(SetBeforeCopyHook,
                                      [&](int) { printer.SetOutputFile(AnsiString(printed.c_str())); });
    vestora_test::ScopedHook dialog(SetPrintDialogRunner, [](TFTisk*) { return static_cast<int>(mrOk); });
    shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, [](const AnsiString&) { return true; });
    auto pdfText = [](const std::string& path) { return RunCommand("pdftotext '" + path + "' - 2>&1"); };
    auto rtfText = [](const std::string& path) {
        richedit::TRichDocument doc;
        richedit::TRtfReader::Read(ReadFile(path), doc);
        return Utf8(TKaString(richedit::DocumentToPlainText(doc, false).c_str()));
    };
    struct Case {
        const char* name;
        TMenuItem* menu;
        TMenuItem* item;
        std::string file;
        std::function<std::string(const std::string&)> text;
    } cases[] = {{"Výstup do PDF", main->Vstup1, main->MPDF, dir + U("dům.verze.pdf"), pdfText},
                 {"Výstup do RTF", main->Vstup1, main->MRTF, dir + U("dům.verze.rtf"), rtfText},
                 {"Otevřít externě", main->Vstup1, main->MWord, dir + U("dům.verze.rtf"), rtfText},
                 {"Tisk", main->Vstup1, main->MPrint, printed, pdfText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine of a program just started: its own symbols, no
        // currency ending.
        main->KaReporter1->NumberChars = TKaRepNumberChars{};
        std::filesystem::remove(c.file);
        boxes.answers = {KaBox::IdYes};
        // The review's window clicked, as after the previous command.
        ActivateReview();
        VclTest::ShowAndActivate(review->Window);
        VclTest::ProcessMessages();
        main->MenuBar1->OpenMenu(c.menu);
        ASSERT_TRUE(c.item->Visible && c.item->Enabled);
        c.item->Click();
        VclTest::ProcessMessages();
        ASSERT_TRUE(std::filesystem::exists(c.file)) << LastText();
        EXPECT_NE(c.text(c.file).find(U("Cena 120 000,- Kč")), std::string::npos) << c.text(c.file);
    }
}

}  // namespace
