#include "tools/URS.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "bank/model/VecnaTHU.h"
#include "platform/win/FileSystem.h"
#include "tools/CatalogueFile.h"
#include "tools/ThuTables.h"

namespace {

const char kUrsHeader[] = "Datovy soubor s cenami firmy URS.\x1A";
static_assert(sizeof kUrsHeader - 1 == 34);

// A record after its description: five costs, six unit codes, six
// quantities and 59 part prices.
constexpr std::uint64_t kRecordFixedBytes = 5 * 4 + 6 + 6 * 4 + 59 * 4;

// The smallest directory entry: two empty counted strings and the numbers.
constexpr std::uint64_t kMinEntry = 4 + 2 + 1 + 1 + 4 + 4 + 4;

// The turns of SpreadUrsRounding: how many steps a share takes in `rounds`
// rounds, at most its own limit.
std::uint64_t UrsStepsIn(const std::uint64_t* limit, int n, std::uint64_t rounds)
{
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i)
        total += std::min(limit[i], rounds);
    return total;
}

}  // namespace

// Moves the positive shares by 0.0001 in turn, round after round in index
// order, until the steps of `diff` are spent; a share moved down stops once
// it is zero or below, and the rounds end early when no share moves. The
// steps each share takes are counted without walking them, so a share
// count far off costs no more than one close to 100 %.
void SpreadUrsRounding(double* op, int n, double diff)
{
    constexpr double kStep = 0.0001;
    constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max() / 128;
    const double step = diff < 0 ? -kStep : kStep;
    const std::uint64_t steps = static_cast<std::uint64_t>(std::llround(std::fabs(diff) / kStep));
    if (steps == 0 || n <= 0)
        return;
    // The steps a share can take: none for a share not above zero, any
    // number up, and down until it reaches zero.
    std::vector<std::uint64_t> limit(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        if (op[i] > 0)
            limit[i] = step > 0 ? kNoLimit
                                : static_cast<std::uint64_t>(std::max(1.0, std::ceil(op[i] / kStep - 1e-6)));
    // The whole rounds taken: the most whose steps do not pass the number.
    std::uint64_t low = 0, high = steps;
    while (low < high) {
        const std::uint64_t mid = low + (high - low + 1) / 2;
        if (UrsStepsIn(limit.data(), n, mid) <= steps)
            low = mid;
        else
            high = mid - 1;
    }
    std::uint64_t left = steps - UrsStepsIn(limit.data(), n, low);
    for (int i = 0; i < n; ++i) {
        std::uint64_t taken = std::min(limit[i], low);
        // The round begun: the steps left go to the first shares still moving.
        if (left > 0 && limit[i] > low) {
            ++taken;
            --left;
        }
        op[i] += static_cast<double>(taken) * step;
    }
}

TURSItem TURS::ReadFile(const std::vector<std::uint8_t>& bytes, const TKaString& path)
{
    TCatalogueCursor in(bytes);
    TURSItem item;
    item.Path = path;
    if (in.U32() != 34)
        throw ECatalogueDamaged("soubor nemá hlavičku katalogu ÚRS");
    if (std::memcmp(in.Bytes(34), kUrsHeader, 34) != 0)
        throw ECatalogueDamaged("soubor nemá hlavičku katalogu ÚRS");
    item.Version = in.U16();
    if (item.Version > 1)
        throw ECatalogueDamaged("neznámá verze souboru");
    item.CatalogueName = in.Counted();
    const std::uint32_t count = in.U32();
    item.DirectoryOffset = in.U32();
    item.Reserved = in.U32();
    in.Seek(item.DirectoryOffset);
    if (count > in.Remaining() / kMinEntry)
        throw ECatalogueDamaged("soubor je kratší, než udává jeho obsah");
    item.Directory.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TSmallURSData e;
        e.Code = in.Counted();
        e.Jkso1 = in.U16();
        e.Jkso2 = in.U8();
        e.Jkso3 = in.U8();
        e.Jkso4 = in.U32();
        e.Nazev = in.Counted();
        e.Offset = in.U32();
        if (e.Offset >= bytes.size())
            throw ECatalogueDamaged("odkaz ukazuje za konec souboru");
        item.Directory.push_back(std::move(e));
    }
    const std::uint32_t units = in.U32();
    if (units > in.Remaining() / 4)
        throw ECatalogueDamaged("soubor je kratší, než udává jeho obsah");
    for (std::uint32_t i = 0; i < units; ++i)
        item.UnitTexts.push_back(in.Counted());
    return item;
}

