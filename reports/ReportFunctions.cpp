/*
 * Supplies the conditions and functions that report templates call by name, and registers them
 * with the reporter together with the iterators. The engine calls each with its data stack; a
 * condition looks up the value of the name it is given, while a function finds the current method,
 * object or review there and returns a data object. Objects built for the report are adopted by
 * the run and freed at its end; data of the review, its methods or the options is returned as it
 * is and must not be adopted. The PrepareDataVecna hooks have to be set before registration, which
 * decides from them what to install.
 */
#include "reports/ReportFunctions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "methods/BytyVBudovach.h"
#include "methods/Depreciation.h"
#include "methods/HrbitovniStavby.h"
#include "methods/IncomeAdminAdjustment.h"
#include "methods/MonumentAdjustment.h"
#include "methods/OwnershipShare.h"
#include "methods/Porosty.h"
#include "methods/RadonDeduction.h"
#include "methods/UnfinishedConstruction.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "reports/ReportContext.h"
#include "reports/ReportIterators.h"
#include "reports/ReportRecapitulation.h"

const char* const REPORT_INDEX_MASK = "An .a .)1 ))";

namespace {

// The row with the null name ends the list.
DataItem DC_TEMPLATE_NAME_items[] = {
    {"template", DT_STRING, 0, 0, 0, 0, "Jméno výstupní šablony"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

TKaFuncFce gPrepareDataVecna = nullptr;
TReviewReportFunction gPrepareDataVecnaReview = nullptr;

// Made on first use, so that it goes before its class at exit.
std::unique_ptr<TKaDataClassObject>& TemplateNameHolder()
{
    static std::unique_ptr<TKaDataClassObject> object;
    return object;
}

// --- Values on the stack ------------------------------------------------------

// The value of a name as a 64-bit pattern of an integer type; false for
// other types.
bool IntegerValue(void* p, unsigned char type, std::int64_t& value)
{
    // Bool and Byte are both read as one unsigned byte, so a Byte of 255 gives 255 and not -1.
    switch (type) {
    case DT_BOOL:
    case DT_BYTE: value = *static_cast<std::uint8_t*>(p); return true;
    case DT_INT8: value = *static_cast<std::int8_t*>(p); return true;
    case DT_WORD: value = *static_cast<std::uint16_t*>(p); return true;
    case DT_INT16: value = *static_cast<std::int16_t*>(p); return true;
    case DT_DWORD: value = *static_cast<std::uint32_t*>(p); return true;
    case DT_INT32: value = *static_cast<std::int32_t*>(p); return true;
    case DT_INT64: value = *static_cast<std::int64_t*>(p); return true;
    // The top bit may turn into a sign here. The callers only compare with zero or look at the low
    // 32 bits, so it does not matter to them.
    case DT_QWORD: value = static_cast<std::int64_t>(*static_cast<std::uint64_t*>(p)); return true;
    default: return false;
    }
}

// The value of a Double or an expression; false for other types.
bool RealValue(void* p, unsigned char type, double& value)
{
    if (type == DT_DOUBLE) {
        value = *static_cast<double*>(p);
        return true;
    }
    if (type == DT_EXPRESSION) {
        TKaExpression* e = *static_cast<TKaExpression**>(p);
        // A null expression counts as a real value that is not a number: the answer is still true
        // and the caller sees NaN. NotCond then takes it as empty and IsWholeCond refuses it.
        value = e ? e->Evaluate() : NAN;
        return true;
    }
    return false;
}

// Zero to four decimals: 0.00004 and -0.00004 count as zero, 0.00005 does not. NaN counts as zero
// too, so an amount that could not be worked out is treated as not given.
bool IsZero(double v) { return std::isnan(v) || std::fabs(v) < 0.00005; }

// --- The current object and method -------------------------------------------

TKaObject* CurrentObject(TDataStack* stack, TKaMethod* method)
{
    // The object on the stack wins; the method's own object is only the fallback for a stack
    // without one.
    if (TKaObject* o = StackObject(stack))
        return o;
    return method ? method->GetObject() : nullptr;
}

// The method's review is asked only when the object is missing or has no review. With neither, the
// answer is DECREE_NONE, which the row builders must be able to take.
unsigned char DecreeOf(TKaObject* object, TKaMethod* method)
{
    TKaReview* review = object ? object->GetReview() : nullptr;
    if (!review && method)
        review = method->GetReview();
    return review ? GetDecreeIndexOfReview(review) : DECREE_NONE;
}

// The method's input and the decree of its object, for the report builders.
struct TMethodContext {
    TKaMethod* Method = nullptr;
    TKaDataObject* Input = nullptr;
    unsigned char Decree = DECREE_NONE;
};

// True only when there is a method with input data, so callers may use Input unchecked after it.
// On false the fields may be partly filled and are not to be used.
bool MethodContext(TDataStack* stack, TMethodContext& c)
{
    c.Method = StackMethod(stack);
    if (!c.Method)
        return false;
    c.Input = c.Method->GetInputData();
    c.Decree = DecreeOf(CurrentObject(stack, c.Method), c.Method);
    return c.Input != nullptr;
}

TKaDataObject* NestedData(TKaDataObject* data, const char* item)
{
    // The type is tested first, so a missing item or one of another type gives none instead of
    // being read as a data object.
    if (!data || data->TestData(item) != DT_DATA_OBJECT)
        return nullptr;
    return data->GetDataObject(item);
}

// The row of a list of the method's input at the position of a loop variable
// (counted from 1; the low byte used); none outside the list.
TKaDataObject* LoopRow(TDataStack* stack, TKaDataObject* input, const char* listName, const char* indexName)
{
    std::int64_t n = 0;
    if (!input || !StackNumber(stack, indexName, n))
        return nullptr;
    // Loop value 3 gives index 2. Values 0 and 256 both have a low byte of 0, give -1 and so find
    // no row.
    const int position = static_cast<int>(n & 0xFF) - 1;
    if (position < 0 || input->TestData(listName) != DT_LIST)
        return nullptr;
    TKaList* list = input->GetList(listName);
    if (!list || position >= list->GetSize())
        return nullptr;
    TKaBasic* item = list->GetItem(static_cast<unsigned short>(position));
    return item ? item->GetInternalData() : nullptr;
}

typedef TKaDataClassObject* (*TRowBuilder)(TKaDataObject* row, unsigned char decree);

// The common path of the row functions: find the method's input, pick the row by the loop
// variable, build a report object from it and adopt that object. The builder must return a new
// object that nobody else owns, since the run will delete it; the row itself stays with the list.
TKaDataObject* RowFce(TDataStack* stack, const char* listName, const char* indexName, TRowBuilder build)
{
    TMethodContext c;
    if (!MethodContext(stack, c))
        return nullptr;
    TKaDataObject* row = LoopRow(stack, c.Input, listName, indexName);
    if (!row)
        return nullptr;
    return AdoptReportObject(build(row, c.Decree));
}

// Only fits the builder to TRowBuilder; the decree plays no part in these rows.
TKaDataClassObject* CemeteryRow(TKaDataObject* row, unsigned char) { return CemeteryItemReportRow(row); }

TKaDataClassObject* FruitRow(TKaDataObject* row, unsigned char d)
{
    // Both pricing functions write into the same report class, so the template needs no
    // distinction between old and new decrees.
    auto* report = new TKaDataClassObject(&DC_OVOCNE_V);
    // No decree (16) counts as a later decree.
    if (d == DECREE_NONE || IsDecreeAtLeast(d, 5))
        FruitTreeItemPrice(row, d, report);
    else
        FruitTreeItemPriceOld(row, d, report);
    return report;
}

TKaDataClassObject* ExtensiveOrchardRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_OVOCNE_V);
    ExtensiveOrchardItemPrice(row, d, report);
    return report;
}

// Looks only at the first method of the object found for the section. objectOut is written on
// every path: null without an object, but set when the object exists and merely has no method.
TKaMethod* FirstComparisonMethod(TDataStack* stack, TKaObject** objectOut = nullptr)
{
    TKaReview* review = StackReview(stack);
    TKaObject* object = review ? review->FindObjectBySection("SG_POROVNANI", false) : nullptr;
    if (objectOut)
        *objectOut = object;
    return object && object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
}

}  // namespace

