/*
 * Values a building by letting the objects nested in the rows of "Seznam" check and price
 * themselves and adding up their price records stage by stage. The check and the calculation walk
 * the same rows and attach a nested object to the method before using it. The check copies the
 * findings to the caller, while the calculation only turns them into a row status and leaves out
 * the parts with errors. The variants registered at program start point to these functions. The
 * descriptors, which say what variants a part may use, are built on demand and built again once
 * the catalogue's generation number has changed.
 */
#include "methods/Multistavba.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "methods/BudovyRamce.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/PriceIndex.h"
#include "methods/VariantTexts.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;

namespace {

// "NCena", "ZCena" and "Cena" are results: CalcMultiBuilding overwrites them in the input object,
// so they show the last calculation and not an entry of the user.
DataItem DC_MULTISTAVBA_items[] = {
    {"Seznam", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The report class has no items of its own, only the end mark.
DataItem DC_MULTISTAVBA_V_items[] = {
    METHODS_ITEMS_END,
};

// Adds a stage price only if it is finite. One NaN or infinity would otherwise spoil the whole
// sum: 100 and NaN gives 100 here, not NaN.
void addIfNumber(double& sum, double value)
{
    if (std::isfinite(value))
        sum += value;
}

}  // namespace

TKaDataClass DC_MULTISTAVBA("DC_MULTISTAVBA", 0, DC_MULTISTAVBA_items, 0, MultistavbaDefaults, nullptr, true);
TKaDataClass DC_MULTISTAVBA_V("DC_MULTISTAVBA_V", 0, DC_MULTISTAVBA_V_items, 0, nullptr, nullptr, true);

// Gives a new object its "KP" sub-object at once, so that it exists before anything is entered.
void MultistavbaDefaults(TKaDataClassObject* object) { object->CreateDataObject("KP"); }

// Lets the nested objects check themselves and passes their findings on through the list. The
// return value is 0 on each path, so a caller has to look at the list to learn of errors.
int CheckMultiBuilding(TKaMethod* method, TKaConsistList& list)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0;
    TNestedValuationGuard guard;
    // If the guard refuses entry, the parts are not checked and the list stays as it was.
    if (!guard.Enter())
        return 0;
    TKaList* parts = ListOf(input, "Seznam");
    for (unsigned short i = 0; i < RowCount(parts); ++i) {
        TKaDataObject* row = Row(parts, i);
        TKaObject* part = NestedObject(row);
        // A row without a nested object yields no finding and is passed over.
        if (!part)
            continue;
        AttachNestedObject(part, method);
        // A part's finding names the part: a building refused for one of
        // its parts says which one, wherever the finding is shown.
        TKaConsistList own;
        part->IsConsistent(own);
        const TKaString prefix = TKaString("Část ") + methods::ListedName(row, part ? part->GetData() : nullptr, i, "„", "“") + ": ";
        // The items are rebuilt field by field so that type, number and kind survive. The caller's
        // own message prefix comes before the part's name, and the reference gets only the
        // caller's reference prefix, without the part's name.
        for (const TKaConsistItem& item : own.Items)
            list.Items.emplace_back(item.Type, list.PrefixM + prefix + item.Message, list.Prefixr + item.Reference,
                                    item.Number, item.Kind);
    }
    return 0;
}

// Prices the parts method by method and adds their records into one record for the building.
// Without input it returns 0 and leaves the record untouched.
double CalcMultiBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    TKaDataObject* input = method ? method->GetInputData() : nullptr;
    if (!input)
        return 0.0;
    double nc = 0.0, zc = 0.0, c = 0.0;
    // The other stages a recapitulation lists: the price without KP, and
    // the prices before the wear deduction with and without KP.
    double withoutKP = 0.0, beforeWear = 0.0, beforeWearWithoutKP = 0.0;
    TNestedValuationGuard guard;
    TKaList* parts = ListOf(input, "Seznam");
    for (unsigned short i = 0; i < RowCount(parts); ++i) {
        TKaDataObject* row = Row(parts, i);
        TKaObject* part = NestedObject(row);
        // The guard is asked last, so it is entered only for a row that has a nested object. A row
        // skipped here keeps its earlier "Status" and "Cena".
        if (!row || !part || !guard.Enter())
            continue;
        AttachNestedObject(part, method);
        // These findings serve only to choose the status and are then dropped; CheckMultiBuilding
        // is what reports them.
        TKaConsistList scratch;
        part->IsConsistent(scratch);
        if (scratch.IsError()) {
            // The old price has to be cleared too, or the row would still show an amount that the
            // building's total no longer contains.
            row->SetInt8("Status", 0);
            row->SetDouble("Cena", 0.0);
            continue;
        }
        // A part with warnings is still priced and counts in the sums; only errors exclude it.
        row->SetInt8("Status", scratch.IsWarning() ? 1 : -1);
        double partPrice = 0.0;
        // A part may have several methods, and their prices add up: 100 and 50 put 150 into the
        // row's "Cena" and raise the building's total by 150.
        for (unsigned short k = 0; k < part->GetMethodCount(); ++k) {
            TKaMethod* m = part->GetMethod(k);
            if (!m)
                continue;
            // A fresh record for each method keeps the values of the previous one from being added
            // twice.
            MethodPriceResult partRecord;
            m->Calculate(partRecord);
            addIfNumber(nc, partRecord.TotalPriceWithoutKP);
            // The price before the adjustments is the part's base price
            // after the coefficients, not its unit price.
            addIfNumber(zc, partRecord.CoefficientPrice);
            addIfNumber(c, partRecord.TotalPrice);
            addIfNumber(withoutKP, partRecord.PriceWithoutKP);
            addIfNumber(beforeWear, partRecord.PriceBeforeDepreciation);
            addIfNumber(beforeWearWithoutKP, partRecord.PriceBeforeDepreciationWithoutKP);
            addIfNumber(partPrice, partRecord.TotalPrice);
        }
        row->SetDouble("Cena", partPrice);
    }
    // The building counts as one valued item, however many parts and methods went into it.
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPriceWithoutKP = nc;
    record.AdjustedBasePrice = zc;
    record.CoefficientPrice = zc;
    record.TotalPrice = c;
    // The building's price at every stage is the sum of its parts' prices at
    // that stage, so that each recapitulation lists it with what it holds.
    record.PriceWithoutKP = withoutKP;
    record.PriceBeforeDepreciation = beforeWear;
    record.PriceBeforeDepreciationWithoutKP = beforeWearWithoutKP;
    // The sums are also kept in the input object, beside the rows they were made from.
    input->SetDouble("NCena", nc);
    input->SetDouble("ZCena", zc);
    input->SetDouble("Cena", c);
    return c;
}

