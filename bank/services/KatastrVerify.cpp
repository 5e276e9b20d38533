// Verification of title-deed items against the cadastre.
#include "bank/services/KatastrVerify.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZTitleDeeds.h"
#include "model/Posudek.h"

namespace {

// This text also covers the case where no evaluation window is set: ChooseSubject then returns -1,
// which its callers treat like a cancelled choice.
const char* const kCancelledSubject = "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem.";
const char* const kCancelledParcel = "Nebyla vybrána žádná parcela - výběr zrušen uživatelem.";

// Starts the window for one item when asked, and ends it when it goes.
class WindowScope {
public:
    // show_ holds the outcome of both conditions, so a window that was absent at the start gets no
    // EndVerification call even if one is set before the scope ends.
    explicit WindowScope(bool show) : show_(show && KatastrEvalWindow())
    {
        if (show_)
            KatastrEvalWindow()->StartVerification(1);
    }
    ~WindowScope()
    {
        // The window pointer is looked up again because KatastrEvalWindow hands out a changeable
        // pointer, which may have been cleared while the verification ran.
        if (show_ && KatastrEvalWindow())
            KatastrEvalWindow()->EndVerification();
    }
    // A copy would call EndVerification a second time for a single StartVerification.
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    bool show_;
};

// The short text and the code of the cadastre's code (unknown: "" and -1).
void SetCode(TKaDataObject* item, const char* textItem, const char* codeItem, const LVCodeEntry* table,
             const TKaString& cadastreCode)
{
    const LVCodeEntry& e = FindLVCodeByText(table, cadastreCode.c_str());
    item->SetString(textItem, e.ShortText);
    // The signed table code is stored as a dword, so the -1 of an unknown code is kept as
    // 0xFFFFFFFF.
    item->SetDword(codeItem, static_cast<std::uint32_t>(e.Code));
}

// Translates by the cadastre's text; VerifyLVBuilding goes the opposite way through the same table
// when it builds its search.
std::uint32_t BuildingTypeCode(const TKaString& cadastreCode)
{
    return static_cast<std::uint32_t>(FindLVCodeByText(BuildingTypeTable, cadastreCode.c_str()).Code);
}

// The result is used as an index into the full records list, not into a filtered one, so callers
// must pass the same vector they later index. They also check the range, because -1 stands for no
// window.
int ChooseSubject(const std::vector<ISKNSubjektDef>& records, const TKaString& firstColumn, int kind)
{
    IKatastrEval* window = KatastrEvalWindow();
    if (!window)
        return -1;
    // The wait window has to be gone before the user is asked. While a couple is being verified
    // this can fall between two searches, and the second search then shows it again.
    TKatastrSession::EndWaiting();
    return window->ChooseSubject(records, firstColumn, kind);
}

int ChooseParcel(const std::vector<ISKNParcelaDef>& records)
{
    IKatastrEval* window = KatastrEvalWindow();
    if (!window)
        return -1;
    TKatastrSession::EndWaiting();
    return window->ChooseParcel(records);
}

// Table W1.
void WriteOwner(TKaDataObject* owner, const ISKNSubjektDef& r, int kind)
{
    // Each item is overwritten, also with an empty text, so nothing of an earlier verification
    // stays among them. "Vlastnik.ICO", the number that was searched for, is not written and keeps
    // what the user entered.
    owner->SetString("Id", r.idOS);
    owner->SetString("Vlastnik.Titul pred", r.titulPred);
    owner->SetString("Vlastnik.Titul za", r.titulZa);
    owner->SetString("Vlastnik.Jmeno", r.jmeno);
    owner->SetString("Vlastnik.Prijmeni", r.prijmeni);
    owner->SetString("Vlastnik.Spolecnost", r.nazev);
    // The kind matters only here, where it decides how the display name is composed; the other
    // items are the same for persons and companies.
    owner->SetString("Nazev", SubjectNameText(r, kind));
    owner->SetDword("Vlastnik.TypBudovy", BuildingTypeCode(r.typCpCe));
    owner->SetString("Vlastnik.Ulice", r.ulice);
    owner->SetString("Vlastnik.CP", r.cisloDomovni);
    owner->SetString("Vlastnik.CO", r.cisloOrientacni);
    owner->SetString("Vlastnik.Mesto", r.obec);
    owner->SetString("Vlastnik.CastObce", r.castObce);
    owner->SetString("Vlastnik.PSC", r.psc);
    owner->SetString("Vlastnik.Okres", r.okres);
    owner->SetString("Vlastnik.Stat", r.stat);
    owner->SetString("Adresa", SubjectAddressText(r));
}

// Table W2: the first spouse (second false) or the second.
void WriteSpouse(TKaDataObject* owner, const ISKNSubjektDef& r, bool second)
{
    // The two spouses share one set of item names under different prefixes: the town goes to
    // "Vlastnik.Mesto" or to "Vlastnik 2.Mesto". The id and the address do not follow this pattern
    // and are named separately.
    const std::string a = second ? "Vlastnik 2." : "Vlastnik.";
    owner->SetString(second ? "Id Vlastnik 2" : "Id Vlastnik 1", r.idOS);
    owner->SetString((a + "Titul pred").c_str(), r.titulPred);
    owner->SetString((a + "Titul za").c_str(), r.titulZa);
    owner->SetString((a + "Jmeno").c_str(), r.jmeno);
    owner->SetString((a + "Prijmeni").c_str(), r.prijmeni);
    owner->SetString((a + "Spolecnost").c_str(), r.nazev);
    // "Nazev" is a single item for the whole owner, so only the first spouse fills it.
    // VerifyLVOwner replaces it with the joint record's name once both spouses are matched.
    if (!second)
        owner->SetString("Nazev", SubjectNameText(r, 2));
    owner->SetDword((a + "TypBudovy").c_str(), BuildingTypeCode(r.typCpCe));
    owner->SetString((a + "Ulice").c_str(), r.ulice);
    owner->SetString((a + "CP").c_str(), r.cisloDomovni);
    owner->SetString((a + "CO").c_str(), r.cisloOrientacni);
    owner->SetString((a + "Mesto").c_str(), r.obec);
    owner->SetString((a + "CastObce").c_str(), r.castObce);
    owner->SetString((a + "PSC").c_str(), r.psc);
    owner->SetString((a + "Okres").c_str(), r.okres);
    owner->SetString((a + "Stat").c_str(), r.stat);
    owner->SetString(second ? "Adresa 2" : "Adresa", SubjectAddressText(r));
}

// ---------------------------------------------------------------- identity
//
// The relay answers a search with whatever records it finds; a record is
// taken only when it names the property asked for. Numbers are compared as
// the cadastre and the valuer may write them: blanks left out, a number
// without its leading zeros, letters in lower case.

std::string IdNumber(const TKaString& text)
{
    // Brings a number to the form in which two spellings can be compared as plain strings: " 0015"
    // gives "15", "000" gives "0" and "12A" gives "12a". An empty or blank text gives "", which
    // callers use as the test for a missing value.
    std::string out;
    for (const char* p = text.c_str(); *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // Control characters are dropped along with blanks. Bytes from 0x80 up are kept as they
        // are, because tolower would treat them according to the current locale. The unsigned type
        // is needed since tolower must not be given a negative char.
        if (c > ' ')
            out += c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    }
    // Leading zeros are removed only when the whole text is digits, so "0012a" keeps its zeros
    // while "0012" becomes "12".
    if (!out.empty() && out.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t first = out.find_first_not_of('0');
        out = first == std::string::npos ? std::string("0") : out.substr(first);
    }
    return out;
}

// The house numbers a text names: "15", "123,124" or "123-126" (a range of
// more than 1000 numbers stands for itself).
std::vector<std::string> HouseNumbers(const TKaString& text)
{
    // Splits at commas and semicolons, normalises each piece and expands ranges, keeping the
    // order: "123-125; 07" gives 123, 124, 125, 7. Duplicates are kept, and a text without numbers
    // gives an empty list.
    std::vector<std::string> numbers;
    const std::string all(text.c_str(), text.Length());
    std::size_t start = 0;
    // The test uses <= so that an empty text or a trailing separator gives one last empty piece,
    // which is skipped. After that piece start is size + 1 and the loop ends.
    while (start <= all.size()) {
        std::size_t end = all.find_first_of(",;", start);
        if (end == std::string::npos)
            end = all.size();
        // Blanks inside the piece vanish here as well, so "123 - 126" is recognised below as a
        // range.
        const std::string piece = IdNumber(TKaString(all.substr(start, end - start).c_str()));
        start = end + 1;
        if (piece.empty())
            continue;
        const std::size_t dash = piece.find('-');
        // A range needs digits on both sides of exactly one dash. The limit of 9 digits a side
        // keeps std::stol within a 32-bit long, so it cannot throw for overflow.
        if (dash != std::string::npos && dash > 0 && dash + 1 < piece.size() && dash <= 9 &&
            piece.size() - dash - 1 <= 9 && piece.find_first_not_of("0123456789") == dash &&
            piece.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
            const long from = std::stol(piece.substr(0, dash)), to = std::stol(piece.substr(dash + 1));
            // A difference below 1000 bounds the expansion to 1000 numbers. A descending range
            // such as "126-123" is not expanded either and is kept as its own text.
            if (from <= to && to - from < 1000) {
                for (long n = from; n <= to; ++n)
                    numbers.push_back(std::to_string(n));
                continue;
            }
        }
        numbers.push_back(piece);
    }
    return numbers;
}

// The comparison is exact, so the number must already have gone through IdNumber, as the entries
// of HouseNumbers have. Otherwise "015" would not be found among numbers holding "15".
bool NamesHouseNumber(const std::vector<std::string>& numbers, const std::string& number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// A returned value as the message shows it.
TKaString ReturnedValueText(const TKaString& value)
{
    // A value made only of blanks counts as missing too. A present value is shown in its original
    // spelling, not in the normalised one used for comparing.
    return IdNumber(value).empty() ? TKaString("(neuvedeno)") : value;
}

TKaString ParcelNumber(const TKaString& stem, const TKaString& subdivision)
{
    TKaString text = ReturnedValueText(stem);
    // The slash appears only with a subdivision: "123" and "4" give "123/4", while "123" with a
    // blank subdivision stays "123".
    if (!IdNumber(subdivision).empty()) {
        text += "/";
        text += subdivision;
    }
    return text;
}

// Refusal of a record for another property: what was asked, what came.
TKaString OtherPropertyText(const char* item, const char* kind, const TKaString& asked, const TKaString& returned)
{
    // The closing sentence tells the user that nothing was taken from the reply. It holds because
    // the Same... checks run before the first write to the item, and that order has to be kept.
    TKaString text = item;
    text += " nelze ověřit: katastr nemovitostí vrátil ";
    text += kind;
    text += " (hledáno: ";
    text += asked;
    text += "; vráceno: ";
    text += returned;
    text += "). Z odpovědi nebylo nic převzato.";
    return text;
}

// The parcel of the deed's cadastral area (its text as sent) with its
// number and subdivision; message set when the record is another one.
bool SameParcel(const ISKNParcelaDef& r, const TKaString& area, TKaDataObject* parcel, TKaString& message)
{
    const TKaString stem = parcel->GetString("PCKmen"), subdivision = parcel->GetString("PCPoddeleni");
    // All three parts must agree after normalising, so a stem "0123" matches "123". A parcel
    // entered without a subdivision matches only a record without one; "123" is therefore not
    // taken for "123/4".
    if (IdNumber(r.kmenoveCisloPar) == IdNumber(stem) && IdNumber(r.poddeleniCislaPar) == IdNumber(subdivision) &&
        IdNumber(r.katuzeKod) == IdNumber(area))
        return true;
    TKaString asked = "parcela ";
    asked += ParcelNumber(stem, subdivision);
    asked += " v katastrálním území ";
    asked += area;
    TKaString returned = "parcela ";
    returned += ParcelNumber(r.kmenoveCisloPar, r.poddeleniCislaPar);
    returned += " v katastrálním území ";
    returned += ReturnedValueText(r.katuzeKod);
    message = OtherPropertyText("Parcelu", "jinou parcelu, než jaká byla hledána", asked, returned);
    return false;
}

// The building with the house number searched (one of the numbers of the
// record's text) in the part of the municipality asked for (when one was).
bool SameBuilding(const ISKNStavbaDef& r, const TKaString& number, std::uint32_t kind, std::uint32_t part,
                  TKaString& message)
{
    // Each number asked for must be among the record's numbers, but the record may name more.
    // Asked for "123", a record with "123,124" fits; asked for "123-124", a record with only "123"
    // does not.
    const std::vector<std::string> asked = HouseNumbers(number), returned = HouseNumbers(r.cpCe);
    // Without this start value a search text that names no number would match any record, since
    // the loop below would have nothing to refuse.
    bool same = !asked.empty();
    for (const std::string& n : asked)
        same = same && NamesHouseNumber(returned, n);
    // NaN_DWORD means that no part of the municipality was asked for, which the caller passes for
    // kinds other than 1 and 2. The record's code is normalised because to_string writes no
    // leading zeros.
    if (part != NaN_DWORD && IdNumber(r.caobceKod) != std::to_string(part))
        same = false;
    if (same)
        return true;
    const char* label = kind == 2 ? "stavba č. p. " : kind == 1 ? "stavba č. ev. " : "stavba číslo ";
    TKaString askedText = label;
    askedText += number;
    TKaString returnedText = label;
    returnedText += ReturnedValueText(r.cpCe);
    if (part != NaN_DWORD) {
        askedText += " v části obce s kódem ";
        askedText += std::to_string(part).c_str();
        returnedText += " v části obce s kódem ";
        returnedText += ReturnedValueText(r.caobceKod);
    }
    message = OtherPropertyText("Stavbu", "jinou stavbu, než jaká byla hledána", askedText, returnedText);
    return false;
}

// A unit number with the house number before "/" ("15/3"), or without one.
void SplitUnitNumber(const TKaString& text, TKaString& house, TKaString& unit)
{
    // The split is at the last slash, so "12/15/3" gives the house "12/15" and the unit "3".
    // Without a slash the house is empty and the whole text is the unit.
    const std::string all(text.c_str(), text.Length());
    const std::size_t slash = all.rfind('/');
    house = slash == std::string::npos ? TKaString() : TKaString(all.substr(0, slash).c_str());
    unit = slash == std::string::npos ? text : TKaString(all.substr(slash + 1).c_str());
}

// The unit with the number asked for in the house asked for (the record's
// house number, when it gives one, among the house's numbers).
bool SameUnit(const ISKNJednotkaDef& r, TKaDataObject* unit, TKaString& message)
{
    TKaString house = unit->GetString("CisloStavby"), number = unit->GetString("CisloJednotky");
    // The unit number may have been typed together with its house. The typed house then takes
    // precedence over "CisloStavby", unless it is blank as in "/3".
    if (std::string(number.c_str()).find('/') != std::string::npos) {
        TKaString typedHouse;
        SplitUnitNumber(unit->GetString("CisloJednotky"), typedHouse, number);
        if (!IdNumber(typedHouse).empty())
            house = typedHouse;
    }
    TKaString returnedHouse, returnedUnit;
    SplitUnitNumber(r.cisloJednotky, returnedHouse, returnedUnit);
    // The unit number must be present and equal; the house is compared only when the record gives
    // one. For house "15" and unit "3" the records "15/3" and "3" fit, but "16/3" does not.
    // HouseNumbers lets the unit's house be a list or a range.
    if (!IdNumber(number).empty() && IdNumber(returnedUnit) == IdNumber(number) &&
        (IdNumber(returnedHouse).empty() || NamesHouseNumber(HouseNumbers(house), IdNumber(returnedHouse))))
        return true;
    TKaString asked = "jednotka ";
    asked += house;
    asked += "/";
    asked += number;
    TKaString returned = "jednotka ";
    returned += ReturnedValueText(r.cisloJednotky);
    message = OtherPropertyText("Jednotku", "jinou jednotku, než jaká byla hledána", asked, returned);
    return false;
}

// The company with the IČO asked for.
bool SameCompany(const ISKNSubjektDef& r, const TKaString& ico, TKaString& message)
{
    // Both sides are normalised, so an IČO written without its leading zeros still matches the
    // full one.
    if (IdNumber(r.ico) == IdNumber(ico))
        return true;
    TKaString asked = "IČO ";
    asked += ico;
    TKaString returned = "IČO ";
    returned += ReturnedValueText(r.ico);
    if (!r.nazev.IsEmpty()) {
        returned += " (";
        returned += r.nazev;
        returned += ")";
    }
    message = OtherPropertyText("Osobu", "jinou společnost, než jaká byla hledána", asked, returned);
    return false;
}

bool IsJoint(const ISKNSubjektDef& r) { return r.opsubTyp == "SJM" || r.opsubTyp == "BSM"; }

// One spouse of a joint property: the person and the joint record.
bool FindSpouse(const TKaString& number, TKaString& message, ISKNSubjektDef& person, ISKNSubjektDef& joint)
{
    // One search returns the person and the joint ownership side by side, so the records are
    // sorted into two index lists. Both must have an entry, and the outputs are set only when both
    // records have been settled.
    std::vector<ISKNSubjektDef> records;
    int count = 0;
    if (!KatastrClient().FindSubjects(number, 2, records, count, message) || records.empty())
        return false;
    std::vector<int> persons, joints;
    // Positions in records are collected rather than copies, so that a single candidate and an
    // answer from the window can be used the same way below.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].opsubTyp == "OFO")
            persons.push_back(static_cast<int>(i));
        if (IsJoint(records[i]))
            joints.push_back(static_cast<int>(i));
    }
    if (persons.empty()) {
        message = "Osoba s rodným číslem ";
        message += number;
        message += " není v KN evidován jako fyzická osoba.";
        return false;
    }
    if (joints.empty()) {
        message = "Pro osobu s rodným číslem ";
        message += number;
        message += " není v KN evidováno žádné SJM.";
        return false;
    }
    // A single candidate is taken without asking; otherwise the window is given the whole reply.
    // When the first choice gives -1, the second question is not put at all.
    const int p = persons.size() == 1 ? persons[0] : ChooseSubject(records, TKaString(), 0);
    const int j = p < 0 ? -1 : joints.size() == 1 ? joints[0] : ChooseSubject(records, TKaString(), 2);
    // The answers come from the window, so they are checked against the list before being used as
    // indexes. A missing window ends here too, with the text of a cancelled choice.
    if (p < 0 || j < 0 || p >= static_cast<int>(records.size()) || j >= static_cast<int>(records.size())) {
        message = kCancelledSubject;
        return false;
    }
    person = records[p];
    joint = records[j];
    return true;
}

}  // namespace