TKaDataClass DC_TEMPLATE_NAME("DC_TEMPLATE_NAME", 0, DC_TEMPLATE_NAME_items, 0, nullptr, nullptr, true);

// ---------------------------------------------------------------------------
// Conditions

bool IsExpressionCond(char* name, TDataStack* stack, char*)
{
    // A null expression is false as well, so a template may ask about an item that was never
    // filled in.
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p || t != DT_EXPRESSION)
        return false;
    TKaExpression* e = *static_cast<TKaExpression**>(p);
    return e && e->IsTrueExpression();
}

bool IsNANCond(char* name, TDataStack* stack, char*)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return false;
    // Integers have no NaN, so one value of each type stands for "no number": the highest of an
    // unsigned type and the lowest of a signed one. A Byte of 255 is therefore true here and 254
    // false. Bool and the 64-bit types have no such value and give false.
    switch (t) {
    case DT_BYTE: return *static_cast<std::uint8_t*>(p) == 0xFF;
    case DT_WORD: return *static_cast<std::uint16_t*>(p) == 0xFFFF;
    case DT_DWORD: return *static_cast<std::uint32_t*>(p) == 0xFFFFFFFFu;
    case DT_INT8: return *static_cast<std::int8_t*>(p) == -128;
    case DT_INT16: return *static_cast<std::int16_t*>(p) == -32768;
    case DT_INT32: return *static_cast<std::int32_t*>(p) == INT32_MIN;
    case DT_DOUBLE:
    case DT_EXPRESSION: {
        double v = 0;
        return RealValue(p, t, v) && std::isnan(v);
    }
    default: return false;
    }
}

