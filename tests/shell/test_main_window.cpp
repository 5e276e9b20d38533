// The main window: its commands, documents, recently used files, hooks and
// closing.
#include <algorithm>
#include <fstream>
#include <functional>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "ShellFixture.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Streams.h"
#include "support/ScopedEnv.h"
#include "shell/AutoSave.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FPosudek.h"
#include "OptionGroupGuard.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OptionGroups.h"
#include "shell/Options.h"
#include "shell/OptionsShellAccess.h"
#include "shell/Startup.h"
#include "shell/ShellComboBox.h"
#include "shell/ShellToolButton.h"
#include "shell/Shutdown.h"
#include "shell/StatusPanels.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Utf8;

namespace {

class MainWindowTest : public ShellFixture {
protected:
    void TearDown() override
    {
        modalRunner.Restore();
        ShellFixture::TearDown();
    }
    // A review of the 640 decree written to a file of the test folder.
    // As the start leaves the recently used list: the kept list read (an
    // empty one), the recording on while the answer lives.
    static vestora_test::ScopedHook RecordRecentlyUsed()
    {
        CreateProgramDataDir();
        for (unsigned short n = 0; n < 4; ++n)
            GetOptionGroup(OG_PROGRAM)->SetString("MRU List.%", "", n);
        return vestora_test::ScopedHook(SetRecentlyUsedRecording, true);
    }
    // Names the next new document in the dialog as a user does.
    void NameNextDocument(const TKaString& name, const TKaString& folderPath = TKaString())
    {
        modalRunner = vestora_test::ScopedHook(TFCreateFileDialog::ModalRunner, [name, folderPath](TFCreateFileDialog* d) {
            if (!folderPath.IsEmpty())
                d->PathLabel->SetCaption(folderPath.c_str());
            d->KaStringEdit2->SetText(name.c_str());
            d->OKButtonClick(d->OKButton);
            return d->ModalResult();
        });
    }
    // The same, with the text in its number.
    TKaString WriteReviewNumbered(const char* name, const char* number)
    {
        const TKaString path = folder->File(name);
        TKaReview review(GetReviewTypeVyhlaska640());
        review.ReviewData.SetString("Číslo odhadu", number);
        review.Backup = false;
        review.WriteToFile(path);
        review.CloseStream();
        return path;
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    vestora_test::ScopedHook modalRunner;
};

}  // namespace

TEST_F(MainWindowTest, EveryCommandOfTheTableExists)
{
    const char* items[] = {"BNew", "BNewQZ", "BNewDoc", "BOpen", "BSave", "BSaveAs", "BImportMain", "BImportMintaro", "MRUStarter",
                           "MRUItem1", "MRUItem4", "Tisk1", "KOnec1", "MRTF", "MPDF", "MWord", "MPrint", "MObject",
                           "MPreview", "MEdit", "ExportdoXML1", "VstupdoXML1", "VstupdoXSD1", "Test", "MUndo", "MRedo",
                           "MCut", "MCopy", "MPaste", "MCutz", "MCopyz", "MPastez", "MFind", "MFindNext", "MReplace",
                           "InsertPic", "Symbol1", "Font", "Paragraph", "Page", "Numbering", "Borders", "Tabelators",
                           "EditStyle", "Tables", "TableCreate", "TableDeleteColumn", "Kontrolapravopisu1",
                           "Znaleckdenk1", "Textoveditor1", "FotoEditor1", "Kalkulaka1", "Kalend1",
                           "LexikonmstaobcR1", "Editorzsobnkutext1", "Editorstandard1", "EditProfile", "Dorvena",
                           "Elektronickpota1", "VzdalenaPomoc", "Odeslnloguemailem1", "Aktualizaceprogramu1", "DUrs",
                           "DRts", "DPorovnavaci", "Data1", "DatabzempozemkPM1", "Options1",
                           "Nastavenznaleckhodenku1", "Rozvazatmetody", "Zadatcertifikt1", "Zobrazitcertifikt1",
                           "Uspodat1", "Dladice1", "Uspodatikony1", "MHelp", "MText178", "MText640", "MText151",
                           "MTextPM", "MTextLD", "OprogramuOrbast1"};
    for (const char* n : items)
        EXPECT_NE(main->FindMenuItem(n), nullptr) << n;
    EXPECT_EQ(main->BSave->Caption, "&Uložit");
    EXPECT_EQ(main->BSave->ShortCut, ::ShortCut(VK_F2, TShiftState()));
    EXPECT_FALSE(main->BNew->Visible);
    EXPECT_FALSE(main->MText640->Visible);
    // The hidden help items of the decrees, as captioned.
    const std::pair<TMenuItem*, const char*> decrees[] = {
        {main->MText178, "Text vyhlášky č. &178/1994 Sb."}, {main->MText295, "Text vyhlášky č. &295/1995 Sb."},
        {main->MText279, "Text vyhlášky č. 27&9/1997 Sb."}, {main->MText127, "Text vyhlášky č. 12&7/1999 Sb."},
        {main->MText173, "Text vyhlášky č. 17&3/2000 Sb."}, {main->MText338, "Text vyhlášky č. 338/2001 Sb."},
        {main->MText325, "Text vyhlášky č. 325/2002 Sb."},  {main->MText540, "Text vyhlášky č. 540/2002 Sb."},
        {main->MText452, "Text vyhlášky č. 452/2003 Sb."},  {main->MText640, "Text vyhlášky č. 640/2004 Sb."},
        {main->MText151, "Text zákona č. 1&51/1997 Sb."},
    };
    for (const auto& [item, caption] : decrees)
        EXPECT_EQ(item->Caption, caption);
    // Our own commands work; those of later modules wait for them.
    EXPECT_TRUE(main->BNewQZ->Enabled);
    EXPECT_TRUE(main->BOpen->Enabled);
    EXPECT_FALSE(main->MRTF->Enabled);
    EXPECT_TRUE(main->Options1->Enabled);  // the options window is wired with the tool commands
    // Printing is wired, and off while no document is open.
    EXPECT_TRUE(static_cast<bool>(main->BPrint->OnClick));
    EXPECT_FALSE(main->BPrint->Enabled());
    // The clipboard commands start disabled.
    EXPECT_FALSE(main->MCut->Enabled);
    EXPECT_FALSE(main->BPastez->Enabled());
    EXPECT_EQ(main->Caption(), "Vestora QZ, verze 1.5.76");
    EXPECT_EQ(main->ComboBox1->Text(), "100 %");
    EXPECT_EQ(main->Timer->Interval(), 60000u);
    EXPECT_EQ(Globals->UndoStack, reinterpret_cast<TKaUndoStack*>(main->KaUndoStack1));
    // A later module wires its command.
    int clicks = 0;
    main->InstallCommand(main->MRTF, nullptr, [&](TObject*) { ++clicks; });
    main->MRTF->Click();
    EXPECT_EQ(clicks, 1);
    Screenshot(main, "main_window");
}

// A new user: an empty data folder, no settings of older versions and no
// "POSUDKY" anywhere.  "Soubor → Nový odhad QZ", a name and Enter make the
// estimate in "POSUDKY" of the user's documents folder, made on the way.
TEST_F(MainWindowTest, FirstRunCreatesAnEstimateFromTheMenu)
{
    const std::string home = folder->Native("home"), data = folder->Native("data"),
                      config = folder->Native("config");
    for (const std::string& d : {home, data, config})
        std::filesystem::create_directories(d);
    vestora_test::ScopedEnv h("HOME", home), x("XDG_DATA_HOME", data), c("XDG_CONFIG_HOME", config);
    FreeOptions();
    CreateProgramDataDir();
    LoadOptions();
    struct FreeAtEnd {
        ~FreeAtEnd() { FreeOptions(); }
    } freeAtEnd;
    vestora_test::ScopedHook shellOptions(SetShellOptions, nullptr);
    InstallOptionsForShell();
    const std::string posudky = home + "/POSUDKY";
    ASSERT_FALSE(std::filesystem::exists(posudky));
    std::string offered;
    modalRunner = vestora_test::ScopedHook(TFCreateFileDialog::ModalRunner, [&offered](TFCreateFileDialog* d) {
        offered = Utf8(TKaString(d->PathLabel->Caption().c_str()));
        VclTest::ShowAndActivate(d);
        d->KaStringEdit2->SetFocus();
        VclTest::TypeText("prvni");
        VclTest::PressKey(VK_RETURN);
        return d->ModalResult();
    });
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BNewQZ->Visible && main->BNewQZ->Enabled);
    main->BNewQZ->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(offered, posudky);
    EXPECT_FALSE(boxes.Has("Neplatná cesta souboru!"));
    EXPECT_TRUE(std::filesystem::is_directory(posudky));
    EXPECT_TRUE(std::filesystem::exists(posudky + "/prvni.pos"));
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_EQ(Utf8(Active()->FileName), posudky + "/prvni.pos");
    // A folder the user chose that is missing is not made: the user hears
    // of it instead.
    const std::string chosen = home + "/Odhady";
    GetOptionGroup(OG_ADRESAR)->SetString("Adresar", TKaString(chosen.c_str()));
    modalRunner = vestora_test::ScopedHook(TFCreateFileDialog::ModalRunner, [](TFCreateFileDialog* d) {
        d->KaStringEdit2->SetText("druhy");
        d->OKButtonClick(d->OKButton);
        return d->ModalResult();
    });
    main->BNewQZ->Click();
    EXPECT_TRUE(boxes.Has("Neplatná cesta souboru!"));
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(MainWindowTest, NewEstimateNamedFirstWithAutoSave)
{
    // Cancelled: nothing is made.
    modalRunner = vestora_test::ScopedHook(TFCreateFileDialog::ModalRunner, [](TFCreateFileDialog* d) {
        d->CancelButtonClick(d->CancelButton);
        return d->ModalResult();
    });
    main->BNewQZ->Click();
    EXPECT_EQ(DocumentCount(), 0);
    // A folder that does not exist.
    NameNextDocument("odhad", folder->Path() + "neni");
    main->BNewQZ->Click();
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_TRUE(boxes.Has("Neplatná cesta souboru!"));
    // A valid name: written at once, first in the list.
    NameNextDocument("odhad");
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    const TKaString path = folder->File("odhad.pos");
    EXPECT_EQ(Active()->FileName, path);
    EXPECT_TRUE(FileExist(path));
    EXPECT_EQ(KalixBasedApplication->GetMRUList().front(), path);
    auto* window = dynamic_cast<TFPosudekBar*>(Active()->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Review(), Active());
    // The window is a child window of the main window.
    EXPECT_EQ(main->MDIClient->ChildCount(), 1);
    EXPECT_EQ(main->MDIClient->ActiveChild(), window);
    Screenshot(main, "main_window_with_estimate");
}

TEST_F(MainWindowTest, NewEstimateUnnamedWithoutRequiredNameAndSaveAsksForOne)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_TRUE(Active()->FileName.IsEmpty());
    // "Uložit" of an unnamed estimate runs the save-as dialog.
    int dialogs = 0;
    const TKaString path = folder->File("novy.pos");
    SetFileDialogHandler([&](TOpenDialog* d) {
        ++dialogs;
        EXPECT_TRUE(d->IsSave());
        EXPECT_TRUE(d->Options.Contains(ofOverwritePrompt));
        d->FileName = AnsiString(path.c_str());
        return true;
    });
    main->BSave->Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Active()->FileName, path);
    EXPECT_TRUE(Active()->Saved);
    EXPECT_TRUE(FileExist(path));
    // A cancelled save-as writes nothing and answers false.
    SetFileDialogHandler([](TOpenDialog*) { return false; });
    EXPECT_FALSE(TFMainWindow::SaveDocumentAs(Active()));
}