TFrame* CreateMultistavbaFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, BuildingFrameHooks().Multistavba);
}

// ---------------------------------------------------------------------------
// Variants and descriptors

namespace {

// Creates one variant per decree and building type: the type with several purposes begins at
// decree index 3, so ten decrees give 10 + 8 = 18 variants.
bool registerMultiVariants()
{
    for (int uses = 0; uses < 2; ++uses)
        for (unsigned char d = uses ? 3 : 1; d <= DECREE_COUNT; ++d) {
            // The texts are put into kept storage before the variant is created, because the
            // variant receives character pointers into these strings.
            TVariantTexts& s = KeptVariantTexts();
            const char* caption = uses ? "Stavba s víceúčelovým užitím" : "Stavba z více konstrukčních systémů";
            // The id is the caption and the decree's short number, such as "Stavba z více
            // konstrukčních systémů 178".
            s.id = std::string(caption) + " " + DecreeShortNumber(d);
            s.longCaption = std::string(uses ? "Ocenění staveb podle § 19 vyhl. MF " : "Ocenění staveb podle § 18 vyhl. MF ") +
                            DecreeNumberText(d) + " Sb.";
            KeepVariant(std::make_unique<TKaMVariant>(
                s.id.c_str(), uses ? KIND_MULTI_UZITI : KIND_MULTI_KONSTRUKCE, uses ? 23 : 22, caption,
                s.longCaption.c_str(), uses ? "Multistavba Uziti" : "Multistavba Konstrukce", d, &DC_MULTISTAVBA,
                &DC_MULTISTAVBA_V, CheckMultiBuilding, CreateMultistavbaFrame, CalcMultiBuilding));
        }
    return true;
}

// Exists only for its initializer, which registers the variants at program start. It must stay
// below the two data classes: objects of one source file are initialized in the order of their
// definition, and the variants take the addresses of both.
[[maybe_unused]] const bool g_multiVariantsRegistered = registerMultiVariants();

// The slot of a decree index d is d - 1. `generation` is the catalogue state for which the
// descriptors were built.
struct DescriptorSlots {
    bool built = false;
    unsigned generation = 0;
    std::string names[DECREE_COUNT];
    TKaMethodDesc* descs[DECREE_COUNT] = {};
};

// The local static is created at the first call, so the order in which source files are
// initialized does not matter.
DescriptorSlots& multiDescriptors()
{
    static DescriptorSlots slots;
    return slots;
}

// Id stems, not full ids: addVariants appends the decree's number, as in "Budova 178". They must
// match the ids of the registered variants letter for letter, accents and spaces included.
const char* const kAllDecrees[] = {"Budova",          "Hala",   "Ing stavba", "Domek",   "Chata",    "Vedlejsi stavba",
                                   "Garáž",           "Studna", "Uprava",     "Hrbitov", "Demolice", "Jina stavba"};
const char* const kFrom279[] = {"Byt v hale", "Byt v budově", "Byt domek", "Nebyt domek"};
const char* const kComparison540[] = {"PorovAdminByt", "PorovAdminGaraz"};
const char* const kComparison452[] = {"PorovAdminByt", "PorovAdminGaraz", "PorovAdminChata"};

// Takes the array by reference so that its length comes from its type and a stem can be added to a
// list without changing a count.
template <std::size_t N>
void addVariants(TKaMethodDesc* desc, const char* const (&stems)[N], const std::string& number)
{
    for (const char* stem : stems) {
        const std::string id = std::string(stem) + " " + number;
        desc->AddVariantById(id.c_str(), OwnVariantCaption(id));
    }
}

}  // namespace

