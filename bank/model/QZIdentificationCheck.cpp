// The identification checks of a bank estimate's XML submission.
#include "bank/model/QZIdentificationCheck.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "model/Posudek.h"

namespace {


// Shared by the whole program and not tied to one estimate. The checks read the flags without
// resetting them, so they keep their state from one run to the next until ClearUnitAreaFlags.
QZUnitAreaFlags g_unitAreaFlags;

// Copies by length and not up to the first zero character.
std::string S(const TKaString& s) { return std::string(s.c_str(), s.Length()); }

// A null record, a missing item and an item of another type all read as not set, so the checks
// need no tests of their own before reading. The type is tested before the getter is called.
std::uint32_t dw(TKaDataObject* o, const char* name)
{
    return o && o->TestData(name) == DT_DWORD ? o->GetDword(name) : NaN_DWORD;
}

// Here the empty text plays the part of "not set", and the checks below skip empty texts before
// comparing them.
std::string str(TKaDataObject* o, const char* name)
{
    return o && o->TestData(name) == DT_STRING ? S(o->GetString(name)) : std::string();
}

TKaList* identListOf(TKaDataObject* o, const char* name)
{
    return o && o->TestData(name) == DT_LIST ? o->GetList(name) : nullptr;
}

// The elements of a list, skipping empty slots.
std::vector<TKaDataObject*> rows(TKaDataObject* o, const char* name)
{
    // The pointers are borrowed from the list and stay in its order. A missing list gives an empty
    // vector, so callers can loop without a test.
    std::vector<TKaDataObject*> result;
    TKaList* list = identListOf(o, name);
    for (unsigned short i = 0; list && i < list->GetSize(); ++i)
        if (TKaBasic* item = list->GetItem(i))
            if (TKaDataObject* data = item->GetInternalData())
                result.push_back(data);
    return result;
}

// A Dword written as a signed decimal (not set reads -1).
std::string num(std::uint32_t v) { return std::to_string(static_cast<std::int32_t>(v)); }

// True when the value was met before; records it.
template <class T>
bool seen(std::set<T>& set, const T& value)
{
    // insert reports false in its second part when the value was already there. The first call
    // with 7 therefore answers false and the second one true.
    return !set.insert(value).second;
}

// The key text "(name=value,...)" of the parts, ordered by name.
std::string keyText(const std::map<std::string, std::string>& parts)
{
    // The map sorts by name, so equal parts give equal text however they were listed: entrance 12
    // and unit 5 read "(cislo jednotky=5,cislo vchodu=12)". The text serves both as the key for
    // comparison and as part of the warning.
    std::string text = "(";
    bool first = true;
    for (const auto& [name, value] : parts) {
        if (!first)
            text += ",";
        text += name + "=" + value;
        first = false;
    }
    return text + ")";
}

// The code-book entry of a code: the entry whose code text reads as the code
// (CodeBookCodeOf: "2" reads 2, "CP" its four characters). Code books read
// from files carry no numeric values of their own.
const BookCodeItem* entryOfNumber(std::uint32_t code, const BookCodeItem* table)
{
    // A code that is not set is refused first, since as a signed number it is -1, the same as a
    // code text that cannot be matched.
    if (code == NaN_DWORD || !table)
        return nullptr;
    // The table ends at the entry whose code text is null. The first entry that matches is
    // returned, so its address can stand for the code in the sets below.
    for (const BookCodeItem* e = table; e->P1; ++e)
        if (static_cast<std::uint32_t>(CodeBookCodeOf(e->P1)) == code && CodeBookCodeOf(e->P1) != -1)
            return e;
    return nullptr;
}

// Runs the checks over one estimate and collects the findings as warnings; the estimate itself is
// not changed. The rows and their indexes are gathered before the first check because the lists
// refer to each other, for example a parcel to its deed.
class Checker {
public:
    Checker(TKaDataObject* estimate, TKaConsistList& list) : estimate_(estimate), list_(list)
    {
        persons_ = rows(estimate, "Osoby");
        deeds_ = rows(estimate, "ListyVlastnictvi");
        parcels_ = rows(estimate, "Pozemky");
        buildings_ = rows(estimate, "Budovy");
        others_ = rows(estimate, "OstatniStavby");
        // The index sets answer "does this row exist" for references from other lists. Repeated
        // indexes collapse in them, so duplicates are looked for separately in the checks.
        for (TKaDataObject* p : persons_)
            personIdx_.insert(dw(p, "Idx"));
        for (TKaDataObject* d : deeds_)
            deedIdx_.insert(dw(d, "Idx"));
        for (TKaDataObject* p : parcels_)
            parcelIdx_.insert(dw(p, "Idx"));
    }

