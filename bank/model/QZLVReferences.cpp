// What names a title-deed item outside the deeds, set aside and given back.
#include "bank/model/QZLVReferences.h"

#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "model/Posudek.h"

namespace {

// The estimate's lists whose rows copy a deed item, by its "Index", and the
// page that shows each.
struct RowList {
    const char* Path;
    const char* Page;
};
constexpr RowList kRowLists[] = {
    {"Ocenění pozemku.Pozemky", "Pozemky, příslušenství"},
    {"Ocenění pozemku.Příslušenství", "Pozemky, příslušenství"},
    {"Tabulka jednotek.Jednotky", "Přehled jednotek"},
    {"Tabulka jednotek.Jednotky B", "Přehled jednotek"},
};

// Answers null unless the path exists and holds a list, so GetList is asked for nothing else. The
// callers take null as a list without rows and pass over it.
TKaList* listAt(TKaDataObject* data, const char* path)
{
    return data && data->TestData(path) == DT_LIST ? data->GetList(path) : nullptr;
}

TKaDataObject* rowAt(TKaList* list, unsigned short i) { return dynamic_cast<TKaDataObject*>(list->GetItem(i)); }

// Compares bare "Index" numbers across the three lists of each deed, so buildings, parcels and
// units are taken as sharing one numbering. Whether the item is marked as used plays no part.
bool itemOnDeeds(TKaReview* review, std::uint32_t index)
{
    for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
        TKaDataObject* deed = review->GetPart(p) ? review->GetPart(p)->GetData() : nullptr;
        bool found = false;
        for (const char* list : {"Stavby", "Pozemky", "Jednotky"})
            EachLVItem(deed, list, [&](TKaDataObject* item) { found = found || item->GetDword("Index") == index; });
        if (found)
            return true;
    }
    return false;
}

}  // namespace

// The review must not be null, as it is dereferenced at once; the callers here test it first. fn
// gets places, not running counts of matches, so they can be compared later with the ones set
// aside.
void EachLVValuer(TKaReview* review, const std::function<void(bool, unsigned short, unsigned short, TKaObject*,
                                                              TKaDataObject*)>& fn)
{
    TKaDataObject* estimate = review->GetReviewData();
    for (const bool future : {false, true}) {
        const char* name = future ? "ObjectsF" : "Objects";
        TKaList* objects = estimate->TestData(name) == DT_BUNDLE ? estimate->GetBundle(name) : nullptr;
        for (unsigned short i = 0; objects && i < objects->GetSize(); ++i) {
            auto* object = dynamic_cast<TKaObject*>(objects->GetItem(i));
            // A skipped object still uses up its number: with a foreign object at 0, the first
            // cost object is reported as 1.
            if (!object || !object->IsOfGroup("SG_OBJEKTY"))
                continue;
            for (unsigned short m = 0; m < object->GetMethodCount(); ++m) {
                TKaMethod* method = object->GetMethod(m);
                TKaDataObject* in = method ? &method->InputData : nullptr;
                if (in && in->TestData("IdStavbaLV") == DT_DWORD)
                    fn(future, i, m, object, in);
            }
        }
    }
}

namespace {

// Only reads the estimate, so it serves both the plain question and the setting aside. With
// everyRow the rows of other deed items are copied too, marked as not Own.
QZLVReferences referencesOf(TKaReview* review, std::uint32_t index, bool everyRow)
{
    QZLVReferences refs;
    // Set before the null test, so even without a review the answer names its item; Estimate then
    // keeps its default 0.
    refs.Index = index;
    if (!review)
        return refs;
    refs.Estimate = review->Serial;
    TKaDataObject* estimate = review->GetReviewData();
    // A link counts whichever end names the item, since the index alone does not tell a building
    // from a parcel.
    if (TKaList* links = listAt(estimate, "Vazby"))
        for (unsigned short i = 0; i < links->GetSize(); ++i)
            if (TKaDataObject* link = rowAt(links, i);
                link && (link->GetDword("IdxStavba") == index || link->GetDword("IdxParcela") == index))
                refs.Links.push_back({link->GetDword("IdxStavba"), link->GetDword("IdxParcela")});
    EachLVValuer(review, [&](bool future, unsigned short o, unsigned short m, TKaObject* object, TKaDataObject* in) {
        if (in->GetDword("IdStavbaLV") == index)
            refs.Valuers.push_back({future, o, m, object->Serial});
    });
    for (const RowList& l : kRowLists)
        if (TKaList* rows = listAt(estimate, l.Path))
            for (unsigned short i = 0; i < rows->GetSize(); ++i) {
                auto* row = dynamic_cast<TKaDataClassObject*>(rows->GetItem(i));
                if (!row || row->TestData("Index") != DT_DWORD)
                    continue;
                const std::uint32_t of = row->GetDword("Index");
                // For index 7 and rows numbered 7, 9 and 0xFFFFFFFF, only 7 is taken without
                // everyRow, and 7 and 9 with it. The last has no deed item behind it, so it could
                // not be matched again later.
                if (of != index && (!everyRow || of == 0xFFFFFFFFu))
                    continue;
                // The copy is made in the row's own data class and belongs to the references, so
                // it outlives the row when a rebuild drops it. Copies of the references share it.
                std::shared_ptr<TKaDataObject> copy(TKaDataClassObject::CreateDCO(row->GetDataClass()));
                copy->Assign(row);
                refs.Rows.push_back({l.Path, copy, of == index, i});
            }
    return refs;
}

}  // namespace

QZLVReferences LVReferencesOf(TKaReview* review, std::uint32_t index) { return referencesOf(review, index, false); }

