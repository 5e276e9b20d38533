// The administrative income adjustment of the decrees 178/1994 to 127/1999
// ("Vynos"): the cost price of a rented building is averaged with its income
// value.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// The sub-object "Vynos" of building, hall, house and flat input objects.
extern TKaDataClass DC_VYNOSOVA_ADMIN;
// Its report object.
extern TKaDataClass DC_VYNOSOVA_ADMIN_V;

// Building kinds of the statutory capitalisation rate ("Druh kap").
constexpr unsigned INCOME_ADMIN_KIND_COUNT = 4;

// The text of a building kind ("Stavby pro výrobu a skladování" ...); "" for
// a kind outside 0 to 3.
const char* IncomeAdminKindText(unsigned kind);
// The choice table of the building kinds.
const SelItem* IncomeAdminKinds();
// The statutory capitalisation rate in per cent of a building kind under
// 279/1997 (3), 127/1999 (4) or, for the report only, 173/2000 (5). A kind
// outside 0 to 3 takes the rate of "Ostatní stavby"; other decrees give NaN.
double IncomeAdminCapitalisationRate(unsigned char decreeIndex, unsigned kind);

// The income step of a structure's price P (Q: the price without KP). The
// income value starts as P. With the flag bit of the decree code set or from
// 173/2000 on nothing applies. Otherwise `used` = "Vynos.Is vynos"; when set,
// the prices go to "Vynos.Vychozi cena" and "Vynos.Vychozi cena bez", the
// income value J comes from the net income capitalised at the rate (0 when
// the net income is not positive) and the result is r1(0.5 * r1(P + J)), or
// r1(0.5 * P) without a positive net income.
double ApplyIncomeAdminAdjustment(TKaDataObject* input, unsigned char decree, double price, double priceWithoutKP,
                                  bool& used, double& incomeValue);

// The check of the sub-object "Vynos": the annual rent, and before 279/1997
// the capitalisation rate, must be given. Returns 0.
int CheckIncomeAdminAdjustment(TKaDataObject* income, TKaConsistList& list, unsigned char decreeIndex);

// A new report object (DC_VYNOSOVA_ADMIN_V, owned by the caller) recomputed
// from the stored "Vynos" values.
TKaDataClassObject* IncomeAdminReportData(TKaDataObject* input, unsigned char decreeIndex);

// The names under which the other valuation units call the two operations.
inline double ApplyIncomeValuation(TKaDataObject* input, unsigned char decree, double price, double priceWithoutKP,
                                   bool& used, double& incomeValue)
{
    return ApplyIncomeAdminAdjustment(input, decree, price, priceWithoutKP, used, incomeValue);
}
inline int CheckIncomeValuation(TKaDataObject* income, TKaConsistList& list, unsigned char decree)
{
    return CheckIncomeAdminAdjustment(income, list, decree & 0x7F);
}