// A tool-bar button clicked once runs its command once: "Otevřít odhad" shows
// the open dialog once, "Nový odhad QZ" the naming dialog once, cancelled or
// answered.
TEST_F(MainWindowTest, AToolBarButtonClickedOnceActsOnce)
{
    int openDialogs = 0;
    SetFileDialogHandler([&](TOpenDialog*) {
        ++openDialogs;
        return false;
    });
    ASSERT_TRUE(main->TOpen->Visible() && main->TOpen->Enabled());
    VclTest::Click(main->TOpen, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(openDialogs, 1);
    EXPECT_FALSE(main->TOpen->Down());

    const struct {
        const char* name;
        bool named;
        int documents;
    } cases[] = {{"cancelled", false, 0}, {"named", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int namings = 0;
        modalRunner = vestora_test::ScopedHook(TFCreateFileDialog::ModalRunner, [&](TFCreateFileDialog* d) {
            ++namings;
            if (c.named) {
                d->KaStringEdit2->SetText("dum");
                d->OKButtonClick(d->OKButton);
            } else {
                d->CancelButtonClick(d->CancelButton);
            }
            return d->ModalResult();
        });
        ASSERT_TRUE(main->TNewQZ->Visible() && main->TNewQZ->Enabled());
        VclTest::Click(main->TNewQZ, 5, 5);
        VclTest::ProcessMessages();
        EXPECT_EQ(namings, 1);
        EXPECT_EQ(DocumentCount(), c.documents);
    }
}

// "Uložit jako" with a name typed without an extension writes the
// document's own kind: "dum.pos" for an estimate, "zprava.rtf" for a text,
// never "dum.*.pos".
TEST_F(MainWindowTest, SaveAsWithABareNameAddsTheDocumentsExtension)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    const struct {
        const char* name;
        const char* written;
        bool estimate;
    } cases[] = {{"dum", "dum.pos", true}, {"zprava", "zprava.rtf", false}};
    for (const auto& c : cases) {
        if (c.estimate)
            main->BNewQZ->Click();
        else
            main->BNewDocClick(main->BNewDoc);
        ASSERT_NE(Active(), nullptr) << c.name;
        const TKaString typed = folder->File(c.name);
        std::string offered;
        SetFileDialogHandler([&](TOpenDialog* d) {
            offered = d->DefaultExt.c_str();
            d->FileName = AnsiString(typed.c_str());
            return true;
        });
        ASSERT_TRUE(main->BSaveAs->Enabled) << c.name;
        main->BSaveAs->Click();
        const TKaString written = folder->File(c.written);
        EXPECT_EQ(std::string(Active()->FileName.c_str()), std::string(written.c_str())) << offered;
        EXPECT_TRUE(FileExist(written)) << c.written;
        EXPECT_TRUE(Active()->Saved) << c.written;
        for (const auto& entry : std::filesystem::directory_iterator(Native(folder->File(""))))
            EXPECT_EQ(entry.path().filename().string().find('*'), std::string::npos) << entry.path();
    }
}

TEST_F(MainWindowTest, NewTextDocumentIsNoBankEstimate)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    // The command makes a text document, certainly no estimate.
    EXPECT_TRUE(main->BNewDoc->Enabled);
    main->BNewDocClick(main->BNewDoc);
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_STREQ(Active()->GetName(), "TKaTextDocument");
}

