// The derived items of a bank estimate, computed by one routine.
#include "bank/model/EstimateComputation.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/PriceIndicators.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZLVCopy.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZPodklady.h"
#include "bank/model/QZProtocolView.h"
#include "bank/model/QZRecapitulation.h"
#include "bank/model/QZSentPurchase.h"
#include "bank/model/QZSupervision.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZUnitTables.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "methods/Depreciation.h"
#include "methods/MethodData.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace {

constexpr double kNoComparisonValue = std::numeric_limits<double>::quiet_NaN();
constexpr unsigned short kNoVariantIndex = 0xFFFF;

// Calls `f` with every object of the estimate's two bundles, the current
// state's first.
template <class F>
void forEachObject(TKaDataObject* estimate, F f)
{
    for (const char* bundle : {"Objects", "ObjectsF"}) {
        TKaList* objects = estimate->TestData(bundle) == DT_BUNDLE ? estimate->GetBundle(bundle) : nullptr;
        for (unsigned short i = 0; objects && i < objects->GetSize(); ++i)
            if (auto* object = dynamic_cast<TKaObject*>(objects->GetItem(i)))
                f(object);
    }
}

// The estimate's object of the section group in the state's bundle; one is
// made (with its methods, used as `used` says) when the bundle holds none.
TKaObject* neededObject(TKaReview* review, bool future, const char* group, bool used)
{
    if (TKaObject* object = review->FindObjectBySection(group, future))
        return object;
    TKaDataObject* estimate = review->GetReviewData();
    const char* bundle = future ? "ObjectsF" : "Objects";
    TKaList* objects = estimate->TestData(bundle) == DT_BUNDLE ? estimate->GetBundle(bundle) : nullptr;
    TKaMSection* section = review->GetReviewType() ? review->GetReviewType()->FindSectionByGroup(group) : nullptr;
    if (!objects || !section)
        return nullptr;
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", TKaString(section->UniqueName));
    SetBoolIfDiffers(object->GetData(), "Is used", used);
    objects->Insert(object);
    object->AttachToReview(review);
    for (unsigned short i = 0; !used && i < object->GetMethodCount(); ++i)
        if (TKaMethod* method = object->GetMethod(i))
            method->Used = 0;
    return object;
}

void setUsed(TKaMethod* method)
{
    if (method && !method->Used)
        method->Used = 1;
}

// The cost object of a state: its method of the bank's cost value (else its
// last method) is used and knows its state, and the object names the
// method's variant.
void prepareCostObject(TKaObject* object, bool future)
{
    TKaMethod* method = nullptr;
    for (unsigned short i = 0; object && i < object->GetMethodCount(); ++i) {
        method = object->GetMethod(i);
        if (method && method->GetVariant() && method->GetVariant()->Kind == kCostKind)
            break;
    }
    if (!method)
        return;
    TKaDataObject* data = object->GetData();
    if (data->TestData("Variant index") == DT_WORD && method->GetVariant()) {
        const unsigned index = data->GetWord("Variant index");
        if (index == 0 || index == kNoVariantIndex)
            SetWordIfDiffers(data, "Variant index", method->GetVariant()->DecreeIndex);
    }
    setUsed(method);
    TKaDataObject* in = method->GetInputData();
    SetBoolIfDiffers(in, "IsFuture", future);
    SetBoolIfDiffers(in, "Is FullFuture", future);
}

void prepareComparisonObject(TKaObject* object)
{
    if (!object)
        return;
    TKaMethod* method = MethodOfVariantKind(object, kComparisonKind);
    if (!method)
        return;
    TKaDataObject* data = object->GetData();
    if (TKaMethodDesc* d = method->GetDescriptor()) {
        const unsigned index = data->GetWord("Variant index");
        const int position = d->IndexOfVariant(method->GetVariant());
        if ((index == 0 || index == kNoVariantIndex) && position >= 0)
            SetWordIfDiffers(data, "Variant index", static_cast<unsigned short>(position));
        if (d->AlwaysUsed)
            setUsed(method);
    }
    // "Použít v ocenění" of the page is the object's flag; the method is
    // priced as it says.
    if (!(method->GetDescriptor() && method->GetDescriptor()->AlwaysUsed)) {
        const unsigned char used = data->GetBool("Is used") ? 1 : 0;
        if (method->Used != used)
            method->Used = used;
    }
    SetBoolIfDiffers(method->GetInputData(), "IsFuture", false);
}