// Returns a reference to the pointer itself, so that the program can set or clear the window
// through this call. While it is null no window is shown and a question that would need one counts
// as cancelled.
IKatastrEval*& KatastrEvalWindow()
{
    static IKatastrEval* window = nullptr;
    return window;
}

// Prefers the program's module and otherwise makes a client of its own on the first such call,
// which lives until the program ends. FKatastr is looked at on each call, so a module created
// later is used from then on.
TFKatastr& KatastrClient()
{
    if (FKatastr)
        return *FKatastr;
    static TFKatastr own(nullptr);
    return own;
}

// Verifies an owner by the number entered and copies the cadastre's data into it. Kind 0 is a
// person, kind 1 a company and kind 2 a married couple, which needs two searches ending at the
// same joint record. IsValidated is set only on the paths that return true.
bool VerifyLVOwner(TKaDataObject* owner, TKaString& message, bool show, ISKNSubjektDef* accepted)
{
    if (!owner)
        return false;
    const std::uint32_t kind = owner->GetDword("TypVlastnictviCode");
    const TKaString number = owner->GetString("Vlastnik.ICO");
    // The missing-number checks come before the window and the session, so an incomplete item is
    // turned down without opening a window or sending a request.
    if (kind == 0 && number.IsEmpty()) {
        message = "Osobu nelze ověřit, protože není zadáno rodné číslo.";
        return false;
    }
    if (kind == 1 && number.IsEmpty()) {
        message = "Osobu nelze ověřit, protože není zadáno IČO.";
        return false;
    }
    if (kind == 2 && (number.IsEmpty() || owner->GetString("Vlastnik 2.ICO").IsEmpty())) {
        message = "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů.";
        return false;
    }
    // Every search of the item shares one deadline and one "Přerušit"; its
    // wait window goes before the verification window does.
    WindowScope window(show);
    // The session must stay declared after the window: locals are destroyed in reverse order, so
    // the session and its wait window end first.
    TKatastrSession session;
    if (kind != 2) {
        std::vector<ISKNSubjektDef> records;
        int count = 0;
        if (!KatastrClient().FindSubjects(number, static_cast<int>(kind), records, count, message) ||
            records.empty())
            return false;
        int chosen = -1;
        // The reply may hold records of other types, so only those of the wanted type are
        // candidates. A single one is taken without asking, however many other records came with
        // it.
        if (kind == 0 || kind == 1) {
            const char* wanted = kind == 0 ? "OFO" : "OPO";
            std::vector<int> fitting;
            for (std::size_t i = 0; i < records.size(); ++i)
                if (records[i].opsubTyp == wanted)
                    fitting.push_back(static_cast<int>(i));
            if (fitting.empty())
                return false;
            if (fitting.size() == 1) {
                chosen = fitting[0];
            } else {
                // The window gets the full records list so that its answer indexes records
                // directly. For persons the number searched is passed for the first column; for
                // companies that text is empty.
                chosen = ChooseSubject(records, kind == 0 ? number : TKaString(), static_cast<int>(kind));
                if (chosen < 0 || chosen >= static_cast<int>(records.size())) {
                    message = kCancelledSubject;
                    return false;
                }
            }
        } else {
            chosen = 0;
        }
        // Only a company can be checked against the number asked for: the record has an ico field
        // but none for a birth number.
        if (kind == 1 && !SameCompany(records[chosen], number, message))
            return false;
        WriteOwner(owner, records[chosen], static_cast<int>(kind));
        owner->SetBool("IsValidated", true);
        if (accepted)
            *accepted = records[chosen];
        return true;
    }
    ISKNSubjektDef person, firstJoint, secondJoint;
    if (!FindSpouse(number, message, person, firstJoint))
        return false;
    // The first spouse has to be written before the second search, because that search reuses the
    // same person variable.
    WriteSpouse(owner, person, false);
    if (!FindSpouse(owner->GetString("Vlastnik 2.ICO"), message, person, secondJoint))
        return false;
    WriteSpouse(owner, person, true);
    // The two people count as one couple only if both searches led to the same joint record, which
    // is decided by its id and not by its name.
    if (secondJoint.idOS != firstJoint.idOS)
        return false;
    owner->SetBool("IsValidated", true);
    // The owner now stands for the joint property, so its name replaces the first spouse's name
    // that WriteSpouse put into "Nazev".
    owner->SetString("IdSJM", secondJoint.idOS);
    owner->SetString("NazevSJM", secondJoint.nazev);
    owner->SetString("Nazev", secondJoint.nazev);
    // For a couple the caller receives the joint record, not that of either spouse.
    if (accepted)
        *accepted = secondJoint;
    return true;
}

