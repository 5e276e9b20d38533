// What the value-object walks share: the main window's report engine set up
// with the program's own profiles and templates, F9 pressed in the object
// window, and the report window and status bar it leaves.
#pragma once

#include <string>

#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"
#include "shell/StartupMainWindow.h"
#include "shell/StatusPanels.h"
#include "shell/ShellFixture.h"

namespace valuetest {

// Texts are compared as the system keeps them; U() makes a failure message
// readable.
inline std::string U(const std::string& cp1250) { return Cp1250ToUtf8(cp1250); }

// The main window's report engine with the program's own profiles, the
// basic profile chosen for printing.
inline void SetUpReporter(TFMainWindow* main)
{
    TKaReporter* r = main->KaReporter1;
    r->ProgramDir = VESTORA_PROGRAM_DIR "/";
    r->ProfileFileName = VESTORA_PROGRAM_DIR "/sysprof.dat";
    r->VariantFileName = VESTORA_PROGRAM_DIR "/sysvar.rtf";
    r->InitProfiles(true, false);
    RegisterMainWindowReportFunctions(main);
    GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
}

// F9 pressed where the user left the focus in the object window.
inline void PressF9(TFObjekt* window)
{
    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_F9);
    VclTest::ProcessMessages();
}

inline TFTextEditor* ActiveTextWindow()
{
    return dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
}

inline std::string TextOf(TFTextEditor* w)
{
    return richedit::DocumentToPlainText(w->FTextEditorFrame1->KaRichText1->Document(), false);
}

// The status bar's price panel ("CC = 1 234 Kč"); empty when none shows.
inline std::string PricePanel(TFMainWindow* main)
{
    TStatusPanels* panels = main->KaStatusBar1->Panels();
    for (int i = 0; i < panels->Count(); ++i) {
        const std::string t(panels->Items(i)->Text().c_str());
        if (t.rfind("CC = ", 0) == 0)
            return t;
    }
    return std::string();
}

}  // namespace valuetest
