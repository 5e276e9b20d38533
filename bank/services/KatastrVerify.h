// Verification of title-deed items against the cadastre: an owner, a parcel,
// a building with a number, a building without one (through its parcels)
// and a unit. Each searches the cadastre (TFKatastr), accepts one record
// (asking the valuer through the verification window when several fit),
// writes the cadastre's identifiers, codes and texts into the item and sets
// its "IsValidated". A refusal is a Czech message in the message text, never
// an exception.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "bank/services/FKatastr.h"

class TKaDataObject;
class TKaReview;

// The verification window as the verifications and the checks drive it.
class IKatastrEval {
public:
    virtual ~IKatastrEval() = default;
    // Shows the window with "Položka 1/" and the count.
    virtual void StartVerification(int count) = 0;
    virtual void SetItemNumber(int item) = 0;
    // The index of the chosen record in the array; -1 when none was chosen.
    // kind 0 persons (first column: the entered number), 1 companies, 2 joint
    // properties of spouses.
    virtual int ChooseSubject(const std::vector<ISKNSubjektDef>& records, const TKaString& firstColumn, int kind) = 0;
    virtual int ChooseParcel(const std::vector<ISKNParcelaDef>& records) = 0;
    // Lists the problems and waits for OK; the window stays shown.
    virtual void ShowProblems(const std::vector<TKaString>& problems) = 0;
    virtual void EndVerification() = 0;
    // While the window is shown, a search of its verification waits in it
    // (one window, its "Přerušit" in view): the work runs on a worker and
    // "Přerušit" (Escape, the window's close box) sets its cancel flag. True
    // when the window took the wait (cancelled then says whether it was
    // stopped, and byProgramEnd whether the program's end stopped it; the
    // work has ended either way); false when the window is not shown, and
    // the caller waits otherwise.
    virtual bool WaitForSearch(const std::function<void(const std::atomic<bool>& cancel)>& work, bool& cancelled,
                               bool& byProgramEnd)
    {
        (void)work;
        cancelled = byProgramEnd = false;
        return false;
    }
};

// The window the program made (none: no progress is shown and a choice
// counts as cancelled).
IKatastrEval*& KatastrEvalWindow();
// The search client: FKatastr, or one of its own when the program made none.
TFKatastr& KatastrClient();

// With show, each starts the window for one item after its input checks
// and ends it on every later exit. The accepted record is copied out when
// asked for.
bool VerifyLVOwner(TKaDataObject* owner, TKaString& message, bool show, ISKNSubjektDef* accepted = nullptr);
bool VerifyLVParcel(TKaDataObject* parcel, TKaDataObject* deed, TKaString& message, bool show,
                    ISKNParcelaDef* accepted = nullptr);
bool VerifyLVBuilding(TKaDataObject* building, TKaString& message, bool show, ISKNStavbaDef* accepted = nullptr);
// A building without a number or unfinished: through the parcels the
// review's links tie to it; no search.
bool VerifyLVBuildingByParcels(TKaReview* review, TKaDataObject* building, TKaString& message);
bool VerifyLVUnit(TKaDataObject* unit, TKaString& message, bool show, ISKNJednotkaDef* accepted = nullptr);
