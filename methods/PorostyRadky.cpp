// The price rules and report rows of the rows of the growths method.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Kalix/core/Kalist.h"
#include "methods/MethodData.h"
#include "methods/Porosty.h"
#include "methods/Rounding.h"
#include "methods/TableNotes.h"

namespace {

// A percentage byte; the no-value byte counts as 0.
int PercentOf(TKaDataObject* row, const char* item)
{
    const unsigned char v = row->GetByte(item);
    return v == 0xFF ? 0 : v;
}

// Unlike PercentOf, this tells an entered 0 from a byte without a value: both give 0 there, but
// only the entered 0 is true here.
bool HoldsValue(TKaDataObject* row, const char* item)
{
    return row->GetByte(item) != 0xFF;
}

// The age of a row; none counts as 0.
unsigned AgeOf(TKaDataObject* row)
{
    const unsigned short age = row->GetWord("Stari");
    return age == 0xFFFF ? 0 : age;
}

// A quantity without a value is NaN. Turning it into 0 gives the row a price of 0 instead of
// letting NaN spread through the products and into the sums.
double QuantityOf(TKaDataObject* row)
{
    const double q = row->GetDouble("Mnozstvi");
    return std::isnan(q) ? 0.0 : q;
}

// The share of a price that remains after a deduction, never below 0.
double Remaining(int deduction)
{
    // The clamp is done in whole numbers before the division: a deduction of 30 gives 0.7, and one
    // of 120 gives 0 instead of -0.2. A percentage byte can hold up to 254, so the clamp is
    // needed.
    return std::max(0, 100 - deduction) / 100.0;
}

// 1 + a / 100 for a surcharge less a deduction, never below 0.
double Adjusted(int a)
{
    // The argument is the net percentage: 10 gives 1.1, -30 gives 0.7, and anything below -100
    // gives 0.
    return std::max(0.0, 1 + a * 0.01);
}

// Gives report text, so a missing kind or a missing text becomes an empty string and the result
// can go straight into a TKaString.
const char* KindText(const GrowthCurveRow* table, unsigned key)
{
    const GrowthCurveRow* row = FindGrowthRow(table, key);
    return row && row->text ? row->text : "";
}

// The name of a kind for a note: its text in quotes, or its key when the
// table has no such kind.
std::string KindForNote(const char* text, unsigned key)
{
    // A null text and an empty one are treated alike, so callers may pass the raw text of a table
    // row.
    if (text && *text)
        return std::string("druhu „") + text + "“";
    return "druhu s klíčem " + std::to_string(key);
}

// The group of tree species a note names, as the species list shows it
// ("skupiny dřevin „smrk“"); its number only when the list has no name.
std::string SpeciesGroupForNote(unsigned species, unsigned group)
{
    // A species number above 0xFFFF is not looked up at all; the note then falls back to the
    // number of the group.
    const SelItem* item = species <= 0xFFFF ? FindSelItem(species, TreeSpeciesTable()) : nullptr;
    const char* name = item ? item->text2 : nullptr;
    if (name && *name)
        return std::string("„") + name + "“";
    return std::to_string(group);
}

// Notes that the table lacks the value of a kind at an age ("no data") and
// what was used instead.
void NoteMissingGrowthValue(const char* table, const char* what, const char* kindText, unsigned key, unsigned age,
                            const char* usedWhat, double used)
{
    // The text is built only while notes are being collected. The prices do not depend on it, as
    // the callers have already worked out the value that is named here as used.
    if (!TTableNotes::Active())
        return;
    std::string text = std::string("Porosty: v tabulce ") + table + " chybí " + what + " " + KindForNote(kindText, key);
    // AgeOf turns a missing age into 0, so 0 is handled first. The rest follows the Czech plural:
    // 1 rok, 2 to 4 roky, 5 and more let.
    if (age == 0)
        text += " (není zadáno stáří)";
    else
        text += " pro stáří " + std::to_string(age) + (age == 1 ? " rok" : age < 5 ? " roky" : " let");
    text += std::string(", použita ") + usedWhat + " " + NoteNumber(used, 2).c_str() + " Kč.";
    TTableNotes::Note(TKaString(text.c_str()), cikTableGap);
}

// The counterpart of KindText for notes: it keeps null for a missing kind, which makes KindForNote
// name the key instead.
const char* RowText(const GrowthCurveRow* table, unsigned key)
{
    const GrowthCurveRow* row = FindGrowthRow(table, key);
    return row ? row->text : nullptr;
}

// The text of an ornamental kind in the decree's table; empty when absent.
const char* OrnamentalKindText(unsigned key, unsigned char d)
{
    const OrnamentalRow* kind = FindOrnamentalRow(OrnamentalTable(d), key);
    return kind && kind->text ? kind->text : "";
}

// Writes the sign, the size and the flag of an adjustment together so that they agree. With a =
// -30 the sign is "-" and "Uprava" is 30 when `absolute` is set, or -30 when it is not. A zero
// also gets "-", but "Is uprava" is then false.
void SetSign(TKaDataObject* report, int a, bool absolute)
{
    report->SetString("Sign", TKaString(a > 0 ? "+" : "-"));
    // "Uprava" is a signed byte while a percentage can reach 254, so the value is clamped before
    // the cast; otherwise 200 would wrap to a negative number.
    report->SetInt8("Uprava", static_cast<signed char>(std::clamp(absolute ? std::abs(a) : a, -128, 127)));
    report->SetBool("Is uprava", a != 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fruit trees and orchards

double FruitTreeItemPriceOld(TKaDataObject* row, unsigned char, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned key = row->GetByte("Typ");
    // The minimum comes from the row itself, not from a table; without a value it is 0 and sets no
    // real floor.
    const double m = PercentOf(row, "Min cena");
    double t = FruitPriceByAgeOld(key, AgeOf(row));
    if (!CurveHasValueAtAge(FindGrowthRow(FruitTableOld(), key), AgeOf(row)))
        NoteMissingGrowthValue("ovocných stromů", "cena", RowText(FruitTableOld(), key), key, AgeOf(row),
                               "minimální cena", std::max(t, m));
    // The table price is raised to the minimum before the deduction is looked at, so the report's
    // "JCena" also shows the raised price.
    if (t < m)
        t = m;
    int deduction = PercentOf(row, "Srazka");
    bool deducted = HoldsValue(row, "Srazka");
    // A price that already stands at the minimum has no room for a deduction. With a table price
    // of 40 and a minimum of 50, t becomes 50 and the deduction is dropped.
    if (t == m)
        deduction = 0;
    double u = RoundToStepHundredth(t * Remaining(deduction));
    // The second floor, after the deduction: a price of 80 less 50 % is 40, which a minimum of 50
    // lifts back to 50. The deduction is then no longer reported, since the minimum decided the
    // price.
    if (m >= u) {
        u = m;
        deducted = false;
    }
    // Kinds 55 and 56 are priced by area and keep two decimals of the quantity; the other kinds
    // are counted in whole trees.
    const bool byArea = key == 55 || key == 56;
    const double q = byArea ? RoundHundredths(QuantityOf(row)) : RoundInt(QuantityOf(row));
    const double price = RoundToStepHundredth(q * u);
    if (report) {
        // The row's own description takes precedence; the table's name is used only when it is
        // empty.
        TKaString name = row->GetString("Jiny popis");
        if (name.Length() == 0)
            name = KindText(FruitTableOld(), key);
        report->SetString("Nazev", name);
        report->SetDouble("JCena", t);
        report->SetDouble("ZCena", u);
        report->SetDouble("Cena", price);
        report->SetBool("Is vymera", byArea);
        // The deduction in the report row's terms.
        SetSign(report, deducted ? -deduction : 0, true);
        report->SetBool("Is uprava", deducted && deduction != 0);
        // Without the test of m, a row with no minimum and a price of 0 would be reported as
        // priced at the minimum.
        report->SetBool("Is min cena", u == m && m > 0);
    }
    return price;
}

double FruitTreeItemPrice(TKaDataObject* row, unsigned char, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned key = row->GetByte("Typ");
    // The kind's price at the age: the price to which the coefficient
    // applies, times the age coefficient.
    const double base = FruitBasePrice(key);
    // The aged price is rounded before the surcharge or deduction is applied, so the adjustment
    // works on the same figure that the report shows as "ZCena".
    const double t = RoundHundredths(FruitAgeCoefficient(key, AgeOf(row)) * base);
    const GrowthCurveRow* kind = FindGrowthRow(FruitTable(), key);
    // Only one of the two notes can appear: a kind without a row or with a final price of 0 has
    // nothing to multiply, so its age coefficient is not checked as well.
    if (!kind || kind->final == 0)
        NoteMissingGrowthValue("ovocných stromů", "základní cena", RowText(FruitTable(), key), key, AgeOf(row),
                               "cena", 0.0);
    else if (!CurveHasValueAtAge(kind, AgeOf(row), false))
        NoteMissingGrowthValue("ovocných stromů", "koeficient stáří", kind->text, key, AgeOf(row),
                               "základní cena", base);
    // The surcharge and the deduction are netted, not applied one after the other: 20 % up and 30
    // % down give -10 and a factor of 0.9.
    const int a = PercentOf(row, "Prirazka") - PercentOf(row, "Srazka");
    double u = RoundHundredths(Adjusted(a) * t);
    bool minimum = false;
    // The floor is the price before the age coefficient. With a base of 100 and a coefficient of
    // 1.5, t is 150; a deduction of 50 % would give 75, so the unit price is set to 100 and marked
    // as the minimum.
    if (u < base) {
        u = base;
        minimum = true;
    }
    const double price = RoundHundredths(RoundHundredths(QuantityOf(row)) * u);
    if (report) {
        report->SetString("Nazev", TKaString(KindText(FruitTable(), key)));
        // Here "JCena" is the unit price after the adjustment and "ZCena" the one before it, the
        // other way round from FruitTreeItemPriceOld.
        report->SetDouble("JCena", u);
        report->SetDouble("ZCena", t);
        report->SetDouble("Cena", price);
        SetSign(report, a, true);
        report->SetBool("Is min cena", minimum);
    }
    return price;
}

double ExtensiveOrchardItemPrice(TKaDataObject* row, unsigned char, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned key = row->GetByte("Typ");
    const double t = OrchardPriceByAge(key, AgeOf(row));
    // The minimum is looked up with a fixed 5, because this function does not use the decree index
    // it is passed.
    const double m = FruitKindMinimumPrice(5, key);
    if (!CurveHasValueAtAge(FindGrowthRow(OrchardTable(), key), AgeOf(row)))
        NoteMissingGrowthValue("extenzivních sadů", "cena", RowText(OrchardTable(), key), key, AgeOf(row),
                               "minimální cena", std::max(t, m));
    const int a = PercentOf(row, "Prirazka") - PercentOf(row, "Srazka");
    double u = RoundHundredths(t * Adjusted(a));
    bool minimum = false;
    // The floor applies after the adjustment: 100 less 60 % is 40, which a minimum of 50 raises to
    // 50. A price exactly at the minimum is not marked.
    if (u < m) {
        u = m;
        minimum = true;
    }
    const double price = RoundHundredths(RoundHundredths(QuantityOf(row)) * u);
    if (report) {
        // The kind only changes how the report shows the quantity; the price uses two decimals of
        // the quantity for every kind, unlike in FruitTreeItemPriceOld.
        report->SetBool("Is vymera", key == 55 || key == 56);
        report->SetString("Nazev", TKaString(KindText(OrchardTable(), key)));
        report->SetDouble("JCena", u);
        report->SetDouble("ZCena", t);
        report->SetDouble("Cena", price);
        SetSign(report, a, true);
        report->SetBool("Is min cena", minimum);
    }
    return price;
}

// ---------------------------------------------------------------------------
// Hop gardens and vineyards

double HopGardenItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    // From index 5 on, pricing changes the row itself: the age of the construction is overwritten
    // with the age of the plants. The mask drops the top bit of the index byte for the comparison,
    // while the choice list below receives the byte unmasked.
    if ((d & 0x7F) >= 5)
        row->SetWord("Stari konstrukce", row->GetWord("Stari"));
    const unsigned kind = row->GetByte("Typ");
    // The age is capped so that a hop garden older than the table is priced at the age
    // HOP_AGE_COUNT.
    const double t = HopPriceByAge(kind, std::min(AgeOf(row), HOP_AGE_COUNT));
    const double m = HopMinimumPrice(kind);
    const int deduction = PercentOf(row, "Srazka");
    // Hop gardens have a deduction but no surcharge here. The floor below is tested after the
    // deduction, so a large deduction stops at the kind's minimum.
    double u = RoundHundredths(Remaining(deduction) * t);
    bool minimum = false;
    if (u < m) {
        u = m;
        minimum = true;
    }
    const double price = RoundHundredths(RoundHundredths(QuantityOf(row)) * u);
    if (report) {
        const SelItem* item = FindSelItem(kind, HopKindChoiceList(d));
        report->SetString("Nazev", TKaString(item && item->text ? item->text : ""));
        report->SetDouble("JCena", u);
        report->SetDouble("ZCena", t);
        report->SetDouble("Cena", price);
        report->SetBool("Is srazka", deduction != 0);
        // The adjustment is stored as a negative number in a signed byte, whose lowest value is
        // -128; a deduction byte can be larger than that.
        report->SetInt8("Uprava", static_cast<signed char>(-std::min(deduction, 128)));
        report->SetBool("Is mincena", minimum);
    }
    return price;
}

double VineyardItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned char index = d & 0x7F;
    const unsigned key = row->GetByte("Typ");
    double t, u;
    int a;
    bool minimum = false;
    bool pieces = true;
    // From index 6 on there are a surcharge as well as a deduction, a minimum for each kind, and
    // an age capped at 30. Only kind 5 is reported in pieces.
    if (index >= 6) {
        pieces = key == 5;
        t = VinePriceByAge(key, std::min(AgeOf(row), 30u), d);
        const double m = VineMinimumPrice(key, d);
        // The check uses the same capped age as the price; otherwise a vineyard older than 30
        // could be noted as lacking a value that was in fact found. The note itself names the real
        // age.
        if (!CurveHasValueAtAge(FindGrowthRow(VineTable(d), key), std::min(AgeOf(row), 30u)))
            NoteMissingGrowthValue("vinic", "cena", VineKindText(key, d), key, AgeOf(row), "minimální cena",
                                   std::max(t, m));
        a = PercentOf(row, "Prirazka") - PercentOf(row, "Srazka");
        u = RoundHundredths(t * Adjusted(a));
        if (u < m) {
            u = m;
            minimum = true;
        }
    } else {
        // Before index 6 the age goes to the table uncapped, only a deduction applies, and each
        // row is reported in pieces.
        t = VinePriceByAge(key, AgeOf(row), d);
        if (!CurveHasValueAtAge(FindGrowthRow(VineTable(d), key), AgeOf(row)))
            NoteMissingGrowthValue("vinic", "cena", VineKindText(key, d), key, AgeOf(row),
                                   index >= 2 ? "minimální cena" : "cena", index >= 2 ? std::max(t, 20.0) : t);
        const int deduction = PercentOf(row, "Srazka");
        // The deduction is reported as a negative adjustment.
        a = -deduction;
        u = RoundHundredths(t * Remaining(deduction));
        // A fixed floor of 20 applies from index 2 to 5: 25 less 30 % is 17.5 and becomes 20. With
        // a lower index the 17.5 stays.
        if (index >= 2 && u < 20) {
            u = 20;
            minimum = true;
        }
    }
    // The quantity is rounded to a whole number whatever the kind, also when `pieces` is false.
    const double price = RoundToStepHundredth(RoundInt(QuantityOf(row)) * u);
    if (report) {
        const char* name = VineKindText(key, d);
        report->SetString("Nazev", TKaString(name ? name : ""));
        // "JCena" is the table price and "UCena" the price after the adjustment and the floor.
        // SetSign keeps the number's own sign here, so a deduction is stored as a negative
        // "Uprava".
        report->SetDouble("JCena", t);
        report->SetDouble("UCena", u);
        report->SetDouble("Cena", price);
        SetSign(report, a, false);
        report->SetBool("Is kusy", pieces);
        report->SetBool("Is min cena", minimum);
    }
    return price;
}

// ---------------------------------------------------------------------------
// Ornamental plantings

double OrnamentalItemPrice(TKaDataObject* row, unsigned char d, double& minimum, TKaDataObject* report)
{
    // Set before the null check so that the caller's variable holds a defined value on every
    // return.
    minimum = 0.0;
    if (!row)
        return 0.0;
    const unsigned key = row->GetByte("Typ");
    const int deduction = PercentOf(row, "Srazka");
    // The report's deduction flag depends on whether a value was entered, so an entered 0 still
    // shows as a deduction, though it leaves the price unchanged.
    const bool deducted = HoldsValue(row, "Srazka");
    const double t = OrnamentalPriceByAge(key, AgeOf(row), d);
    if (!OrnamentalHasPrice(key, AgeOf(row), d)) {
        const OrnamentalRow* kind = FindOrnamentalRow(OrnamentalTable(d), key);
        NoteMissingGrowthValue("okrasných rostlin", "cena", kind ? kind->text : nullptr, key, AgeOf(row), "cena",
                               t);
    }
    const double q = RoundHundredths(QuantityOf(row));
    // Taken from the price before the deduction and only handed back; the price returned here is
    // not raised to it. For 10 units at 200 it is 50 from index 8 on and 100 before.
    minimum = RoundHundredths(q * t * ((d & 0x7F) >= 8 ? 0.025 : 0.05));
    const double u = RoundHundredths(t * Remaining(deduction));
    const double price = RoundHundredths(q * u);
    if (report) {
        // The unit follows from the kind: 14, 15 and 20 are areas, 13 and 22 are lengths, and the
        // rest are pieces.
        const bool area = key == 14 || key == 15 || key == 20;
        const bool metres = key == 13 || key == 22;
        report->SetString("Nazev", TKaString(OrnamentalKindText(key, d)));
        // The square metre is written with RTF markup, so the text needs a rich text output to
        // look right.
        report->SetString("Jednotka", TKaString(area ? "m{\\super 2}" : metres ? "m" : "ks"));
        report->SetDouble("JCena", t);
        report->SetDouble("UCena", u);
        report->SetDouble("Cena", price);
        report->SetBool("Is srazka", deducted);
        report->SetBool("Is vymera", area || metres);
    }
    return price;
}

double OrnamentalItemPriceOld(TKaDataObject* row, unsigned char d, TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned key = row->GetByte("Typ");
    const int deduction = PercentOf(row, "Srazka");
    const bool deducted = HoldsValue(row, "Srazka");
    const double t = OrnamentalPriceByAge(key, AgeOf(row), d);
    if (!OrnamentalHasPrice(key, AgeOf(row), d)) {
        const OrnamentalRow* kind = FindOrnamentalRow(OrnamentalTable(d), key);
        NoteMissingGrowthValue("okrasných rostlin", "cena", kind ? kind->text : nullptr, key, AgeOf(row), "cena",
                               t);
    }
    // In these tables the keys are in order of unit: up to 12 whole pieces, 13 metres, above 13
    // square metres. Pieces are rounded to whole numbers, measured quantities to two decimals.
    const double q = key > 12 ? RoundHundredths(QuantityOf(row)) : RoundInt(QuantityOf(row));
    // The deduction goes into the one product and is rounded once at the end. OrnamentalItemPrice
    // rounds the reduced unit price first, so the two can differ for the same input.
    const double price = RoundToStepHundredth(q * t * Remaining(deduction));
    if (report) {
        report->SetString("Nazev", TKaString(OrnamentalKindText(key, d)));
        report->SetString("Jednotka", TKaString(key < 13 ? "ks" : key == 13 ? "m" : "m{\\super 2}"));
        report->SetDouble("JCena", t);
        report->SetDouble("Cena", price);
        report->SetBool("Is srazka", deducted);
        report->SetBool("Is vymera", key > 12);
    }
    return price;
}

// ---------------------------------------------------------------------------
// Forest stands

namespace {

// Adds one line to the report's list. Deductions are passed as negative values and the surcharge
// as a positive one. A null list, which is the case without a report, makes this do nothing, so
// callers need no check of their own.
void AppendDeduction(TKaList* items, const char* text, double value)
{
    if (!items)
        return;
    auto* item = new TKaDataClassObject(&DC_SRAZKA_ITEM);
    item->SetString("Srazka text", TKaString(text));
    item->SetDouble("Srazka value", value);
    // Read before the insertion, while the size still tells whether this is the first line; the
    // list must therefore be empty when a row starts.
    item->SetBool("Is first", items->GetSize() == 0);
    item->SetBool("Is last", false);
    items->Insert(item);
}

// Runs after the last AppendDeduction, because no line knows when it is added whether another will
// follow. An empty list is left alone.
void MarkLast(TKaList* items)
{
    if (items && items->GetSize() > 0)
        if (TKaDataObject* last = items->GetItem(items->GetSize() - 1)->GetInternalData())
            last->SetBool("Is last", true);
}

// The site class of a stand for the tables: an absolute class above 9
// converted for the age and group, then limited to the group's classes.
unsigned SiteClassFor(const RelativeSiteClassRow* relative, unsigned site, unsigned age, unsigned group,
                      unsigned classes)
{
    if (site > 9)
        site = RelativeSiteClassIn(relative, site, age, group);
    // A class of 9 in a group with 7 classes becomes 7. With no classes the result is 0, which the
    // caller treats as a stand it cannot price.
    return std::min(site, classes);
}

// The two kinds of stands the growth tables price.
struct TStandKind {
    const char* what;        // how the note names the stand
    const char* tables;      // which tables lack the row
    const char* priceItem;   // the report row's price
};
// The item for the final price differs between the two report classes, so a stand priced 0 must
// clear "SCena" in one and "Cena" in the other.
const TStandKind kForestStand{"lesní porost", "v lesních tabulkách", "SCena"};
const TStandKind kSmallStand{"porost mimo les", "v tabulkách", "Cena"};

// A stand the tables cannot price is priced 0; the valuer is told so (a
// note of the calculation, hence a warning of the check) and its report row
// says so.
void NoteUnpricedStand(TKaDataObject* row, TKaDataObject* report, const std::string& missing,
                       const TStandKind& kind = kForestStand)
{
    // Overwrites what an earlier calculation may have left in the row, so that a stand that can no
    // longer be priced does not keep its old cost price.
    row->SetDouble("Nakladova cena", 0.0);
    std::string name = row->GetString("Jmeno").c_str();
    if (name.empty())
        name = "bez názvu";
    if (report) {
        report->SetBool("Is neoceneno", true);
        report->SetString("Duvod", TKaString(missing.c_str()));
        report->SetDouble(kind.priceItem, 0.0);
    }
    // Only the note depends on whether notes are being collected; the row and the report above are
    // set either way.
    if (TTableNotes::Active())
        TTableNotes::Note(TKaString((std::string("Porosty: ") + kind.what + " „" + name + "“ nelze ocenit, " +
                                     kind.tables + " chybí " + missing + "; porost je oceněn 0 Kč.")
                                        .c_str()),
                          cikTableGap);
}

}  // namespace

double ForestStandItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report)
{
    return ForestStandItemPriceIn(row, d, ForestTablesOf(d), report);
}

