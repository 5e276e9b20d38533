// The bank's review type with its behaviour.
#include "bank/model/QZReviewType.h"

#include "bank/model/EstimateComputation.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZConsistencyCheck.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/VecnaTHU.h"
#include "model/ReviewTypeQuorvia.h"

// The methodologies, the check and the computation are assigned here, not called. A further bank
// hook has to be set before BuildReviewTypeQuorvia, which takes the finished record.
TKaMReview* RegisterQuorviaReviewType()
{
    TKaQuorviaBehaviour bank;
    bank.CostValueMethodology = CostValueTHUMethodology;
    bank.ComparisonMethodology = GetPorovnavaciMethodology;
    bank.OutputView = QZOutputViewSlot;
    bank.Check = CheckQZReviewConsistency;
    bank.Compute = ComputeEstimate;
    return BuildReviewTypeQuorvia(bank);
}