bool IsWholeCond(char* name, TDataStack* stack, char*)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return false;
    switch (t) {
    case DT_BYTE:
    case DT_WORD:
    case DT_DWORD:
    case DT_QWORD:
    case DT_INT8:
    case DT_INT16:
    case DT_INT32:
    case DT_INT64: return true;
    case DT_DOUBLE:
    case DT_EXPRESSION: {
        // Whole as a figure of two decimals prints: 3 (not 3,00), 2,999 too.
        double v = 0;
        if (!RealValue(p, t, v) || !std::isfinite(v))
            return false;
        // Rounding to hundredths comes before the test: 2.999 becomes 300, whose remainder by 100
        // is 0, so it is whole. 2.99 becomes 299 with remainder 99 and is not. fabs lets negative
        // values pass through the same test.
        return std::fmod(std::fabs(std::round(v * 100.0)), 100.0) == 0.0;
    }
    default: return false;
    }
}

bool IsWearThousandthsCond(char* name, TDataStack* stack, char*)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    double v = 0;
    if (!p || !RealValue(p, t, v) || !std::isfinite(v))
        return false;
    // The decimals the window and the status bar show the wear with.
    return DepreciationShownDecimals(v) == 3;
}

// True when the value is absent, zero or empty. A missing name is true, so a template can test an
// optional item without first asking whether it exists. Integers, reals, texts and lists are tried
// in turn, and a type with no case here is true as well.
bool NotCond(char* name, TDataStack* stack, char*)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return true;
    std::int64_t i = 0;
    if (IntegerValue(p, t, i))
        return i == 0;
    double v = 0;
    if (RealValue(p, t, v))
        return IsZero(v);
    switch (t) {
    case DT_STRING: {
        TKaString* s = *static_cast<TKaString**>(p);
        // The slot holds a pointer that may be null; a null text, rich text or list counts the
        // same as an empty one.
        return !s || s->Length() == 0;
    }
    case DT_RICH_STRING:
    case DT_RICH_TEXT: {
        TKaRichTextStorage* r = *static_cast<TKaRichTextStorage**>(p);
        return !r || r->IsEmpty();
    }
    case DT_LIST: {
        TKaList* l = *static_cast<TKaList**>(p);
        return !l || l->GetSize() == 0;
    }
    default: return true;
    }
}

// True for an even value: 4 gives true and 5 gives false. A missing name is true, as if it were 0,
// while Bool, 64-bit and real values give false. Templates depend on this sense, so turning it
// round would swap their branches.
bool OddCond(char* name, TDataStack* stack, char*)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return true;
    std::int64_t v = 0;
    switch (t) {
    case DT_BYTE:
    case DT_WORD:
    case DT_DWORD:
    case DT_INT8:
    case DT_INT16:
    case DT_INT32:
        IntegerValue(p, t, v);
        return v % 2 == 0;
    default: return false;
    }
}