void InitMultiBuildingModule()
{
    DescriptorSlots& s = multiDescriptors();
    // Cheap to call repeatedly: work is done only at the first call or after the generation has
    // moved on.
    if (s.built && s.generation == TKaRegReviewHierarchy::Generation())
        return;
    s.built = true;
    s.generation = TKaRegReviewHierarchy::Generation();
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
        const std::string n = DecreeShortNumber(d);
        // A reference into the slot, not a local string, because the descriptor is given a pointer
        // to the name's characters.
        std::string& name = s.names[d - 1];
        name = "Vyhl" + n + "Multi";
        auto* desc = new TKaMethodDesc(name.c_str(), "Administrativní cena - Multistavba");
        desc->Methodology = GetDecreeMethodology(d);
        desc->AlwaysUsed = 1;
        addVariants(desc, kAllDecrees, n);
        // The lists build on each other: 12 variants for decree indexes 1 and 2, 16 for 3 to 7, 18
        // for 8 and 19 from 9 on.
        if (d >= 3)
            addVariants(desc, kFrom279, n);
        if (d == 8)
            addVariants(desc, kComparison540, n);
        else if (d >= 9)
            addVariants(desc, kComparison452, n);
        s.descs[d - 1] = desc;
    }
}

TKaMethodDesc* MultiBuildingDesc(unsigned char decree)
{
    // Drops the flag bit, so 0x83 finds the same descriptor as 3.
    const unsigned d = decree & 0x7F;
    if (d < 1 || d > DECREE_COUNT)
        return nullptr;
    // Refreshes the descriptors before the lookup. A pointer obtained before a catalogue clear
    // should therefore be fetched again and not kept.
    InitMultiBuildingModule();
    return multiDescriptors().descs[d - 1];
}

TKaMethodDesc* MultiBuildingDesc178() { return MultiBuildingDesc(1); }
TKaMethodDesc* MultiBuildingDesc295() { return MultiBuildingDesc(2); }
TKaMethodDesc* MultiBuildingDesc279() { return MultiBuildingDesc(3); }
TKaMethodDesc* MultiBuildingDesc127() { return MultiBuildingDesc(4); }
TKaMethodDesc* MultiBuildingDesc173() { return MultiBuildingDesc(5); }
TKaMethodDesc* MultiBuildingDesc338() { return MultiBuildingDesc(6); }
TKaMethodDesc* MultiBuildingDesc325() { return MultiBuildingDesc(7); }
TKaMethodDesc* MultiBuildingDesc540() { return MultiBuildingDesc(8); }
TKaMethodDesc* MultiBuildingDesc452() { return MultiBuildingDesc(9); }
TKaMethodDesc* MultiBuildingDesc640() { return MultiBuildingDesc(10); }