// Finds the parcel by area, stem and subdivision, lets the user choose among several records, and
// writes the chosen one only after SameParcel has accepted it. A null deed is allowed; a null
// parcel returns false with no message.
bool VerifyLVParcel(TKaDataObject* parcel, TKaDataObject* deed, TKaString& message, bool show,
                    ISKNParcelaDef* accepted)
{
    if (!parcel)
        return false;
    if (parcel->GetString("PCKmen").IsEmpty()) {
        message = "Parcelu nelze ověřit, protože není zadáno parcelní číslo.";
        return false;
    }
    // Every search of the item shares one deadline and one "Přerušit"; its
    // wait window goes before the verification window does.
    WindowScope window(show);
    TKatastrSession session;
    // Without a deed the area is -1 and is sent as the text "-1". The same text goes to the search
    // and to SameParcel, so the reply is judged by exactly what was asked.
    const std::int32_t area = deed ? static_cast<std::int32_t>(deed->GetDword("Kód KU")) : -1;
    const TKaString areaText = std::to_string(area).c_str();
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    if (!KatastrClient().FindParcels(areaText, parcel->GetString("PCKmen"),
                                     parcel->GetString("PCPoddeleni"), records, count, message) ||
        records.empty())
        return false;
    int chosen = 0;
    if (records.size() > 1) {
        chosen = ChooseParcel(records);
        if (chosen < 0 || chosen >= static_cast<int>(records.size())) {
            message = kCancelledParcel;
            return false;
        }
    }
    const ISKNParcelaDef& r = records[chosen];
    // The check also follows a choice by the user, so picking a different parcel from the list is
    // refused as well.
    if (!SameParcel(r, areaText, parcel, message))
        return false;
    parcel->SetString("Id", r.idPARC);
    parcel->SetDword("Vymera", static_cast<std::uint32_t>(r.vymeraParcely));
    // Each of these calls writes a text and a code together. A cadastre code missing from its
    // table replaces both, so no old text is left beside a new code.
    SetCode(parcel, "TypParcely", "TypParcelyCode", ParcelRegisterTable, r.parType);
    SetCode(parcel, "PuvodParcely", "PuvodParcelyCode", ParcelOriginTable, r.typZE);
    SetCode(parcel, "DruhPozemku", "DruhPozemkuCode", LandKindTable, r.drupozKod);
    SetCode(parcel, "ZpusobVyuziti", "ZpusobVyuzitiCode", LandUseTable, r.zpuvypaKod);
    SetCode(parcel, "UrceniVymery", "UrceniVymeryCode", AreaDeterminationTable, r.zpurvyKod);
    SetCode(parcel, "Cislovani", "CislovaniCode", ParcelNumberingTable, r.druhCislovaniPar);
    parcel->SetDword("Původ", static_cast<std::uint32_t>(r.katuzePuv));
    parcel->SetString("IdLV", r.idLV);
    // The old building id has to be compared before it is replaced below. StavbaIdx is reset only
    // when the building on the parcel has changed, so an existing link survives a repeated
    // verification.
    if (parcel->GetString("IdStavba") != r.staId)
        parcel->SetDword("StavbaIdx", 0xFFFFFFFFu);
    parcel->SetString("IdStavba", r.staId);
    parcel->SetBool("IsValidated", true);
    if (accepted)
        *accepted = r;
    return true;
}