TTHUUrsItem TURS::ReadRecord(const std::vector<std::uint8_t>& bytes, std::uint32_t offset)
{
    TCatalogueCursor in(bytes);
    in.Seek(offset);
    TTHUUrsItem r;
    r.Popis = in.Counted();
    r.Zrn = in.U32();
    r.Hsv = in.U32();
    r.Psv = in.U32();
    r.Mon = in.U32();
    r.Hzs = in.U32();
    for (auto& u : r.Units)
        u = in.U8();
    for (auto& q : r.Quantities)
        q = in.U32();
    for (auto& p : r.Parts)
        p = in.U32();
    return r;
}

void TURS::Load(const TKaString& folder)
{
    for (const TKaString& path : CatalogueFiles(folder, "urs*.dat")) {
        try {
            FItems.push_back(ReadFile(ReadCatalogueFile(platform::NativePath(path.c_str())), path));
        } catch (const ECatalogueDamaged& e) {
            FErrors.push_back(CatalogueLoadError(path, e.what()));
        }
    }
}

const TURSItem* TURS::Database(int db) const
{
    return db >= 0 && db < DatabaseCount() ? &FItems[db] : nullptr;
}

void FillUrsItem(TKaDataClassObject* o, const TSmallURSData& entry, const TTHUUrsItem& r, unsigned char db)
{
    o->SetByte("Typ", 0);
    char jkso[64];
    std::snprintf(jkso, sizeof jkso, "%d%d%d%d", entry.Jkso1, entry.Jkso2, entry.Jkso3,
                  static_cast<int>(entry.Jkso4));
    o->SetString("JKSO", jkso);
    o->SetString("NAZEV", entry.Nazev.c_str());
    o->SetString("POPIS", r.Popis.c_str());
    // Thousands of Kč in the file; a Dword of Kč in the record.
    const double zrn = static_cast<double>(r.Zrn) * 1000.0;
    o->SetDword("ZRN", static_cast<std::uint32_t>(r.Zrn * 1000u));
    for (unsigned short i = 0; i < 6; ++i) {
        o->SetByte("MJ.%", r.Units[i], i);
        o->SetDouble("MN.%", r.Quantities[i], i);
        o->SetDouble("JC.%", r.Quantities[i] != 0 ? zrn / r.Quantities[i] : 0.0, i);
    }
    double op[kConstructionParts];
    double sum = 0;
    for (int i = 0; i < kConstructionParts; ++i) {
        op[i] = r.Zrn != 0 ? static_cast<double>(r.Parts[i]) / static_cast<double>(r.Zrn) * 100.0 : 0.0;
        sum += op[i];
    }
    // Rounding in the file leaves the shares a little off 100 %: the
    // positive shares move by 0.0001 in turn, in index order, for as many
    // whole steps as the sum is off (a share that a step down brings to zero
    // or below is passed over from then on). A sum far off (damaged data) is
    // shown as it is rather than walked for ever.
    if (sum > 0 && sum <= 200.0)
        SpreadUrsRounding(op, kConstructionParts, 100.0 - sum);
    for (unsigned short i = 0; i < kConstructionParts; ++i) {
        o->SetDword("PC.%", static_cast<std::uint32_t>(r.Parts[i] * 1000u), i);
        o->SetDouble("OP.%", op[i], i);
    }
    o->SetByte("ROCNIK", db);
}

TKaDataClassObject* TURS::ReadItem(unsigned char db, int record) const
{
    if (db == 255 && record == -1) {
        if (FItems.empty())
            return nullptr;
        db = static_cast<unsigned char>(FItems.size() - 1);
        record = 0;
    }
    const TURSItem* item = Database(db);
    if (!item || record < 0 || static_cast<std::size_t>(record) >= item->Directory.size())
        return nullptr;
    const TSmallURSData& entry = item->Directory[record];
    TTHUUrsItem r;
    try {
        // Only the record's own bytes: its description's length, then the
        // description and the fixed part.
        const std::string path = platform::NativePath(item->Path.c_str());
        const std::vector<std::uint8_t> head = ReadCatalogueRange(path, entry.Offset, 4);
        const std::uint32_t length = TCatalogueCursor(head).U32();
        r = ReadRecord(ReadCatalogueRange(path, entry.Offset, 4ull + length + kRecordFixedBytes), 0);
    } catch (const ECatalogueDamaged&) {
        return nullptr;
    }
    auto* o = new TKaDataClassObject(&DC_THU_ITEM);
    FillUrsItem(o, entry, r, db);
    return o;
}