double ForestStandItemPriceIn(TKaDataObject* row, unsigned char d, const ForestTableSet& tables,
                              TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned char index = d & 0x7F;
    const unsigned char site = row->GetByte("Bonita");
    // Without a site class the row is priced 0 before any table is read. The cost price is still
    // written so that no earlier value remains.
    if (site == 0xFF) {
        row->SetDouble("Nakladova cena", 0.0);
        return 0.0;
    }
    const unsigned age = AgeOf(row);
    const unsigned group = TreeSpeciesGroup(row->GetByte("Typ"));
    const ForestGroupRow* tableRow = ForestTableRowIn(tables.groups, group);
    const unsigned classes = tableRow ? tableRow->classes : 0;
    unsigned short rotationWord = row->GetWord("Obmyti");
    unsigned rotation = rotationWord == 0xFFFF ? 0 : rotationWord;
    // The rotation is raised to at least the age, which keeps the unsigned subtraction below from
    // wrapping. A stand aged 90 with a rotation of 80 is treated as having a rotation of 90 and 0
    // years remaining.
    rotation = std::max(rotation, age);
    const unsigned remaining = rotation - age;
    const unsigned b = SiteClassFor(tables.relative, site, age, group, classes);
    // Clears the marks of an unpriced stand first; NoteUnpricedStand sets them again if one of the
    // checks below fails.
    if (report) {
        report->SetString("Nazev", row->GetString("Jmeno"));
        report->SetBool("Is neoceneno", false);
        report->SetString("Duvod", TKaString(""));
    }
    // A stand the tables cannot price.
    const std::string groupName = SpeciesGroupForNote(row->GetByte("Typ"), group);
    // Tested before the site class: a missing table row also makes b 0, and the note would then
    // blame the site class instead of the row.
    if (!ForestTableRowComplete(tableRow)) {
        NoteUnpricedStand(row, report,
                          std::string(tableRow ? "úplný řádek" : "řádek") + " skupiny dřevin " + groupName);
        return 0.0;
    }
    if (b == 0) {
        NoteUnpricedStand(row, report, "bonita " + std::to_string(site) + " skupiny dřevin " + groupName);
        return 0.0;
    }

    const double a = ForestValueAtRotationIn(tableRow, tables.extend, rotation, b);
    const double costs = ForestCostAtAgeIn(tableRow, age);
    double fs = 1.0;
    const double fa = ForestAgeCoefficientIn(tableRow, age, b, rotation, fs);
    // The coefficient call fills fs, which divides the value below, so a zero has to end the
    // calculation here.
    if (fs == 0.0) {
        NoteUnpricedStand(row, report, "koeficient stáří skupiny dřevin " + groupName);
        return 0.0;
    }
    const double jCena = RoundHundredths(a);
    const double stocking = RoundHundredths(row->GetDouble("Zakmeneni"));
    const double share = RoundHundredths(row->GetByte("Zastoupeni") * 0.01);
    // The value grows from the costs towards the value at rotation by fa / fs. With costs of 10, a
    // value of 50, fa 0.6 and fs 1 it is 10 + 40 * 0.6 = 34; a stocking of 0.9 and a share of 50 %
    // make it 15.3.
    const double mCena = RoundDecimals((costs + (jCena - costs) * fa / fs) * stocking * share, 4);

    // Deductions 13 to 18 within their limits for the site class.
    for (unsigned short n = 13; n <= 18; ++n) {
        // The limited value is written back into the row, so the row is changed for good and the
        // sums and the report lines below use the limit: 25 with a limit of 10 becomes 10. A
        // deduction without a value stays that way.
        const unsigned limit = ForestDeductionLimit(n, b);
        const unsigned char value = row->GetByte("Srazky.%", n);
        if (value != 0xFF && value > limit)
            row->SetByte("Srazky.%", static_cast<unsigned char>(limit), n);
    }
    auto deductionAt = [&](unsigned short n) {
        const unsigned char v = row->GetByte("Srazky.%", n);
        return v == 0xFF ? 0 : int(v);
    };

    TKaList* items = report ? report->GetList("Items") : nullptr;
    // A report object that is filled again must not keep its old lines, which would also spoil the
    // mark of the first line.
    if (items)
        items->Clear();
    double sum = 0.0;
    bool anyDeduction = false;
    for (unsigned short n = 0; n < FOREST_DEDUCTION_COUNT; ++n)
        anyDeduction = anyDeduction || deductionAt(n) != 0;
    // `sum` stays 0 in this branch and the approach deductions do not apply below index 4, so the
    // price after deductions equals the full price. Of equal deductions the one with the lowest
    // number is listed.
    if (index <= 1) {
        // Listed, not deducted: the largest deduction and the surcharge.
        int largest = 0;
        unsigned short largestAt = 0;
        for (unsigned short n = 0; n < FOREST_DEDUCTION_COUNT; ++n)
            if (n != FOREST_SURCHARGE_NUMBER && deductionAt(n) > largest) {
                largest = deductionAt(n);
                largestAt = n;
            }
        if (largest > 0)
            AppendDeduction(items, ForestDeductionText(largestAt), -largest);
        if (const int surcharge = deductionAt(FOREST_SURCHARGE_NUMBER))
            AppendDeduction(items, ForestDeductionText(FOREST_SURCHARGE_NUMBER), surcharge);
    } else {
        // Percentages are added, not compounded: deductions of 10 and 20 with a surcharge of 5
        // give -25, which leaves 75 % of the price.
        for (unsigned short n = 0; n < FOREST_DEDUCTION_COUNT; ++n) {
            const int v = deductionAt(n);
            if (v == 0)
                continue;
            if (n == FOREST_SURCHARGE_NUMBER) {
                AppendDeduction(items, ForestDeductionText(n), v);
                sum += v;
            } else {
                AppendDeduction(items, ForestDeductionText(n), -v);
                sum -= v;
            }
        }
    }
    // The approach deductions join the same sum, so they count towards the limit of 90 % below.
    if (index >= 4)
        for (unsigned short n = 0; n < APPROACH_DEDUCTION_COUNT; ++n) {
            const double v = row->GetDouble("D srazky.%", n);
            if (std::isnan(v) || v == 0.0)
                continue;
            AppendDeduction(items, ApproachDeductionText(n), -v);
            sum -= v;
        }
    // Placed after both groups, so the mark falls on the last line whichever group it came from.
    MarkLast(items);

    const double quantity = QuantityOf(row);
    const double cena = RoundToStepHundredth(quantity * mCena);
    bool limited = false;
    double nCena;
    // At least a tenth of the price remains: a sum of -25 leaves 75 %, while -95 is cut to 10 %
    // and marked as limited. Exactly -90 also leaves 10 %, but without the mark.
    if (sum >= -90) {
        nCena = RoundToStepHundredth((sum + 100) * 0.01 * cena);
    } else {
        nCena = RoundToStepHundredth(cena * 0.1);
        limited = true;
    }
    row->SetDouble("Nakladova cena", nCena);
    // The coefficient of the remaining rotation; a long remaining rotation
    // never makes it negative.
    double k = 1.0;
    // Each remaining year takes 0.4 %: 50 years give 0.8, and 250 or more give 0. Below index 3
    // the coefficient stays 1.
    if (index >= 3)
        k = std::max(0.0, 1 - remaining * 0.004);
    // From index 8 on the cost price in the row includes this coefficient and replaces the value
    // written above. "New KP" is in neither of them.
    if (index >= 8)
        row->SetDouble("Nakladova cena", RoundToStepHundredth(nCena * k));
    double newKP = row->GetDouble("New KP");
    if (std::isnan(newKP))
        newKP = 1.0;
    // Starts again from nCena and not from the row's cost price, which from index 8 on already
    // contains k and would count it twice.
    const double price = RoundToStepHundredth(newKP * nCena * k);
    if (report) {
        report->SetString("Nazev", row->GetString("Jmeno"));
        report->SetDouble("JCena", jCena);
        report->SetDouble("MCena", mCena);
        report->SetDouble("Cena", cena);
        report->SetDouble("NCena", nCena);
        report->SetDouble("KP", k);
        report->SetDouble("SCena", price);
        // The amount the deductions took off; it is negative when the surcharge outweighs them.
        report->SetDouble("SR cena", cena - nCena);
        report->SetDouble("FA", fa);
        report->SetDouble("FS", fs);
        report->SetDouble("Naklady", costs);
        report->SetDouble("Summa SR", sum);
        report->SetBool("Is KSD", index >= 6);
        report->SetBool("Is FS", fs != 1.0);
        report->SetBool("Is srazky", anyDeduction);
        report->SetBool("Is srazky omezeny", limited);
    }
    return price;
}

