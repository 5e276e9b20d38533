// What the model's tests share: stand-ins for the valuation modules'
// variants and for the bank edition's pieces, fake windows, a message sink
// that records boxes, and a temporary folder.
//
// The stand-in variants carry the ids the review types list; their input
// class holds a price ("Cena") that the calculation returns, so sums and
// round trips can be checked. They are registered, with the bank's stand-ins,
// before the review types are built (ModelEnvironment).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

namespace modeltest {

// Input class of every stand-in variant: "Cena" Double (the price the
// calculation returns), "Popis" String, "Plocha" Double, "Chyba" Bool (the
// check reports an error and answers 1 when set), "Objekt" Basic (an object
// kept in the method's data).
extern TKaDataClass DC_TEST_INPUT;
// Input class of the hall stand-ins: "Cena" Double, "Vyska" Double.
extern TKaDataClass DC_TEST_HALA;
extern TKaDataClass DC_TEST_RESULT;
// The bank estimate's stand-in ("Metodika", bundles "Objects" and
// "ObjectsF", sub-objects "Tabulka jednotek", "Výnosová metoda",
// "Výnosová metoda F", "Podklady", "Supervize").
extern TKaDataClass DC_QZ_ODHAD_TEST;

// Kind codes of the stand-ins: the building stems 0..21 in the order of the
// newest decree's list, land 119, growths 120, ponds 121, easement 104, bank
// cost value 210, bank comparison 211.
double TestCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

// A fake window pointer (never dereferenced by the document layer).
TKaForm* FakeWindow(int n);

// Records every box the core shows while it lives.
class BoxRecorder : public vestora_test::Boxes {
public:
    BoxRecorder() : Boxes(KaBox::IdOk) {}
    // The text of the last box, "" when none.
    std::string LastText() const;
    std::string LastCaption() const;
};

// A fresh folder under the test's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // The folder with a trailing '/', as program text.
    TKaString Path() const { return path_; }
    TKaString File(const char* name) const { return path_ + name; }
    std::string Native(const char* name) const;

private:
    TKaString path_;
};

// The review windows the shell would make: each creation gives a new fake
// window and the steps are recorded.
struct WindowLog {
    std::vector<std::string> steps;
    TKaReview* pendingReview = nullptr;
    TKaDataObject* pendingData = nullptr;
    int created = 0;
};
// Installs recording window services (and uninstalls them on destruction).
class FakeShell {
public:
    FakeShell();
    ~FakeShell();
    WindowLog log;
};

// Bytes of a file.
std::string ReadFileBytes(const TKaString& path);
void WriteFileBytes(const TKaString& path, const std::string& bytes);

// A review of REV_VYHLASKA640 with `objects` objects in the buildings
// section of its first alternative, object i priced at (i + 1) * 1000.
TKaReview* NewReview640(int objects);

}  // namespace modeltest
