// Title-deed checks.
#include "bank/services/QZLVCheck.h"

#include <set>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/services/KatastrVerify.h"
#include "model/Posudek.h"

namespace {

// Checks the title deeds of a review in several passes over the same deed list. CheckLVDeeds
// counts the items for the progress window and looks for repeated deeds and owners, then has
// CheckLVDeed verify and test each deed by itself, and last compares buildings, parcels and units
// across deeds and links them by identifier. Results travel through the data objects: verification
// is followed by a fresh look at "IsValidated", FeedLV gathers the "IdLV" of verified items, and
// unit shares are summed on the building objects. The passes depend on their order, since building
// sums must be zeroed before the deeds are checked and read after the last one. Nearly every
// finding is a text in the shared message list together with a cleared result flag.
unsigned short CountOf(TKaDataObject* deed, const char* list)
{
    TKaList* items = deed->TestData(list) == DT_LIST ? deed->GetList(list) : nullptr;
    return items ? items->GetSize() : 0;
}

// A zero denominator gives 0 instead of a division, so a blank 0/0 share adds nothing to a sum;
// 1/4 gives 0.25.
double Share(std::uint32_t numerator, std::uint32_t denominator)
{
    return denominator == 0 ? 0.0 : static_cast<double>(numerator) / static_cast<double>(denominator);
}

// A unit share counts unless a number is missing or the denominator is 0.
double UnitShare(std::uint32_t numerator, std::uint32_t denominator)
{
    if (numerator == NaN_DWORD || denominator == NaN_DWORD)
        return 0.0;
    return Share(numerator, denominator);
}

IKatastrEval* Window() { return KatastrEvalWindow(); }

// The window is optional: without one the same checks run and only the progress number is dropped.
void ShowItem(int counter)
{
    if (Window())
        Window()->SetItemNumber(counter);
}

std::string Dec(std::uint32_t v) { return std::to_string(v); }
std::string Str(TKaDataObject* o, const char* item) { return o->GetString(item).c_str(); }

// Feeds an item's "IdLV" into a deed's LV text.
void FeedLV(TKaString& lv, TKaDataObject* item, bool& several)
{
    // The first "IdLV" is kept and later ones are only compared with it: "10", "10", "12" leaves
    // lv at "10" and sets several. The flag is shared by parcels, buildings and units, but each
    // kind compares within its own lv.
    const TKaString id = item->GetString("IdLV");
    if (lv.IsEmpty())
        lv = id;
    else if (id != lv)
        several = true;
}

}  // namespace

