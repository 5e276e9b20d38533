#include "bank/model/QZSentPurchase.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "platform/vcl/Streams.h"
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

const char* const kSettledFrom = "KCDoklady stav";
// What the values were settled from while they are stated by hand: no
// documents' state, so that unticking the box chooses anew.
const char* const kStatedByHand = "ručně";

// The documents as they stand: a digest of every document's stored bytes,
// so that any change of any document (or of their number or order) gives
// another text.
TKaString DocumentsState(TKaList* documents)
{
    std::uint64_t hash = 1469598103934665603ull;
    const auto add = [&hash](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    };
    unsigned n = 0;
    for (unsigned short i = 0; documents && i < documents->GetSize(); ++i) {
        auto* doc = dynamic_cast<TKaDataObject*>(documents->GetItem(i));
        if (!doc)
            continue;
        TMemoryStream bytes;
        doc->Write(&bytes);
        add(bytes.Memory(), static_cast<std::size_t>(bytes.Size()));
        add("|", 1);
        ++n;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%u:%016llx", n, static_cast<unsigned long long>(hash));
    return TKaString(text);
}

// Whether the estimate holds sent values (a kind, a date or a price other
// than the record's initial 0).
bool HasSentValues(TKaDataObject* recapitulation)
{
    const double price = recapitulation->GetDouble("KCCena");
    return !recapitulation->GetBookCode("KCDruhDokladu").IsEmpty() ||
           !recapitulation->GetString("KCDatum").IsEmpty() || (!std::isnan(price) && price != 0.0);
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
    // The values are chosen when the valuer changes the documents (or
    // unticks the box), not whenever the estimate computes: an estimate read
    // keeps the values it was saved with, which the valuer last saw and sent,
    // even where an older version chose another document, until the list is
    // edited. What the values were settled from is kept for the session.
    const bool manual = recapitulation->GetBool("IsKupniCenaMan");
    const TKaString state = manual ? TKaString(kStatedByHand) : DocumentsState(documents);
    const TKaString settled = recapitulation->GetString(kSettledFrom);
    SetStringIfDiffers(recapitulation, kSettledFrom, state);
    if (manual || state == settled)
        return;
    if (settled.IsEmpty() && HasSentValues(recapitulation))
        return;
    const QZSentPurchase sent = ChooseSentPurchase(documents);
    SetBookCodeIfDiffers(recapitulation, "KCDruhDokladu", sent.Kind);
    SetStringIfDiffers(recapitulation, "KCDatum", sent.Date);
    SetDoubleIfDiffers(recapitulation, "KCCena", sent.Price);
}
