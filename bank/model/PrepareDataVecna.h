// The report function "PrepareDataVecna": the bank estimate's cost-value
// block for the valuation templates. It fills one shared record of class
// DC_QZ_PREPARE_VECNA ("SS" and "SSAdd" the current state's cost-value input
// and its additional data, "BS" and "BSAdd" the future state's, "Object" the
// valued object's data) and answers it; the record keeps its contents between
// report runs and is reset by every call.
//
// The report engine lives above the bank's model: its report-function unit
// registers the function through RegisterQZReportPreparation, wrapping it as
// an engine function that takes the review named "Posudek" from the data
// stack.
#pragma once

#include "Kalix/core/Kadataobject.h"

class TKaReview;

// Registered with the cost-value classes (VecnaTHU.h), right after them.
extern TKaDataClass DC_QZ_PREPARE_VECNA;

// The shared preparation record (made on first use).
TKaDataClassObject* PrepareVecnaRecord();
// Frees the shared record (the program's end; ReleaseVecnaTHUDataClasses).
void FreePrepareVecnaRecord();

// "PrepareDataVecna" for the review; none without a review.
TKaDataObject* PrepareDataVecna(TKaReview* review);

// A report function of the bank that works on the review "Posudek".
typedef TKaDataObject* (*TQZReviewReportFunction)(TKaReview* review);
// Calls `insert` with the name and the function of each such report function
// of this unit ("PrepareDataVecna").
void RegisterQZReportPreparation(void (*insert)(const char* name, TQZReviewReportFunction function, void* context),
                                 void* context);