// Searches once for each house number of the building and accepts the result only if all the
// records found are one and the same building. Kinds 1 and 2 need both a number and a part of the
// municipality.
bool VerifyLVBuilding(TKaDataObject* building, TKaString& message, bool show, ISKNStavbaDef* accepted)
{
    if (!building)
        return false;
    const std::uint32_t kind = building->GetDword("TypStavbyCode");
    const TKaString cp = building->GetString("CP");
    if (cp.IsEmpty() && kind == 2) {
        message = "Stavbu nelze ověřit, protože není zadáno číslo popisné.";
        return false;
    }
    if (cp.IsEmpty() && kind == 1) {
        message = "Stavbu nelze ověřit, protože není zadáno číslo evidenční.";
        return false;
    }
    const std::uint32_t part = building->GetDword("CastObceCode");
    if ((kind == 1 || kind == 2) && part == NaN_DWORD) {
        message = "Stavbu nelze ověřit, protože není zadána část obce.";
        return false;
    }
    // Every search of the item shares one deadline and one "Přerušit"; its
    // wait window goes before the verification window does.
    WindowScope window(show);
    TKatastrSession session;
    const TKaString partText = std::to_string(part).c_str();
    // The search expects the cadastre's own code for the building type, so the stored numeric code
    // is translated back through the table.
    const TKaString kindCode = FindLVCodeByCode(BuildingTypeTable, static_cast<std::int32_t>(kind)).CadastreCode;
    std::vector<TKaString> numbers;
    // The type is tested first because the item may be absent or hold something other than a list;
    // in that case the building's own "CP" is searched.
    TKaList* parts = building->TestData("CastiBudovy") == DT_LIST ? building->GetList("CastiBudovy") : nullptr;
    // With two or more parts, the house numbers come from the "Název" of each part instead of
    // "CP". List entries that are not data objects are passed over.
    if (parts && parts->GetSize() >= 2) {
        for (unsigned short i = 0; i < parts->GetSize(); ++i)
            if (auto* p = dynamic_cast<TKaDataObject*>(parts->GetItem(i)))
                numbers.push_back(p->GetString("Název"));
    } else {
        numbers.push_back(cp);
    }
    bool anyFound = false, lastFound = false;
    TKaString firstCp, firstId;
    // The vector is shared by all the searches and each one replaces its contents, so after the
    // loop it holds the last reply. What must survive from the first building found is kept in
    // firstCp and firstId.
    std::vector<ISKNStavbaDef> records;
    for (const TKaString& number : numbers) {
        int count = 0;
        lastFound = KatastrClient().FindBuildings(partText, kindCode, number, records, count, message) &&
                    !records.empty();
        if (!lastFound)
            continue;
        if (!SameBuilding(records[0], number, kind, (kind == 1 || kind == 2) ? part : NaN_DWORD, message))
            return false;
        if (!anyFound) {
            anyFound = true;
            firstCp = records[0].cpCe;
            // The parts of one building lead to one record. If 123 and 124 both return "123,124"
            // with the same id, they agree; a different id or number text means that the parts lie
            // in different buildings.
            firstId = records[0].idSTA;
        } else if (records[0].cpCe != firstCp || records[0].idSTA != firstId) {
            message = "Stavbu se nepodařilo ověřit protože zadané části budovy se nacházejí ve více budovách.";
            return false;
        }
    }
    // The cadastre's own number text replaces the one entered, so a building entered as "123" can
    // become "123,124".
    if (anyFound)
        building->SetString("CP", firstCp);
    // Several records for the same number cannot be told apart, and unlike with parcels the user
    // is not asked to choose. The text is appended, so messages from the searches stay in front of
    // it.
    if (lastFound && records.size() > 1) {
        message += "Duplicitní výskyt budov: Na katastru jsou evidovány dvě stejné budovy pro zadanou část "
                   "obce,typ stavby a číslo popisný. Tuto identifikaci není možná ověřit a odhad je třeba předat "
                   "bance pouze v papírové podobě";
        return false;
    }
    if (!lastFound)
        return false;
    const ISKNStavbaDef& r = records[0];
    building->SetString("Id", r.idSTA);
    building->SetString("IdLV", r.idLV);
    building->SetString("IdParcela", r.parId);
    building->SetBool("IsValidated", true);
    SetCode(building, "ZpusobVyuziti", "ZpusobVyuzitiCode", BuildingUseTable, r.zpuvystaKod);
    if (accepted)
        *accepted = r;
    return true;
}