TEST_F(MainWindowTest, OpenByFilterRowAndTheBackupCopy)
{
    const TKaString pos = WriteReviewFile("dum.pos");
    AnswerFileDialog(pos, 1);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_FALSE(Active()->ReadOnly);
    EXPECT_EQ(Active()->FileName, pos);
    const TKaString bak = folder->File("dum.bak");
    std::filesystem::copy_file(Native(pos), Native(bak));
    // Row 4: read-only with the warning.
    AnswerFileDialog(bak, 4);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 2);
    TKaDocument* backup = Active();
    EXPECT_TRUE(backup->ReadOnly);
    EXPECT_TRUE(boxes.Has("Otevíráte záložní kopii!"));
    EXPECT_EQ(std::string(boxes.boxes.back().Caption.c_str()), "Upozornění!");
    // "Uložit" refuses it.
    boxes.boxes.clear();
    const auto sizeBefore = std::filesystem::file_size(Native(bak));
    main->BSave->Click();
    EXPECT_TRUE(boxes.Has("Soubor je otevřen pouze pro čtení"));
    EXPECT_EQ(std::filesystem::file_size(Native(bak)), sizeBefore);
    // "Uložit jako" writes it and clears the flag.
    const TKaString copy = folder->File("kopie.pos");
    AnswerFileDialog(copy, 1);
    main->BSaveAs->Click();
    EXPECT_FALSE(backup->ReadOnly);
    EXPECT_EQ(backup->FileName, copy);
    EXPECT_TRUE(FileExist(copy));
    // The same .bak through row 1 opens as an ordinary review.
    const TKaString bak2 = folder->File("jiny.bak");
    std::filesystem::copy_file(Native(pos), Native(bak2));
    AnswerFileDialog(bak2, 1);
    main->BOpen->Click();
    EXPECT_FALSE(Active()->ReadOnly);
    // Row 2 opens a text document (a missing file as an empty one); row 3
    // needs the picture document kind.
    AnswerFileDialog(folder->File("text.rtf"), 2);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 4);
    EXPECT_STREQ(Active()->GetName(), "TKaTextDocument");
}