// The objects the estimate values with: the cost object of each state its
// pages value (a compound lists its buildings, a group of buildings by their
// deeds, land has none) and the comparison object. The comparison is the
// valuer's: its object is made unused, and it counts once the valuer adds a
// comparable or ticks "Použít v ocenění".
// An estimate of one title deed holds that deed from its start, empty until
// the valuer fills it: what checks it and what the XML sends find the deed
// whether or not its page has been shown.
void neededObjects(TKaReview* review)
{
    TKaDataObject* estimate = review->GetReviewData();
    if (!estimate->GetByte("Multi LV") && !review->GetPartCount())
        review->AddPart();
    const unsigned group = estimate->GetWord("Typ nemovitosti") / 10u;
    const unsigned kind = estimate->GetDword("Typ stavby") & 0xFFFFu;
    const bool land = group == 13 || group == 14;
    if (!land && group != 6 && group != 15)
        prepareCostObject(neededObject(review, false, "SG_OBJEKTY", true), false);
    if (!land && group != 6 && (kind == 4 || kind == 5))
        prepareCostObject(neededObject(review, true, "SG_OBJEKTY", true), true);
    prepareComparisonObject(neededObject(review, false, "SG_POROVNANI", false));
}

// What follows from the property type: the XML's codes of the kind of
// property, the state of land (its future state, no flood insurance), each
// cost input's copy of the type and the house type's name.
void typeCodes(TKaReview* review)
{
    TKaDataObject* estimate = review->GetReviewData();
    const unsigned type = estimate->GetWord("Typ nemovitosti");
    const unsigned group = type / 10u;
    if (const char* detail = QZPropertyDetailCode(type)) {
        char code[8];
        std::snprintf(code, sizeof code, "%02u", group % 100u);
        SetDwordIfDiffers(estimate, "Typ nemovitosti NemzKey", static_cast<std::uint32_t>(kPropertyTypeNemzKey));
        SetStringIfDiffers(estimate, "Typ nemovitosti NemzP1", code);
        SetDwordIfDiffers(estimate, "Typ nemovitosti NemdKey", static_cast<std::uint32_t>(kPropertyTypeNemdKey));
        SetStringIfDiffers(estimate, "Typ nemovitosti NemdP1", detail);
    }
    if (group == 13 || group == 14) {
        SetDwordIfDiffers(estimate, "Typ stavby", 4);
        // Land is not insured against floods: no recommendation either way.
        SetByteIfDiffers(estimate, "Místopis a rizika.Pojištění proti povodni", 0);
    }
    // The income records of the two states.
    SetByteIfDiffers(estimate, "Výnosová metoda.Stav", 0);
    SetByteIfDiffers(estimate, "Výnosová metoda F.Stav", 1);
    forEachObject(estimate, [type](TKaObject* object) {
        if (TKaMethod* method = MethodOfVariantKind(object, kCostKind)) {
            TKaDataObject* in = method->GetInputData();
            SetDwordIfDiffers(in, "Typ_oceneni", type);
            ApplyHouseTypeText(in);
        }
    });
}

// The totals of what the valuer lists: each building's floors (in the mode
// of the property type), each flat's rooms, the front gardens, the averages
// of a building's comparables, the units' prices and the units table's
// totals.
void totals(TKaReview* review)
{
    TKaDataObject* estimate = review->GetReviewData();
    const unsigned type = estimate->GetWord("Typ nemovitosti");
    const int mode = vecnaedits::FloorTotalsMode(type);
    const bool flat = QZValuedAsUnit(type);
    forEachObject(estimate, [mode, flat](TKaObject* object) {
        TKaMethod* method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
        TKaDataClassObject* in = method ? method->GetInputData() : nullptr;
        if (!in || in->GetDataClass() != &DC_VECNA_THU)
            return;
        if (mode != 4)
            vecnaedits::ComputeFloorTotals(in, mode);
        if (flat)
            roomareas::ComputeFlatTotals(in);
        roomareas::ComputeFrontGarden(in);
        vecnaedits::ComputeComparableAverages(in);
    });
    if (estimate->TestData("Tabulka jednotek") != DT_DATA_OBJECT)
        return;
    TKaDataObject* table = estimate->GetDataObject("Tabulka jednotek");
    for (const char* units : {"Jednotky", "Jednotky B"}) {
        TKaList* rows = table && table->TestData(units) == DT_LIST ? table->GetList(units) : nullptr;
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i) {
            // A unit listed with its rooms has their areas; one without
            // keeps the area and the price it was given. Its counted area is
            // priced in whole crowns down, and the unit with its garage and
            // front garden, unless the valuer typed its price on the list.
            auto* unit = dynamic_cast<TKaDataObject*>(rows->GetItem(i));
            roomareas::ComputeFrontGarden(unit);
            TKaList* rooms = unit && unit->TestData("Jednotky") == DT_LIST ? unit->GetList("Jednotky") : nullptr;
            if (!rooms || rooms->GetSize() == 0)
                continue;
            roomareas::ComputeFlatTotals(unit);
            double area = 0.0;
            if (unit->GetBool("IsCenaJednotkyMan"))
                ComputeUnitAreaPrice(unit);
            else
                ComputeUnitPrice(unit, area);
        }
    }
    if (type <= 0xFF && IsMultiUnitType(static_cast<unsigned char>(type)) && estimate->GetBool("Is Přehled jednotek"))
        qzunits::ComputeUnitTotals(table);
}

