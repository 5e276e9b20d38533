// The output view and the export record of an inspection protocol, and the
// identification key set.
#include "bank/model/QZProtocolView.h"

#include <cmath>
#include <limits>

#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZOutputViewSteps.h"
#include "bank/model/QZTitleDeeds.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"

using qzview::AppendNew;
using qzview::Emptied;
using qzview::JoinComma;
using qzview::kDwordNone;
using qzview::LexiconNames;
using qzview::LexiconNamesOf;
using qzview::Or0;
using qzview::Rows;
using qzview::Spares;
using qzview::Str;
using qzview::Sub;

namespace {

// The entry of a code book whose code text reads as the number.
TKaString numberedName(std::uint32_t code, const BookCodeItem* table)
{
    // The value for "no code" gives an empty name without a search. The table has no length; it
    // ends at the entry whose P1 is null.
    if (code == kDwordNone || !table)
        return TKaString();
    // Entries whose code text gives -1 are passed over before the cast, which would turn -1 into
    // 4294967295. The first match decides, even when it has no name.
    for (const BookCodeItem* e = table; e->P1; ++e)
        if (CodeBookCodeOf(e->P1) != -1 && static_cast<std::uint32_t>(CodeBookCodeOf(e->P1)) == code)
            return e->Name ? TKaString(e->Name) : TKaString();
    return TKaString();
}

// BuildProtocolOutputView calls this for both the units and the buildings of a deed, since the
// object it looks for may be recorded in either list.
bool holdsIndex(TKaDataObject* deed, const char* list, std::uint32_t index)
{
    for (TKaDataObject* row : Rows(deed, list))
        if (row->GetDword("Index") == index)
            return true;
    return false;
}

// Every title deed of the review, whatever "Multi LV" says.
std::vector<TKaDataObject*> allDeeds(TKaReview* review)
{
    // The deeds keep the order of the parts, so the front element used as a fallback is the deed
    // of the first part that exists.
    std::vector<TKaDataObject*> deeds;
    for (unsigned short i = 0; i < review->GetPartCount(); ++i)
        if (TKaPart* part = review->GetPart(i))
            deeds.push_back(part->GetData());
    return deeds;
}

}  // namespace

double ProtocolOverallCompletion(TKaDataObject* item)
{
    // BuildProtocolOutputView passes its item on unchecked, so a view without a protocol item
    // shows a completion of 0.
    if (!item)
        return 0.0;
    if (item->GetByte("Rozestavěnost typ") != 0)
        return RoundInt(Or0(item->GetDouble("Rozestavěnost")));
    // The shares are percentages, hence the final factor 0.01. Shares 80 and 20 with completions
    // 10.6 and 20 give 80 * 11 + 20 * 20 = 1280, so 12.8 and finally 13. Without the inner
    // rounding it would be 12.48 and 12, so the rounding must stay inside the loop.
    double sum = 0.0;
    for (TKaDataObject* row : Rows(item, "Konstrukce"))
        sum += Or0(row->GetDouble("Podíl")) * RoundInt(Or0(row->GetDouble("Rozestavěnost")));
    return RoundInt(sum * 0.01);
}

