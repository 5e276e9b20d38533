// The consistency check of a bank estimate.
#include "bank/model/QZConsistencyCheck.h"
#include "methods/MethodData.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupport.h"
#include "bank/model/VecnaEdits.h"
#include "model/Posudek.h"

namespace {

constexpr std::uint32_t kAttachmentLimit = 4194304u;  // 4 MB

TKaList* listOf(TKaDataObject* data, const char* name)
{
    return data && data->TestData(name) == DT_LIST ? data->GetList(name) : nullptr;
}

TKaDataObject* objectOf(TKaDataObject* data, const char* name)
{
    return data && data->TestData(name) == DT_DATA_OBJECT ? data->GetDataObject(name) : nullptr;
}

bool emptyRichText(TKaDataObject* data, const char* name)
{
    if (!data || data->TestData(name) != DT_RICH_TEXT)
        return true;
    TKaRichTextStorage* text = data->GetRichText(name);
    return !text || text->GetPlainText().Length() == 0;
}

// The four staircase kinds that may be used once, with the clause of their
// message.
struct StairKind {
    const char* Code;
    const char* Clause;
};
const StairKind kStairKinds[4] = {
    {"SCHODISTE",
     ", v seznamu podlaží může být typ prostoru schodiště-samostatné vnitřní uveden maximálně jednou a je použit "},
    {"SCHOD_OTEV", ", v seznamu podlaží může být typ prostoru schodiště - otevřené schodiště v místnosti uveden "
                   "maximálně jednou a je použit "},
    {"NSCHODISTE", ", v seznamu podlaží může být typ prostoru schodiště-samostatné vnitřní (nebytový prostor) "
                   "uveden maximálně jednou a je použit "},
    {"NSCHOD_OTE", ", v seznamu podlaží může být typ prostoru schodiště - otevřené schodiště v místnosti "
                   "(nebytový prostor) uveden maximálně jednou a je použit "},
};

// The room kind of a row: the room-kind table's entry whose key the row
// holds, as the room lists store it and the output view reads it; none when
// the row has no kind (0) or one the table does not know.
const BookCodeItem* roomKind(TKaDataObject* row)
{
    if (!row || row->TestData("Typ_vymery") != DT_BYTE)
        return nullptr;
    const unsigned char key = row->GetByte("Typ_vymery");
    if (key == 0)
        return nullptr;
    std::size_t at = 0;
    return FindBookCodeByValue(key, RoomKindsTable(), at);
}

void countStairs(const BookCodeItem* kind, int counts[4])
{
    if (!kind || !kind->P1)
        return;
    for (int k = 0; k < 4; ++k)
        if (std::strcmp(kind->P1, kStairKinds[k].Code) == 0)
            ++counts[k];
}

TKaString number(long long n) { return TKaString(std::to_string(n).c_str()); }

// A room whose area formula gives a negative number: an input error that
// would turn the sums negative.
bool negativeArea(TKaDataObject* room)
{
    return room && room->TestData("Plocha") == DT_EXPRESSION && room->GetExpression("Plocha").Evaluate() < 0.0;
}

// A wear the estimate could not work out: no record, or no figure (the
// figures its method needs are missing). The check asks for it, and no
// report prints such a building as unworn.
bool wearUnknown(TKaDataObject* data)
{
    TKaDataObject* wear = objectOf(data, "Opotrebeni");
    return !wear || std::isnan(wear->GetDouble("Opotrebeni"));
}

// The words that open a finding of a cost page: the page as the side bar
// names it ("Na záložce Stavba - stávající stav ").
TKaString onPage(const TKaString& page) { return TKaString("Na záložce ") + page + " "; }

// What the check says of a building's (or a unit's) wear it cannot work out,
// on the cost page the side bar names.
TKaString wearFinding(const TKaString& page)
{
    return onPage(page) + "musí být vyplněny údaje pro výpočet opotřebení.";
}

// The fields of the wear frame that a record of unknown wear leaves empty,
// as the frame names them for the method of the valuer's choice.
TKaString missingWearFields(TKaDataObject* data)
{
    TKaDataObject* wear = objectOf(data, "Opotrebeni");
    if (!wear)
        return TKaString("způsob výpočtu opotřebení");
    constexpr std::uint16_t none = 0xFFFF;
    const bool noAge = wear->GetWord("Stari") == none;
    const bool noTotal = wear->GetWord("Celkova zivotnost") == none;
    const bool noRemaining = wear->GetWord("Dalsi zivotnost") == none;
    TKaString fields;
    auto add = [&fields](const char* field) {
        if (!fields.IsEmpty())
            fields += " a ";
        fields += field;
    };
    // The kinds worked out from the age and a life: linear (0),
    // semi-quadratic (3), quadratic (4) and cubic (5), whose panel names the
    // total life the basic life; the one the valuer types (1).
    const unsigned char kind = wear->GetByte("Opotrebeni typ");
    if (kind == 0 || (kind >= 3 && kind <= 5)) {
        if (noAge)
            add("„Stáří“ (nebo „Rok výstavby“)");
        if (noTotal && noRemaining)
            add(kind == 5 ? "„Základní životnost stavby“" : "„Celková životnost“ (nebo „Předpokládaná další životnost“)");
    } else if (kind == 1) {
        add("„Odhadnuté opotřebení“");
    }
    return fields.IsEmpty() ? TKaString("údaje pro výpočet opotřebení") : fields;
}

// The six checks of a building's cost data (current or future state), on
// the cost page the side bar names.
void checkBuilding(TKaDataObject* data, int cls, const TKaString& page, TKaConsistList& list)
{
    auto add = [&](const char* rest, const char* at) { list.AddWarning(onPage(page) + rest, TKaString(at)); };
    TKaDataObject* additional = objectOf(data, "AdditionalQZ");
    if (cls == 1) {
        const double up = additional ? additional->GetDouble("UP celkem") : NAN;
        if (std::isnan(up) || std::fabs(up) < 0.05)
            add("musí být vyplněna započitatelná plocha (výčet místností).", "UP celkem");
        CheckFloorRoomRows(listOf(data, "Podlazi"), page, list);
    }
    // A building type the share tables have no row for and whose kind has
    // none either: its constructions' shares are 0 and have to be entered.
    // A note: shown, never stopping the output. (Shares taken from the
    // kind's first row are told on the cost page when the type is chosen,
    // not before every output.)
    auto note = [&](const char* rest, const char* at) {
        list.AddItem(ciInfo, onPage(page) + rest, TKaString(at));
    };
    if (vecnaedits::InputHasNoShareRow(data))
        note("nemá zvolený typ stavby ani jeho druh v tabulce podílů konstrukcí žádný řádek; podíly konstrukcí jsou "
            "nulové a je třeba je zadat.",
            "Typ");
    if (data->GetBool("IsGStani") && data->GetWord("Počet stání") == 0)
        add("musí být vyplněn počet garáží.", "Garáže");
    if (wearUnknown(data))
        list.AddWarning(wearFinding(page), TKaString("Opotrebeni"));
    if (!additional)
        return;
    const std::uint32_t kinds = additional->GetDword("Druh rekonstrukce");
    if (kinds != NaN_DWORD) {
        if ((kinds & 1u) && additional->GetDword("Rekonstrukce stavby") == 0)
            add("musí být vyplněn typ dílčí rekonstrukce.", "Opotrebeni");
        if ((kinds & 1u) && additional->GetDword("Dílčí rekonstrukce rok") == NaN_DWORD)
            add("musí být vyplněna položka Poslední dílčí rekonstrukce v roce.", "Opotrebeni");
        if ((kinds & 2u) && additional->GetDword("Rekonstrukce stavby rok") == NaN_DWORD)
            add("musí být vyplněna položka Poslední celková rekonstrukce v roce.", "Opotrebeni");
    }
}

// The wear and reconstruction checks of a unit's cost data, on the cost
// page the side bar names.
void checkUnitWear(TKaDataObject* data, const TKaString& page, TKaConsistList& list)
{
    auto add = [&](const char* rest) { list.AddWarning(onPage(page) + rest, TKaString("Opotrebeni")); };
    if (wearUnknown(data))
        list.AddWarning(wearFinding(page), TKaString("Opotrebeni"));
    TKaDataObject* additional = objectOf(data, "AdditionalQZ");
    if (!additional)
        return;
    const std::uint32_t building = additional->GetDword("Druh rekonstrukce");
    if (building != NaN_DWORD) {
        if ((building & 1u) && additional->GetDword("Rekonstrukce stavby") == 0)
            add("musí být vyplněn typ dílčí rekonstrukce stavby.");
        if ((building & 1u) && additional->GetDword("Dílčí rekonstrukce rok") == NaN_DWORD)
            add("musí být vyplněna v sekci budova položka Poslední dílčí rekonstrukce v roce.");
        if ((building & 2u) && additional->GetDword("Rekonstrukce stavby rok") == NaN_DWORD)
            add("musí být vyplněna v sekci budova položka Poslední rekonstrukce v roce.");
    }
    const std::uint32_t unit = additional->GetDword("Druh rekonstrukce J");
    if (unit != NaN_DWORD) {
        if ((unit & 1u) && additional->GetDword("Rekonstrukce jednotky") == 0)
            add("musí být vyplněn typ dílčí rekonstrukce jednotky.");
        if ((unit & 1u) && additional->GetDword("Dílčí rekonstrukce jednotky rok") == NaN_DWORD)
            add("musí být vyplněna v sekci jednotka položka Poslední dílčí rekonstrukce v roce.");
        if ((unit & 2u) && additional->GetDword("Rekonstrukce jednotky rok") == NaN_DWORD)
            add("musí být vyplněna v sekci jednotka položka Poslední rekonstrukce v roce.");
    }
}

struct RiskText {
    const char* Item;
    const char* Message;
};
const RiskText kRisks[13] = {
    {"Záplavová oblast popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Záplavová oblast."},
    {"Zánik stavby popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Zánik stavby."},
    {"Nedořešený přístup popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku přístupu a příjezdu."},
    {"Věcné břemeno popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Věcná břemena."},
    {"Evidence KN popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Evidence KN."},
    {"Hluk popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku hluku / vibrací."},
    {"Znecisteni popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku znečištění."},
    {"Prirodni rizika popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Ostatní přírodní rizika."},
    {"Socialni riziko popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Socialni riziko."},
    {"Cizi pozemek popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Stavba na cizím pozemku."},
    {"Ostatní omezení popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Ostatní omezení."},
    {"Předkupní právo popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Předkupní právo."},
    {"Ostatní FP omezení popis", "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Ostatní finanční / právní omezení."},
};

// The cost objects whose wear the estimate values: the building of a house
// or a building (classes 1 and 2), the unit of a flat or a non-residential
// unit (classes 4 and 5, not a set of units), each of the current state
// and, where the estimate values it, of the future state.
struct WornObject {
    TKaObject* object;
    TKaDataObject* data;
    bool future;
    bool unit;
};
std::vector<WornObject> wornObjects(TKaReview* review)
{
    std::vector<WornObject> objects;
    TKaDataClassObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return objects;
    const unsigned short type = estimate->GetWord("Typ nemovitosti");
    const int cls = QZPropertyClass(type);
    const bool building = cls == 1 || cls == 2;
    const bool unit = QZValuedAsUnit(type);
    if (!building && !unit)
        return objects;
    for (bool future : {false, true}) {
        if (future && !UsesFutureStateObjects(estimate))
            break;
        TKaObject* object = review->FindObjectBySection("SG_OBJEKTY", future);
        TKaMethod* method = object ? object->GetMethod(0) : nullptr;
        if (method)
            objects.push_back({object, &method->InputData, future, unit});
    }
    return objects;
}

}  // namespace