// Soubor → Otevřít, the dialog's row of backups, "RD Ostrava.bak"; an edit;
// Soubor → "Uložit jako", Enter, "Ano": the dialog offers the estimate's own
// name in its folder, asks before overwriting "RD Ostrava.pos", and the edit
// is in the .pos (the .pos it replaced becomes the backup). A later F2
// keeps its edit too.
TEST_F(MainWindowTest, ABackupSavedAsWithEnterBecomesItsEstimateAgain)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    auto bytesOf = [](const TKaString& path) {
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const TKaString pos = WriteReviewNumbered("RD Ostrava.pos", "V-SOUBORU");
    const TKaString bak = WriteReviewNumbered("RD Ostrava.bak", "V-ZALOZE");
    ASSERT_TRUE(main->BOpen->Enabled);
    AnswerFileDialog(bak, 4);
    main->BOpen->Click();
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 1);
    auto* review = dynamic_cast<TKaReview*>(Active());
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->ReadOnly);
    EXPECT_TRUE(boxes.Has("Pro korektní uložení souboru použijte funkci \"Uložit jako\""));
    review->ReviewData.SetString("Číslo odhadu", "UPRAVENO");
    review->Saved = false;

    std::string offered;
    int dialogs = 0;
    fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [&](TOpenDialog* d) {
        ++dialogs;
        offered = Native(TKaString(d->FileName.c_str()));
        return true;  // Enter
    });
    boxes.boxes.clear();
    boxes.answers.clear();
    boxes.answers.push_back(KaBox::IdYes);
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BSaveAs->Enabled);
    main->BSaveAs->Click();
    VclTest::ProcessMessages();

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(offered, Native(folder->File("RD Ostrava")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(vestora_test::Raw(boxes.boxes[0].Text),
              "Soubor " + vestora_test::Raw(pos) + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(review->FileName, pos);
    EXPECT_FALSE(review->ReadOnly);
    EXPECT_TRUE(review->Saved);
    EXPECT_NE(bytesOf(pos).find("UPRAVENO"), std::string::npos);
    EXPECT_EQ(bytesOf(pos).find("V-SOUBORU"), std::string::npos);
    EXPECT_NE(bytesOf(bak).find("V-SOUBORU"), std::string::npos);

    review->ReviewData.SetString("Číslo odhadu", "PODRUHE");
    review->Saved = false;
    ASSERT_TRUE(main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_NE(bytesOf(pos).find("PODRUHE"), std::string::npos);
    EXPECT_NE(bytesOf(bak).find("UPRAVENO"), std::string::npos);
}

// A file with the name of a backup opened as an ordinary estimate (the
// first row of the dialog): F2 and an auto-save write its edits into it,
// never its old bytes back over them.
TEST_F(MainWindowTest, AFileNamedAsABackupKeepsWhatF2AndAutoSaveWrite)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    auto bytesOf = [](const TKaString& path) {
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const TKaString bak = WriteReviewNumbered("RD Ostrava.bak", "V-ZALOZE");
    AnswerFileDialog(bak, 1);
    main->BOpen->Click();
    VclTest::ProcessMessages();
    auto* review = dynamic_cast<TKaReview*>(Active());
    ASSERT_NE(review, nullptr);
    ASSERT_FALSE(review->ReadOnly);

    review->ReviewData.SetString("Číslo odhadu", "PRES-F2");
    review->Saved = false;
    ASSERT_TRUE(main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(review->Saved);
    EXPECT_NE(bytesOf(bak).find("PRES-F2"), std::string::npos);
    EXPECT_EQ(bytesOf(bak).find("V-ZALOZE"), std::string::npos);

    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    review->ReviewData.SetString("Číslo odhadu", "AUTOMATICKY");
    review->Saved = false;
    RunAutoSave(main);
    WaitForAutoSave();
    VclTest::ProcessMessages();
    EXPECT_NE(bytesOf(bak).find("AUTOMATICKY"), std::string::npos);
    EXPECT_EQ(bytesOf(bak).find("PRES-F2"), std::string::npos);
    EXPECT_EQ(std::vector<std::string>(1, "RD Ostrava.bak"), [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Native(folder->File(""))))
            if (e.is_regular_file())
                names.push_back(e.path().filename().string());
        return names;
    }());
}

TEST_F(MainWindowTest, SaveWithoutActiveDocumentDoesNothing)
{
    main->BSave->Click();
    EXPECT_TRUE(boxes.boxes.empty());
    // The menu does not offer it; the command itself still says why.
    main->BSaveAs->Click();
    EXPECT_TRUE(boxes.boxes.empty());
    main->SaveAs(main->BSaveAs);
    EXPECT_TRUE(boxes.Has("Soubor nelze uložit protože není aktivní žádný dokument."));
}

// "Uložit" and "Uložit jako" are offered only while there is a document to
// save: none at the start, both with a new text, none again once it is
// closed.
TEST_F(MainWindowTest, SaveAsIsOfferedOnlyWithADocument)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    ASSERT_EQ(DocumentCount(), 0);
    EXPECT_FALSE(main->BSave->Enabled);
    EXPECT_FALSE(main->BSaveAs->Enabled);
    main->BNewDocClick(main->BNewDoc);
    ASSERT_NE(Active(), nullptr);
    EXPECT_TRUE(main->BSave->Enabled);
    EXPECT_TRUE(main->BSaveAs->Enabled);
    boxes.answers = {KaBox::IdNo};
    VclTest::CloseWindow(dynamic_cast<TCustomForm*>(Active()->Window));
    VclTest::ProcessMessages();
    ASSERT_EQ(DocumentCount(), 0);
    EXPECT_FALSE(main->BSave->Enabled);
    EXPECT_FALSE(main->BSaveAs->Enabled);
}

TEST_F(MainWindowTest, RecentlyUsedItemsAtMostFourWithoutGaps)
{
    std::vector<TKaString> files;
    for (int i = 0; i < 6; ++i) {
        std::string n = "f" + std::to_string(i) + ".pos";
        files.push_back(WriteReviewFile(n.c_str()));
    }
    // Oldest first: f5 ends on top. f1 is then removed and f3 is added again.
    for (int i = 0; i < 6; ++i)
        KalixBasedApplication->AddMRUItem(files[static_cast<size_t>(i)]);
    KalixBasedApplication->AddMRUItem(files[3]);
    std::filesystem::remove(Native(files[4]));
    auto mruItems = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < main->BSoubor->Count(); ++i)
            if (main->BSoubor->Items(i)->Tag == 125911879)
                out.push_back(main->BSoubor->Items(i)->Caption.c_str());
        return out;
    };
    // Opening "Soubor" as the user does lists them, shown and enabled;
    // opening it again does not list them twice.
    main->MenuBar1->OpenMenu(main->BSoubor);
    main->MenuBar1->OpenMenu(main->BSoubor);
    std::vector<std::string> expected = {"1. f3.pos", "2. f5.pos", "3. f2.pos", "4. f1.pos"};
    EXPECT_EQ(mruItems(), expected);
    for (int i = 0; i < main->BSoubor->Count(); ++i)
        if (main->BSoubor->Items(i)->Tag == 125911879) {
            EXPECT_TRUE(main->BSoubor->Items(i)->Visible);
            EXPECT_TRUE(main->BSoubor->Items(i)->Enabled);
        }
    // An open file is left out.
    AnswerFileDialog(files[5], 1);
    main->BOpen->Click();
    main->MenuBar1->OpenMenu(main->BSoubor);
    expected = {"1. f3.pos", "2. f2.pos", "3. f1.pos", "4. f0.pos"};
    EXPECT_EQ(mruItems(), expected);
    // The items open their file.
    TMenuItem* first = nullptr;
    for (int i = 0; i < main->BSoubor->Count() && !first; ++i)
        if (main->BSoubor->Items(i)->Tag == 125911879)
            first = main->BSoubor->Items(i);
    ASSERT_NE(first, nullptr);
    first->Click();
    EXPECT_EQ(Active()->FileName, files[3]);
}