std::unique_ptr<TKaDataClassObject> BuildProtocolOutputView(TKaReview* review, TKaDataObject* protocolItem)
{
    if (!review)
        return nullptr;
    {
        // This view is built for its effect on the estimate and then thrown away; the caller owns
        // it and has to delete it. It must run before the estimate is read below, or the protocol
        // view would take values that are not yet completed.
        TKaDataObject* view = nullptr;
        BuildQZOutputView(review, &view);
        delete view;
    }
    auto view = std::make_unique<TKaDataClassObject>(&DC_QZ_PROTOKOL_V);
    TKaDataObject* est = review->GetReviewData();
    const unsigned type = est->GetWord("Typ nemovitosti");
    // Dropping the last digit gives the group, so types 100 to 119 set "Is Jednotka".
    // BuildProtocolExportData derives its group the same way.
    const unsigned group = type / 10;
    view->SetBool("Is Jednotka", group == 10 || group == 11);
    // The client has a name of their own in the estimate only when they are not the orderer;
    // otherwise the name is formatted from the orderer's record.
    view->SetString("Klient", est->GetBool("Klient neni objednatel") ? Str(est, "Jmeno klienta")
                                                                     : FormatPersonOrCompany(Sub(est, "Objednatel")));
    // Any value but 0 stands for an external valuer, whose name comes from option group 5; for 0
    // the technician comes from group 9.
    if (est->GetByte("Typ odhadu") != 0) {
        view->SetString("Vyhotovil txt", "externí odhadce");
        view->SetString("Odhadce", FormatPersonSortName(Sub(QZOptionGroup(5), "Znalec")));
    } else {
        view->SetString("Vyhotovil txt", "odborný technik banky");
        view->SetString("Odhadce", Str(QZOptionGroup(9), "Technik"));
    }
    const char* longText = QZPropertyTypeLongText(type);
    view->SetString("Předmět ocenění txt", longText ? longText : "");
    view->SetString("Typ ocenění txt", numberedName(est->GetDword("Typ stavby"), CodeBookTable(cbTypOceneni)));

    const std::vector<TKaDataObject*> deeds = allDeeds(review);
    // The location comes from one deed: the first that lists the current object's "IdStavbaLV"
    // among its units or buildings, or failing that the first deed of the review.
    TKaDataObject* deed = nullptr;
    if (TKaDataObject* current = review->FindObjectMethodData("SG_OBJEKTY", false)) {
        const std::uint32_t index = current->GetDword("IdStavbaLV");
        for (TKaDataObject* d : deeds)
            if (holdsIndex(d, "Jednotky", index) || holdsIndex(d, "Stavby", index)) {
                deed = d;
                break;
            }
    }
    if (!deed && !deeds.empty())
        deed = deeds.front();
    // Without a cadastral code nothing can be looked up, and the whole block is skipped, "ČO" and
    // "Ulice" included, so those items keep their initial state.
    if (deed && deed->GetDword("Kód KU") != kDwordNone) {
        const LexiconNames names = LexiconNamesOf(review, deed->GetDword("Kód KU"));
        view->SetString("Obec txt", names.Municipality);
        view->SetString("Okres txt", names.District);
        view->SetString("Kraj txt", names.Region);
        view->SetString("Katastrální území txt", names.CadastralArea);
        view->SetString("Typ obce txt", names.Status);
        view->SetString("ČO", Str(deed, "ČO"));
        view->SetString("Ulice", Str(deed, "Ulice"));
    }
    view->SetDouble("Celková rozestavěnost", ProtocolOverallCompletion(protocolItem));
    return view;
}