void CheckUnitAreaRows(TKaList* rows, const TKaString& place, TKaConsistList& list)
{
    int counts[4] = {0, 0, 0, 0};
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i) {
        TKaDataObject* row = methods::Row(rows, i);
        if (negativeArea(row))
            list.AddError(TKaString("Na kartě ") + place + " v seznamu ploch jednotky je na řádku " + number(i + 1) +
                              " záporná plocha.",
                          TKaString("Zapocitatelna plocha"));
        const BookCodeItem* kind = roomKind(row);
        if (!kind) {
            list.AddWarning(TKaString("Na kartě ") + place + " v seznamu ploch jednotky musí být na řádku " +
                                number(i + 1) + " vyplněna položka Typ plochy.",
                            TKaString("Zapocitatelna plocha"));
            continue;
        }
        countStairs(kind, counts);
    }
    for (int k = 0; k < 4; ++k)
        if (counts[k] > 1)
            list.AddWarning(TKaString("Na kartě ") + place + kStairKinds[k].Clause + number(counts[k]) + "-krát.",
                            TKaString("UP celkem"));
}

void CheckFloorRoomRows(TKaList* floors, const TKaString& place, TKaConsistList& list)
{
    int counts[4] = {0, 0, 0, 0};
    for (unsigned short f = 0; floors && f < floors->GetSize(); ++f) {
        TKaDataObject* floor = methods::Row(floors, f);
        if (!floor)
            continue;
        const TKaString name = floor->TestData("Nazev") == DT_STRING ? floor->GetString("Nazev") : TKaString();
        TKaList* rooms = listOf(floor, "Jednotky");
        for (unsigned short i = 0; rooms && i < rooms->GetSize(); ++i) {
            TKaDataObject* room = methods::Row(rooms, i);
            const BookCodeItem* kind = roomKind(room);
            if (!kind)
                list.AddWarning(TKaString("Na záložce ") + place + ", v seznamu podlaží u " + name + ", na řádku " +
                                    number(i + 1) + " ve výčtu místností musí být vyplněna položka Typ plochy.",
                                TKaString("UP celkem"));
            else
                countStairs(kind, counts);
            const bool hasArea = room && room->TestData("Plocha") == DT_EXPRESSION &&
                                 !std::isnan(room->GetExpression("Plocha").Evaluate());
            if (!hasArea)
                list.AddWarning(TKaString("Na záložce ") + place + ", v seznamu podlaží u " + name + ", na řádku " +
                                    number(i + 1) + " musí být vyplněna položka Plocha.",
                                TKaString("UP celkem"));
            else if (negativeArea(room))
                list.AddError(TKaString("Na záložce ") + place + ", v seznamu podlaží u " + name + ", na řádku " +
                                  number(i + 1) + " je záporná plocha.",
                              TKaString("UP celkem"));
        }
    }
    for (int k = 0; k < 4; ++k)
        if (counts[k] > 1)
            list.AddWarning(TKaString(k < 2 ? "Na záložce " : "Na kartě ") + place + kStairKinds[k].Clause +
                                number(counts[k]) + "-krát.",
                            TKaString("UP celkem"));
}

