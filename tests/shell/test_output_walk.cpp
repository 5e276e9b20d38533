// The report output walked as a new user does it from the main window: a
// review file opened with F3, Shift+F9 to look at the report, Ctrl+P for two
// copies to a printer that writes PDF files, "Výstup do PDF ..." beside the
// review's file (twice, so the second asks before overwriting) and "Otevřít
// externě" through the desktop's opener. Commands that have a key are given
// by pressing it; the others by the menu (its keys or the mouse) or the tool
// bar, as a user would.
#include <chrono>
#include <filesystem>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "ReportTestSupport.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/ShellOpen.h"
#include "shell/FTextEditor.h"
#include "shell/FTisk.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellToolButton.h"
#include "support/ScopedHook.h"

using reporttest::FieldRtf;
using reporttest::ReadFile;
using reporttest::ReportFixture;
using reporttest::RunCommand;
using reporttest::SetRichOption;
using vestora_test::Utf8;

namespace {

std::string Utf8Text(const char* text) { return Utf8(TKaString(text)); }

// A path as one shell word (for the poppler tools the test runs).
std::string Quoted(const std::string& path)
{
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class OutputWalkTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        DC_TISK_Defaults(PrintSettings());
        PrintSettings()->SetString("VYBER", "");
        printerHook = vestora_test::ScopedHook(SetReportPrinter, &printer);
        // The printer writes each job to a file of its own.
        beforeCopyHook = vestora_test::ScopedHook(SetBeforeCopyHook, [this](int copy) {
            jobs.push_back(Utf8(folder->Path()) + "tisk" + std::to_string(copy) + ".pdf");
            printer.SetOutputFile(AnsiString(jobs.back().c_str()));
        });
        SetRichOption(OG_PAGE, "HeaderAll", FieldRtf("VYHOTOVENI ", "VYHOTOVENI"));
        oldPath = getenv("PATH") ? getenv("PATH") : "";
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        shellOpenHandler.Restore();
        printDialogRunner.Restore();
        beforeCopyHook.Restore();
        ReportFixture::TearDown();
    }
    // A review file as the user has it: numbered, of the decree type whose
    // template the profile holds. The name is one a shell would mangle.
    TKaString WriteReviewFile()
    {
        const TKaString path = folder->Path() + "dům 'U Lípy' $HOME;1.pos";
        TKaReview r(GetReviewTypeVyhlaska640());
        r.GetReviewData()->SetString("Číslo odhadu", "123/2026");
        r.WriteToFile(path);
        r.CloseStream();
        return path;
    }
    // A key pressed where the focus is, as the keyboard gives it.
    void Press(Word key, TShiftState shift = TShiftState())
    {
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
    }
    TKaForm* ActiveWindow() const { return KalixBasedApplication->GetActiveWindow(); }
    // The innermost form that holds the keyboard focus.
    TCustomForm* FocusForm() const
    {
        for (TWinControl* c = VclTest::FocusedControl(); c; c = c->Parent())
            if (auto* form = dynamic_cast<TCustomForm*>(c))
                return form;
        return nullptr;
    }
    // "&Okno" opened and the window's line in its list chosen.
    void SwitchTo(TKaForm* window)
    {
        main->MenuBar1->OpenMenu(main->Okno1);
        TMenuItem* line = nullptr;
        for (int i = 0; i < main->Okno1->Count(); ++i) {
            TMenuItem* item = main->Okno1->Items(i);
            if (item->Tag == WINDOW_LIST_TAG && !item->IsLine() &&
                item->Caption.str().find(window->Caption().str()) != std::string::npos)
                line = item;
        }
        ASSERT_NE(line, nullptr);
        line->Click();
        VclTest::ProcessMessages();
        ASSERT_EQ(ActiveWindow(), window);
    }
    // "&Výstup" opened with Alt+V and an item chosen by its underlined
    // letter.
    void ChooseByKeys(Word letter)
    {
        Press('V', TShiftState() << ssAlt);
        Press(letter);
        WaitWindowClosed();
    }
    // "&Výstup" opened with the mouse and the item clicked; false when the
    // menu did not offer it.
    bool Choose(TMenuItem* item)
    {
        main->MenuBar1->OpenMenu(main->Vstup1);
        if (!item->Visible || !item->Enabled)
            return false;
        item->Click();
        VclTest::ProcessMessages();
        WaitWindowClosed();
        return true;
    }
    // When the wait window of a command closes, the window manager gives the
    // activation back to the main window, which makes its active document
    // window the active one again; the offscreen platform has no window
    // manager, so the test does that step.
    void WaitWindowClosed()
    {
        if (!Screen->ActiveForm())
            VclTest::ShowAndActivate(main);
    }
    std::string LastText() const { return boxes.boxes.empty() ? std::string() : Utf8(boxes.boxes.back().Text); }
    // Puts an xdg-open first on PATH that writes its argument count and
    // arguments, one a line, to `log`.
    void FakeOpener(const std::string& dir, const std::string& log)
    {
        const std::string bin = dir + "bin";
        std::filesystem::create_directories(bin);
        {
            std::ofstream s(bin + "/xdg-open");
            s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << Quoted(log + ".part") << "\nmv " << Quoted(log + ".part")
              << " " << Quoted(log) << "\n";
        }
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
        shellOpenHandler = vestora_test::ScopedHook(SetShellOpenHandler, nullptr);
    }