// Tests one bit of the value; the argument is the bit number in decimal. With a value of 6 (binary
// 110), argument "1" gives true and "0" gives false. An argument that cannot be read gives false,
// not bit 0.
bool CheckBitCond(char* name, TDataStack* stack, char* argument)
{
    if (!argument)
        return false;
    const char* a = argument;
    while (*a == ' ' || *a == '\t')
        ++a;
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an old
    // ERANGE would otherwise refuse a good number.
    errno = 0;
    const long n = std::strtol(a, &end, 10);
    if (end == a || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Only blanks may follow the number: "3 " is taken, "3x" is refused.
    if (*end)
        return false;
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return false;
    std::int64_t v = 0;
    if (!IntegerValue(p, t, v)) {
        double d = 0;
        if (!RealValue(p, t, d) || !std::isfinite(d) || std::fabs(d) > 9.0e15)
            return false;
        // A real value is cut to a whole number before the bit is read, so 6.9 is tested as 6. The
        // range check above keeps the cast defined.
        v = static_cast<std::int64_t>(d);
    }
    // Brings any bit number into 0 to 31, since a shift by 32 or more, or by a negative count, is
    // undefined. 33 becomes 1 and -1 becomes 31; only the low 32 bits of the value can be tested.
    const unsigned bit = static_cast<unsigned>(((n % 32) + 32) % 32);
    return ((static_cast<std::uint32_t>(v) >> bit) & 1u) != 0;
}

// Needs the section's object, at least one method in it, and a true "Is used" flag. An object
// without methods gives false whatever its flag says, matching FirstPorovDataFce, which would have
// nothing to return.
bool IsPorovPresentCond(char*, TDataStack* stack, char*)
{
    TKaObject* object = nullptr;
    TKaMethod* method = FirstComparisonMethod(stack, &object);
    if (!object || !method)
        return false;
    TKaDataClassObject* data = object->GetData();
    return data->TestData("Is used") == DT_BOOL && data->GetBool("Is used");
}

// ---------------------------------------------------------------------------
// Functions

TKaDataObject* PrepareDataFce(TDataStack* stack)
{
    TKaMethod* method = StackMethod(stack);
    if (!method)
        return nullptr;
    MethodPriceResult record;
    // Called for its effect on the method's result data; the price record is dropped. The result
    // returned belongs to the method and must not be adopted, or the end of the run would delete
    // it.
    method->Calculate(record);
    return method->GetResultData();
}

TKaDataObject* PrepareObjectDataFce(TDataStack* stack)
{
    TKaObject* object = StackObject(stack);
    return object ? object->GetData() : nullptr;
}

// One object serves all calls, so a caller sees the name set last. The holder owns it; adopting it
// too would free it twice.
TKaDataClassObject* SharedTemplateName()
{
    std::unique_ptr<TKaDataClassObject>& holder = TemplateNameHolder();
    if (!holder)
        holder = std::make_unique<TKaDataClassObject>(&DC_TEMPLATE_NAME);
    return holder.get();
}

TKaDataObject* InitTemplateFce(TDataStack* stack)
{
    TKaMethod* method = StackMethod(stack);
    TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    TKaDataClassObject* shared = SharedTemplateName();
    // An empty text is written when there is no variant or name, so that the name left by an
    // earlier method does not stay in the shared object.
    shared->SetString("template", TKaString(variant && variant->TemplateName ? variant->TemplateName : ""));
    return shared;
}

TKaDataObject* PamatkaFce(TDataStack* stack)
{
    TMethodContext c;
    // The builder makes a new object from the input, so it is adopted. The functions below work in
    // the same way, except where they return part of the input through NestedData.
    return MethodContext(stack, c) ? AdoptReportObject(MonumentReportData(c.Input, c.Decree)) : nullptr;
}

TKaDataObject* VPodilFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? AdoptReportObject(OwnershipShareReportData(c.Input)) : nullptr;
}

TKaDataObject* RadonFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? AdoptReportObject(RadonReportData(c.Input)) : nullptr;
}

TKaDataObject* OpotrebeniFce1(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? AdoptReportObject(DepreciationReportData(c.Input)) : nullptr;
}

TKaDataObject* OpotrebeniFce2(TDataStack* stack)
{
    TMethodContext c;
    // This is the method's own nested data and not a copy. It is returned without adoption because
    // the review goes on using it after the report.
    return MethodContext(stack, c) ? NestedData(c.Input, "Opotrebeni") : nullptr;
}

TKaDataObject* VynosAdminFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? AdoptReportObject(IncomeAdminReportData(c.Input, c.Decree)) : nullptr;
}

