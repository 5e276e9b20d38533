// What the shell's tests share: a main window with its hooks, in-memory
// options, scripted answers to message boxes and file dialogs, a temporary
// folder and screenshots under the build folder's screens/.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "photo/FFotoEditorFrame.h"
#include "photo/FFotoEditorMDI.h"
#include "model/ModelTestSupport.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/AutoSave.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "support/ScopedHook.h"
#include "support/MainFormHook.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"

namespace shelltest {

// Answers the core's boxes from a script (then Yes to a question, OK to the
// rest) and records them.
class ScriptedBoxes : public vestora_test::Boxes {
public:
    ScriptedBoxes() : Boxes(kYesToQuestions) {}
};

using vestora_test::Utf8;
inline std::string Native(const TKaString& s) { return Utf8(s); }

using vestora_test::ScreensDir;
using vestora_test::Screenshot;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellMemoryOptions().Reset();
        shellOptions = vestora_test::ScopedHook(SetShellOptions, nullptr);
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, nullptr);
        InstallFotoEditorWindow();
        SetFotoEditorGraphicsFolder(TKaString((VESTORA_PROGRAM_DIR "/Graphics").c_str()));
        Application->ClearTerminated();
        Globals->SetDefaults();
        folder = std::make_unique<modeltest::TempFolder>();
        ShellMemoryOptions().SetString("Adresar", "Adresar", folder->Path());
        ShellMemoryOptions().SetString("Adresar", "Adresar open", folder->Path());
        main = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(main);
        main->Timer->SetEnabled(false);
        main->InstallConfigHooks();
        main->DisableEditCommandsAtStart();
        KalixBasedApplication->SetRecoveryDir(AnsiString((folder->Path() + "Recovery").c_str()));
        main->SetBounds(0, 0, 1000, 700);
        VclTest::ShowAndActivate(main);
    }
    void TearDown() override
    {
        WaitForAutoSave();
        fileDialogs.Restore();
        // Closing asks nothing of windows whose documents count as saved.
        if (KalixBasedApplication)
            for (TKaDocument* d : KalixBasedApplication->GetDocuments())
                d->Saved = true;
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
        if (main) {
            TCloseAction a = caFree;
            main->FormClose(main, a);
            VclTest::ProcessMessages();
            delete main;
        }
        mainForm.Restore();
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        folder.reset();
    }
    // Answers the next file dialog with the file and filter row.
    void AnswerFileDialog(const TKaString& file, int row = 1)
    {
        fileDialogs = vestora_test::ScopedHook(SetFileDialogHandler, [file, row](TOpenDialog* d) {
            d->FileName = AnsiString(file.c_str());
            d->FilterIndex = row;
            return true;
        });
    }
    int DocumentCount() const { return KalixBasedApplication ? KalixBasedApplication->GetDocumentCount() : 0; }
    // An empty review of the type (under the 2004 decree unless told),
    // written to a file of the test's folder.
    TKaString WriteReviewFile(const char* name, TKaMReview* type = nullptr)
    {
        const TKaString path = folder->File(name);
        TKaReview review(type ? type : GetReviewTypeVyhlaska640());
        review.WriteToFile(path);
        review.CloseStream();
        return path;
    }

    ScriptedBoxes boxes;
    vestora_test::ScopedHook shellOptions, fileDialogs, mainForm;
    std::unique_ptr<modeltest::TempFolder> folder;
    TFMainWindow* main = nullptr;
};

}  // namespace shelltest