// The wear of a record as the bank keeps it: the method of the valuer's
// choice on the bank's pages (DepreciationMethodInContext: the linear one
// capped at 85 %), its percentage from the ages and lives, a wear typed by
// hand as typed, each rounded once to the two decimals the bank's XML
// carries (DepreciationFigureInContext). The page, the building section and
// the recapitulation of the report and the XML all read this figure. A
// record whose figures give no percentage, and the analytic kind, keep the
// stored one.
void wearOfRecord(TKaDataObject* owner)
{
    if (!owner || owner->TestData("Opotrebeni") != DT_DATA_OBJECT)
        return;
    TKaDataObject* record = owner->GetDataObject("Opotrebeni");
    if (!record)
        return;
    const unsigned char choice = record->GetByte("Opotrebeni typ");
    if (!DepreciationHoldsPercent(choice, dcBankPages))
        return;
    const unsigned char method = DepreciationMethodInContext(choice, dcBankPages);
    SetByteIfDiffers(record, "Opotrebeni met", method);
    // The cubic rule reads the remaining life, which a record made without
    // it (an import, say) gets from its total life and age.
    if (method == dmCubic && record->GetWord("Dalsi zivotnost") == 0xFFFF) {
        const std::uint16_t age = record->GetWord("Stari"), total = record->GetWord("Celkova zivotnost");
        if (age != 0xFFFF && total != 0xFFFF && total >= age)
            record->SetWord("Dalsi zivotnost", static_cast<std::uint16_t>(total - age));
    }
    const double figure = DepreciationFigureOf(record, dcBankPages);
    if (!std::isnan(figure))
        SetDoubleIfDiffers(record, "Opotrebeni", figure);
}

// The wear of every cost object's building and of every unit of the units
// table.
void wear(TKaDataObject* estimate)
{
    forEachObject(estimate, [](TKaObject* object) {
        if (TKaMethod* method = MethodOfVariantKind(object, kCostKind))
            wearOfRecord(method->GetInputData());
    });
    TKaDataObject* table =
        estimate->TestData("Tabulka jednotek") == DT_DATA_OBJECT ? estimate->GetDataObject("Tabulka jednotek") : nullptr;
    for (const char* units : {"Jednotky", "Jednotky B"}) {
        TKaList* rows = table && table->TestData(units) == DT_LIST ? table->GetList(units) : nullptr;
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
            wearOfRecord(dynamic_cast<TKaDataObject*>(rows->GetItem(i)));
    }
}

