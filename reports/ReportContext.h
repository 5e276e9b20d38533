// What the report functions of the valuation templates share: the program
// options they read (installed by the application), the objects a report run
// creates, and helpers that read the report engine's data stack.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaReportData.h"

class TKaReporter;
class TMemoryStream;
class TKaReview;
class TKaObject;
class TKaMethod;
class TKaAlternative;

// ---------------------------------------------------------------------------
// Program options

// The options group of a number (5 "User", 7 "Count", ...), or none. The
// application installs its options store; without one the functions use the
// defaults below.
typedef TKaDataObject* (*TReportOptionGroupSource)(unsigned char group);

// Installs the source and answers the previous one (none restores the
// defaults).
TReportOptionGroupSource SetReportOptionGroupSource(TReportOptionGroupSource source);
TReportOptionGroupSource GetReportOptionGroupSource();

constexpr unsigned char REPORT_OPTIONS_USER = 5;
constexpr unsigned char REPORT_OPTIONS_COUNT = 7;
// "Zaokr R" when no options store answers.
constexpr double REPORT_DEFAULT_ROUNDING = 10.0;

// "Zaokr R" of group 7: the step to which the recapitulation's total is
// rounded; the default when the store or the item is missing; 0 when the
// option holds no positive number (whole crowns).
double ReportRecapitulationRoundingStep();

// ---------------------------------------------------------------------------
// Objects of a report run

// The objects the functions create for a run (report rows, recapitulation
// objects, temporary object records). The engine keeps no record of what a
// function hands it; these objects belong to the run and are freed when it
// ends, through ReleaseReportRunObjects (RunReport and TReportRunScope do it
// on every path).
TKaDataClassObject* AdoptReportObject(TKaDataClassObject* object);
// As AdoptReportObject for an object whose Basic items refer to objects of
// the review (they are cleared before the object is freed, so that the
// review's objects are not freed with it).
TKaDataClassObject* AdoptReportObjectWithRefs(TKaDataClassObject* object, std::vector<const char*> refItems);
void ReleaseReportRunObjects();
std::size_t ReportRunObjectCount();

// Frees the run's objects when it goes out of scope (the outermost of
// nested scopes).
class TReportRunScope {
public:
    TReportRunScope();
    ~TReportRunScope();
    TReportRunScope(const TReportRunScope&) = delete;
    TReportRunScope& operator=(const TReportRunScope&) = delete;
};

// One report run of the template through the reporter, with the run's
// objects freed afterwards (also when the run raises). The finished report
// as the engine gives it (the caller frees it), or none (also while the
// reporter is running another report).
TMemoryStream* RunReport(TKaReporter& reporter, const char* templateName);

// ---------------------------------------------------------------------------
// Reading the data stack

// The value of a name and its type code; none (type 0) when not found.
void* StackValue(TDataStack* stack, const char* name, unsigned char& type);
// The review of "Posudek" (a Pointer), or none.
TKaReview* StackReview(TDataStack* stack);
// The object of "Object" and the method of "Method" (Basic items), or none.
TKaObject* StackObject(TDataStack* stack);
TKaMethod* StackMethod(TDataStack* stack);
// A whole number of any integer type (Double and expression values
// truncated); false when the name is missing or holds no number.
bool StackNumber(TDataStack* stack, const char* name, std::int64_t& value);