QZLVReferences SetAsideLVReferences(TKaReview* review, std::uint32_t index)
{
    // Must come before the unlinking, which takes out the very links that are gathered here.
    QZLVReferences refs = referencesOf(review, index, true);
    if (review) {
        // Both calls are made because the index does not say whether it belongs to a building or a
        // parcel.
        UnlinkBuilding(review, index);
        UnlinkParcel(review, index);
    }
    return refs;
}

// Call it once the item is back on a deed. Links come first, then the objects' choices, then the
// rows; whatever no longer fits is passed over in silence and the rest still comes back.
void GiveBackLVReferences(TKaReview* review, const QZLVReferences& refs)
{
    // An unset index, another estimate or an item not on its deeds would tie the links and choices
    // to something that is not there.
    if (!review || refs.Index == 0xFFFFFFFFu || refs.Estimate != review->Serial || !itemOnDeeds(review, refs.Index))
        return;
    // A link comes back while its other end is on a deed and has not been
    // linked otherwise meanwhile (a parcel stands on one building).
    for (const QZLVReferences::Link& link : refs.Links) {
        // For the item 7, the link {7, 12} gives 12 and the link {3, 7} gives 3.
        const std::uint32_t other = link.Building == refs.Index ? link.Parcel : link.Building;
        if (!itemOnDeeds(review, other))
            continue;
        // The parcel at the other end may have got a building since; that newer link wins. The
        // value -1 stands for no building.
        if (link.Building == refs.Index && BuildingOfParcel(review, link.Parcel) != -1)
            continue;
        LinkParcelToBuilding(review, link.Building, link.Parcel, false);
    }
    // Place and Serial must both agree. An object that moved from place 1 to 0 after a deletion is
    // not found, and one newly made at place 1 is not mistaken for it. The choice found there now
    // is overwritten.
    EachLVValuer(review, [&](bool future, unsigned short o, unsigned short m, TKaObject* object, TKaDataObject* in) {
        for (const QZLVReferences::Valuer& v : refs.Valuers)
            if (v.Future == future && v.Object == o && v.Method == m && v.Serial == object->Serial)
                in->SetDword("IdStavbaLV", refs.Index);
    });
    TKaDataObject* estimate = review->GetReviewData();
    for (const QZLVReferences::Row& r : refs.Rows) {
        TKaList* rows = listAt(estimate, r.List.c_str());
        auto* kept = dynamic_cast<TKaDataClassObject*>(r.Data.get());
        if (!rows || !kept)
            continue;
        const std::uint32_t of = kept->GetDword("Index");
        bool there = false;
        for (unsigned short i = 0; i < rows->GetSize() && !there; ++i)
            if (TKaDataObject* row = rowAt(rows, i))
                there = row->GetDword("Index") == of;
        // A row with this number is already in the list, so it stays with its present values;
        // inserting the copy would double the item.
        if (there)
            continue;
        // Back in its place among the rows (the rows are kept in their
        // order, the earlier first), as the valuer had them.
        TKaDataClassObject* row = TKaDataClassObject::CreateDCO(kept->GetDataClass());
        // A fresh copy goes into the list, so the one in the references stays theirs.
        row->Assign(kept);
        // Works because the rows were gathered in ascending order. If rows 4, 5, 6 shrank to 6
        // alone, 4 goes to place 0 and then 5 to place 1, giving 4, 5, 6 again. A place beyond the
        // present end becomes 0xFFFF.
        rows->Insert(row, r.At < rows->GetSize() ? r.At : static_cast<unsigned short>(0xFFFF));
    }
}

// Names valuers first, then links, then rows. Valuers and the far ends of links are looked up in
// the estimate as it stands now, so one that is gone is left out or named only in general words.
TKaString LVReferencesText(TKaReview* review, const QZLVReferences& refs)
{
    TKaString text;
    const auto add = [&text](const TKaString& part) {
        if (!text.IsEmpty())
            text += ", ";
        text += part;
    };
    if (!review)
        return text;
    EachLVValuer(review, [&](bool future, unsigned short o, unsigned short m, TKaObject* object, TKaDataObject*) {
        for (const QZLVReferences::Valuer& v : refs.Valuers)
            if (v.Future == future && v.Object == o && v.Method == m && v.Serial == object->Serial) {
                TKaString name = object->GetData()->GetString("Name");
                TKaString part = future ? "oceňovaný objekt budoucího stavu" : "oceňovaný objekt";
                if (!name.IsEmpty()) {
                    part += " „";
                    part += name;
                    part += "“";
                }
                add(part);
                break;
            }
    });
    for (const QZLVReferences::Link& link : refs.Links) {
        // The item itself is known to the reader, so the words name the other end of the link.
        if (link.Building == refs.Index) {
            TKaDataObject* parcel = FindLVParcel(review, link.Parcel);
            add(parcel ? TKaString("vazba na pozemek ") + LVParcelNumberText(review, parcel) : TKaString("vazba na pozemek"));
        } else {
            TKaString ignored;
            TKaDataObject* building = FindLVBuilding(review, link.Building, ignored);
            add(building ? TKaString("vazba na stavbu ") + LVBuildingAddressText(review, building)
                         : TKaString("vazba na stavbu"));
        }
    }
    // The lists form the outer loop and the first own row ends the search, so a list is named once
    // however many rows it gave. Rows kept only for other items are left out.
    for (const RowList& l : kRowLists)
        for (const QZLVReferences::Row& r : refs.Rows)
            if (r.Own && r.List == l.Path) {
                add(TKaString("řádek na stránce „") + l.Page + "“ s tím, co je v něm zadáno");
                break;
            }
    return text;
}