double SmallForestItemPrice(TKaDataObject* row, unsigned char d, TKaDataObject* report)
{
    return SmallForestItemPriceIn(row, d, SmallForestTablesOf(d), report);
}

double SmallForestItemPriceIn(TKaDataObject* row, unsigned char d, const SmallForestTableSet& tables,
                              TKaDataObject* report)
{
    if (!row)
        return 0.0;
    const unsigned char index = d & 0x7F;
    const unsigned short ageWord = row->GetWord("Stari");
    const unsigned short rotationWord = row->GetWord("Obmyti");
    const unsigned char site = row->GetByte("Bonita");
    // Age, rotation and site class are all required here, while a forest stand needs only the site
    // class. The return comes before any report item is written.
    if (ageWord == 0xFFFF || rotationWord == 0xFFFF || site == 0xFF) {
        row->SetDouble("Nakladova cena", 0.0);
        return 0.0;
    }
    // Signed, because the rotation is not raised to the age as it is for forest stands; the
    // difference may be negative and is limited where it is used.
    const int remaining = int(rotationWord) - int(ageWord);
    const unsigned group = TreeSpeciesGroup(row->GetByte("Typ"));
    // The class is not limited to the group's classes as in SiteClassFor; a class without a degree
    // gives sb = 0 and ends in the note below.
    const unsigned b = site > 9 ? RelativeSiteClassIn(tables.relative, site, ageWord, group) : site;
    const unsigned sb = SmallForestSiteDegreeIn(tables.degrees, group, b);
    const double ssb = SmallForestSpeciesCoefficientOf(tables, group);
    const double jCena = SmallForestUnitPriceOf(tables, group, ageWord, sb);
    if (report) {
        report->SetString("Nazev", row->GetString("Jmeno"));
        report->SetBool("Is neoceneno", false);
        report->SetString("Duvod", TKaString(""));
    }
    // A stand the tables of stands outside the forest cannot price (no site
    // degree for its group, or no unit price) is 0 Kč, and never silently.
    if (sb == 0 || !(jCena > 0.0)) {
        const std::string groupName = SpeciesGroupForNote(row->GetByte("Typ"), group);
        NoteUnpricedStand(row, report,
                          sb == 0 ? "stupeň bonity pro skupinu dřevin " + groupName + " a bonitu " + std::to_string(b)
                                  : "jednotková cena pro skupinu dřevin " + groupName + ", věk " +
                                        std::to_string(ageWord) + " a stupeň bonity " + std::to_string(sb),
                          kSmallStand);
        return 0.0;
    }
    const double between = RoundToStepHundredth(RoundHundredths(QuantityOf(row)) * jCena);
    const double podil = std::isnan(row->GetDouble("Podil")) ? 0.0 : row->GetDouble("Podil");
    const double stocking = std::isnan(row->GetDouble("Zakmeneni")) ? 0.0 : row->GetDouble("Zakmeneni");
    // The 0.01 scales the product back from the percentage in "Podil": a price of 1000, a share of
    // 50, a species coefficient of 1.2 and a stocking of 0.8 give 480. A missing share or stocking
    // counts as 0 and makes the price 0.
    const double nCena = RoundToStepHundredth(podil * between * ssb * stocking * 0.01);
    row->SetDouble("Nakladova cena", nCena);
    double k = 1.0;
    const bool ksd = index >= 8;
    // The coefficient applies for indexes 3 to 5 and from 8 on; for 6 and 7 it stays 1, unlike for
    // forest stands. A stand past its rotation counts as 0 years remaining: age 90 with rotation
    // 80 gives 1.
    if ((index >= 3 && index <= 5) || ksd)
        k = std::max(0.0, 1 - std::max(remaining, 0) * 0.004);
    if (ksd)
        row->SetDouble("Nakladova cena", RoundToStepHundredth(nCena * k));
    double newKP = row->GetDouble("New KP");
    if (std::isnan(newKP))
        newKP = 1.0;
    const double price = RoundToStepHundredth(newKP * nCena * k);
    if (report) {
        report->SetString("Nazev", row->GetString("Jmeno"));
        report->SetDouble("JCena", jCena);
        report->SetDouble("NCena", nCena);
        report->SetDouble("KP", k);
        report->SetDouble("Cena", price);
        report->SetDouble("Mezi cena", between);
        report->SetDouble("SSB", ssb);
        report->SetBool("Is KSD", ksd);
        // The degree and the class are limited to 255 because the report stores them as bytes and
        // a larger number would wrap.
        report->SetByte("SB", static_cast<unsigned char>(std::min(sb, 255u)));
        report->SetByte("Nova bonita", static_cast<unsigned char>(std::min(b, 255u)));
    }
    return price;
}