std::vector<SelItem> TURS::GetCatalogueChoices() const
{
    std::vector<SelItem> t;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        t.push_back({static_cast<std::uint32_t>(i), FItems[i].CatalogueName.c_str(), nullptr, 0});
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

const char* TURS::NumberText(unsigned n) const
{
    FNumbers.push_back(std::make_unique<std::string>(std::to_string(n)));
    return FNumbers.back()->c_str();
}

namespace {

// A group or subgroup the tables give no name for shows its number.
const char* groupText(unsigned group, const std::function<const char*(unsigned)>& number)
{
    const char* name = JksoGroupName(group);
    return name && *name ? name : number(group);
}

const char* subgroupText(unsigned group, unsigned digit, const std::function<const char*(unsigned)>& number)
{
    const char* name = JksoSubgroupName(group, digit);
    return name && *name ? name : number(group * 10 + digit);
}

}  // namespace

namespace {

// Walks the directory in file order, telling for each entry whether a new
// group (JKSO 1) or a new subgroup (the first digit of JKSO 2) begins there.
template <class F>
void walkGroups(const TURSItem& item, F each)
{
    int group = -1, sub = -1;
    for (std::size_t i = 0; i < item.Directory.size(); ++i) {
        const TSmallURSData& e = item.Directory[i];
        const int g = e.Jkso1, s = e.Jkso2 / 10;
        const bool newGroup = i == 0 || g != group;
        each(i, e, newGroup, newGroup || s != sub);
        group = g;
        sub = s;
    }
}

const SelItem kNodeEnd{SEL_GROUP_END, nullptr, nullptr, 0};

}  // namespace

std::vector<SelItem> TURS::BuildRecordTree(unsigned char db) const
{
    std::vector<SelItem> t;
    const TURSItem* item = Database(db);
    const auto number = [this](unsigned n) { return NumberText(n); };
    if (item && !item->Directory.empty()) {
        walkGroups(*item, [&](std::size_t i, const TSmallURSData& e, bool newGroup, bool newSub) {
            if (newGroup) {
                if (i != 0)
                    t.insert(t.end(), {kNodeEnd, kNodeEnd});
                t.push_back({SEL_GROUP, groupText(e.Jkso1, number), nullptr, 0xFFFFFFFFu});
            } else if (newSub) {
                t.push_back(kNodeEnd);
            }
            if (newSub)
                t.push_back({SEL_GROUP, subgroupText(e.Jkso1, e.Jkso2 / 10, number), nullptr, 0xFFFFFFFFu});
            t.push_back({static_cast<std::uint32_t>(i), e.Nazev.c_str(), nullptr, static_cast<std::uint32_t>(i)});
        });
        t.insert(t.end(), {kNodeEnd, kNodeEnd});
    }
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

std::vector<SelItem> TURS::BuildChoiceTable(unsigned char db) const
{
    std::vector<SelItem> t;
    const TURSItem* item = Database(db);
    const auto number = [this](unsigned n) { return NumberText(n); };
    if (item && !item->Directory.empty()) {
        walkGroups(*item, [&](std::size_t i, const TSmallURSData& e, bool newGroup, bool newSub) {
            if (newGroup) {
                if (i != 0)
                    t.push_back(kNodeEnd);
                t.push_back({SEL_GROUP, groupText(e.Jkso1, number), nullptr, 0xFFFFFFFFu});
            }
            if (newSub)
                t.push_back({static_cast<std::uint32_t>(i), subgroupText(e.Jkso1, e.Jkso2 / 10, number), nullptr, 0});
        });
        t.push_back(kNodeEnd);
    }
    t.push_back({SEL_END, nullptr, nullptr, 0});
    return t;
}

TKaString TURS::GetQuantityLabel(unsigned char db, unsigned code) const
{
    if (code >= 128)
        return "Množství:";
    const TUrsUnitCode* u = UrsUnitCode(code);
    return u ? TKaString(u->Label) : TKaString();
}

TKaString TURS::GetUnitText(unsigned char db, unsigned code) const
{
    if (code < 128) {
        const TUrsUnitCode* u = UrsUnitCode(code);
        return u ? TKaString(u->Unit) : TKaString();
    }
    const TURSItem* item = Database(db);
    if (item && code - 128 < item->UnitTexts.size())
        return item->UnitTexts[code - 128].c_str();
    return TKaString();
}

TKaString TURS::GetUnitPriceText(unsigned char db, unsigned code) const
{
    if (code >= 128)
        return "Kč";
    const TUrsUnitCode* u = UrsUnitCode(code);
    return u ? TKaString(u->UnitPrice) : TKaString("Kč");
}

const char* TURS::GetCatalogueName(unsigned char db) const
{
    const TURSItem* item = Database(db);
    return item && !item->CatalogueName.empty() ? item->CatalogueName.c_str() : nullptr;
}

TKaString TURS::GetRecordName(unsigned char db, int record) const { return "xxx"; }