    // Persons has to come before Deeds, because it collects the joint owners that Deeds looks up.
    // For the rest the order just sets the order of the warnings.
    void Run()
    {
        ValuedBuilding();
        Persons();
        Deeds();
        Parcels();
        Buildings();
        Units();
        Others();
        ParcelCadastre();
        BuildingCadastre();
        OtherBuildings();
        OtherUnits();
        PersonIds();
        DeedIds();
        ParcelIds();
        UnitAreas();
    }

private:
    // A warning does not stop the run, so the valuer gets the findings of all checks at once. The
    // second text names the item concerned and is empty where a finding belongs to no single item.
    void warn(const std::string& text, const char* at) { list_.AddWarning(TKaString(text.c_str()), TKaString(at)); }

    // A building estimate (anything but a unit or land) sends its building's
    // figures (volume, areas, wear, layout) in the building the title deed
    // lists and the estimate values; with no such building the file would
    // carry the house's value and nothing it belongs to, so it is refused
    // with what to do.
    void ValuedBuilding()
    {
        const unsigned type = estimate_->GetWord("Typ nemovitosti");
        const unsigned group = type / 10u;
        // The not-set type is tested by itself: 65535 / 10 is 6553, which would pass as a building
        // group. Types such as 101 or 139 fall in the excluded groups 10 and 13. One entry in the
        // building list is enough to satisfy the check.
        if (type == 0xFFFFu || group == 10 || group == 11 || group == 13 || group == 14 || !buildings_.empty())
            return;
        warn("Na záložce Identifikace nemovitosti chybí stavba, kterou odhad oceňuje: přidejte ji na listu "
             "vlastnictví v sekci STAVBY řádkem „Přidat další stavbu ...“, zaškrtněte u ní Použít a ověřte ji v "
             "katastru nemovitostí (nebo v jejím detailu zaškrtněte Zadat údaje manuálně). Bez ní nelze údaje "
             "budovy odeslat.",
             "Budovy");
    }

    // 1. and 3.
    void Persons()
    {
        std::set<std::uint32_t> used;
        for (TKaDataObject* p : persons_) {
            const std::uint32_t idx = dw(p, "Idx");
            // A missing index is reported with the same text as a repeated one and shows as -1. It
            // is not recorded, so the set holds real indexes alone.
            if (idx == NaN_DWORD || seen(used, idx))
                warn("Daná osoba podle indexu se již nachází v seznamu osob hodnota=" + num(idx), "Idx");
            // A person of ownership type 2 names two other persons by index. They are just
            // collected here and checked in Deeds, once for all persons.
            if (dw(p, "TypVlastnictviCode") == 2) {
                joint_.insert(dw(p, "SJMIdx1"));
                joint_.insert(dw(p, "SJMIdx2"));
            }
        }
    }