namespace {

// Notes naming what the options lack of the person the report names as the
// estimate's author: the outside valuer's name and address (page
// "Uživatel"), or the bank's technician. The report prints what is entered,
// so these are notes: shown, never stopping the output or the filing.
void noteValuerData(TKaConsistList& list)
{
    TKaDataObject* bank = QZOptionGroup(9);
    if (!bank)
        return;
    auto note = [&](const char* text, const char* at) { list.AddItem(ciInfo, TKaString(text), TKaString(at)); };
    if (!bank->GetBool("External")) {
        // Named where it is chosen: the options' card of the bank (named
        // after the building society in its brand), field "Technik banky".
        if (bank->GetString("Technik").Length() == 0)
            note(bank->GetDword("Brand") == 1
                     ? "V nastavení programu chybí jméno technika banky: zvolte jej v nabídce Volby > Nastavení > Lindra > "
                       "Technik banky."
                     : "V nastavení programu chybí jméno technika banky: zvolte jej v nabídce Volby > Nastavení > Quorvia > "
                       "Technik banky.",
                 "Technik");
        return;
    }
    TKaDataObject* expert = objectOf(QZOptionGroup(5), "Znalec");
    auto empty = [&](const char* item) { return !expert || expert->GetString(item).Length() == 0; };
    if (!expert || FormatPersonOrCompany(expert).Length() == 0)
        note("V nastavení programu chybí jméno odhadce.", "Znalec");
    if (empty("Ulice") && empty("CP") && empty("CO"))
        note("V nastavení programu chybí adresa odhadce (ulice).", "Znalec.Ulice");
    if (empty("Mesto"))
        note("V nastavení programu chybí adresa odhadce (obec).", "Znalec.Mesto");
    if (empty("PSC"))
        note("V nastavení programu chybí adresa odhadce (PSČ).", "Znalec.PSC");
}

}  // namespace

