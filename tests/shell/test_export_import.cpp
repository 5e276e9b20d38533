// The export and import dialog's eight modes.
#include <filesystem>

#include "shell/DirectoryDialog.h"
#include "tools/FDirectories.h"
#include "tools/ToolsInstall.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kastream.h"
#include "ShellFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "shell/FExpImp.h"
#include "shell/ToolCommands.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {
// Texts as their code page 1250 bytes (the literals here are compiled so).
}  // namespace

namespace {

// Each Run puts its own hook over the tool modal runner and shows the dialog in its real ShowModal
// loop. The same hook receives the directory dialog when an action clicks the folder button, so a
// nested call comes back into it while the outer one is still running.
class ExportImportTest : public ShellFixture {
protected:
    // The hook's lambda holds this fixture's pointer, so it is taken out before anything else
    // goes. The directory dialogs that one test installs are emptied too, or they would carry over
    // into the next test.
    void TearDown() override
    {
        toolModalRunner.Restore();
        DirectoryDialogs() = {};
        ShellFixture::TearDown();
    }
    // Opens the dialog in a mode and runs the action inside its real modal
    // loop; the dialog is closed with "Zrušit" when the action leaves it
    // open (then closedByTest is set).
    int Run(int mode, std::function<void(TFExpImp*)> action, TCustomForm* owner = nullptr)
    {
        // A test may call Run several times, and the flag must tell about the last one only.
        closedByTest = false;
        // The runner chooses by the form's type: a TFDirectories is answered by onDirectories, or
        // as cancelled when none is set. Any other form is taken for the export and import dialog
        // and cast without a check.
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [this, action](TCustomForm* f) {
            // The directory dialog the folder button opens inside.
            if (auto* directories = dynamic_cast<TFDirectories*>(f))
                return onDirectories ? onDirectories(directories) : static_cast<int>(mrCancel);
            // The timer lives until ShowModal returns. It can fire only when a message loop runs,
            // so the action meets a dialog that is already shown.
            auto timer = std::make_unique<TTimer>(nullptr);
            TTimer* t = timer.get();
            timer->SetInterval(1);
            timer->OnTimer = [this, t, f, action](TObject*) {
                // Stopped before the action, which may handle messages or open an inner dialog; a
                // second tick there would run the action again.
                t->SetEnabled(false);
                auto* d = static_cast<TFExpImp*>(f);
                action(d);
                // An action that closed the dialog leaves it hidden or with a result set.
                // Otherwise it is closed here, as ShowModal would wait without end.
                if (f->Visible() && f->ModalResult() == mrNone) {
                    closedByTest = true;
                    d->CancelButton->Click();
                }
            };
            timer->SetEnabled(true);
            return f->ShowModal();
        });
        return ShowExpImpDialog(mode, owner);
    }
    bool closedByTest = false;
    // Read at the moment a directory dialog opens, so an action can change the answer between two
    // clicks on the folder button.
    std::function<int(TFDirectories*)> onDirectories;
    vestora_test::ScopedHook toolModalRunner;
};

}  // namespace

TEST_F(ExportImportTest, EightModes)
{
    // The index is the mode: even modes import, odd ones export, two for each kind of data. Mode 5
    // is thus the export of the third kind, "Zásobník textů". Only modes 0 and 2 offer the import
    // from an older version.
    struct Case {
        const char* caption;
        const char* folder;
        const char* main;
        bool older;
    } cases[8] = {
        {"Import dat Editoru vybavení:", "Adresář pro import dat:", "Importovat data", true},
        {"Export dat Editoru vybavení:", "Adresář pro export dat:", "Exportovat data", false},
        {"Import dat Znaleckého deníku:", "Adresář pro import dat:", "Importovat data", true},
        {"Export dat Znaleckého deníku:", "Adresář pro export dat:", "Exportovat data", false},
        {"Import dat Zásobníku textů:", "Adresář pro import dat:", "Importovat data", false},
        {"Export dat Zásobníku textů:", "Adresář pro export dat:", "Exportovat data", false},
        {"Import dat Databáze porovnatelných nemovitostí:", "Adresář pro import dat:", "Importovat data", false},
        {"Export dat Databáze porovnatelných nemovitostí:", "Adresář pro export dat:", "Exportovat data", false},
    };
    for (int mode = 0; mode < 8; ++mode) {
        const Case& c = cases[mode];
        const int result = Run(mode, [&](TFExpImp* d) {
            EXPECT_EQ(d->Mode(), mode);
            EXPECT_EQ(Raw(TKaString(d->Caption().c_str())), c.caption) << mode;
            EXPECT_EQ(Raw(TKaString(d->FolderLabel->Caption().c_str())), c.folder) << mode;
            EXPECT_EQ(Raw(TKaString(d->MainButton->Caption().c_str())), c.main) << mode;
            EXPECT_EQ(d->OlderButton->Visible(), c.older) << mode;
            if (c.older)
                EXPECT_EQ(Raw(TKaString(d->OlderButton->Caption().c_str())), "Importovat data ze starší verze");
            EXPECT_EQ(d->FolderEdit->Text(), AnsiString(GetExeDir().c_str()));
            Screenshot(d, ("export_import_mode_" + std::to_string(mode)).c_str());
            d->MainButton->Click();  // the transfer is empty: the dialog closes
        });
        // The result alone does not show that the main button closed the dialog. The flag does:
        // had the click left it open, the timer would have pressed "Zrušit" and set it.
        EXPECT_EQ(result, mrCancel) << mode;
        EXPECT_FALSE(closedByTest) << mode;
        // The global pointer to the dialog must be null again after each run, before the next mode
        // is opened.
        EXPECT_EQ(WExpImp, nullptr);
    }
}