TKaDataObject* NedostavbaFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? AdoptReportObject(UnfinishedConstructionReportData(c.Input, c.Decree, false))
                                   : nullptr;
}

TKaDataObject* TrhKorekceFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? NestedData(c.Input, "Korekce") : nullptr;
}

// The method's own KP settings ("KP" of its input): the valuer's correction
// of KP and its justification.
TKaDataObject* KorekceKPFce(TDataStack* stack)
{
    TMethodContext c;
    return MethodContext(stack, c) ? NestedData(c.Input, "KP") : nullptr;
}

// In these functions the texts are the list in the method's input and the loop variable the
// template counts with. "oidx" serves both "Ovocne" and "Ovocne2", and "lesidx" both forest lists,
// so the list name alone tells them apart.
TKaDataObject* HrbitovItemFce(TDataStack* stack) { return RowFce(stack, "H konstrukce", "hidx", CemeteryRow); }
TKaDataObject* ChmelniceItemFce(TDataStack* stack) { return RowFce(stack, "Chmelnice", "chidx", HopGardenReportRow); }
TKaDataObject* OvocneItemFce(TDataStack* stack) { return RowFce(stack, "Ovocne", "oidx", FruitRow); }
TKaDataObject* OvocneExtItemFce(TDataStack* stack) { return RowFce(stack, "Ovocne2", "oidx", ExtensiveOrchardRow); }
TKaDataObject* ViniceItemFce(TDataStack* stack) { return RowFce(stack, "Vinice", "vidx", VineyardReportRow); }
TKaDataObject* OkrasneItemFce(TDataStack* stack) { return RowFce(stack, "Okrasne", "okridx", OrnamentalReportRow); }
TKaDataObject* LesniItemFce(TDataStack* stack) { return RowFce(stack, "Lesni", "lesidx", ForestStandReportRow); }
TKaDataObject* MaleLesniItemFce(TDataStack* stack)
{
    return RowFce(stack, "Male lesni", "lesidx", SmallForestReportRow);
}

// Prepares one part of a composite valuation, chosen by "multiidx". It finds the nested object in
// "Seznam", ties it to the outer method, puts its data and a freshly calculated result on the
// stack, and returns a record with "Object" and "Method" pointing at the part. Any missing link up
// to the nested object ends it with none, before the stack is touched.
TKaDataObject* PrepareMultiItemFce(TDataStack* stack)
{
    TKaMethod* method = StackMethod(stack);
    if (!method || !stack)
        return nullptr;
    std::int64_t n = 0;
    if (!StackNumber(stack, "multiidx", n))
        return nullptr;
    TKaDataObject* input = method->GetInputData();
    if (!input || input->TestData("Seznam") != DT_LIST)
        return nullptr;
    TKaList* list = input->GetList("Seznam");
    // Sixteen bits are used here, not the eight of LoopRow, in keeping with the index type GetItem
    // is called with. Loop value 1 gives index 0; 0 and 65536 give -1 and are refused.
    const int position = static_cast<int>(n & 0xFFFF) - 1;
    if (!list || position < 0 || position >= list->GetSize())
        return nullptr;
    TKaBasic* item = list->GetItem(static_cast<unsigned short>(position));
    TKaDataObject* row = item ? item->GetInternalData() : nullptr;
    TKaObject* sub = NestedObject(row);
    if (!sub)
        return nullptr;
    // Comes before the refusal check and the calculation, which both work on the attached part.
    AttachNestedObject(sub, method);
    TKaMethod* subMethod = sub->GetMethodCount() > 0 ? sub->GetMethod(0) : nullptr;
    // A part whose check finds an error is not counted in the building's
    // price: the report says so in its place instead of printing figures.
    stack->InsertData(RefusalReportData(RefusedValuationText(sub)));

    // The record refers to the review's objects; it never owns them.
    TKaDataClassObject* tmp = AdoptReportObjectWithRefs(new TKaDataClassObject(&DC_OBJ_TMP), {"Object", "Method"});
    // The record was adopted before these items are set, so if a later step raises, the run still
    // clears both references and then frees the record.
    tmp->SetBasic("Object", sub);
    tmp->SetBasic("Method", subMethod);
    if (subMethod) {
        TKaMVariant* variant = subMethod->GetVariant();
        // A new result object is filled for each call instead of the method's own, so two parts
        // printed in one report do not share figures. It stays null when the variant names no
        // result class.
        TKaDataClassObject* result =
            variant && variant->ResultClass ? AdoptReportObject(new TKaDataClassObject(variant->ResultClass)) : nullptr;
        if (result && variant->Calculation) {
            TNestedValuationGuard guard;
            // When the guard refuses entry the calculation is skipped, but the result is still put
            // on the stack below as it was created. The guard covers only this block, so it is
            // released before the insertions.
            if (guard.Enter()) {
                MethodPriceResult record;
                variant->Calculation(subMethod, record, result);
            }
        }
        // Done only when the part has a method; otherwise the stack gets just the refusal data and
        // the record has a null "Method".
        stack->InsertData(sub->GetData());
        stack->InsertData(subMethod->GetInputData());
        if (result)
            stack->InsertData(result);
    }
    return tmp;
}