    TPrinter printer;
    vestora_test::ScopedHook printerHook;
    std::vector<std::string> jobs;
    std::string oldPath;
    vestora_test::ScopedHook shellOpenHandler;
    vestora_test::ScopedHook printDialogRunner;
    vestora_test::ScopedHook beforeCopyHook;
};

TEST_F(OutputWalkTest, OpenLookPrintTwoCopiesWriteThePdfAndOpenExternally)
{
    const TKaString pos = WriteReviewFile();
    const std::string dir = Utf8(folder->Path());
    const std::string pdf = dir + Utf8Text("dům 'U Lípy' $HOME;1.pdf");
    const std::string rtf = dir + Utf8Text("dům 'U Lípy' $HOME;1.rtf");

    // F3: the open dialog answered with the review's file.
    AnswerFileDialog(pos, 1);
    Press(VK_F3);
    ASSERT_EQ(DocumentCount(), 1);
    auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->FileName, pos);
    TKaForm* reviewWindow = ActiveWindow();
    ASSERT_EQ(reviewWindow, review->Window);
    shelltest::Screenshot(main, "walk_review_opened");

    // Shift+F9: the report in a read-only text window of its own.
    Press(VK_F9, TShiftState() << ssShift);
    auto* preview = dynamic_cast<TFTextEditor*>(ActiveWindow());
    ASSERT_NE(preview, nullptr) << "Shift+F9 did not open the report";
    EXPECT_EQ(DocumentCount(), 2);
    EXPECT_TRUE(preview->FTextEditorFrame1->KaRichText1->Editor()->ReadOnly());
    // The keys from here on start in the report window.
    EXPECT_EQ(FocusForm(), preview);
    const std::string shown = richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false);
    EXPECT_NE(shown.find("Posudek 123/2026 konec"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Strana posudku 3"), std::string::npos) << shown;
    shelltest::Screenshot(main, "walk_report_preview");
    shelltest::Screenshot(preview, "walk_report_preview_window");
    // Typing into it changes nothing.
    Press('X');
    EXPECT_EQ(richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false), shown);

    // Ctrl+P on the report window: two copies typed into "Tisk", each its
    // own job with its copy number.
    bool dialogShown = false;
    printDialogRunner = vestora_test::ScopedHook(SetPrintDialogRunner, [&](TFTisk* d) {
        dialogShown = true;
        VclTest::ShowAndActivate(d);
        d->KaIntEdit1->SetFocus();
        VclTest::PressKey(VK_DELETE);
        VclTest::TypeText("2");
        VclTest::PressKey(VK_TAB);
        shelltest::Screenshot(d, "walk_print_dialog");
        VclTest::Click(d->KaButton1, 10, 10);
        return d->ModalResult();
    });
    Press('P', TShiftState() << ssCtrl);
    ASSERT_TRUE(dialogShown) << "Ctrl+P did not reach the print command";
    ASSERT_EQ(jobs.size(), 2u);
    for (int n = 1; n <= 2; ++n) {
        const std::string text = RunCommand("pdftotext -layout " + Quoted(jobs[n - 1]) + " - 2>/dev/null");
        EXPECT_NE(text.find("VYHOTOVENI " + std::to_string(n)), std::string::npos) << n << ": " << text;
        EXPECT_EQ(text.find("VYHOTOVENI " + std::to_string(3 - n)), std::string::npos) << n << ": " << text;
        EXPECT_NE(text.find("Posudek 123/2026 konec"), std::string::npos) << text;
    }
    EXPECT_EQ(PrintSettings()->GetByte("POCET_KOPII"), 2);

    // Back to the review through "Okno"; Alt+V, D ("Výstup do PDF ...")
    // writes the PDF beside the review's file.
    SwitchTo(reviewWindow);
    boxes.boxes.clear();
    ChooseByKeys('D');
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "Výstup do PDF did not run";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(LastText(), Utf8Text("Výstup do PDF byl úspěšně dokončen.\n\nPosudek byl zapsán do souboru ") + pdf + ".");
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8Text("Informace"));  // a success is news, not a warning
    const std::string info = RunCommand("pdfinfo " + Quoted(pdf) + " 2>&1");
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(RunCommand("pdftotext " + Quoted(pdf) + " - 2>&1").find("Posudek 123/2026 konec"), std::string::npos);

    // Again, from the menu opened with the mouse: the file is there, the
    // question names it and Yes writes it anew.
    std::filesystem::resize_file(pdf, 5);
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    ASSERT_TRUE(Choose(main->MPDF));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8Text("Soubor ") + Utf8(folder->Path()) + Utf8Text("dům 'U Lípy' $HOME;1.pdf již existuje, chcete jej opravdu přepsat?"));
    EXPECT_EQ(LastText(), Utf8Text("Výstup do PDF byl úspěšně dokončen.\n\nPosudek byl zapsán do souboru ") + pdf + ".");
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    shelltest::Screenshot(main, "walk_after_pdf");

    // "Otevřít externě" on the tool bar: the RTF beside the file, handed to
    // the desktop's opener as one argument.
    const std::string log = dir + "opened.txt";
    FakeOpener(dir, log);
    boxes.boxes.clear();
    VclTest::Click(main->BWord, 5, 5);
    VclTest::ProcessMessages();
    for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(rtf));
    EXPECT_EQ(ReadFile(rtf).rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(ReadFile(log), "1\n" + rtf + "\n");
    EXPECT_TRUE(boxes.boxes.empty()) << LastText();
}

}  // namespace