// Parcels, buildings and units are walked in that order, and each kind that yields an LV
// overwrites deedLV, so a unit's LV wins over a building's and a building's over a parcel's. The
// counter is a reference because numbering goes on from one deed to the next. A null review or
// deed gives false without a message.
bool CheckLVDeed(TKaReview* review, TKaDataObject* deed, int& counter, std::vector<TKaString>& messages,
                 bool prefix, int ownerRule, bool checkUnits)
{
    if (!review || !deed)
        return false;
    bool ok = true;
    TKaString pre;
    if (prefix) {
        pre = deed->GetString("Název");
        pre = pre.IsEmpty() ? TKaString("LV bez čísla: ") : pre + ": ";
    }
    // The deed's searches share the verification's deadline and its
    // "Přerušit"; once it stopped, its reason is listed once.
    TKatastrSession session;
    // Clears ok even when the text itself is then left out as already listed, so a deed whose
    // searches were stopped still fails.
    auto add = [&](const TKaString& text) {
        ok = false;
        TKaString stopped;
        if (session.Stopped(&stopped) && text == stopped) {
            // Whatever deed it was listed under first.
            const std::string reason(stopped.c_str(), stopped.Length());
            // Only the end of each listed message is compared, because an earlier deed may have
            // put its own prefix in front: "LV 5: X" already covers the reason "X".
            for (const TKaString& m : messages) {
                const std::string listed(m.c_str(), m.Length());
                if (listed.size() >= reason.size() &&
                    listed.compare(listed.size() - reason.size(), reason.size(), reason) == 0)
                    return;
            }
        }
        TKaString m = pre;
        m += text;
        messages.push_back(m);
    };
    // Without a "KU" value the check ends before any item is read, and the deed's "IdKN" keeps its
    // former value.
    if (deed->GetDword("KU") == NaN_DWORD) {
        add("Na listě vlastnictví musí být vybráno katastrální území.");
        return false;
    }
    const bool multi = review->GetReviewData()->GetByte("Multi LV") != 0;
    TKaString buildingLV, parcelLV, unitLV, deedLV;
    int nonKN = 0, kn = 0;
    bool ownerPresent = false, buildingUsed = false, unitUsed = false, several = false;
    double ownerSum = 0, commonSum = 0, landSum = 0;

    EachLVItem(deed, "Vlastnici", [&](TKaDataObject* owner) {
        // Shares are summed for every owner, verified or not, so 1/2 and 2/3 on one deed exceed
        // the whole even if neither owner could be verified.
        ownerSum += Share(owner->GetDword("Podil 1"), owner->GetDword("Podil 2"));
        ShowItem(counter);
        if (owner->GetBool("IsManual")) {
            ownerPresent = true;
        } else {
            if (!owner->GetBool("IsValidated")) {
                TKaString message;
                if (!VerifyLVOwner(owner, message, false))
                    add(message);
            }
            // The flag is read again because verification may have just set it. An owner that
            // failed does not count as present.
            if (owner->GetBool("IsValidated"))
                ownerPresent = true;
        }
        ++counter;
    });

    EachLVItem(deed, "Pozemky", [&](TKaDataObject* parcel) {
        ShowItem(counter);
        // A value of 0 marks an item kept out of the cadastre check: it counts in nonKN whether
        // used or not, while kn grows only for used items that are manual or verified. The
        // building and unit sections follow the same rule.
        if (parcel->GetByte("IsPomocnaIdent") == 0) {
            ++nonKN;
        } else if (parcel->GetBool("IsManual")) {
            if (parcel->GetBool("IsUsed"))
                ++kn;
        } else {
            if (!parcel->GetBool("IsValidated")) {
                TKaString message;
                if (!VerifyLVParcel(parcel, deed, message, false))
                    add(message);
            }
            if (parcel->GetBool("IsValidated")) {
                // Only verified parcels supply an LV. Manual ones are skipped, as their data was
                // not confirmed by a search.
                FeedLV(parcelLV, parcel, several);
                if (parcel->GetBool("IsUsed"))
                    ++kn;
            }
        }
        ++counter;
    });
    if (!parcelLV.IsEmpty())
        deedLV = parcelLV;

    EachLVItem(deed, "Stavby", [&](TKaDataObject* building) {
        ShowItem(counter);
        const bool used = building->GetBool("IsUsed");
        if (building->GetByte("IsPomocnaIdent") == 0) {
            ++nonKN;
            buildingUsed = buildingUsed || used;
        } else if (building->GetBool("IsManual")) {
            if (used) {
                ++kn;
                buildingUsed = true;
            }
        } else if (IsLVBuildingWithoutNumber(building->GetDword("TypStavbyCode"))) {
            // A building without a number is verified through its parcels, which is why the review
            // is passed along. It does not feed buildingLV; its "IdLV" is filled from the deed's
            // result after all sections are done.
            if (!building->GetBool("IsValidated")) {
                TKaString message;
                if (!VerifyLVBuildingByParcels(review, building, message))
                    add(TKaString("Budovu bez čísla nelze oveřit: ") + message.c_str());
            }
            if (building->GetBool("IsValidated") && used) {
                ++kn;
                buildingUsed = true;
            }
            ++counter;
            return;
        } else {
            if (!building->GetBool("IsValidated")) {
                TKaString message;
                if (!VerifyLVBuilding(building, message, false))
                    add(message);
            }
            if (building->GetBool("IsValidated")) {
                FeedLV(buildingLV, building, several);
                if (used) {
                    ++kn;
                    buildingUsed = true;
                }
            }
            ++counter;
            return;
        }
        ++counter;
    });
    if (!buildingLV.IsEmpty())
        deedLV = buildingLV;

    // Stores what the two sections yielded, including an empty text when nothing in a section was
    // verified, so values of an earlier run do not linger.
    if (checkUnits && !multi) {
        deed->SetString("IdLVStavba", buildingLV);
        deed->SetString("IdLVPozemek", parcelLV);
    }

    if (checkUnits) {
        EachLVItem(deed, "Jednotky", [&](TKaDataObject* unit) {
            TKaString message;
            // The building may be null, so each use below tests it. The lookup's message is not
            // listed here.
            TKaDataObject* building = FindLVBuilding(review, unit->GetDword("StavbaIdx"), message);
            const bool unitKN = unit->GetByte("IsPomocnaIdent") != 0;
            if (building && building->GetByte("IsPomocnaIdent") == 0 && unitKN)
                add("Pokud je budova ve které se jednotka nachází v režimu pomocné identifikace musí být jednotka "
                    "také v režimu pomocné identifikace.");
            const bool used = unit->GetBool("IsUsed");
            if (!unitKN) {
                ++nonKN;
                unitUsed = unitUsed || used;
                return;
            }
            // Units flagged "IsStavbaRozestav" add nothing to any share sum.
            if (!unit->GetBool("IsStavbaRozestav")) {
                const double common = UnitShare(unit->GetDword("SPodil 1"), unit->GetDword("SPodil 2"));
                commonSum += common;
                // The building's sum runs across deeds, while commonSum covers this deed only.
                // Units worth 0.6 on one deed and 0.5 on another pass both deed tests, yet their
                // common building reaches 1.1 and is caught in CheckLVDeeds. That caller zeroes
                // the sums first; any other caller must do so too, or old values are added in.
                if (building)
                    building->SetDouble("SummaSPodil", building->GetDouble("SummaSPodil") + common);
                // This copy has to come before the land share is read, because "SPodil P1" and
                // "SPodil P2" are the source of that share.
                if (unit->GetBool("SPodil dtto")) {
                    unit->SetDword("SPodil P1", unit->GetDword("SPodil 1"));
                    unit->SetDword("SPodil P2", unit->GetDword("SPodil 2"));
                }
                const double land = UnitShare(unit->GetDword("SPodil P1"), unit->GetDword("SPodil P2"));
                landSum += land;
                if (building)
                    building->SetDouble("SummaSPodilP", building->GetDouble("SummaSPodilP") + land);
            }
            ShowItem(counter);
            // These units are not searched for: they count when used but supply no LV.
            if (unit->GetBool("IsManual") || unit->GetBool("IsStavbaRozestav")) {
                if (used) {
                    unitUsed = true;
                    ++kn;
                }
                return;
            }
            if (!unit->GetBool("IsValidated")) {
                // The building's identifier, from a verified building of any part.
                for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
                    TKaPart* part = review->GetPart(p);
                    if (!part)
                        continue;
                    bool found = false;
                    EachLVItem(part->GetData(), "Stavby", [&](TKaDataObject* b) {
                        // The callback cannot end the walk, so found makes the first match win and
                        // ignores the rest of the part.
                        if (!found && b->GetBool("IsValidated") && b->GetDword("Index") == unit->GetDword("StavbaIdx")) {
                            unit->SetString("IdStavba", b->GetString("Id"));
                            found = true;
                        }
                    });
                    if (found)
                        break;
                }
                TKaString verifyMessage;
                if (!VerifyLVUnit(unit, verifyMessage, false))
                    add(verifyMessage);
            }
            if (unit->GetBool("IsValidated")) {
                FeedLV(unitLV, unit, several);
                if (used) {
                    ++kn;
                    unitUsed = true;
                }
            }
            ++counter;
        });
        if (!unitLV.IsEmpty())
            deedLV = unitLV;
    }

    const char* const kSeveral = "Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV.";
    // This covers differences inside one kind of item; the tests that follow compare the kinds
    // with each other.
    if (several)
        add(kSeveral);
    // Here only the verified LVs are compared. When units are not checked unitLV is empty, so the
    // second test cannot fire.
    if (!checkUnits || multi) {
        if (!buildingLV.IsEmpty() && !parcelLV.IsEmpty() && buildingLV != parcelLV)
            add(kSeveral);
        if (!parcelLV.IsEmpty() && !unitLV.IsEmpty() && parcelLV != unitLV)
            add(kSeveral);
    } else {
        // Holds references to the LV texts above, so a Pair must not outlive this call.
        struct Pair {
            const TKaString& a;
            const TKaString& b;
            const char* itemA;
            const char* itemB;
            const char* section;
        };
        // "LVStavba", "LVPozemek" and "Název" hold the entered numbers for buildings, parcels and
        // units. The item order within a row does not matter, since the two are only tested for
        // equality.
        const Pair pairs[] = {{buildingLV, parcelLV, "LVStavba", "LVPozemek", "Stavby a Pozemky"},
                              {parcelLV, unitLV, "Název", "LVPozemek", "Jednotky a Pozemky"},
                              {unitLV, buildingLV, "LVStavba", "Název", "Stavby a Jednotky"}};
        for (const Pair& p : pairs) {
            if (p.a.IsEmpty() || p.b.IsEmpty())
                continue;
            // A message appears only when the entered numbers and the verified LVs disagree about
            // being the same. Entered "10" and "10" with verified "A" and "B" reports different
            // LVs; entered "10" and "12" with "A" twice reports the same LV; if both sides match
            // or both differ, nothing is added.
            const bool sameEntered = deed->GetString(p.itemA) == deed->GetString(p.itemB);
            if (p.a == p.b && !sameEntered)
                add(TKaString((std::string("Chybně zadány čísla LV, nemovitosti zadané v sekci ") + p.section +
                               " jsou KN evidovány na stejném LV.").c_str()));
            else if (p.a != p.b && sameEntered)
                add(TKaString((std::string("Chybně zadány čísla LV, nemovitosti zadané v sekci ") + p.section +
                               " jsou KN evidovány na různých LV.").c_str()));
        }
    }
    // Must follow all three sections, because a unit can still change deedLV.
    EachLVItem(deed, "Stavby", [&](TKaDataObject* building) {
        if (building->GetBool("IsValidated") && IsLVBuildingWithoutNumber(building->GetDword("TypStavbyCode")))
            building->SetString("IdLV", deedLV);
    });
    const bool named = !deed->GetString("Název").IsEmpty();
    // At most one of these three messages appears. A deed whose cadastre items are all unused has
    // kn at 0, so a missing number is not reported for it.
    if (nonKN > 0 && kn > 0)
        add("Na jednom listě vlastnictví nemohou být zároveň uvedeny nemovitosti ověřené v KN a nemovitosti KN "
            "neevidované.");
    else if (nonKN > 0 && kn == 0 && named)
        add("Na LV obsahujícím nemovitosti neevidované v KN nemůže být vyplněno číslo LV.");
    else if (kn > 0 && !named)
        add("Na listu vlastnictví musí být vyplněno číslo LV.");
    // Rule 2 relies on unitUsed, which stays false unless units are checked.
    const bool ownersNeeded = ownerRule == 3 || (ownerRule == 2 && unitUsed) || (ownerRule == 1 && buildingUsed);
    if (ownersNeeded && !ownerPresent)
        add("List vlastnictví musí mít uvedeného alespoň jednoho správně vyplněného vlastníka (ověřeného nebo "
            "zadaného v manuálním režimu).");
    // The margin absorbs rounding when fractions such as thirds are added as doubles. A real
    // excess is still found: 1/2 + 1/2 + 1/1000 is 1.001. A sum below 1 is accepted.
    if (ownerSum > 1.0001)
        add("Součet vlastnických podílů je větší než 1/1.");
    if (commonSum > 1.0001)
        add("Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší než 1/1.");
    if (landSum > 1.0001)
        add("Součet spoluvlastnických podílů jednotek na pozemku je větší než 1/1.");
    // Written even when the deed failed, and empty if no item supplied an LV.
    deed->SetString("IdKN", deedLV);
    return ok;
}

