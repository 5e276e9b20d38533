// Fuzz target of the building-cost catalogue readers: the bytes are read as
// an ÚRS file (its directory, every record it points at, the trees and
// texts) and as an RTS file (records, trees, characteristics, shares and
// records as data objects). Any input must give a database or the damaged
// file's error, never a read past the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzCheck.h"

#include "Kalix/core/Kadataobject.h"
#include "bank/model/VecnaTHU.h"
#include "tools/CatalogueFile.h"
#include "tools/RTS.h"
#include "tools/URS.h"

namespace {

void urs(const std::vector<std::uint8_t>& bytes)
{
    TURSItem item;
    try {
        item = TURS::ReadFile(bytes, "fuzz");
    } catch (const ECatalogueDamaged&) {
        return;
    }
    TURS reader;
    reader.Add(item);
    FuzzInvariant(reader.BuildRecordTree(0).back().key == SEL_END, "ÚRS tree ends");
    FuzzInvariant(reader.BuildChoiceTable(0).back().key == SEL_END, "ÚRS menu ends");
    for (std::size_t i = 0; i < item.Directory.size() && i < 64; ++i) {
        try {
            const TTHUUrsItem record = TURS::ReadRecord(bytes, item.Directory[i].Offset);
            TKaDataClassObject o(&DC_THU_ITEM);
            FillUrsItem(&o, item.Directory[i], record, 0);
            for (unsigned code : {record.Units[0], record.Units[1]}) {
                reader.GetQuantityLabel(0, code);
                reader.GetUnitText(0, code);
            }
        } catch (const ECatalogueDamaged&) {
        }
    }
}

void rts(const std::vector<std::uint8_t>& bytes)
{
    TRTSItem item;
    try {
        item = TRTS::ReadFile(bytes, "fuzz");
    } catch (const ECatalogueDamaged&) {
        return;
    }
    TRTS reader;
    const std::size_t n = item.Records.size();
    reader.Add(std::move(item));
    const std::vector<SelItem> tree = reader.BuildChoiceTable(0);
    int depth = 0;
    for (const SelItem& s : tree) {
        if (s.key == SEL_GROUP)
            ++depth;
        else if (s.key == SEL_GROUP_END)
            --depth;
        FuzzInvariant(depth >= 0, "RTS tree closes no more groups than it opened");
    }
    FuzzInvariant(depth == 0, "RTS tree closes its groups");
    FuzzInvariant(n == 0 || reader.GetDefaultRecord(0) < n, "RTS default record exists");
    for (unsigned r = 0; r < n && r < 64; ++r) {
        reader.GetKmchChoices(0, r);
        reader.GetShares(0, r, reader.GetDefaultKmch(0, r));
        std::unique_ptr<TKaDataClassObject> o(reader.ReadItem(0, r));
        FuzzInvariant(o != nullptr, "RTS record reads");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterVecnaTHUDataClasses();
        return true;
    }();
    (void)registered;
    const std::vector<std::uint8_t> bytes(data, data + size);
    urs(bytes);
    rts(bytes);
    return 0;
}