int CheckQZReviewConsistency(TKaReview* review, TKaConsistList& list)
{
    if (!review)
        return 0;
    TKaDataClassObject* estimate = review->GetReviewData();
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return 0;
    const unsigned short type = estimate->GetWord("Typ nemovitosti");
    const int cls = QZPropertyClass(type);

    // 1. Title deeds verified.
    if (!estimate->GetBool("IsValidated"))
        list.AddWarning(kQZNotVerifiedFinding, "LV");
    // 2. Order identification.
    const bool quorvia = estimate->GetDword("Metodika") == QZ_METHODOLOGY_QUORVIA;
    const bool noWorkflow = estimate->GetString("ID Workflow").Length() == 0;
    if (estimate->GetByte("Typ odhadu") == 0) {
        if (quorvia && noWorkflow)
            list.AddWarning("Na záložce Titulní strana musí být vyplněna položka Hash Id workflow.", "ID Workflow");
        TKaDataObject* supervision = objectOf(estimate, "Supervize");
        if (supervision && supervision->GetString("Číslo supervize").Length() == 0)
            list.AddWarning("Na záložce Supervize musí být vyplněno číslo supervize.", "Supervize.Číslo supervize");
    } else if (quorvia) {
        if (estimate->GetBool("INEX")) {
            if (noWorkflow)
                list.AddWarning("Na záložce Titulní strana musí být vyplněna položka Identifikátor zakázky.",
                                "ID Workflow");
        } else {
            const TKaString branch = estimate->GetBookCode("Pobočka");
            if ((branch.Length() == 0 || branch == TKaString("PXXX")) && noWorkflow)
                list.AddWarning("Na záložce Titulní strana musí být vyplněna pobočka Quorvia.", "Pobočka");
        }
    }
    // 3. The orderer.
    if (TKaDataObject* orderer = objectOf(estimate, "Objednatel")) {
        if (orderer->GetString("Jmeno").Length() == 0)
            list.AddWarning("Na záložce Titulní strana musí být vyplněno jméno objednatele.", "Objednatel.Jmeno");
        if (orderer->GetString("Prijmeni").Length() == 0)
            list.AddWarning("Na záložce Titulní strana musí být vyplněno příjmení objednatele.",
                            "Objednatel.Prijmeni");
    }
    // 4. Location and risks.
    if (TKaDataObject* risks = objectOf(estimate, "Místopis a rizika")) {
        if (cls != 7 && risks->GetByte("Pojištění proti povodni") == 0)
            list.AddWarning("Na záložce Místopis a rizika musí být vyplněna položka Pojištění proti povodni.",
                            "Pojištění proti povodni");
        const std::uint32_t bits = risks->GetDword("Druhy rizik");
        if (bits != NaN_DWORD)
            for (unsigned b = 0; b < 13; ++b)
                if ((bits >> b) & 1u && emptyRichText(risks, kRisks[b].Item))
                    list.AddWarning(kRisks[b].Message, kRisks[b].Item);
    }
    // 5. Buildings; 6. units (not a set of units).
    for (const WornObject& worn : wornObjects(review)) {
        TKaDataObject* data = worn.data;
        const TKaString page = QZCostPageName(estimate, worn.future);
        if (!worn.unit) {
            checkBuilding(data, cls, page, list);
            continue;
        }
        if (worn.future) {
            CheckUnitAreaRows(listOf(data, "Jednotky"), page, list);
            checkUnitWear(data, page, list);
            continue;
        }
        const double area = data->GetDouble("Zapocitatelna plocha");
        if (std::isnan(area) || std::fabs(area) < 0.05)
            list.AddWarning(onPage(page) + "musí být vyplněna započitatelná plocha (seznam podlahových ploch jednotky).",
                            TKaString("Zapocitatelna plocha"));
        if (cls == 4)
            CheckUnitAreaRows(listOf(data, "Jednotky"), page, list);
        TKaDataObject* additional = objectOf(data, "AdditionalQZ");
        if (additional && additional->GetByte("Podlaží") == 255)
            list.AddWarning(onPage(page) + "musí být vyplněno podlaží.", TKaString("Podlaží"));
        checkUnitWear(data, page, list);
    }
    // 7. Other structures that need a description.
    TKaList* others = listOf(objectOf(estimate, "Ocenění pozemku"), "Příslušenství");
    for (unsigned short i = 0; others && i < others->GetSize(); ++i) {
        TKaDataObject* row = methods::Row(others, i);
        if (!row)
            continue;
        const std::uint32_t code = row->GetDword("NázevCode");
        if ((code == 2 || code == 3 || code == 9) && row->GetString("Popis").Length() == 0)
            list.AddWarning(TKaString("Na kartě Pozemky v seznamu Ostatních staveb musí být na řádku ") +
                                number(i + 1) + " vyplněna položka Popis.",
                            TKaString("Příslušenství"));
    }
    // A parcel of a negative area: the recapitulation leaves it out.
    TKaList* parcels = listOf(objectOf(estimate, "Ocenění pozemku"), "Pozemky");
    for (unsigned short i = 0; parcels && i < parcels->GetSize(); ++i) {
        TKaDataObject* row = methods::Row(parcels, i);
        if (row && row->GetDouble("Rozloha") < 0.0)
            list.AddError(TKaString("Na kartě Pozemky v seznamu pozemků je na řádku ") + number(i + 1) +
                              " záporná rozloha.",
                          TKaString("Pozemky"));
    }
    // 8. The usual price.
    if (TKaDataObject* recap = objectOf(estimate, "Rekapitulace")) {
        if (recap->GetBool("Is varianta stávající") && std::isnan(recap->GetDouble("Obvyklá cena stávající")))
            list.AddWarning("Na záložce Rekapitulace, obvyklá cena může být varianta obvyklé ceny stávající "
                            "vyplněna pouze v případě, že je uvedena Obvyklá cena stávající.",
                            "Obvyklá cena stávající");
        if (HasFutureState(estimate) && recap->GetBool("Is varianta budoucí") &&
            std::isnan(recap->GetDouble("Obvyklá cena budoucí")))
            list.AddWarning("Na záložce Rekapitulace, obvyklá cena může být varianta obvyklé ceny budoucí "
                            "vyplněna pouze v případě, že je uvedena Obvyklá cena budoucí.",
                            "Obvyklá cena budoucí");
        if (recap->GetBool("Posouzení nákladů") && recap->GetByte("Typ provádění stavby") == 0)
            list.AddWarning("Na záložce Rekapitulace, obvyklá cena musí být vyplněna v sekci Posouzení nákladů "
                            "položka Stavba prováděná.",
                            "Typ provádění stavby");
    }
    // 9. Attachments.
    if (TKaDataObject* documents = objectOf(estimate, "Podklady")) {
        const std::uint32_t size = documents->GetDword("Podklady size");
        if (size != NaN_DWORD && size > kAttachmentLimit)
            list.AddWarning("Na kartě Podklady a přílohy je zadáno více než 4 MB příloh. Odeberte některé přílohy "
                            "nebo zmenšete jejich velikost. V opačném případě může dojít k problémům při "
                            "odesílání odhadu na Vuvivir.",
                            "Podklady");
    }
    // 10. The valuer's own data, which the report prints as they are entered.
    noteValuerData(list);
    return 0;
}

TKaString QZUnknownWearText(TKaReview* review)
{
    TKaString text;
    for (const WornObject& worn : wornObjects(review)) {
        if (!wearUnknown(worn.data))
            continue;
        const TKaString name = worn.object->GetData()->GetString("Name");
        if (!text.IsEmpty())
            text += "\n";
        text += wearFinding(QZCostPageName(review->GetReviewData(), worn.future)) +
                (worn.unit ? " Opotřebení jednotky" : " Opotřebení stavby") +
                (name.IsEmpty() ? TKaString() : TKaString(" „") + name + "“") +
                " nelze určit: na této záložce v části Opotřebení doplňte " + missingWearFields(worn.data) + ".";
    }
    return text;
}