TKaDataObject* FirstPorovDataFce(TDataStack* stack)
{
    TKaMethod* method = FirstComparisonMethod(stack);
    // The input data stays with the method, so it is returned unadopted.
    return method ? method->GetInputData() : nullptr;
}

TKaDataObject* FirstPorovOutputFce(TDataStack* stack)
{
    TKaMethod* method = FirstComparisonMethod(stack);
    if (!method)
        return nullptr;
    // The result as of now, not as of the last time the window was open.
    MethodPriceResult record;
    method->Calculate(record);
    return method->GetResultData();
}

TKaDataObject* QZSupervizeFce(TDataStack* stack)
{
    unsigned char t = 0;
    void* p = StackValue(stack, "Supervize", t);
    if (!p || t != DT_DATA_OBJECT)
        return nullptr;
    // Passes on the object already on the stack without adopting it, so the run does not free it.
    return *static_cast<TKaDataObject**>(p);
}

TKaDataObject* ZnalecFce(TDataStack*)
{
    TReportOptionGroupSource source = GetReportOptionGroupSource();
    // The source is asked on each call, so a report uses the options group installed at that
    // moment. Without a source there is no data.
    return source ? source(REPORT_OPTIONS_USER) : nullptr;
}

// ---------------------------------------------------------------------------
// Registration

TKaFuncFce SetPrepareDataVecnaFce(TKaFuncFce fce)
{
    // The previous function is returned so that a caller can put it back. A change reaches only
    // reporters registered afterwards, because the table copies the pointer.
    TKaFuncFce previous = gPrepareDataVecna;
    gPrepareDataVecna = fce;
    return previous;
}

TKaFuncFce GetPrepareDataVecnaFce() { return gPrepareDataVecna; }

void InstallReviewReportFunction(const char* name, TReviewReportFunction function, void*)
{
    // Any other name is ignored without a sign, so a misspelt one leaves the hook as it was. A
    // null function removes the hook.
    if (name && std::strcmp(name, "PrepareDataVecna") == 0)
        gPrepareDataVecnaReview = function;
}

TKaDataObject* PrepareDataVecnaFce(TDataStack* stack)
{
    TKaReview* review = StackReview(stack);
    // Fits a function that takes a review to the engine's stack signature. The hook is read at
    // each call, so replacing it works even after registration, and removing it makes this return
    // none.
    return review && gPrepareDataVecnaReview ? gPrepareDataVecnaReview(review) : nullptr;
}

namespace {

TReportFceEntry Cond(const char* name, TKaIfFce f)
{
    // The kind and the pointer set below must agree, since registration reads only the pointer
    // that the kind names.
    TReportFceEntry e{RFK_CONDITION, name};
    e.Condition = f;
    return e;
}

TReportFceEntry Func(const char* name, TKaFuncFce f)
{
    TReportFceEntry e{RFK_FUNCTION, name};
    e.Function = f;
    return e;
}

TReportFceEntry Iter(const char* name, TKaForFce f)
{
    TReportFceEntry e{RFK_ITERATOR, name};
    e.Iterator = f;
    return e;
}

}  // namespace