// The values of the accessories of the land page ("Ocenění pozemku.
// Příslušenství"): one valued in its detail (kind 2) has the reproduction
// cost of its volume at its unit price, rounded to hundredths; every one
// its cost value from that cost and its wear, a wear not entered counting
// as none (not rounded).
void accessoryValues(TKaDataObject* estimate)
{
    TKaDataObject* land = estimate->TestData("Ocenění pozemku") == DT_DATA_OBJECT
                              ? estimate->GetDataObject("Ocenění pozemku")
                              : nullptr;
    TKaList* rows = land && land->TestData("Příslušenství") == DT_LIST ? land->GetList("Příslušenství") : nullptr;
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i) {
        TKaDataObject* row = methods::Row(rows, i);
        if (!row)
            continue;
        double cost = row->GetDouble("Reprodukční cena");
        if (row->GetDword("Typ") == 2) {
            const double quantity = row->GetDouble("Množství"), price = row->GetDouble("Jednotková cena");
            cost = std::isnan(quantity) || std::isnan(price) ? std::numeric_limits<double>::quiet_NaN()
                                                            : RoundToStepHundredth(quantity * price);
            SetDoubleIfDiffers(row, "Reprodukční cena", cost);
        }
        const double wear = row->GetDouble("Opotřebení");
        SetDoubleIfDiffers(row, "Věcná hodnota", (100.0 - (std::isnan(wear) ? 0.0 : wear)) * cost * 0.01);
    }
}

// The other structures of every cost object: each one's reproduction cost
// from its quantity and unit price, by its completion where the estimate
// values the current state of a building under construction ("Typ stavby"
// 2), and its cost value from its wear.
void otherStructures(TKaDataObject* estimate)
{
    const bool underConstruction = (estimate->GetDword("Typ stavby") & 0xFFFFu) == 2;
    forEachObject(estimate, [underConstruction](TKaObject* object) {
        TKaMethod* method = MethodOfVariantKind(object, kCostKind);
        TKaDataObject* in = method ? method->GetInputData() : nullptr;
        TKaList* rows = in && in->TestData("Ostatni stavby") == DT_LIST ? in->GetList("Ostatni stavby") : nullptr;
        const bool completion = underConstruction && in && !in->GetBool("Is FullFuture");
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
            vecnaedits::ComputeOtherStructure(methods::Row(rows, i), completion);
    });
}

// The completion of every inspection protocol computed from its
// constructions ("Rozestavěnost typ" 0, "Výpočtem"): their shares of their
// completions, rounded to a whole per cent. One the valuer estimated stays
// as entered, its decimals too.
void protocolCompletion(TKaDataObject* estimate)
{
    TKaList* protocols = estimate->TestData("Protokoly") == DT_LIST ? estimate->GetList("Protokoly") : nullptr;
    for (unsigned short i = 0; protocols && i < protocols->GetSize(); ++i)
        if (TKaDataObject* protocol = methods::Row(protocols, i); protocol && protocol->GetByte("Rozestavěnost typ") == 0)
            SetDoubleIfDiffers(protocol, "Rozestavěnost", ProtocolOverallCompletion(protocol));
}

void priceCostObjects(TKaDataObject* estimate)
{
    forEachObject(estimate, [](TKaObject* object) {
        if (object->IsOfGroup("SG_OBJEKTY")) {
            MethodPriceResult record;
            object->GetPrice(record);
        }
    });
}

}  // namespace

void ComputeEstimate(TKaReview* review)
{
    TKaDataClassObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return;
    neededObjects(review);
    typeCodes(review);
    DeriveLVUnitsInBuildingsWithoutNumber(review);
    RebuildAllFromLV(review);
    totals(review);
    wear(estimate);
    ComputeSupervisionCoefficient(review);
    otherStructures(estimate);
    accessoryValues(estimate);
    protocolCompletion(estimate);
    if (estimate->TestData("Podklady") == DT_DATA_OBJECT)
        qzpodklady::UpdateDocumentsSize(estimate->GetDataObject("Podklady"));
    // The comparison reads the areas the cost objects' prices settle.
    priceCostObjects(estimate);
    if (TKaObject* comparison = review->FindObjectBySection("SG_POROVNANI", false))
        if (TKaMethod* method = MethodOfVariantKind(comparison, kComparisonKind))
            PrepareComparisonInput(review, method->GetInputData());
    // A comparison that does not count gives the recapitulation no value.
    if (!IsComparisonCounted(review))
        if (TKaDataObject* recap = estimate->GetDataObject("Rekapitulace")) {
            SetDoubleIfDiffers(recap, "Porovnávací hodnota", kNoComparisonValue);
            SetDoubleIfDiffers(recap, "Porovnávací hodnota budoucí", kNoComparisonValue);
        }
    if (estimate->TestData("Rekapitulace") == DT_DATA_OBJECT)
        ComputeSentPurchase(estimate->GetDataObject("Rekapitulace"));
    RecalculateRecapitulation(review);
    ComputeEstimatePriceIndicators(review);
}