// Estimates opened and saved are kept in the options' recently used list at
// once, on disk: a program that then ends without its shut-down (killed,
// crashed, the computer switched off) offers them at its next start. Once
// their windows are closed, "Soubor" lists them, the one saved last first.
TEST_F(MainWindowTest, OpenedAndSavedEstimatesAreKeptInTheRecentlyUsedListAtOnce)
{
    shelltest::OptionGroupGuard program(OG_PROGRAM);
    TRecordingMessageBoxUI platformBoxes;
    TScopedMessageBoxUI platformBoxesShown(&platformBoxes);
    vestora_test::ScopedHook recording = RecordRecentlyUsed();
    const TKaString a = WriteReviewFile("prvni.pos");
    const TKaString b = WriteReviewFile("druhy.pos");
    for (const TKaString& file : {a, b}) {
        AnswerFileDialog(file, 1);
        main->BOpen->Click();
        VclTest::ProcessMessages();
    }
    ASSERT_EQ(DocumentCount(), 2);
    KalixBasedApplication->ChangeActiveWnd(KalixBasedApplication->GetDocuments()[0]->Window);
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BSave->Visible && main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(platformBoxes.Boxes.empty());

    const std::string kept[] = {Native(a), Native(b), "", ""};
    for (unsigned short n = 0; n < 4; ++n)
        EXPECT_EQ(Native(GetOptionGroup(OG_PROGRAM)->GetString("MRU List.%", n)), kept[n]) << n;
    std::ifstream in(Native(GetProgramDataDir() + "Options.dat"), std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(onDisk.find(Native(a)), std::string::npos) << "the options file holds the saved estimate";
    EXPECT_NE(onDisk.find(Native(b)), std::string::npos) << "the options file holds the opened estimate";

    boxes.answers = {KaBox::IdNo};
    while (DocumentCount() > 0) {
        Active()->Saved = true;
        VclTest::CloseWindow(dynamic_cast<TCustomForm*>(Active()->Window));
        VclTest::ProcessMessages();
    }
    main->MenuBar1->OpenMenu(main->BSoubor);
    std::vector<std::string> listed;
    for (int i = 0; i < main->BSoubor->Count(); ++i)
        if (main->BSoubor->Items(i)->Tag == 125911879 && main->BSoubor->Items(i)->Visible)
            listed.push_back(main->BSoubor->Items(i)->Caption.c_str());
    EXPECT_EQ(listed, (std::vector<std::string>{"1. prvni.pos", "2. druhy.pos"}));
    Screenshot(main, "main_window_recent_files");
}

// Another program of the user (a second installation, which shares the
// data folder) confirms its options with "Ok" while this one runs: this
// one's next open and its next save write their recently used list into
// "Options.dat" and leave the other's options there as it saved them.
TEST_F(MainWindowTest, TheRecentlyUsedListIsWrittenAloneOverAnotherProgramsOptions)
{
    shelltest::OptionGroupGuard program(OG_PROGRAM);
    shelltest::OptionGroupGuard user(OG_USER);
    TRecordingMessageBoxUI platformBoxes;
    TScopedMessageBoxUI platformBoxesShown(&platformBoxes);
    vestora_test::ScopedHook recording = RecordRecentlyUsed();
    GetOptionGroup(OG_USER)->SetString("Vypracoval", "TENTO PROGRAM");
    SaveOptions();
    const std::string file = Native(GetProgramDataDir() + "Options.dat");
    auto onDisk = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const TKaString estimate = WriteReviewFile("otevreny.pos");
    const struct {
        const char* name;
        std::function<void()> command;
    } commands[] = {
        {"Otevřít",
         [&] {
             AnswerFileDialog(estimate, 1);
             main->BOpen->Click();
             VclTest::ProcessMessages();
         }},
        {"Uložit jako",
         [&] {
             AnswerFileDialog(folder->File("ulozeny.pos"), 1);
             main->MenuBar1->OpenMenu(main->BSoubor);
             ASSERT_TRUE(main->BSaveAs->Visible && main->BSaveAs->Enabled);
             main->BSaveAs->Click();
             VclTest::ProcessMessages();
         }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // The other program's options, as its "Ok" writes them: its own
        // name of the valuer, a list of its own.
        const std::string other = std::string("DRUHY PROGRAM ") + c.name;
        {
            TKaDataClassObject theirs(&DC_OPTIONS);
            theirs.SetString("User.Vypracoval", other.c_str());
            theirs.SetString("Program.MRU List.#3", Native(folder->File("jejich.pos")).c_str());
            TMemoryStream ms;
            theirs.Write(&ms);
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                .write(static_cast<const char*>(ms.Memory()), static_cast<std::streamsize>(ms.Size()));
        }
        c.command();
        const std::string now = onDisk();
        EXPECT_NE(now.find(other), std::string::npos) << "the other program's options stay";
        EXPECT_EQ(now.find("TENTO PROGRAM"), std::string::npos) << "this program's older options are not written";
        EXPECT_NE(now.find(Native(Active()->FileName)), std::string::npos) << "the list is written";
        // This program's own options stay as it has them.
        EXPECT_STREQ(GetOptionGroup(OG_USER)->GetString("Vypracoval").c_str(), "TENTO PROGRAM");
    }
    EXPECT_TRUE(platformBoxes.Boxes.empty());
}

TEST_F(MainWindowTest, HooksFollowTheActiveControl)
{
    TWinControl edit(nullptr);
    TWinControl rich(nullptr);
    rich.Tag = KIND_RICH_TEXT;
    Globals->OnControlActive(&edit);
    EXPECT_EQ(TFMainWindow::ActiveEditControl, &edit);
    EXPECT_TRUE(main->MCut->Enabled);
    EXPECT_TRUE(main->BPaste->Enabled());
    Globals->OnControlEdited(&rich);
    EXPECT_FALSE(main->MCut->Enabled);
    EXPECT_TRUE(main->MPaste->Enabled);
    EXPECT_EQ(Globals->ActiveRichText, &rich);
    EXPECT_TRUE(main->Font->Enabled);
    EXPECT_TRUE(main->KaSimpleComboBox1->Enabled());
    EXPECT_TRUE(main->MCutz->Enabled);
    // No text store entries: paste from the store stays off.
    EXPECT_FALSE(main->MPastez->Enabled);
    Globals->OnControlSelect(&rich);
    EXPECT_TRUE(main->BCopy->Enabled());
    Globals->OnControlUnselect(&rich);
    EXPECT_FALSE(main->BCopy->Enabled());
    // A plain field detaches the formatting tools.
    Globals->OnControlActive(&edit);
    EXPECT_EQ(Globals->ActiveRichText, nullptr);
    EXPECT_FALSE(main->Font->Enabled);
    EXPECT_FALSE(main->Tables->Enabled);
    EXPECT_FALSE(main->KaSimpleComboBox1->Enabled());
    // The store's cut and copy stay on once a rich text was edited.
    EXPECT_TRUE(main->MCopyz->Enabled);
    Globals->OnControlInactive(&edit);
    EXPECT_EQ(TFMainWindow::ActiveEditControl, nullptr);
    EXPECT_FALSE(main->MCopy->Enabled);
}

TEST_F(MainWindowTest, DataChangedMarksTheDocumentModifiedAndActivationHidesObjectCommand)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    Active()->Saved = true;
    Globals->OnControlDataChanged(main);
    EXPECT_FALSE(Active()->Saved);
    Globals->OnFormActivated(Active()->Window);
    EXPECT_FALSE(main->BObject->Visible());
    EXPECT_FALSE(main->MObject->Visible);
}

TEST_F(MainWindowTest, CloseQueryWithAutoSaveOffAsksEachWindow)
{
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 2);
    // The first asked refuses (Cancel): the application stays.
    boxes.answers = {KaBox::IdNo, KaBox::IdCancel};
    bool can = true;
    main->FormCloseQuery(main, can);
    EXPECT_FALSE(can);
    EXPECT_EQ(DocumentCount(), 1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_NE(std::string(boxes.boxes[0].Text.c_str()).find("není uložen, chcete jej uložit."), std::string::npos);
    // With none active the first remaining one is asked.
    KalixBasedApplication->ChangeActiveWnd(nullptr);
    boxes.answers = {KaBox::IdNo};
    main->FormCloseQuery(main, can);
    EXPECT_TRUE(can);
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(MainWindowTest, CloseQueryWithAutoSaveOnAsksOnceForTheProgram)
{
    bool can = false;
    main->FormCloseQuery(main, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(boxes.boxes.empty());  // no document: nothing asked
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    boxes.answers = {KaBox::IdNo};
    main->FormCloseQuery(main, can);
    EXPECT_FALSE(can);
    EXPECT_TRUE(boxes.Has("Chcete opravdu zavřít aplikaci Vestora"));
    EXPECT_EQ(DocumentCount(), 1);
}

TEST_F(MainWindowTest, WindowCommandsArrangeTheChildWindows)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    main->BNewQZ->Click();
    main->BNewQZ->Click();
    TMDIClient* client = main->MDIClient;
    ASSERT_EQ(client->ChildCount(), 3);
    TCustomForm* a = client->Children(0);
    TCustomForm* b = client->Children(1);
    ASSERT_TRUE(a && b);
    VclTest::ProcessMessages();
    const TRect area = client->ChildArea();
    ASSERT_GT(area.Height(), 300);
    auto inside = [&](const TRect& r) {
        return r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom;
    };
    // "Okno" -> "Dlaždice": the windows lie side by side without overlap,
    // each a real window.
    main->Okno1->Click();
    ASSERT_TRUE(main->Dladice1->Enabled);
    main->Dladice1->Click();
    VclTest::ProcessMessages();
    Screenshot(main, "main_window_tiled");
    for (int i = 0; i < 3; ++i) {
        const TRect r = client->ChildFrameRect(client->Children(i));
        EXPECT_TRUE(inside(r)) << i;
        EXPECT_GE(r.Width(), area.Width() / 4) << i;
        EXPECT_GE(r.Height(), area.Height() / 3) << i;
        for (int k = 0; k < i; ++k) {
            const TRect o = client->ChildFrameRect(client->Children(k));
            const bool apart = r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
            EXPECT_TRUE(apart) << i << " overlaps " << k;
        }
    }
    // "Okno" -> "Kaskáda": staggered by a title bar each, every window with
    // room for its page (no bare title bars), the active one on top.
    TCustomForm* active = client->ActiveChild();
    main->Okno1->Click();
    ASSERT_TRUE(main->Uspodat1->Enabled);
    main->Uspodat1->Click();
    VclTest::ProcessMessages();
    Screenshot(main, "main_window_cascade");
    EXPECT_EQ(client->ActiveChild(), active);
    EXPECT_EQ(client->TopChild(), active);
    std::vector<TRect> frames;
    for (int i = 0; i < 3; ++i) {
        const TRect r = client->ChildFrameRect(client->Children(i));
        EXPECT_TRUE(inside(r)) << i;
        EXPECT_GE(r.Height(), 250) << i << ": more than a title bar";
        EXPECT_GE(r.Width(), 400) << i;
        frames.push_back(r);
    }
    std::sort(frames.begin(), frames.end(), [](const TRect& x, const TRect& y) { return x.top < y.top; });
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(frames[i].top, frames[i - 1].top + 10) << i;
        EXPECT_GT(frames[i].left, frames[i - 1].left + 10) << i;
    }
    // The window list at the end of "&Okno".
    main->Okno1->Click();
    int listed = 0;
    TMenuItem* firstWindow = nullptr;
    for (int i = 0; i < main->Okno1->Count(); ++i)
        if (main->Okno1->Items(i)->Tag == WINDOW_LIST_TAG && !main->Okno1->Items(i)->IsLine()) {
            ++listed;
            if (!firstWindow)
                firstWindow = main->Okno1->Items(i);
        }
    EXPECT_EQ(listed, 3);
    ASSERT_NE(firstWindow, nullptr);
    firstWindow->Click();
    EXPECT_EQ(main->MDIClient->ActiveChild(), a);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), a);
    main->Okno1->Click();
    int again = 0;
    for (int i = 0; i < main->Okno1->Count(); ++i)
        again += main->Okno1->Items(i)->Tag == WINDOW_LIST_TAG;
    EXPECT_EQ(again, 4);
}