// Built anew on each call, so it reflects the hooks as they stand. For "PrepareDataVecna" the
// stack function wins, then the adapter if a review function is installed, else the entry is null.
// The names are what templates write, so changing one breaks the templates that use it.
std::vector<TReportFceEntry> ReportFunctionTable()
{
    return {
        Cond("IsExpression", IsExpressionCond),
        Cond("IsNAN", IsNANCond),
        Cond("not", NotCond),
        Cond("Odd", OddCond),
        Cond("CheckBit", CheckBitCond),
        Func("PrepareDataVecna",
             gPrepareDataVecna ? gPrepareDataVecna : gPrepareDataVecnaReview ? PrepareDataVecnaFce : nullptr),
        Func("PrepareData", PrepareDataFce),
        Func("PrepareObjectData", PrepareObjectDataFce),
        Func("InitTemplate", InitTemplateFce),
        Func("PamatkaFce", PamatkaFce),
        Func("VPodilFce", VPodilFce),
        Func("RadonFce", RadonFce),
        Func("OpotrebeniFce1", OpotrebeniFce1),
        Func("OpotrebeniFce2", OpotrebeniFce2),
        Func("VynosAdminFce", VynosAdminFce),
        Func("NedostavbaFce", NedostavbaFce),
        Func("TrhKorekceFce", TrhKorekceFce),
        Func("KorekceKPFce", KorekceKPFce),
        Func("HrbitovItemFce", HrbitovItemFce),
        Func("ChmelniceItemFce", ChmelniceItemFce),
        Func("OvocneItemFce", OvocneItemFce),
        Func("OvocneExtItemFce", OvocneExtItemFce),
        Func("ViniceItemFce", ViniceItemFce),
        Func("OkrasneItemFce", OkrasneItemFce),
        Func("LesniItemFce", LesniItemFce),
        Func("MaleLesniItemFce", MaleLesniItemFce),
        Func("PrepareMultiItemFce", PrepareMultiItemFce),
        Func("RekapitulaceInit", RekapitulaceInitFce),
        Func("RekapitulaceSetCM", RekapitulaceSetCMFce),
        Func("RekapitulaceSetCMN", RekapitulaceSetCMNFce),
        Func("RekapitulaceSetCO", RekapitulaceSetCOFce),
        Func("RekapitulaceSetCON", RekapitulaceSetCONFce),
        Func("RekapitulaceSetCN", RekapitulaceSetCNFce),
        Func("RekapitulaceSetCC", RekapitulaceSetCCFce),
        Func("RekapitulaceResetSection", RekapitulaceResetSectionFce),
        Func("RekapitulaceAddItem", RekapitulaceAddItemFce),
        Func("RekapitulaceCast", RekapitulaceCastFce),
        Func("KontrolaMetody", KontrolaMetodyFce),
        Func("Nemovitost informace", NemovitostInformaceFce),
        Cond("IsPorovPresent", IsPorovPresentCond),
        Func("FirstPorovData", FirstPorovDataFce),
        Func("FirstPorovOutput", FirstPorovOutputFce),
        Func("QZSupervizeFce", QZSupervizeFce),
        Func("ZnalecFce", ZnalecFce),
        Cond("IsWhole", IsWholeCond),
        Cond("IsWearThousandths", IsWearThousandthsCond),
        Iter("VARIANT", VariantForFce),
        Iter("SECTION", SectionForFce),
        Iter("OBJECT", ObjectForFce),
        Iter("METHOD", MethodForFce),
        Iter("OBJECTAREAL", ObjectArealForFce),
        Iter("OBJECTFAREAL", ObjectFArealForFce),
        Iter("PART", PartForFce),
    };
}

void RegisterReportFunctions(TKaReporter* reporter)
{
    if (!reporter)
        return;
    // Entries with a null pointer are passed over, so without a hook "PrepareDataVecna" stays
    // unknown to the reporter instead of being called through null.
    for (const TReportFceEntry& e : ReportFunctionTable()) {
        switch (e.Kind) {
        case RFK_CONDITION:
            if (e.Condition)
                reporter->InsertIfFce(e.Condition, e.Name);
            break;
        case RFK_FUNCTION:
            if (e.Function)
                reporter->InsertFuncFce(e.Function, e.Name);
            break;
        case RFK_ITERATOR:
            if (e.Iterator)
                reporter->InsertForFce(e.Iterator, e.Name);
            break;
        }
    }
    reporter->SetIndexMask(REPORT_INDEX_MASK);
}

void ExitReportFunctionUnit()
{
    // Frees the run's objects whether or not a scope is still open, so this must not be called
    // during a report. The shared name object goes next; a later SharedTemplateName would simply
    // make a new one.
    ReleaseReportRunObjects();
    TemplateNameHolder().reset();
    ExitRecapitulationUnit();
}
