// The named conditions, functions and iterators the valuation templates of
// both editions call, and their registration with the report engine.
//
// Conditions: "IsExpression", "IsNAN", "IsWhole" (a count printed without
// decimals), "IsWearThousandths" (a wear shown with three decimals), "not",
// "Odd", "CheckBit", "IsPorovPresent". Functions: the preparation of a
// method's data and of its report objects (monument, ownership share, radon,
// depreciation, income, unfinished construction, price corrections, the rows
// of growths and cemetery constructions, the buildings of a compound), the
// recapitulation
// (ReportRecapitulation.h), the valuer's options ("ZnalecFce"). Iterators
// (ReportIterators.h): "VARIANT", "SECTION", "OBJECT", "METHOD",
// "OBJECTAREAL", "OBJECTFAREAL", "PART".
#pragma once

#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaReportData.h"

class TKaReporter;

// The numbering mask the valuation templates use (four characters a level).
extern const char* const REPORT_INDEX_MASK;

enum TReportFceKind : unsigned char {
    RFK_CONDITION = 0,
    RFK_FUNCTION = 1,
    RFK_ITERATOR = 2,
};

// One registered name.
struct TReportFceEntry {
    TReportFceKind Kind;
    const char* Name;
    TKaIfFce Condition = nullptr;
    TKaFuncFce Function = nullptr;
    TKaForFce Iterator = nullptr;
};

// "PrepareDataVecna" is the bank edition's (the cost-value block of an
// estimate). Its unit installs the function here, before the registration;
// the name keeps its place in the order. Answers the previous function.
TKaFuncFce SetPrepareDataVecnaFce(TKaFuncFce fce);
TKaFuncFce GetPrepareDataVecnaFce();

// The same for a function that works on the review "Posudek" of the stack
// (the bank edition's units hand theirs over in this shape through a
// callback of this signature): installs the function in the place of its
// name; only "PrepareDataVecna" has such a place, other names are ignored.
class TKaReview;
typedef TKaDataObject* (*TReviewReportFunction)(TKaReview* review);
void InstallReviewReportFunction(const char* name, TReviewReportFunction function, void* context);
// The engine function that calls the installed review function with the
// review of "Posudek"; none without either.
TKaDataObject* PrepareDataVecnaFce(TDataStack* stack);

// Every name in the order of registration; "PrepareDataVecna" appears with
// the installed function, or with none (then it is not registered).
std::vector<TReportFceEntry> ReportFunctionTable();

// Registers every name of the table with the reporter, in the table's order,
// and sets the numbering mask. Nothing for none. Called once at start-up for
// the main window's report engine.
void RegisterReportFunctions(TKaReporter* reporter);
inline void RegisterReportFunctions(TKaReporter& reporter) { RegisterReportFunctions(&reporter); }

// Conditions.
bool IsExpressionCond(char* name, TDataStack* stack, char* argument);
bool IsNANCond(char* name, TDataStack* stack, char* argument);
// A number that prints whole at two decimals (an integer item, a double such
// as 3.0 or 2.999); false for a missing or no value.
bool IsWholeCond(char* name, TDataStack* stack, char* argument);
// Whether a wear percentage is shown with three decimals ("33,333"), not two
// ("25,00"): the template prints it as the window and the status bar show it.
bool IsWearThousandthsCond(char* name, TDataStack* stack, char* argument);
bool NotCond(char* name, TDataStack* stack, char* argument);
bool OddCond(char* name, TDataStack* stack, char* argument);
bool CheckBitCond(char* name, TDataStack* stack, char* argument);
bool IsPorovPresentCond(char* name, TDataStack* stack, char* argument);

// Functions of the general valuation.
TKaDataObject* PrepareDataFce(TDataStack* stack);
TKaDataObject* PrepareObjectDataFce(TDataStack* stack);
TKaDataObject* InitTemplateFce(TDataStack* stack);
TKaDataObject* PamatkaFce(TDataStack* stack);
TKaDataObject* VPodilFce(TDataStack* stack);
TKaDataObject* RadonFce(TDataStack* stack);
TKaDataObject* OpotrebeniFce1(TDataStack* stack);
TKaDataObject* OpotrebeniFce2(TDataStack* stack);
TKaDataObject* VynosAdminFce(TDataStack* stack);
TKaDataObject* NedostavbaFce(TDataStack* stack);
TKaDataObject* TrhKorekceFce(TDataStack* stack);
// The method's own KP settings: the valuer's correction of KP and its
// justification.
TKaDataObject* KorekceKPFce(TDataStack* stack);
TKaDataObject* HrbitovItemFce(TDataStack* stack);
TKaDataObject* ChmelniceItemFce(TDataStack* stack);
TKaDataObject* OvocneItemFce(TDataStack* stack);
TKaDataObject* OvocneExtItemFce(TDataStack* stack);
TKaDataObject* ViniceItemFce(TDataStack* stack);
TKaDataObject* OkrasneItemFce(TDataStack* stack);
TKaDataObject* LesniItemFce(TDataStack* stack);
TKaDataObject* MaleLesniItemFce(TDataStack* stack);
TKaDataObject* PrepareMultiItemFce(TDataStack* stack);
TKaDataObject* FirstPorovDataFce(TDataStack* stack);
TKaDataObject* FirstPorovOutputFce(TDataStack* stack);
TKaDataObject* QZSupervizeFce(TDataStack* stack);
// Options group 5 ("User"): the valuer, "Vypracoval", the place and the
// expert's clause.
TKaDataObject* ZnalecFce(TDataStack* stack);

// The shared object of "InitTemplate" (class DC_TEMPLATE_NAME).
TKaDataClassObject* SharedTemplateName();
extern TKaDataClass DC_TEMPLATE_NAME;

// Frees the shared objects of the report functions (at exit; they are made
// anew on next use).
void ExitReportFunctionUnit();