TEST_F(ExportImportTest, OlderVersionButtonAndFolder)
{
    // Mode 2: the information box, and the dialog stays open.
    Run(EI_IMPORT_JOURNAL, [&](TFExpImp* d) {
        d->OlderButton->Click();
        EXPECT_TRUE(d->Visible());
    });
    // The flag confirms that the button left the dialog open until the test closed it.
    EXPECT_TRUE(closedByTest);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text),
              "Na načítání znaleckého deníku ze starších verzí zřady programů VEXA se pracuje.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Informace");
    // Mode 0: nothing at all.
    Run(EI_IMPORT_EQUIPMENT, [&](TFExpImp* d) { d->OlderButton->Click(); });
    EXPECT_TRUE(closedByTest);
    // The boxes were not cleared after mode 2, so a count still at 1 means that mode 0 added none.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    // A chosen folder shows in the edit, a cancel keeps it, and the next
    // opening starts again from the program folder.
    InstallDirectoryDialogs();
    const std::string target = std::string(folder->Path().c_str()) + "export";
    std::filesystem::create_directories(target);
    Run(EI_EXPORT_TEXT_STORE, [&](TFExpImp* d) {
        // No inner modal loop runs here: the handler sets the folder, calls the button's method
        // and returns the result that it left in the dialog.
        onDirectories = [&](TFDirectories* dialog) {
            dialog->SetDirectory(TKaString(target.c_str()));
            dialog->KaButton1Click();
            return dialog->ModalResult();
        };
        d->FolderButton->Click();
        EXPECT_EQ(d->FolderEdit->Text(), AnsiString(target.c_str()));
        onDirectories = [&](TFDirectories* dialog) {
            // A folder other than the one in the edit is set before the cancel; with the same one,
            // a value wrongly taken over would go unseen.
            dialog->SetDirectory(folder->Path());
            dialog->KaButton2Click();
            return dialog->ModalResult();
        };
        d->FolderButton->Click();
        EXPECT_EQ(d->FolderEdit->Text(), AnsiString(target.c_str()));
    });
    Run(EI_EXPORT_TEXT_STORE, [&](TFExpImp* d) {
        EXPECT_EQ(d->FolderEdit->Text(), AnsiString(GetExeDir().c_str()));
    });
}

TEST_F(ExportImportTest, AModeOutsideTheTableChangesNothing)
{
    // The data is handed over before the form is created. Being declared before the form, it is
    // also destroyed after it.
    TKaDataClassObject data(&DC_EXPIMP);
    SetPendingFormData(&data, nullptr);
    std::unique_ptr<TFExpImp> d(CreateComponent<TFExpImp>(static_cast<TComponent*>(nullptr)));
    // The modes run from 0 to 7, so 8 is the first one past the end. The form must keep the texts
    // it was created with.
    d->SetExpImpMode(8);
    EXPECT_EQ(d->Caption(), "FExpImp");
    EXPECT_EQ(Raw(TKaString(d->FolderLabel->Caption().c_str())), "Adresář pro import dat:");
    EXPECT_EQ(d->MainButton->Caption(), "Import data");
    d->SetExpImpMode(-1);
    EXPECT_EQ(d->Mode(), -1);
    d->SetExpImpMode(5);
    // After a valid mode a refused one must not reset anything: mode 5 and its caption both stay.
    d->SetExpImpMode(9);
    EXPECT_EQ(d->Mode(), 5);
    EXPECT_EQ(Raw(TKaString(d->Caption().c_str())), "Export dat Zásobníku textů:");
}