    // 2. to 4.
    void Deeds()
    {
        for (TKaDataObject* d : deeds_) {
            // The set starts anew for each deed: the same owner may stand on several deeds, but
            // not twice on one.
            std::set<std::uint32_t> owners;
            for (TKaDataObject* o : rows(d, "Vlastnici")) {
                const std::uint32_t idx = dw(o, "Idx");
                // The tests do not exclude each other, so one owner without an index can bring
                // more than one warning.
                if (idx == NaN_DWORD)
                    warn("vlastnik ma spatny index(NAN)", "Idx");
                if (!personIdx_.count(idx))
                    warn("Osoba uvedena ve vlastnících podle indexu neexistuje v seznamu osob hodnota=" + num(idx),
                         "Idx");
                if (seen(owners, idx))
                    warn("Duplicitní výskyt vlastníků na LV podle indexu. hodnota=" + num(idx), "Idx");
            }
        }
        // One warning covers all missing joint owners, so the loop stops at the first it finds.
        for (std::uint32_t idx : joint_)
            if (!personIdx_.count(idx)) {
                warn("Některé osoby uvedené v SJM neexistují v seznamu osob", "Osoby");
                break;
            }
        std::set<std::uint32_t> used;
        for (TKaDataObject* d : deeds_) {
            const std::uint32_t idx = dw(d, "Idx");
            // Here a missing index is treated like a value: the first deed without one passes and
            // the second is reported with -1.
            if (seen(used, idx))
                warn("Dané LV podle indexu se již nachází v seznamu osob hodnota=" + num(idx), "Idx");
        }
    }

    // 5.
    void Parcels()
    {
        std::set<std::uint32_t> used;
        for (TKaDataObject* p : parcels_) {
            const std::uint32_t idx = dw(p, "Idx");
            if (seen(used, idx))
                warn("Daný identifikátor parcely již existuje v seznamu parcel hodnota=" + num(idx), "Idx");
            const std::uint32_t lv = dw(p, "IdxLV");
            // A parcel has to point to a deed of the estimate's own list, by the deed's index and
            // not by its name or cadastral id.
            if (!deedIdx_.count(lv))
                warn("Dané LV pozemku podle indexu neexistuje v seznamu použitých LV, hodnota=" + num(lv), "IdxLV");
        }
    }

    // 6.
    void Buildings()
    {
        for (TKaDataObject* b : buildings_) {
            for (TKaDataObject* ref : rows(b, "Pozemky")) {
                // The "Id" of a parcel reference is a number and is matched with the "Idx" of the
                // parcels. It is not the text "Id" that ParcelIds compares.
                const std::uint32_t id = dw(ref, "Id");
                if (!parcelIdx_.count(id))
                    warn("Daná parcela budovy podle indexu se nenachází v seznamu použitých parcel hodnota=" +
                             num(id),
                         "Pozemky");
            }
            // Part names have to be unique within one building; two buildings may both have a part
            // of the same name. Parts without a name are not compared.
            std::set<std::string> parts;
            for (TKaDataObject* part : rows(b, "CastiBudovy")) {
                const std::string name = str(part, "Název");
                if (!name.empty() && seen(parts, name))
                    warn("Daná část budovy podle čísla se již nachází v seznamu částí budov. hodnota=" + name,
                         "CastiBudovy");
            }
            const std::uint32_t lv = dw(b, "IdxLV");
            if (!deedIdx_.count(lv))
                warn("Dané LV budovy podle indexu neexistuje v seznamu použitých LV, hodnota=" + num(lv), "IdxLV");
        }
    }

