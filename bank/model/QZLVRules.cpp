/*
 * Checks, reads and words what is entered for the owners, buildings and units of a title deed. One
 * strict number reader serves the deed number check, the range reader and, through the latter, the
 * spreading of a building's numbers into parts. The owner functions build their paths from shared
 * tables of persons and items, so a change to a table reaches the reset, the test for entries and,
 * for addresses, the copy. State lives in the data objects passed in. Owner names must be gathered
 * before a verification, because the text about replaced names compares them with the names held
 * afterwards.
 */
#include "bank/model/QZLVRules.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZTitleDeeds.h"
#include "model/Posudek.h"

namespace {

std::string Std(const TKaString& s) { return std::string(s.c_str(), s.Length()); }
TKaString Ka(const std::string& s) { return TKaString(s.c_str()); }
// Strips spaces only; tabs stay. In "  ab c " the first other character is at 2 and the last at 5,
// so four characters remain: "ab c".
std::string Trimmed(std::string s)
{
    const std::size_t from = s.find_first_not_of(' ');
    // A text of spaces alone has no start, and substr would throw on npos.
    if (from == std::string::npos)
        return std::string();
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// Both persons' address items, cleared by the reset and carried by the copy.
const char* const kAddressItems[] = {"Ulice", "CP", "CO", "Mesto", "CastObce", "PSC", "Okres", "Stat"};
// Path prefixes of the two persons; the second matters to the checks only for ownership type 2.
const char* const kPersons[] = {"Vlastnik", "Vlastnik 2"};

// Item("Vlastnik 2", "PSC") gives "Vlastnik 2.PSC". The result is a temporary, so its c_str() may
// be used only within the same statement.
std::string Item(const char* person, const char* item) { return std::string(person) + "." + item; }

// The names of both persons and the company: what identifies the owner.
const char* const kNameItems[] = {"Titul pred", "Jmeno", "Prijmeni"};

// Texts are emptied and numbers set to 0xFFFFFFFF, the unset value, so that an owner filled by
// copying carries no identity from an earlier verification.
void ClearCadastreIds(TKaDataObject* owner)
{
    for (const char* id : {"Id", "Id Vlastnik 1", "Id Vlastnik 2", "IdSJM"})
        owner->SetString(id, "");
    for (const char* idx : {"Idx", "SJMIdx1", "SJMIdx2"})
        owner->SetDword(idx, 0xFFFFFFFFu);
}

}  // namespace

// Takes an optional sign and then digits to the very end; a space or any other character fails. On
// failure the value is left as it was, so callers must look at the answer first.
bool LVTextToInt(const TKaString& text, int& value)
{
    const std::string s = Std(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // Catches both an empty text and a lone sign.
    if (i >= s.size())
        return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is.
        // 2147483648 itself is let through here because with a minus it still fits an int.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    // Now the sign is known: "-2147483648" passes and "2147483648" is refused.
    if (v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

// An empty number is accepted, as not filled in yet; "0", "-3" and "12a" are not. The message is
// appended to what the caller already holds, not put in its place.
bool ValidateLVNumber(const TKaString& text, TKaString& message)
{
    if (text.IsEmpty())
        return true;
    int number = 0;
    if (LVTextToInt(text, number) && number > 0)
        return true;
    message += "Chybně zadané číslo listu vlastnictví!";
    return false;
}

// Both tests run, and the second message replaces the first: twelve characters with a letter among
// them report only the letter. An empty text passes, and a good one leaves the message alone.
bool ValidateOwnerIdNumber(const TKaString& text, TKaString& message)
{
    bool ok = true;
    if (text.Length() > 11) {
        message = "Zadaný údaj musí mít maximálně jedenáct znaků.";
        ok = false;
    }
    for (char c : Std(text))
        if ((c < '0' || c > '9') && c != '/') {
            message = "Zadaný údaj  není v platném tvaru. Může obsahovat pouze číslice a znak lomítko. \r\n\r\n";
            ok = false;
            break;
        }
    return ok;
}

// Reads one item from position and moves position behind the following comma, or to -1 at the end.
// For "1-3,7" the first call gives 1 and 3, answers true and sets 4; the second gives 7, answers
// false and sets -1. When failed is set, first and second may not have been written.
bool ParseNumberRangeItem(const TKaString& text, int& position, int& first, int& second, TKaString& error,
                          bool& failed)
{
    failed = false;
    error = "";
    const std::string s = Std(text);
    // A negative position is read as the end of the text, which gives an empty item and so a
    // failure.
    const std::size_t start = position < 0 ? s.size() : static_cast<std::size_t>(position);
    const std::size_t dash = s.find('-', start);
    const std::size_t comma = s.find(',', start);
    // The nearer separator ends the first number. A separator not found is npos, the largest
    // value, so the text's size wins then.
    const std::size_t firstEnd = std::min(std::min(dash, comma), s.size());
    const std::string firstPart = s.substr(std::min(start, s.size()), firstEnd - std::min(start, s.size()));
    if (!LVTextToInt(Ka(firstPart), first)) {
        // An empty item fails too, but without words, as there is no wrong number to quote.
        if (!firstPart.empty())
            error = Ka("Chybně zadané číslo:" + firstPart);
        failed = true;
    }
    bool range = false;
    std::size_t end = firstEnd;
    // Only a dash before the next comma belongs to this item. In "4,6-8" the dash is at 3 but the
    // item ends at 1, so 4 is a single number.
    if (dash != std::string::npos && dash == firstEnd) {
        range = true;
        end = std::min(s.find(',', dash + 1), s.size());
        const std::string secondPart = s.substr(dash + 1, end - dash - 1);
        if (!LVTextToInt(Ka(secondPart), second)) {
            error = Ka("Nesprávně zadaný rozsah " + firstPart + "-" + secondPart);
            failed = true;
        }
    }
    // A comma at the very end still promises an item: "5," sets position 2, and the next call
    // fails on the empty rest.
    position = end >= s.size() ? -1 : static_cast<int>(end + 1);
    return range;
}

// Turns "CPAll" into the list of parts and "CP". The old parts are cleared on every path. After a
// wrong item the numbers before it are still entered: "1-3,x" gives parts 1, 2, 3 together with
// the error.
LVNumberListResult ExpandBuildingNumbers(TKaDataObject* building)
{
    LVNumberListResult result;
    const std::string entered = Std(building->GetString("CPAll"));
    TKaList* parts = building->GetList("CastiBudovy");
    // Without a comma or dash there is nothing to split, so the text goes to "CP" as typed,
    // unchecked, and the building has no parts.
    if (entered.find(',') == std::string::npos && entered.find('-') == std::string::npos) {
        building->SetString("CP", Ka(entered));
        parts->Clear();
        return result;
    }
    std::string compact;
    // The number reader refuses spaces, so "1 - 3, 5" has to become "1-3,5" first.
    for (char c : entered)
        if (c != ' ')
            compact += c;
    parts->Clear();
    // The numbers are gathered first, so a list too long for a building adds
    // nothing and a huge range is never walked.
    std::vector<int> numbers;
    const TKaString text = Ka(compact);
    int position = 0;
    do {
        int first = 0, second = 0;
        bool failed = false;
        TKaString error;
        const bool range = ParseNumberRangeItem(text, position, first, second, error, failed);
        if (failed) {
            result.Box = LVNumberListResult::Error;
            result.Text = error;
            break;
        }
        // Equal ends are refused as well, so "5-5" gives the warning.
        if (range && second <= first) {
            result.Box = LVNumberListResult::Warning;
            result.Text = "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo";
            break;
        }
        // Counted in 64 bits, because "0-2147483647" holds 2147483648 numbers, one more than an
        // int can.
        const std::int64_t count = range ? std::int64_t(second) - first + 1 : 1;
        // Tested before any number of the item is stored. Unlike the two cases above it returns at
        // once, leaving the parts empty and "CP" unchanged.
        if (std::int64_t(numbers.size()) + count > kLVMaxBuildingParts) {
            result.Box = LVNumberListResult::Error;
            result.Text = "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999).";
            return result;
        }
        // The counter is 64-bit because a short range can end at the largest int: after
        // 2147483640-2147483647 an int counter would overflow instead of ending the loop.
        for (std::int64_t n = first; n <= (range ? second : first); ++n)
            numbers.push_back(static_cast<int>(n));
    } while (position != -1);
    for (int n : numbers) {
        auto* part = new TKaDataClassObject(&DC_LV_CAST_STAVBY);
        part->SetString("Název", Ka(std::to_string(n)));
        parts->Insert(part);
    }
    // This is the first number typed, not the lowest: "7,1-3" gives "7".
    if (!numbers.empty())
        building->SetString("CP", Ka(std::to_string(numbers.front())));
    return result;
}

// Trusts "CP" alone only on a validated item. Otherwise the parts are joined, so "CP" 1 with parts
// 1, 2, 3 shows "1,2,3"; without parts it falls back to "CP".
TKaString LVPartsNumberText(TKaDataObject* item)
{
    const TKaString cp = item->GetString("CP");
    if (!cp.IsEmpty() && item->GetBool("IsValidated"))
        return cp;
    std::string joined;
    TKaList* parts = item->TestData("CastiBudovy") == DT_LIST ? item->GetList("CastiBudovy") : nullptr;
    for (unsigned short i = 0; parts && i < parts->GetSize(); ++i)
        if (auto* part = dynamic_cast<TKaDataObject*>(parts->GetItem(i)))
            joined += (joined.empty() ? "" : ",") + Std(part->GetString("Název"));
    return joined.empty() ? cp : Ka(joined);
}

// Words the first person's address, such as "Dlouhá 12/3, 11000 Praha". Without a street the town
// takes its place and appears twice: "Lhota 12, 11000 Lhota". The slash is set only between two
// numbers that are both filled in.
TKaString LVOwnerAddressText(TKaDataObject* owner)
{
    const std::string street = Std(owner->GetString("Vlastnik.Ulice"));
    const std::string town = Std(owner->GetString("Vlastnik.Mesto"));
    const std::string cp = Std(owner->GetString("Vlastnik.CP"));
    const std::string co = Std(owner->GetString("Vlastnik.CO"));
    std::string text = street.empty() ? town : street;
    if (!cp.empty() || !co.empty())
        text += " ";
    text += cp;
    if (!cp.empty() && !co.empty())
        text += "/";
    text += co;
    text += ", " + Std(owner->GetString("Vlastnik.PSC")) + " " + town;
    return Ka(text);
}

// Type 2 has a joint name of its own and type 1 a company; every other value is worded as a
// person, with the title after the name set off by a comma.
TKaString LVOwnerNameText(TKaDataObject* owner)
{
    switch (owner->GetDword("TypVlastnictviCode")) {
    case 2:
        return owner->GetString("NazevSJM");
    case 1:
        return owner->GetString("Vlastnik.Spolecnost");
    default: {
        const std::string title = Std(owner->GetString("Vlastnik.Titul pred"));
        std::string name = title + (title.empty() ? "" : " ") + Std(owner->GetString("Vlastnik.Jmeno")) + " " +
                           Std(owner->GetString("Vlastnik.Prijmeni"));
        const std::string after = Std(owner->GetString("Vlastnik.Titul za"));
        if (!after.empty())
            name += ", " + after;
        return Ka(name);
    }
    }
}

// Differs from the full name: type 2 is built from the first person's names, the title after the
// name is left out, and an unknown type gives an empty text.
TKaString LVOwnerTypingName(TKaDataObject* owner)
{
    const std::uint32_t type = owner->GetDword("TypVlastnictviCode");
    if (type == 1)
        return owner->GetString("Vlastnik.Spolecnost");
    if (type != 0 && type != 2)
        return "";
    std::string name;
    for (const char* item : kNameItems) {
        // The space depends on what is gathered so far, so a missing title leaves none at the
        // front.
        if (!name.empty())
            name += " ";
        name += Std(owner->GetString(Item("Vlastnik", item).c_str()));
    }
    return Ka(name);
}

// Leaves a manually entered owner wholly untouched, validation flag included. For others the names
// and addresses go, while the type, the shares and both "ICO" items stay.
void ResetLVOwner(TKaDataObject* owner)
{
    if (owner->GetBool("IsManual"))
        return;
    owner->SetString("Vlastnik.Spolecnost", "");
    for (const char* person : kPersons) {
        for (const char* item : kNameItems)
            owner->SetString(Item(person, item).c_str(), "");
        for (const char* item : kAddressItems)
            owner->SetString(Item(person, item).c_str(), "");
        owner->SetDword(Item(person, "TypBudovy").c_str(), 0xFFFFFFFFu);
    }
    for (const char* item : {"Adresa", "Adresa 2", "NazevSJM"})
        owner->SetString(item, "");
    owner->SetBool("IsValidated", false);
}

// Looks at the same texts that the reset empties, so a true answer means a reset of an owner not
// entered by hand would lose something. "TypBudovy" and the "ICO" items do not count.
bool LVOwnerHoldsEntries(TKaDataObject* owner)
{
    if (!owner->GetString("Vlastnik.Spolecnost").IsEmpty())
        return true;
    for (const char* person : kPersons) {
        for (const char* item : kNameItems)
            if (!owner->GetString(Item(person, item).c_str()).IsEmpty())
                return true;
        for (const char* item : kAddressItems)
            if (!owner->GetString(Item(person, item).c_str()).IsEmpty())
                return true;
    }
    for (const char* item : {"Adresa", "Adresa 2", "NazevSJM"})
        if (!owner->GetString(item).IsEmpty())
            return true;
    return false;
}

// Keeps pointers to the owners beside their present names, so the deeds' owners must stay alive
// until the result has been used.
std::vector<TLVOwnerName> LVOwnerNames(const std::vector<TKaDataObject*>& deeds)
{
    std::vector<TLVOwnerName> names;
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Vlastnici",
                   [&names](TKaDataObject* owner) { names.push_back({owner, owner->GetString("Nazev")}); });
    return names;
}

TKaString LVOwnerNamesReplacedText(const std::vector<TLVOwnerName>& owners)
{
    struct Replaced {
        std::string was, now, by;
    };
    std::vector<Replaced> replaced;
    for (const TLVOwnerName& o : owners) {
        if (!o.Owner)
            continue;
        const std::string was = Trimmed(Std(o.Before)), now = Trimmed(Std(o.Owner->GetString("Nazev")));
        // Filling in a name that was empty replaces nothing, and a difference in outer spaces
        // alone is not worth reporting.
        if (was.empty() || was == now)
            continue;
        const std::uint32_t type = o.Owner->GetDword("TypVlastnictviCode");
        std::string by = type == 1 ? "IČO " : type == 2 ? "rodných čísel " : "rodného čísla ";
        by += Std(o.Owner->GetString("Vlastnik.ICO"));
        // A couple is named by both numbers when the second is there, otherwise by the first
        // alone.
        if (type == 2 && !o.Owner->GetString("Vlastnik 2.ICO").IsEmpty())
            by += " a " + Std(o.Owner->GetString("Vlastnik 2.ICO"));
        replaced.push_back({was, now, by});
    }
    if (replaced.empty())
        return TKaString();
    const std::string advice = "Pokud jde o jiného vlastníka, opravte rodné číslo nebo IČO, případně zadejte údaje "
                               "ručně (Zadat údaje manuálně).";
    if (replaced.size() == 1) {
        const Replaced& r = replaced.front();
        return Ka("Ověření v katastru nemovitostí nahradilo jméno vlastníka „" + r.was + "“ jménem „" + r.now +
                  "“, které katastr uvádí u " + r.by + ". " + advice);
    }
    std::string text = "Ověření v katastru nemovitostí nahradilo jména těchto vlastníků jmény, která uvádí katastr:\n";
    for (const Replaced& r : replaced)
        text += "„" + r.was + "“ jménem „" + r.now + "“ (u " + r.by + ")\n";
    return Ka(text + advice);
}

// The items emptied here go even for a manual owner, where the reset at the end returns at once.
// The other names and the address items of such an owner therefore survive the change.
void ChangeLVOwnerType(TKaDataObject* owner, std::uint32_t type)
{
    owner->SetDword("TypVlastnictviCode", type);
    for (const char* item : {"Vlastnik.ICO", "Vlastnik 2.ICO", "Vlastnik.Spolecnost", "Nazev", "Adresa", "Id"})
        owner->SetString(item, "");
    owner->SetDword("Podil 1", 1);
    owner->SetDword("Podil 2", 1);
    ResetLVOwner(owner);
}

// Takes over type, manual flag and addresses, but not names, "ICO" items or shares. A copy onto
// itself must do nothing, as it would otherwise lose its validation and cadastre numbers.
void CopyLVOwnerFrom(TKaDataObject* owner, TKaDataObject* previous)
{
    if (!owner || !previous || owner == previous)
        return;
    owner->SetDword("TypVlastnictviCode", previous->GetDword("TypVlastnictviCode"));
    owner->SetBool("IsManual", previous->GetBool("IsManual"));
    for (const char* person : kPersons) {
        for (const char* item : kAddressItems) {
            const std::string path = Item(person, item);
            owner->SetString(path.c_str(), previous->GetString(path.c_str()));
        }
        const std::string kind = Item(person, "TypBudovy");
        owner->SetDword(kind.c_str(), previous->GetDword(kind.c_str()));
    }
    owner->SetString("Adresa", previous->GetString("Adresa"));
    owner->SetString("Adresa 2", previous->GetString("Adresa 2"));
    // The type is already the copied one here, while the names are still this owner's own, so the
    // shown name is put together from them.
    owner->SetString("Nazev", owner->GetDword("TypVlastnictviCode") == 2 ? owner->GetString("NazevSJM")
                                                                          : LVOwnerTypingName(owner));
    owner->SetBool("IsValidated", false);
    ClearCadastreIds(owner);
}

// Answers the first obstacle found, or an empty text when there is none. Both numbers of a couple
// are demanded only from a manual entry.
TKaString LVOwnerCloseCheck(TKaDataObject* owner)
{
    const std::uint32_t type = owner->GetDword("TypVlastnictviCode");
    if (type == 2 && owner->GetBool("IsManual") &&
        (owner->GetString("Vlastnik.ICO").IsEmpty() || owner->GetString("Vlastnik 2.ICO").IsEmpty()))
        return "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů.";
    // Compares the two halves as whole numbers: 1/1 and 1/2 pass, 3/2 does not.
    if (owner->GetDword("Podil 1") > owner->GetDword("Podil 2"))
        return "Hodnota vlastnického podílu musí být nejvýše 1/1";
    // A wholly empty address is accepted; the town becomes necessary once any other address item
    // is filled in.
    auto townMissing = [owner](const char* person) {
        if (!owner->GetString(Item(person, "Mesto").c_str()).IsEmpty())
            return false;
        for (const char* item : {"Ulice", "CP", "CO", "PSC", "CastObce", "Okres", "Stat"})
            if (!owner->GetString(Item(person, item).c_str()).IsEmpty())
                return true;
        return false;
    };
    if (townMissing("Vlastnik"))
        return "Musí být vyplněna položka obec v adrese vlastníka.";
    if (type == 2 && townMissing("Vlastnik 2"))
        return "Musí být vyplněna položka obec v adrese druhého vlastníka.";
    return "";
}

// Applies only while "IsPomocnaIdent" is 1. The two shares are tested in table order and the first
// fault is answered.
TKaString LVUnitShareCheck(TKaDataObject* unit)
{
    struct Share {
        const char* First;
        const char* Second;
        const char* Incomplete;
        const char* TooLarge;
    };
    static const Share shares[] = {
        {"SPodil 1", "SPodil 2", "Hodnota spoluvlastnického podílu na společných částech domu je nesprávně vyplněna",
         "Hodnota spoluvlastnického podílu na společných částech domu musí být menší než 1/1"},
        {"SPodil P1", "SPodil P2", "Hodnota spoluvlastnického podílu na pozemku je nesprávně vyplněna",
         "Hodnota spoluvlastnického podílu na pozemku musí být menší než 1/1"},
    };
    if (unit->GetByte("IsPomocnaIdent") != 1)
        return "";
    for (const Share& share : shares) {
        const std::uint32_t a = unit->GetDword(share.First);
        const std::uint32_t b = unit->GetDword(share.Second);
        const bool hasA = a != 0xFFFFFFFFu, hasB = b != 0xFFFFFFFFu;
        // 0xFFFFFFFF marks a half not filled in. Both may be missing, but one without the other is
        // incomplete.
        if (hasA != hasB)
            return share.Incomplete;
        if (hasA && b < a)
            return share.TooLarge;
    }
    return "";
}

// Two regions are shown under another number: 21 gives "CZ020" and 81 gives "CZ080", while 31
// stays "CZ031".
TKaString LVRegionCodeText(std::uint32_t region)
{
    const std::uint32_t shown = region == 21 ? 20 : region == 81 ? 80 : region;
    return Ka("CZ0" + std::to_string(shown));
}

// Appends the district as one digit or letter: region 21 with district 10 gives "CZ020A".
TKaString LVDistrictCodeText(std::uint32_t region, std::uint32_t district)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text = Std(LVRegionCodeText(region));
    // sizeof counts the closing zero, hence the minus one: 0 to 35 have a character. A larger
    // number, such as the unset 0xFFFFFFFF, leaves the region code alone.
    if (district < sizeof kDigits - 1)
        text += kDigits[district];
    return Ka(text);
}

// Answers either the caller's own pointer, null included, or a literal, so the result lives no
// longer than the name passed in and must not be freed.
const char* LVCadastralAreaShownName(const char* name)
{
    if (name && std::string(name) == "Heřmanice v Lužických horách")
        return "Heřmanice v Podještědí";
    return name;
}

// Type 2 with number 12 in Lhota on deed 345 gives "Lhota, č.p. 12, LV 345". Without a
// municipality part the text begins with the number.
TKaString LVBuildingChoiceText(TKaDataObject* building, const TKaString& deedLabel)
{
    std::string text = Std(building->GetString("CastObce"));
    if (!text.empty())
        text += ", ";
    switch (building->GetDword("TypStavbyCode")) {
    case 0:
        text += "bez čísla";
        break;
    case 1:
        text += "č.e. " + Std(building->GetString("CP"));
        break;
    case 2:
        text += "č.p. " + Std(building->GetString("CP"));
        break;
    default:
        break;
    }
    return Ka(text + ", LV " + Std(deedLabel));
}