// The record starts as a copy of the protocol and is then overwritten item by item, mostly from
// the estimate. What no branch sets keeps the protocol's value.
std::unique_ptr<TKaDataClassObject> BuildProtocolExportData(TKaReview* review, TKaDataObject* protocolItem,
                                                            bool forSending)
{
    if (!review || !protocolItem)
        return nullptr;
    TKaDataObject* est = review->GetReviewData();
    auto e = std::make_unique<TKaDataClassObject>(&DC_QZ_PROTOKOL_ITEM_EXPORT);
    // Must come before all the settings below, since a later Assign would put the protocol's
    // values back over them.
    e->Assign(protocolItem);
    // No page enters the amount built into the house: a 0 is the default a
    // protocol stored before the item started empty carries, never the
    // valuer's figure, and is not sent (the bank would read it as nothing
    // of the credit built).
    if (e->GetDouble("Prostavěno") == 0.0)
        e->SetDouble("Prostavěno", std::numeric_limits<double>::quiet_NaN());

    TKaString client = Str(protocolItem, "Klientské číslo");
    // Only the first "/" counts, and the number is cut there; for "123456/7" that is position 6. A
    // number without a slash is passed on whole.
    for (std::uint32_t i = 0; i < client.Length(); ++i)
        if (client[i] == '/') {
            client.Cut(i);
            break;
        }
    e->SetString("Klientské číslo", client);

    // The copied protocol may already bring this object; it is created only when missing, so that
    // the dotted paths below have a parent to write into.
    if (!Sub(e.get(), "Version"))
        e->CreateDataObject("Version");
    const QZProgramVersion& v = QZProgramVersionSettings();
    e->SetDword("Version.Major", v.Major);
    e->SetDword("Version.Minor", v.Minor);
    e->SetDword("Version.Revision", v.Revision);
    e->SetDword("Version.Build", v.Build);

    // The e-mail list: the addresses between "," and ";", trimmed, as the
    // estimate splits them.
    TKaList* mails = Emptied(e.get(), "Emaily");
    // The addresses are read from the record itself, which holds the protocol's "Email" since the
    // Assign. The list was emptied first so that addresses copied with the protocol do not appear
    // twice.
    for (const TKaString& address : SplitEmailAddresses(Str(e.get(), "Email")))
        AppendNew(mails, &DC_QZ_EMAIL)->SetString("Email", address);

    const unsigned char kind = est->GetByte("Typ odhadu");
    const bool workflow = !Str(protocolItem, "ID Workflow").IsEmpty();
    // A test output, or an estimate of kind 1, is routed by whether the protocol has a workflow
    // ID. A real submission of any other kind takes choice 1 even without an ID.
    if (!forSending || kind == 1) {
        if (workflow) {
            e->SetDword("SmerovaniChoice", 1);
        } else {
            // Only this branch resets "SmerovaniWF" and fills "Pobočka P1"; the other two leave
            // both as the protocol had them.
            e->SetDword("SmerovaniChoice", 0);
            e->SetDword("SmerovaniWF", 0);
            e->SetString("Pobočka P1", Str(protocolItem, "Pobočka"));
        }
    } else {
        e->SetDword("SmerovaniChoice", 1);
    }
    e->SetDword("Metodika", est->GetDword("Metodika"));
    // The estimate's kind is recoded for the export: 0 becomes 3, anything else 2. The local
    // variable keeps the original value, which the author rule below still needs, so do not read
    // the kind back from the record.
    if (kind != 0) {
        e->SetByte("Typ odhadu", 2);
        e->SetByte("TypVystupu", 3);
        e->SetDword("TypDokladu", 310);
    } else {
        e->SetByte("Typ odhadu", 3);
        e->SetByte("TypVystupu", 4);
        e->SetDword("TypDokladu", 300);
    }
    TKaDataObject* user = QZOptionGroup(5);
    TKaDataObject* bank = QZOptionGroup(9);
    // A real submission goes by the bank group's "External" setting, a test output by the
    // estimate's kind, so the two may name different authors for the same protocol.
    const bool external = forSending ? (bank && bank->GetBool("External")) : kind != 0;
    // An external author is the translated "Os cislo" of the user group, an internal one the bank
    // group's "IdOdh". Without a bank group a submission counts as internal and gets kDwordNone.
    e->SetDword("Autor", external ? static_cast<std::uint32_t>(TranslateBookCode(Str(user, "Os cislo").c_str()))
                                  : (bank ? bank->GetDword("IdOdh") : kDwordNone));
    e->SetString("Vestora version", v.Text());
    e->SetWord("Typ nemovitosti", est->GetWord("Typ nemovitosti"));
    for (const char* item : {"Typ nemovitosti NemzKey", "Typ nemovitosti NemdKey"})
        e->SetDword(item, est->GetDword(item));
    for (const char* item : {"Typ nemovitosti NemzP1", "Typ nemovitosti NemdP1", "Číslo odhadu"})
        e->SetString(item, Str(est, item));

    // Unlike the output view, which looks through all deeds, the export takes the counted ones.
    // They supply the joined "LV" text of a submission and, in both modes, the location names.
    const std::vector<TKaDataObject*> deeds = CountedTitleDeeds(review);
    if (forSending) {
        TKaString lv;
        for (TKaDataObject* d : deeds)
            JoinComma(lv, Str(d, "Název"));
        e->SetString("LV", lv);
    } else {
        e->SetString("LV", Str(est, "LV"));
    }

    const unsigned group = est->GetWord("Typ nemovitosti") / 10;
    TKaDataObject* building = nullptr;
    // For types 130 to 149 building stays null, so the storey and flat counts are not set below
    // and a submission has an empty house number.
    if (group != 13 && group != 14) {
        const std::uint32_t stav = est->GetDword("Typ stavby");
        building = review->FindObjectMethodData("SG_OBJEKTY", stav == 4 || stav == 5);
    }
    if (forSending) {
        // Cleared first so that a submission without a building, or with one that cannot be found,
        // sends an empty number rather than the protocol's.
        e->SetString("ČP", "");
        if (building) {
            std::uint32_t index = building->GetDword("IdStavbaLV");
            TKaString error;
            // For types 100 to 119 the object's index denotes a unit, not a building, so the unit
            // is looked up first and its "StavbaIdx" leads to the building that has the house
            // number. The error text is not used here.
            if (group == 10 || group == 11) {
                TKaDataObject* unit = FindLVUnit(review, index, error);
                index = unit ? unit->GetDword("StavbaIdx") : kDwordNone;
            }
            if (TKaDataObject* b = FindLVBuilding(review, index, error))
                e->SetString("ČP", LVBuildingHouseNumberText(review, b));
        }
    } else {
        // An estimate stored by an earlier version may hold the kind of a
        // building under construction where its number goes.
        const TKaString number = Str(est, "ČP");
        e->SetString("ČP", IsLVUnfinishedBuildingText(number) ? TKaString() : number);
    }
    e->SetString("Ulice", Str(est, "Ulice"));
    // Copied only if the record already has this object; unlike "Objednatel" below, it is not
    // created when missing.
    if (TKaDataObject* pc = Sub(e.get(), "Parcelní číslo"))
        pc->Assign(Sub(est, "Parcelní číslo"));
    // The names come from the first counted deed. When the lookup is not valid, the four items are
    // left as they are instead of being emptied.
    if (!deeds.empty()) {
        const LexiconNames names = LexiconNamesOf(review, deeds.front()->GetDword("Kód KU"));
        if (names.Valid) {
            e->SetString("Obec txt", names.Municipality);
            e->SetString("Okres txt", names.District);
            e->SetString("Kraj txt", names.Region);
            e->SetString("Katastrální území txt", names.CadastralArea);
        }
    }
    // Applies to test outputs as well: building was found before the two modes parted.
    if (building) {
        e->SetWord("Počet PP podlaží", building->GetWord("AdditionalQZ.Počet PP podlaží"));
        e->SetWord("Počet NP podlaží", building->GetWord("AdditionalQZ.Počet NP podlaží"));
        e->SetDword("Počet bytových jednotek", building->GetDword("AdditionalQZ.Počet bytových jednotek"));
    }
    if (!Sub(e.get(), "Objednatel"))
        e->CreateDataObject("Objednatel");
    if (TKaDataObject* orderer = Sub(e.get(), "Objednatel"))
        orderer->Assign(Sub(est, "Objednatel"));
    // Spares belongs to qzview and outlives this call. It is emptied once the record is complete;
    // the early return at the top leaves it as it was.
    Spares().clear();
    return e;
}

// With A=1 and B=2 the text is "(A=1,B=2)". With A=1, B empty and C=3 it is "(A=1" and C is not
// reached. A true answer therefore does not prove that the key was stored.
bool RegisterIdentificationKey(QZIdentificationKeySet& keys, const QZIdentificationKey& key, std::string& text)
{
    std::string built(1, '(');
    bool first = true;
    for (const auto& [name, value] : key) {
        // An incomplete key cannot identify anything, so it is never reported as a duplicate: two
        // deeds with the same incomplete key both get true.
        if (value.empty()) {
            text.swap(built);
            return true;
        }
        if (!first)
            built.push_back(',');
        built.append(name);
        built.push_back('=');
        built.append(value);
        first = false;
    }
    built.push_back(')');
    // The text is handed over before the insertion, so the caller also has it when the key turns
    // out to be a duplicate and can show it. A key without entries gives "()" and is stored like
    // any other.
    text.swap(built);
    return keys.insert(key).second;
}