    // 7.
    void Units()
    {
        // Units are checked for property classes 4 and 5 alone; for other estimates the unit lists
        // are not looked at.
        const int cls = QZPropertyClass(estimate_->GetWord("Typ nemovitosti"));
        if (cls != 4 && cls != 5)
            return;
        // These sets span all buildings, so a unit listed under two buildings is found as well.
        std::set<std::string> keys, ids;
        for (TKaDataObject* b : buildings_) {
            // A building whose type is not set reads as NaN_DWORD and is passed over together with
            // the other types.
            if (dw(b, "TypBudovy") != 0)
                continue;
            for (TKaDataObject* u : rows(b, "Jednotky")) {
                const std::uint32_t lv = dw(u, "IdxLV");
                if (!deedIdx_.count(lv))
                    warn("Dané LV jednotky podle indexu neexistuje v seznamu LV hodnota=" + num(lv), "IdxLV");
                const std::string entrance = str(u, "CisloStavby"), number = str(u, "CisloJednotky");
                // The key needs both parts. With one missing, two incomplete units would look
                // equal, so such a unit is compared by its cadastral id alone.
                if (!entrance.empty() && !number.empty()) {
                    const std::string key = keyText({{"cislo vchodu", entrance}, {"cislo jednotky", number}});
                    if (seen(keys, key))
                        warn("Daná jednotka podle vchodu a čísla se již nachází v seznamu použitých jednotek. "
                             "hodnoty=" +
                                 key,
                             "CisloJednotky");
                }
                const std::string id = str(u, "IdJedKN");
                if (!id.empty() && seen(ids, id))
                    warn("Daná jednotka podle ID se již nachází v seznamu použitých jednotek. hodnota=" + id,
                         "IdJedKN");
            }
        }
    }

    // 8.
    void Others()
    {
        for (TKaDataObject* o : others_) {
            for (TKaDataObject* ref : rows(o, "Pozemky")) {
                const std::uint32_t id = dw(ref, "Id");
                if (!parcelIdx_.count(id))
                    warn("Daná parcela ostatní stavby podle ID neexistuje v seznamu použitých parcel hodnota=" +
                             num(id),
                         "Pozemky");
            }
            // The deed is checked for kind 1; for the other kinds the parcels are the sole
            // references tested.
            if (dw(o, "DruhOstatniStavby") == 1) {
                const std::uint32_t lv = dw(o, "IdxLV");
                if (!deedIdx_.count(lv))
                    warn("Dané LV ostatní stavby podle indexu neexistuje v seznamu použitých LV hodnota=" + num(lv),
                         "IdxLV");
            }
        }
    }

    // 9.
    void ParcelCadastre()
    {
        std::set<std::string> ku, stem, sub, part, code;
        std::set<const BookCodeItem*> entries;
        const BookCodeItem* book = CodeBookTable(cbPozVeden);
        for (TKaDataObject* p : parcels_) {
            const BookCodeItem* entry = entryOfNumber(dw(p, "CislovaniCode"), book);
            const std::uint32_t kuCode = dw(p, "Kód KU");
            const std::string s = str(p, "PCKmen"), d = str(p, "PCPoddeleni"), c = str(p, "PCDil");
            // A parcel that lacks one of these values is left out completely: it is not reported
            // and adds nothing to the sets.
            if (!entry || kuCode == NaN_DWORD || s.empty() || d.empty() || c.empty())
                continue;
            // Every value goes into its set; the parcel is a repetition when
            // none of them was new.
            bool anyNew = false;
            // The |= calls seen on every line, whatever the result so far. A short-circuiting ||
            // would stop at the first new value, and the later sets would miss what this parcel
            // brings.
            anyNew |= !seen(ku, num(kuCode));
            anyNew |= !seen(stem, s);
            anyNew |= !seen(sub, d);
            anyNew |= !seen(part, c);
            anyNew |= !seen(entries, entry);
            anyNew |= !seen(code, std::string(entry->P1));
            if (!anyNew)
                warn("Daná identifikace pozemků není unikátní(PCKmen,Poddělení,Díl,Kód KÚ)  ", "Pozemky");
        }
    }

