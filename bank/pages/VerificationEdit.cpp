/*
 * Finds out whether a verification altered the estimate by comparing its written bytes at
 * construction with those at Done, and reports a difference through Globals as an edit made in the
 * control.
 */
#include "bank/pages/VerificationEdit.h"

#include "Kalix/core/Kacomdef.h"
#include "model/Posudek.h"
#include "platform/vcl/Streams.h"

namespace {

// The estimate's bytes as its file would hold them (empty when it cannot be
// written).
std::string EstimateBytes(TKaReview* review)
{
    if (!review)
        return std::string();
    try {
        TMemoryStream stream;
        review->Write(&stream);
        return std::string(stream.Bytes().begin(), stream.Bytes().end());
    } catch (...) {
        return std::string();
    }
}

}  // namespace

TVerificationEdit::TVerificationEdit(TKaReview* review, TWinControl* control)
    : FReview(review), FControl(control), FBefore(EstimateBytes(review))
{
}

void TVerificationEdit::Done()
{
    if (FDone)
        return;
    // Set before the callback, so that a Done called from within it returns at once.
    FDone = true;
    if (!FReview || EstimateBytes(FReview) == FBefore)
        return;
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(FControl);
}
