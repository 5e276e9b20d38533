// What the benchmarks of the bank estimate's pages share: the main window
// started with the code books, the bank's graphics, the review types and the
// main window's configuration hooks; an estimate shown in its review window
// as the program opens it, and closed unedited.
#pragma once

#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "bank/model/QZReviewType.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bench/BenchMainWindow.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"

namespace benchsupport {

// Starts the main window (1200 x 900) with the bank's pages that
// installPages installs.
template <class InstallPages>
TFMainWindow* StartQZPagesWindow(const char* logName, InstallPages installPages)
{
    TFMainWindow* main = StartMainWindow(logName);
    const std::string program = ProgramFolder();
    LoadCodeBooksFrom(TKaString(program.c_str()));
    InstallCodeBookProvider();
    SetQZGraphicsFolder(TKaString((program + "Graphics").c_str()));
    installPages();
    RegisterReviewTypes();
    RegisterQuorviaReviewType();
    Application->SetMainForm(main);
    main->InstallConfigHooks();
    main->SetBounds(0, 0, 1200, 900);
    main->Show();
    return main;
}

inline TFPosudekBar* ShowEstimate(TKaReview* review)
{
    review->Window = review->CreateWindow();
    KalixBasedApplication->InsertDocWnd(review->Window, review);
    KaShowWindow(review->Window);
    return dynamic_cast<TFPosudekBar*>(review->Window);
}

inline void CloseEstimate(TKaReview* review)
{
    review->Saved = true;
    TKaForm* window = review->Window;
    // As the close box closes it: the window and its estimate go together.
    window->QueryCloseForm();
    Application->ProcessMessages();
}

}  // namespace benchsupport