    // The id and the cadastral identification of buildings (10, 11).
    void buildingIds(const std::vector<TKaDataObject*>& items, const char* idText, const char* cadastreText)
    {
        // The sets live for one call, so the estimate's buildings and the other structures are
        // compared among themselves and not with each other.
        std::set<std::string> ids, codes, cps, parts;
        std::set<const BookCodeItem*> entries;
        const BookCodeItem* book = CodeBookTable(cbTypBudov);
        for (TKaDataObject* b : items) {
            const std::string id = str(b, "Id");
            // The id is tested before the cadastral values, so a building with incomplete values
            // is still compared by its id.
            if (!id.empty() && seen(ids, id))
                warn(std::string(idText) + id, "Id");
            const BookCodeItem* entry = entryOfNumber(dw(b, "TypStavbyCode"), book);
            const std::string cp = str(b, "CP");
            const std::uint32_t partCode = dw(b, "CastObceCode");
            // Without a known type, a house number and a municipality part there is nothing to
            // identify the building by, and it leaves no trace in the sets.
            if (!entry || cp.empty() || partCode == NaN_DWORD)
                continue;
            bool anyNew = false;
            anyNew |= !seen(entries, entry);
            anyNew |= !seen(codes, std::string(entry->P1));
            anyNew |= !seen(cps, cp);
            anyNew |= !seen(parts, num(partCode));
            if (!anyNew)
                warn(cadastreText, "");
        }
    }

    void BuildingCadastre()
    {
        buildingIds(buildings_, "Budova podle id se již nachází v seznamu budov  hodnota=",
                    "Daná budova identifikovaná podle katastrálních údajů(typ budovy,kod obce,číslo popisné) se již "
                    "nachází v seznamu nemovitostí");
    }

    void OtherBuildings()
    {
        std::vector<TKaDataObject*> structures;
        // Kind 1 marks the structures that carry a building's identification; the units, kind 3,
        // are handled in OtherUnits.
        for (TKaDataObject* o : others_)
            if (dw(o, "DruhOstatniStavby") == 1)
                structures.push_back(o);
        buildingIds(structures, "Ostatní stavba podle id se již nachází v seznamu budov  hodnota=",
                    "Daná ostatní stavba identifikovaná podle katastrálních údajů(typ budovy,kod obce,číslo "
                    "popisné) se již nachází v seznamu nemovitostí");
    }

    // 12.
    void OtherUnits()
    {
        std::set<std::string> keys, ids;
        for (TKaDataObject* o : others_) {
            if (dw(o, "DruhOstatniStavby") != 3)
                continue;
            const std::uint32_t type = dw(o, "TypStavbyCode"), part = dw(o, "CastObceCode");
            // A type or municipality part that is not set becomes a blank and so counts as filled
            // in: such units can still be compared with each other. An empty house, entrance or
            // unit number makes the key incomplete.
            const std::map<std::string, std::string> parts = {
                {"cislo popisne", str(o, "CP")},
                {"typ budovy", type == NaN_DWORD ? " " : num(type)},
                {"cast obce kod", part == NaN_DWORD ? " " : num(part)},
                {"cislo vchodu", str(o, "CisloStavby")},
                {"cislo jednotky", str(o, "CisloJednotky")},
            };
            bool complete = true;
            for (const auto& [name, value] : parts)
                complete = complete && !value.empty();
            if (complete) {
                // With the municipality part not set the key reads, for example, "(cast obce kod=
                // ,cislo jednotky=5,cislo popisne=12,cislo vchodu=1,typ budovy=2)".
                const std::string key = keyText(parts);
                if (seen(keys, key))
                    warn("Daná jednotka podle uvedených parametrů se již nachází v seznamu použitých ostatních "
                         "jednotek KN. parametry=" +
                             key,
                         "");
            }
            // Compared also when the key is incomplete, since the cadastral id identifies the unit
            // by itself.
            const std::string id = str(o, "IdJedKN");
            if (!id.empty() && seen(ids, id))
                warn("Daná jednotka podle ID se již nachází v seznamu použitých ostatních jednotek KN. hodnota=" + id,
                     "IdJedKN");
        }
    }

