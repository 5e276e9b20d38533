// The main window of the bank's report benchmarks: started as in
// BenchMainWindow.h, with the code books of the build's program folder, the
// bank's cost-value methodology, the report engine over the folder's system
// profile (profile 1) with the report functions and the bank's preparation
// registered, and the review types.
#pragma once

#include <string>

#include "Kalix/core/Kadataobject.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/VecnaTHU.h"
#include "bench/BenchMainWindow.h"
#include "bench/BenchReviews.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/imaging/Imaging.h"
#include "model/ReviewTypes.h"
#include "reports/ReportFunctions.h"
#include "shell/Options.h"
#include "shell/PageFields.h"

namespace benchsupport {

// A photograph of 400 x 300 pixels in the colour, grey dots over it (PNG).
inline std::string Photo(std::uint32_t colour)
{
    imaging::TRaster r(400, 300, colour);
    for (int y = 0; y < 300; y += 2)
        for (int x = 0; x < 400; x += 3)
            r.At(x, y) = 0xFF404040u;
    return imaging::WritePng(r);
}

inline TFMainWindow* StartBankMainWindow(const char* logName)
{
    TFMainWindow* main = StartMainWindow(logName);
    const std::string program = ProgramFolder();
    LoadCodeBooksFrom(TKaString(program.c_str()));
    RegisterQuorviaReviewType();
    TKaReporter* r = main->KaReporter1;
    r->ProgramDir = TKaString(program.c_str());
    r->ProfileFileName = TKaString((program + "sysprof.dat").c_str());
    r->VariantFileName = TKaString((program + "sysvar.rtf").c_str());
    r->InitProfiles(true, false);
    RegisterQZReportPreparation(&InstallReviewReportFunction, nullptr);
    RegisterReportFunctions(r);
    GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
    InstallPageFieldHook();
    RegisterReviewTypes();
    return main;
}

}  // namespace benchsupport
