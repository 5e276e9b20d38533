// Area, unit price and total of one row.
#include "frames/buildings/AreaPriceRow.h"

#include <cmath>

#include "Kalix/core/Kadataobject.h"
#include "methods/Rounding.h"

// NaN stands for an empty item. The item just edited is never overwritten; one of the other two is
// worked out from it.
bool KeepAreaPriceTotal(TKaDataObject* row, EAreaPriceEdit edited, const char* total, bool totalGivesUnitPrice)
{
    if (!row)
        return false;
    const double A = row->GetDouble("Vymera"), J = row->GetDouble("JCena"), T = row->GetDouble(total);
    auto R = [](double x) { return RoundHundredths(x); };
    switch (edited) {
    case EAreaPriceEdit::Area:
        if (std::isnan(A) || (std::isnan(J) && std::isnan(T)))
            return false;
        // A known unit price wins, and the old total is replaced: 10 × 2.5 gives 25. The unit
        // price is worked out from the total only when it is empty.
        if (!std::isnan(J)) {
            row->SetDouble(total, R(A * J));
            return true;
        }
        if (A == 0)
            return false;
        row->SetDouble("JCena", R(T / A));
        return true;
    case EAreaPriceEdit::UnitPrice:
        if (std::isnan(J) || (std::isnan(A) && std::isnan(T)))
            return false;
        if (!std::isnan(A)) {
            row->SetDouble(total, R(J * A));
            return true;
        }
        if (J == 0)
            return false;
        row->SetDouble("Vymera", R(T / J));
        return true;
    case EAreaPriceEdit::Total:
        if (std::isnan(T) || (std::isnan(J) && std::isnan(A)))
            return false;
        // With area 40, unit price 20 and an edited total of 1,000, this branch sets the unit
        // price to 25; the other order would set the area to 50.
        if (totalGivesUnitPrice) {
            if (!std::isnan(A) && A != 0) {
                row->SetDouble("JCena", R(T / A));
                return true;
            }
            // Reached with the area empty or 0. In the second case the unit price may still be
            // empty, so it is tested again.
            if (std::isnan(J) || J == 0)
                return false;
            row->SetDouble("Vymera", R(T / J));
            return true;
        }
        if (!std::isnan(J) && J != 0) {
            row->SetDouble("Vymera", R(T / J));
            return true;
        }
        if (std::isnan(A) || A == 0)
            return false;
        row->SetDouble("JCena", R(T / A));
        return true;
    }
    return false;
}