    // 13.
    void PersonIds()
    {
        std::set<std::string> icos, ids;
        for (TKaDataObject* p : persons_) {
            // The company number lies in a nested record. Without that record str gets null and
            // returns an empty text, and the number is skipped.
            TKaDataObject* owner = p->TestData("Vlastnik") == DT_DATA_OBJECT ? p->GetDataObject("Vlastnik") : nullptr;
            const std::string ico = str(owner, "ICO");
            if (!ico.empty() && seen(icos, ico))
                warn("Daná osoba podle IČO se již nachází podle seznamu osob hodnota=" + ico, "Vlastnik.ICO");
            const std::string id = str(p, "Id");
            if (!id.empty() && seen(ids, id))
                warn("Daná osoba podle identifikace z katastru nemovitosti se již nachází v seznamu osob hodnota=" +
                         id,
                     "Id");
        }
    }

    // 14.
    void DeedIds()
    {
        std::set<std::string> ids, kus, names;
        for (TKaDataObject* d : deeds_) {
            const std::string id = str(d, "IdKN");
            if (!id.empty() && seen(ids, id))
                warn("Na více LV jsou zadány nemovitosti evidované na jednom stejném LV.", "IdKN");
            const std::uint32_t ku = dw(d, "Kód KU");
            const std::string name = str(d, "Název");
            if (ku == NaN_DWORD || name.empty())
                continue;
            // Both results are taken before they are combined. Inside the condition, && would skip
            // the second call for a new area code, and the deed's name would not be recorded.
            const bool kuUsed = seen(kus, num(ku));
            const bool nameUsed = seen(names, name);
            if (kuUsed && nameUsed)
                warn("Dany LV neni unikatní v ramci identifikace podle katastrálního území v rámci použitých LV", "");
        }
    }

    // 15.
    void ParcelIds()
    {
        std::set<std::string> ids;
        for (TKaDataObject* p : parcels_) {
            // This is the cadastre's text id; the numeric index that other lists refer to is
            // checked in Parcels.
            const std::string id = str(p, "Id");
            if (!id.empty() && seen(ids, id))
                warn("Dané ID parcely podle katastru nemovitostí se již nachází v seznamu použitých parcel. Hodnota=" +
                         id,
                     "");
        }
    }

    void UnitAreas()
    {
        // These findings come from the flags and not from the estimate's data, so the flags have
        // to be up to date when the run starts. Each of the three gives its own warning.
        const QZUnitAreaFlags& f = g_unitAreaFlags;
        if (f.MissingUnitArea)
            warn("Na kartě Jednotka musí být vyplněna v sekci Podlahová plocha vlastní jednotky  položka plocha.",
                 "Plocha");
        if (f.MissingBalconyArea)
            warn("Na kartě Jednotka musí být vyplněna v sekci Podlahová plocha balkónů,lodžií,teras  položka plocha.",
                 "Plocha B");
        if (f.MissingAccessoryArea)
            warn("Na kartě Jednotka musí být vyplněna v sekci Podlahová plocha příslušenství mimo jednotku  položka "
                 "plocha.",
                 "Plocha T");
    }

    TKaDataObject* estimate_;
    TKaConsistList& list_;
    // The rows belong to the estimate; the pointers hold as long as its lists are not changed
    // during the run.
    std::vector<TKaDataObject*> persons_, deeds_, parcels_, buildings_, others_;
    // The constructor fills the first three sets. joint_ stays empty until Persons has run.
    std::set<std::uint32_t> personIdx_, deedIdx_, parcelIdx_, joint_;
};

}  // namespace

// Returns the shared flags themselves, so what a caller writes is what the next run reads.
QZUnitAreaFlags& UnitAreaFlags() { return g_unitAreaFlags; }

void ClearUnitAreaFlags() { g_unitAreaFlags = QZUnitAreaFlags(); }

void ValidateXmlIdentifications(TKaReview* review, TKaConsistList& list)
{
    if (!review)
        return;
    TKaDataClassObject* estimate = review->GetReviewData();
    // The data class is compared by address: data of another class, or none at all, ends the check
    // quietly without a warning.
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return;
    // The checker lives for this one statement, so its sets start empty on each call; the unit
    // area flags are what carries over.
    Checker(estimate, list).Run();
}
