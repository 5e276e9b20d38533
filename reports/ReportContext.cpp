/*
 * Keeps the state that report functions share: the installed options source, the list of objects
 * created for a run, and the count of open run scopes. A function hands each object it makes to
 * the adopt functions, which record it as owned here and give the same pointer back for the
 * engine. RunReport opens a scope around the engine's work, and closing the outermost scope
 * empties the list. The stack readers at the end check the type code before they cast, because the
 * stack gives only an untyped address.
 */
#include "reports/ReportContext.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/richtext/KaReporter.h"
#include "model/Posudek.h"
#include "platform/vcl/Classes.h"

namespace {

TReportOptionGroupSource gOptionSource = nullptr;

// RefItems keeps the name pointers and not copies of the text, so the names must outlive the run;
// string literals do.
struct TRunObject {
    std::unique_ptr<TKaDataClassObject> Object;
    std::vector<const char*> RefItems;
};

std::vector<TRunObject>& RunObjects()
{
    static std::vector<TRunObject> objects;
    return objects;
}

// Scopes of runs under way; the objects go when the outermost one ends.
int gRunScopes = 0;

}  // namespace

TReportOptionGroupSource SetReportOptionGroupSource(TReportOptionGroupSource source)
{
    TReportOptionGroupSource previous = gOptionSource;
    gOptionSource = source;
    return previous;
}

TReportOptionGroupSource GetReportOptionGroupSource() { return gOptionSource; }

double ReportRecapitulationRoundingStep()
{
    TKaDataObject* group = gOptionSource ? gOptionSource(REPORT_OPTIONS_COUNT) : nullptr;
    if (!group || group->TestData("Zaokr R") != DT_DOUBLE)
        return REPORT_DEFAULT_ROUNDING;
    const double step = group->GetDouble("Zaokr R");
    return std::isfinite(step) && step > 0 ? step : 0.0;
}

TKaDataClassObject* AdoptReportObject(TKaDataClassObject* object) { return AdoptReportObjectWithRefs(object, {}); }

TKaDataClassObject* AdoptReportObjectWithRefs(TKaDataClassObject* object, std::vector<const char*> refItems)
{
    // A null object is passed through unrecorded, so a builder that made nothing can be wrapped
    // without a check.
    if (object)
        RunObjects().push_back(TRunObject{std::unique_ptr<TKaDataClassObject>(object), std::move(refItems)});
    return object;
}

void ReleaseReportRunObjects()
{
    std::vector<TRunObject> objects;
    // The list is emptied before anything is freed, so code run by a destructor finds no
    // half-freed entries in it. The references of all objects are then cleared before the first
    // object goes.
    objects.swap(RunObjects());
    for (TRunObject& o : objects)
        for (const char* item : o.RefItems)
            if (o.Object->TestData(item) == DT_BASIC)
                o.Object->SetBasic(item, nullptr);
    // Newest first: a later object may refer to an earlier one.
    while (!objects.empty())
        objects.pop_back();
}

std::size_t ReportRunObjectCount() { return RunObjects().size(); }

TReportRunScope::TReportRunScope() { ++gRunScopes; }

TReportRunScope::~TReportRunScope()
{
    if (--gRunScopes <= 0) {
        gRunScopes = 0;
        ReleaseReportRunObjects();
    }
}

TMemoryStream* RunReport(TKaReporter& reporter, const char* templateName)
{
    // The engine runs one report at a time; a run asked for from inside
    // another gives nothing and must not free what the outer run uses.
    if (reporter.Busy())
        return nullptr;
    TReportRunScope scope;
    return reporter.ProcessTemplates(templateName);
}

void* StackValue(TDataStack* stack, const char* name, unsigned char& type)
{
    type = 0;
    if (!stack || !name)
        return nullptr;
    void* p = stack->FindData(name, type);
    if (!p)
        type = 0;
    return p;
}

TKaReview* StackReview(TDataStack* stack)
{
    unsigned char t = 0;
    void* p = StackValue(stack, "Posudek", t);
    if (!p || t != DT_POINTER)
        return nullptr;
    // The address found is that of the slot holding the pointer, hence the double step. DT_POINTER
    // says nothing of the class, so "Posudek" must hold a TKaReview.
    return static_cast<TKaReview*>(*static_cast<void**>(p));
}

namespace {

TKaBasic* StackBasic(TDataStack* stack, const char* name)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p || t != DT_BASIC)
        return nullptr;
    return *static_cast<TKaBasic**>(p);
}

}  // namespace

TKaObject* StackObject(TDataStack* stack) { return dynamic_cast<TKaObject*>(StackBasic(stack, "Object")); }

TKaMethod* StackMethod(TDataStack* stack) { return dynamic_cast<TKaMethod*>(StackBasic(stack, "Method")); }

bool StackNumber(TDataStack* stack, const char* name, std::int64_t& value)
{
    unsigned char t = 0;
    void* p = StackValue(stack, name, t);
    if (!p)
        return false;
    double d = 0;
    switch (t) {
    case DT_BOOL:
    case DT_BYTE: value = *static_cast<std::uint8_t*>(p); return true;
    case DT_INT8: value = *static_cast<std::int8_t*>(p); return true;
    case DT_WORD: value = *static_cast<std::uint16_t*>(p); return true;
    case DT_INT16: value = *static_cast<std::int16_t*>(p); return true;
    case DT_DWORD: value = *static_cast<std::uint32_t*>(p); return true;
    case DT_INT32: value = *static_cast<std::int32_t*>(p); return true;
    case DT_INT64: value = *static_cast<std::int64_t*>(p); return true;
    // A value above the signed maximum comes out negative.
    case DT_QWORD: value = static_cast<std::int64_t>(*static_cast<std::uint64_t*>(p)); return true;
    case DT_DOUBLE: d = *static_cast<double*>(p); break;
    case DT_EXPRESSION: {
        TKaExpression* e = *static_cast<TKaExpression**>(p);
        if (!e)
            return false;
        d = e->Evaluate();
        break;
    }
    default: return false;
    }
    // The limit lies just under 2^53, about 9.007e15, so the cast below cannot overflow. It cuts
    // toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
        return false;
    value = static_cast<std::int64_t>(d);
    return true;
}
