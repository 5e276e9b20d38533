// Title-deed look-ups and texts of the bank estimate.
#include "bank/model/QZTitleDeeds.h"

#include "Kalix/core/Kalist.h"
#include "bank/model/QZOdhad.h"
#include "model/Posudek.h"

namespace {

const LVCodeItem kBuildingKinds[] = {
    {2, "Budova s číslem popisným"},
    {1, "Budova s číslem evidenčním"},
    {0, "Budova bez čísla popisného nebo evidenčního"},
    {3, "Rozestavěná budova"},
    {0, nullptr},
};

TKaDataObject* findByIndex(TKaReview* review, const char* list, const char* indexItem, std::uint32_t index)
{
    for (TKaDataObject* deed : CountedTitleDeeds(review)) {
        TKaList* items = deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
        for (unsigned short i = 0; items && i < items->GetSize(); ++i) {
            auto* element = dynamic_cast<TKaDataObject*>(items->GetItem(i));
            if (element && element->GetDword(indexItem) == index)
                return element;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<TKaDataObject*> CountedTitleDeeds(TKaReview* review)
{
    std::vector<TKaDataObject*> deeds;
    if (!review)
        return deeds;
    const bool all = review->GetReviewData()->GetByte("Multi LV") != 0 &&
                     review->GetReviewData()->GetByte("Multi LV") != 255;
    for (unsigned short i = 0; i < review->GetPartCount(); ++i) {
        if (TKaPart* part = review->GetPart(i))
            deeds.push_back(part->GetData());
        if (!all && !deeds.empty())
            break;
    }
    return deeds;
}

TKaDataObject* FindLVParcel(TKaReview* review, std::uint32_t index)
{
    return findByIndex(review, "Pozemky", "Index", index);
}

TKaDataObject* FindLVBuilding(TKaReview* review, std::uint32_t index, TKaString& errorText)
{
    TKaDataObject* building = findByIndex(review, "Stavby", "Index", index);
    if (!building)
        errorText = "Stavba se zadanym indexem neexistuje";
    return building;
}

TKaDataObject* FindLVUnit(TKaReview* review, std::uint32_t index, TKaString& errorText)
{
    TKaDataObject* unit = findByIndex(review, "Jednotky", "Index", index);
    if (!unit)
        errorText = "Jednotka se zadaným indexem neexistuje";
    return unit;
}

TKaDataObject* FindLVUnitOfBuilding(TKaReview* review, std::uint32_t buildingIndex, TKaString& message)
{
    TKaDataObject* unit = findByIndex(review, "Jednotky", "StavbaIdx", buildingIndex);
    if (!unit)
        message = "Stavba nemá zadanou žádnou jednotku";
    return unit;
}

TKaString LVBuildingIdentText(TKaReview*, TKaDataObject* building)
{
    if (!building)
        return TKaString();
    if (building->GetByte("IsPomocnaIdent") == 0)
        return building->GetString("PomocnaIdent");
    if (building->GetDword("TypStavbyCode") == 3)
        return TKaString("rozestavěná stavba");
    return building->GetString("CPAll");
}

TKaString LVBuildingAddressText(TKaReview*, TKaDataObject* building)
{
    if (!building)
        return TKaString();
    TKaString text = building->GetString("CastObce");
    const TKaString number = building->GetString("CP");
    const std::uint32_t kind = building->GetDword("TypStavbyCode");
    if (!text.IsEmpty())
        text += ' ';
    if ((kind == 2 || kind == 1) && !number.IsEmpty()) {
        text += kind == 2 ? "č.p. " : "č.ev. ";
        text += number;
    } else {
        text += "bez čísla";
    }
    return text;
}

TKaString LVBuildingName(TKaReview* review, TKaDataObject* titleDeed)
{
    if (!titleDeed)
        return TKaString();
    if (review) {
        TKaDataObject* estimate = review->GetReviewData();
        const unsigned char multi = estimate->GetByte("Multi LV");
        if (PropertyKindOfType(estimate->GetWord("Typ nemovitosti")) == 1 && (multi == 0 || multi == 255))
            return titleDeed->GetString("LVStavba");
    }
    return titleDeed->GetString("Název");
}

TKaString LVParcelNumberText(TKaReview*, TKaDataObject* parcel)
{
    if (!parcel)
        return TKaString();
    TKaString text = parcel->GetString("PCKmen");
    for (const char* part : {"PCPoddeleni", "PCDil"}) {
        const TKaString value = parcel->GetString(part);
        if (!value.IsEmpty()) {
            text += "/";
            text += value;
        }
    }
    return text;
}

TKaString LVParcelNumbersOfBuilding(TKaReview* review, std::uint32_t buildingIndex)
{
    TKaString text;
    if (!review)
        return text;
    TKaList* links = review->GetReviewData()->GetList("Vazby");
    for (unsigned short i = 0; links && i < links->GetSize(); ++i) {
        auto* link = dynamic_cast<TKaDataObject*>(links->GetItem(i));
        if (!link || link->GetDword("IdxStavba") != buildingIndex)
            continue;
        TKaDataObject* parcel = FindLVParcel(review, link->GetDword("IdxParcela"));
        if (!parcel)
            continue;
        if (!text.IsEmpty())
            text += ", ";
        text += LVParcelNumberText(review, parcel);
    }
    return text;
}

void ResetLVValidation(TKaReview* review, int)
{
    if (!review)
        return;
    review->GetReviewData()->SetBool("IsValidated", false);
    for (unsigned short i = 0; i < review->GetPartCount(); ++i) {
        TKaPart* part = review->GetPart(i);
        if (!part)
            continue;
        TKaDataObject* deed = part->GetData();
        deed->SetBool("IsValidated", false);
        for (const char* list : {"Vlastnici", "Stavby", "Pozemky", "Jednotky"}) {
            TKaList* items = deed->GetList(list);
            for (unsigned short k = 0; items && k < items->GetSize(); ++k)
                if (auto* element = dynamic_cast<TKaDataObject*>(items->GetItem(k)))
                    element->SetBool("IsValidated", false);
        }
    }
}

const LVCodeItem* LVBuildingKindTable() { return kBuildingKinds; }

SelItem* SelItemsFromCodeTable(const LVCodeItem* table)
{
    std::size_t n = 0;
    for (const LVCodeItem* e = table; e && e->Text; ++e)
        ++n;
    auto* items = new SelItem[n + 1];
    for (std::size_t i = 0; i < n; ++i)
        items[i] = SelItem{table[i].Code, table[i].Text, nullptr, 0xFFFF};
    items[n] = SelItem{SEL_END, nullptr, nullptr, 0};
    return items;
}
