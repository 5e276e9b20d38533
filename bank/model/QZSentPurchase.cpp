#include "bank/model/QZSentPurchase.h"

#include <cmath>
#include <cstring>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZSupport.h"

namespace {

// The rank of a document kind: the listed kinds 0 to 5, any other 6.
int purchaseKindRank(const TKaString& kind)
{
    static const char* const kinds[] = {"KSKN", "KSN", "KSP", "BKSP", "BKSN", "SDEL"};
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(kind.c_str(), kinds[i]) == 0)
            return i;
    return 6;
}

// Whether date a lies before date b; `comparable` when both are dates.
bool purchaseDateEarlier(const TKaString& a, const TKaString& b, bool& comparable)
{
    TDateTime da = 0, db = 0;
    comparable = !a.IsEmpty() && !b.IsEmpty() && KaValidate::KaStrToDate(a.c_str(), da) &&
                 KaValidate::KaStrToDate(b.c_str(), db);
    return comparable && da < db;
}

double purchasePrice(TKaDataObject* doc)
{
    return doc->TestData("Cena") == DT_DOUBLE ? doc->GetDouble("Cena") : std::nan("");
}

}  // namespace

QZSentPurchase ChooseSentPurchase(TKaList* documents)
{
    QZSentPurchase chosen{"", "", std::nan("")};
    bool any = false;
    for (unsigned short i = 0; documents && i < documents->GetSize(); ++i) {
        auto* doc = dynamic_cast<TKaDataObject*>(documents->GetItem(i));
        if (!doc)
            continue;
        const QZSentPurchase d{doc->GetBookCode("Druh dokladu code"), doc->GetString("Datum"), purchasePrice(doc)};
        bool take = false;
        if (!any) {
            take = true;
        } else {
            const int rank = purchaseKindRank(d.Kind), chosenRank = purchaseKindRank(chosen.Kind);
            if (rank < chosenRank) {
                take = true;
            } else if (rank == chosenRank && rank == 6) {
                take = true;
            } else if (rank == chosenRank) {
                bool comparable = false;
                const bool earlier = purchaseDateEarlier(d.Date, chosen.Date, comparable);
                const bool lower = std::isnan(d.Price) || (!std::isnan(chosen.Price) && d.Price < chosen.Price);
                take = !earlier && !lower;
            }
        }
        if (take) {
            chosen = d;
            any = true;
        }
    }
    return chosen;
}

void ComputeSentPurchase(TKaDataObject* recapitulation)
{
    if (!recapitulation || recapitulation->TestData("Nabývací doklady") != DT_LIST)
        return;
    // Each document's kind as text, while the code book is there to name it.
    TKaList* documents = recapitulation->GetList("Nabývací doklady");
    if (const BookCodeItem* kinds = CodeBookTable(cbKupniCenaN))
        for (unsigned short i = 0; documents && i < documents->GetSize(); ++i)
            if (auto* doc = dynamic_cast<TKaDataObject*>(documents->GetItem(i)))
                SetStringIfDiffers(doc, "Druh dokladu",
                                   BookCodeNameByCodeText(doc->GetBookCode("Druh dokladu code").c_str(), kinds));
    if (recapitulation->GetBool("IsKupniCenaMan"))
        return;
    const QZSentPurchase sent = ChooseSentPurchase(recapitulation->GetList("Nabývací doklady"));
    SetBookCodeIfDiffers(recapitulation, "KCDruhDokladu", sent.Kind);
    SetStringIfDiffers(recapitulation, "KCDatum", sent.Date);
    SetDoubleIfDiffers(recapitulation, "KCCena", sent.Price);
}
