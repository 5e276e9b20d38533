// What the program's main window does after every edit of a bank estimate,
// for the pages' tests: the estimate is marked changed, computes itself once
// and the windows show what it computed. ComputedEdits installs that for one
// estimate (the previous edit hook is put back at its end); EditedEstimate
// is a bank estimate of its own, computed as the program computes one it
// reads or makes, whose edits are computed so.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kacomdef.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"

namespace qzpagestest {

class ComputedEdits {
public:
    explicit ComputedEdits(TKaReview* review) : previous(Globals->OnControlDataChanged)
    {
        Edited() = review;
        Count() = 0;
        Globals->OnControlDataChanged = &Computed;
    }
    ~ComputedEdits()
    {
        Edited() = nullptr;
        Globals->OnControlDataChanged = previous;
    }
    ComputedEdits(const ComputedEdits&) = delete;
    ComputedEdits& operator=(const ComputedEdits&) = delete;
    // The edits told since the hook was installed or the count reset.
    static int& Count()
    {
        static int count = 0;
        return count;
    }

private:
    static TKaReview*& Edited()
    {
        static TKaReview* edited = nullptr;
        return edited;
    }
    static void Computed(TWinControl*)
    {
        ++Count();
        if (Edited()) {
            Edited()->Saved = false;
            Edited()->ComputeDerived();
        }
        ShowComputedFigures();
    }
    TKaControlHook previous;
};

class EditedEstimate {
public:
    explicit EditedEstimate(unsigned short type) : review(GetReviewTypeQuorvia())
    {
        review.GetReviewData()->SetWord("Typ nemovitosti", type);
        review.GetReviewData()->SetBool("Is Přehled jednotek", true);
        review.ComputeDerived();
    }
    EditedEstimate(const EditedEstimate&) = delete;
    EditedEstimate& operator=(const EditedEstimate&) = delete;
    TKaDataObject* Data() { return review.GetReviewData(); }
    TKaReview review;

private:
    ComputedEdits edits{&review};
};

}  // namespace qzpagestest