TEST_F(MainWindowTest, ARealFieldDrivesTheEditCommands)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZClick(main->BNewQZ);
    ASSERT_EQ(DocumentCount(), 1);
    auto* window = dynamic_cast<TFPosudekBar*>(Active()->Window);
    ASSERT_NE(window, nullptr);
    auto* edit = new TKaStringEdit(window);
    edit->SetParent(window->KaScrollBox1);
    edit->SetBounds(20, 20, 200, 22);
    VclTest::ShowAndActivate(window);
    // The user moves into the field.
    edit->SetFocus();
    VclTest::ProcessMessages();
    ASSERT_TRUE(edit->Focused());
    EXPECT_EQ(TFMainWindow::ActiveEditControl, edit);
    EXPECT_TRUE(main->MCopy->Enabled);
    EXPECT_TRUE(main->MPaste->Enabled);
    VclTest::TypeText("a");
    VclTest::ProcessMessages();
    if (edit->Status() == msEdited) {
        EXPECT_FALSE(main->MCopy->Enabled);
        EXPECT_TRUE(main->MPaste->Enabled);
    }
    // The status bar of the main window after a calculation.
    StatusRecord.Mask = MPR_PANEL_PAGE_LAYOUT | MPR_PANEL_DISPLAY_FIELDS | MPR_CC | MPR_OL | MPR_JC;
    StatusRecord.TotalPrice = 3456789;
    StatusRecord.UnitPrice = 5400;
    StatusRecord.DepreciationRate = 17.5;
    TFMainWindow::UpdateStatusBar(main, StatusRecord);
    EXPECT_EQ(main->KaStatusBar1->Panels()->Count(), 5);
    Screenshot(main, "main_window_status_bar");
    StatusRecord = MethodPriceResult();
}
