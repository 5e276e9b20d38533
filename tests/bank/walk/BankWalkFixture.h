// What the tests of the bank edition reached from the main window share:
// the program's modules wired as its start wires them (code books, the bank's
// methodologies, review types, options, the report engine over the program
// folder's system profile), a shown main window, a private folder for the
// files, message boxes recorded, and "Otevřít" of a file.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/richtext/KaReporter.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ShellFixture.h"
#include "shell/ShellOptions.h"
#include "shell/StartupMainWindow.h"
#include "support/ScopedHook.h"
#include "support/MainFormHook.h"
#include "platform/vcl/MenuBar.h"

namespace bankwalk {

class MainWindowWalk : public ::testing::Test {
protected:
    // The folder under the temporary folder and the main window's size.
    MainWindowWalk(const char* folderName, int w, int h) : folder(folderName), width(w), height(h) {}

    void SetUp() override
    {
        const std::string program = VESTORA_PROGRAM_DIR "/";
        SetLexikonDatabasePath(program + "Lexikon.db");
        LoadCodeBooksFrom(TKaString(program.c_str()));
        QuorviaServices().CostValueTHUMethodology = CostValueTHUMethodology;
        QuorviaServices().GetPorovnavaciMethodology = GetPorovnavaciMethodology;
        RegisterReviewTypes();
        ShellMemoryOptions().Reset();
        shellOptions = vestora_test::ScopedHook(SetShellOptions, nullptr);
        optionGroups = vestora_test::ScopedHook(SetQZOptionGroupProvider, [](int group) {
            return GetOptionGroup(static_cast<unsigned char>(group));
        });
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, nullptr);
        Application->ClearTerminated();
        dir = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / folder;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        main->Timer->SetEnabled(false);
        TKaReporter* r = main->KaReporter1;
        r->ProgramDir = TKaString(program.c_str());
        r->ProfileFileName = TKaString((program + "sysprof.dat").c_str());
        r->VariantFileName = TKaString((program + "sysvar.rtf").c_str());
        r->InitProfiles(true, false);
        RegisterMainWindowReportFunctions(main);
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
        // The valuer's own name and address, as the options page "Uživatel"
        // stores them (without them the check adds its notes).
        if (TKaDataObject* expert = GetOptionGroup(OG_USER)->GetDataObject("Znalec")) {
            expert->SetString("Jmeno", "Jana");
            expert->SetString("Prijmeni", "Malá");
            expert->SetString("Ulice", "Krátká");
            expert->SetString("CP", "3");
            expert->SetString("PSC", "370 05");
            expert->SetString("Mesto", "České Budějovice");
        }
        InstallPageFieldHook();
        main->SetBounds(0, 0, width, height);
        VclTest::ShowAndActivate(main);
    }
    void TearDown() override
    {
        fileDialogs.Restore();
        if (KalixBasedApplication)
            for (TKaDocument* d : KalixBasedApplication->GetDocuments())
                d->Saved = true;
        if (main) {
            TCloseAction a = caFree;
            main->FormClose(main, a);
            VclTest::ProcessMessages();
            delete main;
        }
        mainForm.Restore();
        VclTest::ProcessMessages();
        if (hooksInstalled) {
            // The main window's hooks go with it: later suites run without them.
            Globals->OnControlActive = savedHooks[0];
            Globals->OnControlEdited = savedHooks[1];
            Globals->OnControlInactive = savedHooks[2];
            Globals->OnControlSelect = savedHooks[3];
            Globals->OnControlUnselect = savedHooks[4];
            Globals->OnControlDataChanged = savedHooks[5];
            Globals->OnFormActivated = savedHooks[6];
            hooksInstalled = false;
        }
        optionGroups.Restore();
        std::filesystem::remove_all(dir);
    }
    // The main window's hooks, as the program installs them at its start
    // (what the menus offer follows the active window); put back when the
    // test ends.
    void InstallMainWindowHooks()
    {
        savedHooks = {Globals->OnControlActive,    Globals->OnControlEdited,      Globals->OnControlInactive,
                      Globals->OnControlSelect,    Globals->OnControlUnselect,    Globals->OnControlDataChanged,
                      Globals->OnFormActivated};
        hooksInstalled = true;
        main->InstallConfigHooks();
    }
    std::array<TKaControlHook, 7> savedHooks{};
    bool hooksInstalled = false;
    static TFPosudekBar* Window(TKaReview* review) { return dynamic_cast<TFPosudekBar*>(review->Window); }
    // "Nový odhad QZ" chosen in the menu "Soubor" (enabled there), the file
    // named in its dialog: the new bank estimate in its window, or null.
    TKaReview* NewEstimate(const char* name)
    {
        vestora_test::ScopedHook dialog(TFCreateFileDialog::ModalRunner, [this, name](TFCreateFileDialog* d) {
            d->PathLabel->SetCaption(Utf8ToCp1250(dir.string()).c_str());
            d->KaStringEdit2->SetText(name);
            d->OKButtonClick(d->OKButton);
            return d->ModalResult();
        });
        main->MenuBar1->OpenMenu(main->BSoubor);
        EXPECT_TRUE(main->BNewQZ->Visible && main->BNewQZ->Enabled);
        main->BNewQZ->Click();
        VclTest::ProcessMessages();
        auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
        if (!review || !Window(review) || std::string(review->GetReviewType()->Name) != "REV_QUORVIA")
            return nullptr;
        return review;
    }
    TKaReview* Open(const std::string& path)
    {
        vestora_test::ScopedHook answer(SetFileDialogHandler, [path](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(path).c_str());
            d->FilterIndex = 1;
            return true;
        });
        main->BOpen->Click();
        VclTest::ProcessMessages();
        answer.Restore();
        // The review opened last.
        const std::vector<TKaDocument*>& docs = KalixBasedApplication->GetDocuments();
        for (auto d = docs.rbegin(); d != docs.rend(); ++d)
            if (auto* r = dynamic_cast<TKaReview*>(*d))
                return r;
        return nullptr;
    }

    shelltest::ScriptedBoxes boxes;
    vestora_test::ScopedHook shellOptions, optionGroups, fileDialogs, mainForm;
    std::filesystem::path dir;
    TFMainWindow* main = nullptr;

private:
    const char* folder;
    int width, height;
};

}  // namespace bankwalk
