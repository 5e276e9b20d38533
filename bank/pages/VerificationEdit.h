// A verification against the cadastre writes what it verified into the title
// deeds (and what follows from them into the estimate): an edit of the
// estimate like a typed one, kept by every save, close and ending. A
// refused verification writes nothing and changes nothing.
#pragma once

#include <string>

class TKaReview;
class TWinControl;

class TVerificationEdit {
public:
    // The estimate as it stands before the verification; the control is the
    // one the valuer used to start it.
    TVerificationEdit(TKaReview* review, TWinControl* control);
    // When the verification changed the estimate, the program is told of the
    // edit as of a typed one (the estimate counts as changed, its figures
    // follow). Runs once.
    void Done();
    TVerificationEdit(const TVerificationEdit&) = delete;
    TVerificationEdit& operator=(const TVerificationEdit&) = delete;

private:
    TKaReview* FReview;
    TWinControl* FControl;
    std::string FBefore;
    bool FDone = false;
};