// ---------------------------------------------------------------------------
// Report rows

TKaDataClassObject* HopGardenReportRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_CHMELNICE_V);
    // The returned price is dropped because the report object already holds it. Building the
    // report is not read-only: the rule may also write to the row.
    HopGardenItemPrice(row, d, report);
    return report;
}

TKaDataClassObject* VineyardReportRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_VINICE_V);
    VineyardItemPrice(row, d, report);
    return report;
}

TKaDataClassObject* OrnamentalReportRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_OKRASNE_V);
    // Index 5 is where the rule changes. The minimum must be passed to the newer rule but is not
    // part of the report row, so it is discarded.
    if ((d & 0x7F) >= 5) {
        double minimum = 0.0;
        OrnamentalItemPrice(row, d, minimum, report);
    } else {
        OrnamentalItemPriceOld(row, d, report);
    }
    return report;
}

TKaDataClassObject* ForestStandReportRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_LESNI_V);
    // Also limits the deductions in the row and rewrites its cost price. "New KP" should be set
    // before this call, since a missing one counts as 1.
    ForestStandItemPrice(row, d, report);
    return report;
}

TKaDataClassObject* SmallForestReportRow(TKaDataObject* row, unsigned char d)
{
    auto* report = new TKaDataClassObject(&DC_MALE_LESNI_V);
    // Rewrites the row's cost price as well, and reads "New KP" in the same way as for forest
    // stands.
    SmallForestItemPrice(row, d, report);
    return report;
}