// Derives the building from the parcels it stands on, without any search, so it needs neither a
// window nor a session. The parcels must have been verified beforehand, because their "IdStavba"
// is the only source of the building's id.
bool VerifyLVBuildingByParcels(TKaReview* review, TKaDataObject* building, TKaString& message)
{
    if (!review || !building)
        return false;
    const std::uint32_t index = building->GetDword("Index");
    TKaList* links = review->GetReviewData()->GetList("Vazby");
    bool failed = false, anyParcel = false, mismatchReported = false, haveFirst = false;
    TKaString buildingId, firstNumber;
    // The list of links may be missing; the loop is then skipped and the building is refused below
    // for having no parcels.
    for (unsigned short i = 0; links && i < links->GetSize(); ++i) {
        auto* link = dynamic_cast<TKaDataObject*>(links->GetItem(i));
        if (!link || link->GetDword("IdxStavba") != index)
            continue;
        TKaDataObject* parcel = FindLVParcel(review, link->GetDword("IdxParcela"));
        // A link whose parcel no longer exists is ignored and does not count as a parcel, so a
        // building with only such links is refused as having none.
        if (!parcel)
            continue;
        anyParcel = true;
        const TKaString number = LVParcelNumberText(review, parcel);
        // A parcel is reported for the first condition it fails, and the order matters: its type
        // and building id are looked at only once it is known to be verified. The loop goes on
        // after a failure so that the message covers all the linked parcels.
        if (parcel->GetBool("IsManual")) {
            message += number;
            message += " parcela pro budovu musí být ověřitelná v katastru nemovitostí.";
            failed = true;
        } else if (!parcel->GetBool("IsValidated")) {
            message += number;
            message += " parcela pro budovu musí být ověřená v katastru nemovitostí.";
            failed = true;
        } else if (parcel->GetDword("TypParcelyCode") == 1) {
            message += number;
            message += " typ parcely pro budovu musí být pozemek katastru nemovitostí(KN).";
            failed = true;
        } else if (parcel->GetString("IdStavba").IsEmpty()) {
            message += number;
            message += " na parcele nestojí žádná budova.";
            failed = true;
        } else if (!haveFirst) {
            // The first parcel that passes sets the building id that the later ones must share.
            // Its number is kept so that a mismatch message can name both parcels.
            haveFirst = true;
            buildingId = parcel->GetString("IdStavba");
            firstNumber = number;
        } else if (parcel->GetString("IdStavba") != buildingId) {
            failed = true;
            // Each differing parcel counts as a failure, but only the first is described, since
            // the message names one pair of parcels.
            if (!mismatchReported) {
                mismatchReported = true;
                message += " podle katastru nemovitostí nestojí na všech uvedených parcelách. Rozdílne budovy u "
                           "parcel:";
                message += firstNumber;
                message += " a ";
                message += number;
                message += ".";
            }
        }
    }
    if (!anyParcel) {
        message += " Nebyli zadány žádne parcely.";
        failed = true;
    }
    if (failed)
        return false;
    building->SetString("Id", buildingId);
    // No building record was read here, so there is no title-deed id to store. Clearing it keeps
    // one from an earlier verification from staying beside the new building id.
    building->SetString("IdLV", "");
    building->SetBool("IsValidated", true);
    return true;
}

