/*
 * Reduces a structure's price by the share of it still to be built, and sets out the same
 * computation for the report. The pricing step stores the incoming price in the input's sub-object
 * and multiplies it by a coefficient summed from the construction rows. The report builder reads
 * that stored price and works the rows out again, so it has to run after the pricing step. Both
 * round each row alike and share one helper for the coefficient, which keeps the printed figures
 * in step with the price.
 */
#include "methods/UnfinishedConstruction.h"

#include "methods/MethodData.h"
#include "methods/Rounding.h"

using methods::IsNoneDouble;
using methods::IsZeroOrNone;
using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

namespace {

// The names are the keys the code below passes to its Get and Set calls as plain strings, so a
// name changed here has to change there too.
DataItem DC_NEDOKONCENA_ITEM_items[] = {
    {"Jmeno konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Obj podil konstrukce", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Rozestavenost konstrukce", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_NEDOKONCENA_STAVBA_items[] = {
    {"Is nedostavba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Konstrukce", DT_LIST, &DC_NEDOKONCENA_ITEM, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Druh", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_KONSTRUKCE_ITEM_V_items[] = {
    {"Nazev konstrukce", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PPodil K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Podil K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Part K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Koef K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Rozest K", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Soucin", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_NEDOKONCENA_STAVBA_V_items[] = {
    {"Konstrukce", DT_LIST, &DC_KONSTRUKCE_ITEM_V, 0, 0, 0, nullptr},
    {"Simple", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Var 1", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Var 2", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Var 3", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Procento R", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Koeficient R", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"J", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Nova cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_NEDOKONCENA_ITEM("DC_NEDOKONCENA_ITEM", 0, DC_NEDOKONCENA_ITEM_items, 0, nullptr, nullptr, true);
TKaDataClass DC_NEDOKONCENA_STAVBA("DC_NEDOKONCENA_STAVBA", 0, DC_NEDOKONCENA_STAVBA_items, 0, nullptr, nullptr, true);
TKaDataClass DC_KONSTRUKCE_ITEM_V("DC_KONSTRUKCE_ITEM_V", 0, DC_KONSTRUKCE_ITEM_V_items, 0, nullptr, nullptr, true);
TKaDataClass DC_NEDOKONCENA_STAVBA_V("DC_NEDOKONCENA_STAVBA_V", 0, DC_NEDOKONCENA_STAVBA_V_items, 0, nullptr,
                                     nullptr, true);

namespace {

// The coefficient from the sum of the unfinished parts in per cent.
double CoefficientOfSum(double sum)
{
    // Rows are rounded to hundredths of a per cent before they are summed, so four decimals lose
    // nothing here: a sum of 12.34 gives 0.8766.
    const double r = RoundDecimals(1.0 - sum * 0.01, 4);
    // Shares adding up to more than 100 can push the result below zero: a sum of 120 gives -0.2,
    // which becomes 0, so the price cannot change its sign.
    return r < 0.0 ? 0.0 : r;
}

}  // namespace

double UnfinishedCoefficient(TKaDataObject* unfinished, double* percent)
{
    double sum = 0.0;
    TKaList* rows = ListOf(unfinished, "Konstrukce");
    for (unsigned short i = 0; i < RowCount(rows); ++i)
        if (TKaDataObject* row = Row(rows, i)) {
            // A construction with 25 per cent of the volume, 60 per cent complete, lacks (100 -
            // 60) * 25 * 0.01 = 10 per cent of the structure; alone it gives the coefficient 0.9.
            const double product = RoundHundredths((100.0 - row->GetDouble("Rozestavenost konstrukce")) *
                                                   row->GetDouble("Obj podil konstrukce") * 0.01);
            // A row with a missing figure is left out, as adding it would spoil the sum of the
            // other rows.
            if (!IsNoneDouble(product))
                sum += product;
        }
    // The caller gets the sum as it is, above 100 too; only the coefficient is limited.
    if (percent)
        *percent = sum;
    return CoefficientOfSum(sum);
}

double ApplyUnfinishedAdjustment(TKaDataObject* data, unsigned char decree, double price, bool& used, bool skip)
{
    // `used` keeps the caller's value on this path, so the caller has to initialise it.
    if (skip)
        return price;
    TKaDataObject* unfinished = SubObject(data, "Nedostavba");
    used = unfinished && unfinished->GetBool("Is nedostavba");
    if (!used)
        return price;
    // The price is kept as it was before the reduction, because the report multiplies it by the
    // coefficient itself: 1,000,000 at 0.9 prints 900,000.
    unfinished->SetDouble("Vychozi cena", price);
    return price * UnfinishedCoefficient(unfinished);
}

int CheckUnfinished(TKaDataObject* unfinished, TKaConsistList& list)
{
    // With the switch off the rows do not enter the price, so gaps in them are no error.
    if (!unfinished || !unfinished->GetBool("Is nedostavba"))
        return 0;
    TKaList* rows = ListOf(unfinished, "Konstrukce");
    for (unsigned short i = 0; i < RowCount(rows); ++i) {
        TKaDataObject* row = Row(rows, i);
        if (!row)
            continue;
        if (IsZeroOrNone(row->GetDouble("Obj podil konstrukce")))
            list.AddError("Musí být vyplněn objemový podíl konstrukce.", "Obj podil konstrukce");
        if (row->GetString("Jmeno konstrukce").IsEmpty())
            list.AddError("Musí být vyplněn název konstrukce.", "Jmeno konstrukce");
    }
    return 0;
}

TKaDataClassObject* UnfinishedConstructionReportData(TKaDataObject* data, unsigned char decree, bool skip)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_NEDOKONCENA_STAVBA_V);
    TKaDataObject* unfinished = SubObject(data, "Nedostavba");
    double sum = 0.0;
    double coefficient = 1.0;
    double newPrice = 0.0;
    // With `skip` set the report keeps its neutral figures: sum 0, coefficient 1, new price 0 and
    // no rows.
    if (!skip) {
        report->SetBool("Var 1", true);
        TKaList* out = report->GetList("Konstrukce");
        TKaList* rows = ListOf(unfinished, "Konstrukce");
        for (unsigned short i = 0; i < RowCount(rows); ++i) {
            TKaDataObject* row = Row(rows, i);
            if (!row)
                continue;
            const double share = row->GetDouble("Obj podil konstrukce");
            const double completion = row->GetDouble("Rozestavenost konstrukce");
            // The factors are swapped against UnfinishedCoefficient, which gives the same product;
            // a change to the formula or its rounding has to be made in both places.
            const double product = RoundHundredths(share * (100.0 - completion) * 0.01);
            TKaDataClassObject* line = new TKaDataClassObject(&DC_KONSTRUKCE_ITEM_V);
            line->SetString("Nazev konstrukce", row->GetString("Jmeno konstrukce"));
            line->SetDouble("Podil K", share);
            line->SetDouble("Rozest K", completion);
            line->SetDouble("Soucin", product);
            // Without a list nothing takes the line over, so it is freed here.
            if (out)
                out->Insert(line);
            else
                delete line;
            if (!IsNoneDouble(product))
                sum += product;
        }
        coefficient = CoefficientOfSum(sum);
        if (unfinished)
            newPrice = unfinished->GetDouble("Vychozi cena") * coefficient;
    }
    report->SetDouble("Procento R", sum);
    report->SetDouble("Koeficient R", coefficient);
    report->SetDouble("Nova cena", newPrice);
    return report;
}
