// The report's preparation of the bank's cost-value block.
#include "bank/model/PrepareDataVecna.h"

#include <memory>

#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"

namespace {

// One record serves all report runs. FreePrepareVecnaRecord deletes it, so a caller must not
// delete the pointer it gets, and the next PrepareDataVecna call overwrites the contents.
TKaDataClassObject* g_record = nullptr;

TKaDataObject* filledNestedObject(TKaDataObject* o, const char* path)
{
    if (!o || o->TestData(path) != DT_DATA_OBJECT)
        return nullptr;
    TKaDataObject* n = o->GetDataObject(path);
    return n && !n->IsDataEmptyObject() ? n : nullptr;
}

// A state's cost-value input into the record's items: the input itself and
// its additional data with their texts.
void takeState(TKaDataObject* record, TKaDataObject* input, const char* item, const char* additionalItem)
{
    // Runs on the estimate's own input before the copy, so whatever it changes there reaches the
    // record too.
    FlatTypesText(input);
    if (TKaDataObject* target = filledNestedObject(record, item))
        target->Assign(input);
    if (TKaDataObject* target = filledNestedObject(record, additionalItem)) {
        if (TKaDataObject* additional = filledNestedObject(input, "AdditionalQZ"))
            target->Assign(additional);
        // Works on the record's copy, also when the input has no additional data; the target then
        // still holds its defaults.
        RefreshAdditionalTexts(target);
    }
}

}  // namespace

TKaDataClassObject* PrepareVecnaRecord()
{
    if (!g_record)
        g_record = new TKaDataClassObject(&DC_QZ_PREPARE_VECNA);
    return g_record;
}

void FreePrepareVecnaRecord()
{
    delete g_record;
    // Back to null, so a second call deletes nothing and PrepareVecnaRecord can make a new record.
    g_record = nullptr;
}

TKaDataObject* PrepareDataVecna(TKaReview* review)
{
    if (!review)
        return nullptr;
    TKaDataClassObject* record = PrepareVecnaRecord();
    {
        auto fresh = std::make_unique<TKaDataClassObject>(&DC_QZ_PREPARE_VECNA);
        // Resets in place, so pointers answered earlier stay valid. Without it, "BS" of a former
        // estimate would remain when this one fills only "SS".
        record->Assign(fresh.get());
    }
    const unsigned t = review->GetReviewData()->GetDword("Typ stavby") & 0xFFu;
    TKaDataObject* current = review->FindObjectMethodData("SG_OBJEKTY", false);
    if (!current)
        return record;
    if (TKaObject* object = review->FindObjectBySection("SG_OBJEKTY", false))
        if (TKaDataObject* target = filledNestedObject(record, "Object"))
            target->Assign(object->GetData());
    takeState(record, current, "SS", "SSAdd");
    // Kinds 4 and 5 take "BS" from the future state's object. If that is missing, "SS" stays
    // filled and "BS" keeps its defaults.
    if (t == 4 || t == 5) {
        TKaDataObject* future = review->FindObjectMethodData("SG_OBJEKTY", true);
        if (!future)
            return record;
        takeState(record, future, "BS", "BSAdd");
    }
    // Kind 2 copies the current input a second time, so "SS" and "BS" come from the same source.
    if (t == 2)
        takeState(record, current, "BS", "BSAdd");
    return record;
}

void RegisterQZReportPreparation(void (*insert)(const char* name, TQZReviewReportFunction function, void* context),
                                 void* context)
{
    if (insert)
        insert("PrepareDataVecna", PrepareDataVecna, context);
}