// Searches by the id of the building, so the building must be known before its units can be
// verified. The record is written only if it is the only one and SameUnit accepts it.
bool VerifyLVUnit(TKaDataObject* unit, TKaString& message, bool show, ISKNJednotkaDef* accepted)
{
    if (!unit)
        return false;
    if (unit->GetString("IdStavba").IsEmpty()) {
        message = "Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází.";
        return false;
    }
    if (unit->GetString("CisloStavby").IsEmpty()) {
        message = "Jednotku nelze ověřit, protože není zadáno číslo popisné.";
        return false;
    }
    if (unit->GetString("CisloJednotky").IsEmpty()) {
        message = "Jednotku nelze ověřit, protože není zadáno číslo jednotky.";
        return false;
    }
    // Every search of the item shares one deadline and one "Přerušit"; its
    // wait window goes before the verification window does.
    WindowScope window(show);
    TKatastrSession session;
    std::vector<ISKNJednotkaDef> records;
    int count = 0;
    if (!KatastrClient().FindUnits(unit->GetString("IdStavba"), unit->GetString("CisloStavby"),
                                   unit->GetString("CisloJednotky"), records, count, message) ||
        records.empty())
        return false;
    // Two records for the same unit number in one building cannot be told apart, so neither is
    // taken and the unit is left unchanged.
    if (records.size() > 1) {
        message += "Duplicitní výskyt jednotek: Na katastru jsou evidovány dvě stejné jednotky pro zadanou "
                   "identifikaci budovy a čísla jednotky. Tuto identifikaci není možná ověřit a odhad je třeba "
                   "předat bance pouze v papírové podobě";
        return false;
    }
    const ISKNJednotkaDef& r = records[0];
    if (!SameUnit(r, unit, message))
        return false;
    unit->SetString("Id", r.idJEDN);
    unit->SetString("IdLV", r.idLV);
    // As with a parcel, the stored building id is compared before it is replaced, and StavbaIdx is
    // reset only when the two differ.
    if (unit->GetString("IdStavba") != r.staId)
        unit->SetDword("StavbaIdx", 0xFFFFFFFFu);
    unit->SetString("IdStavba", r.staId);
    SetCode(unit, "TypJednotky", "TypJednotkyCode", UnitTypeTable, r.typjedKod);
    SetCode(unit, "ZpusobVyuziti", "ZpusobVyuzitiCode", UnitUseTable, r.zpvyjeKod);
    unit->SetBool("IsValidated", true);
    if (accepted)
        *accepted = r;
    return true;
}