bool CheckLVDeeds(TKaReview* review, std::vector<TKaString>& messages)
{
    if (!review)
        return false;
    // One deadline and one "Přerušit" for all deeds.
    TKatastrSession session;
    TKaDataObject* data = review->GetReviewData();
    // Repeated owners are tracked apart from ok: they make the function return false, but the
    // review's "IsValidated" is set from ok alone.
    bool ok = true, ownersUnique = true;
    const int cls = QZPropertyClass(data->GetWord("Typ nemovitosti"));
    const bool unitValuation = cls == 4 || cls == 5;
    const bool multi = data->GetByte("Multi LV") != 0;
    const std::vector<TKaDataObject*> deeds = CountedTitleDeeds(review);

    int total = 0, buildings = 0, units = 0;
    bool duplicateDeedFound = false;
    // One set serves all kinds of duplicates, so the keys start with "o|", "b|", "p|" or "u|" to
    // keep an owner's key from matching a building's.
    std::set<std::string> reported;
    for (TKaDataObject* deed : deeds) {
        // The same lists are counted here as are checked later; units are left out unless the
        // property class calls for them.
        total += CountOf(deed, "Vlastnici") + CountOf(deed, "Stavby") + CountOf(deed, "Pozemky");
        buildings += CountOf(deed, "Stavby");
        if (unitValuation) {
            total += CountOf(deed, "Jednotky");
            units += CountOf(deed, "Jednotky");
        }
        if (!duplicateDeedFound && multi) {
            // The deed is compared with the data of every part of the review, not just the counted
            // deeds. Two deeds clash when a non-empty "Název" and the "Kód KU" both match, and the
            // search ends at the first clash so the message is given once.
            for (unsigned short p = 0; p < review->GetPartCount() && !duplicateDeedFound; ++p) {
                TKaPart* part = review->GetPart(p);
                TKaDataObject* other = part ? part->GetData() : nullptr;
                if (!other || other == deed)
                    continue;
                if (!other->GetString("Název").IsEmpty() && other->GetString("Název") == deed->GetString("Název") &&
                    other->GetDword("Kód KU") == deed->GetDword("Kód KU")) {
                    messages.push_back("Duplicitní výskyt čísel listu vlastnictví");
                    ok = false;
                    duplicateDeedFound = true;
                }
            }
        }
        // Fresh for each deed: the same owner may stand on two deeds, but not twice on one. If a
        // key repeats on several deeds, reported still limits it to one message.
        std::set<std::string> seenOwners;
        EachLVItem(deed, "Vlastnici", [&](TKaDataObject* owner) {
            std::vector<std::string> keys = {"o|" + Str(owner, "Vlastnik.ICO") + "|" +
                                             Dec(owner->GetDword("TypVlastnictviCode"))};
            // Type 2 carries a second person, who gets a key of the same form as the first. The
            // two are thus compared with each other and with both persons of the deed's other type
            // 2 owners.
            if (owner->GetDword("TypVlastnictviCode") == 2)
                keys.push_back("o|" + Str(owner, "Vlastnik 2.ICO") + "|2");
            for (const std::string& key : keys)
                if (!seenOwners.insert(key).second && reported.insert(key).second) {
                    messages.push_back("Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby");
                    ownersUnique = false;
                }
        });
    }
    if (Window())
        Window()->StartVerification(total);
    int counter = 1;
    // Clears the sums on all deeds before any deed is checked, because a unit may add to a
    // building listed on another deed.
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Stavby", [](TKaDataObject* b) {
            b->SetDouble("SummaSPodil", 0);
            b->SetDouble("SummaSPodilP", 0);
        });
    // The presence of units decides first, then buildings: any unit gives 2, buildings without
    // units give 1, and a review with parcels only gives 3, where each deed needs an owner.
    const int ownerRule = units > 0 ? 2 : buildings > 0 ? 1 : 3;
    for (TKaDataObject* deed : deeds) {
        const bool result = CheckLVDeed(review, deed, counter, messages, true, ownerRule, unitValuation);
        // The deed's flag reflects its own check only. Problems found between deeds below change
        // the review's result and leave this flag as it is.
        deed->SetBool("IsValidated", result);
        if (!result)
            ok = false;
    }
    // The sums are complete only after the last deed has been checked, hence a separate loop.
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
            if (b->GetDouble("SummaSPodil") > 1.0001) {
                messages.push_back("Součet spoluvlastnických podílů jednotek na společných částech domu je větší než 1/1.");
                ok = false;
            }
            if (b->GetDouble("SummaSPodilP") > 1.0001) {
                messages.push_back("Součet spoluvlastnických podílů jednotek na pozemcích větší než 1/1.");
                ok = false;
            }
        });
    // Shared by all deeds, so an item entered on two different deeds counts as a repeat.
    std::set<std::string> seen;
    for (TKaDataObject* deed : deeds) {
        EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
            if (b->GetByte("IsPomocnaIdent") == 0 || b->GetString("CP").IsEmpty())
                return;
            const std::string key = "b|" + Dec(b->GetDword("CastObceCode")) + "|" + Dec(b->GetDword("TypStavbyCode")) +
                                    "|" + Str(b, "CP");
            // A repeat is reported once; every other building (a later
            // repeat too) must be the cadastre's only item of its "Id".
            if (!seen.insert(key).second && reported.insert(key).second) {
                messages.push_back("Duplicitní výskyt budov");
                ok = false;
                return;
            }
            if (!b->GetString("Id").IsEmpty()) {
                TKaString message;
                if (CountLVItemsWithId(review, b->GetString("Id"), message) != 1) {
                    messages.push_back(message);
                    ok = false;
                }
            }
        });
        // The parcel's cadastral area is that of its deed.
        EachLVItem(deed, "Pozemky", [&](TKaDataObject* p) {
            if (p->GetByte("IsPomocnaIdent") == 0)
                return;
            std::string key = "p|" + Dec(deed->GetDword("Kód KU")) + "|" + Dec(p->GetDword("TypParcelyCode")) + "|" +
                              Dec(p->GetDword("CislovaniCode")) + "|" + Str(p, "PCKmen") + "|" + Str(p, "PCPoddeleni");
            // Parcels of type 1 need more fields to count as equal: the same number with areas of
            // 100 and 200 makes two different parcels, while for other types the number alone
            // would make them duplicates.
            if (p->GetDword("TypParcelyCode") == 1)
                key += "|" + Str(p, "PCDil") + "|" + Dec(p->GetDword("Vymera")) + "|" + Dec(p->GetDword("Původ"));
            if (!seen.insert(key).second && reported.insert(key).second) {
                messages.push_back("Duplicitní výskyt parcel");
                ok = false;
            }
        });
        if (unitValuation)
            EachLVItem(deed, "Jednotky", [&](TKaDataObject* u) {
                if (u->GetByte("IsPomocnaIdent") == 0 || u->GetBool("IsStavbaRozestav"))
                    return;
                const std::string key = "u|" + Dec(u->GetDword("CastObceCode")) + "|" +
                                        Dec(u->GetDword("TypStavbyCode")) + "|" + Str(u, "CP") + "|" +
                                        Str(u, "CisloStavby") + "|" + Str(u, "CisloJednotky");
                if (!seen.insert(key).second && reported.insert(key).second) {
                    messages.push_back("Duplicitní výskyt jednotek");
                    ok = false;
                }
            });
    }
    // Links are made from both sides, first from parcels that name a building, then from buildings
    // that name a parcel. A failed lookup is not reported here, as the other side may still supply
    // the link.
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Pozemky", [&](TKaDataObject* p) {
            if (!p->GetBool("IsValidated"))
                return;
            TKaString message;
            if (TKaDataObject* b = FindLVBuildingById(review, p->GetString("IdStavba"), message))
                LinkParcelToBuilding(review, b->GetDword("Index"), p->GetDword("Index"), true);
        });
    for (TKaDataObject* deed : deeds)
        EachLVItem(deed, "Stavby", [&](TKaDataObject* b) {
            TKaString message;
            if (b->GetBool("IsValidated"))
                if (TKaDataObject* p = FindLVParcelById(review, b->GetString("IdParcela"), message))
                    LinkParcelToBuilding(review, b->GetDword("Index"), p->GetDword("Index"), true);
            // Runs after all parcel links and this building's own link have been tried, so -1
            // means neither side gave a parcel. It applies to manual and unverified buildings too.
            if (ParcelOfBuilding(review, b->GetDword("Index")) == -1) {
                messages.push_back("Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba");
                ok = false;
            }
        });
    if (unitValuation) {
        bool anyPresent = false;
        for (TKaDataObject* deed : deeds)
            EachLVItem(deed, "Jednotky", [&](TKaDataObject* u) {
                TKaString message;
                if (u->GetBool("IsValidated")) {
                    anyPresent = true;
                    if (TKaDataObject* b = FindLVBuildingById(review, u->GetString("IdStavba"), message)) {
                        // The index is derived again from the verified identifier, replacing
                        // whatever was entered. If the building is not in the review, the index is
                        // cleared so the unit does not point to a wrong one.
                        u->SetDword("StavbaIdx", b->GetDword("Index"));
                    } else {
                        u->SetDword("StavbaIdx", NaN_DWORD);
                        messages.push_back(message);
                        ok = false;
                    }
                }
                // Not an else branch: a unit that is both verified and manual is tested again,
                // with the index just set above.
                if (u->GetBool("IsManual") || u->GetBool("IsStavbaRozestav")) {
                    anyPresent = true;
                    if (!FindLVBuildingOfUnit(review, u->GetDword("StavbaIdx"), message)) {
                        messages.push_back(message);
                        ok = false;
                    }
                }
            });
        // One verified, manual or "IsStavbaRozestav" unit on any deed is enough.
        if (!anyPresent) {
            messages.push_back("Musí být správně vyplněna alespoň jedna jednotka");
            ok = false;
        }
    }
    data->SetBool("IsValidated", ok);
    return ok && ownersUnique;
}
