// Fuzz target of the reader of the cadastre's replies.
//
// The bytes are a reply to a parcel search; the first byte chooses which of
// the four operations it is read as. The reader must finish without a memory
// error and keep its bounds: one text a
// field for every record, each field at most its cap in code page 1250.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"

#include "bank/services/FKatastr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const operations[][2] = {
        {"najdiParcelu", "PARCList"}, {"najdiStavbu", "STAList"}, {"najdiJednotku", "JEDNList"}, {"najdiOS", "OSList"}};
    const auto& op = operations[data[0] % 4];
    const std::vector<const char*> fields = {"idPARC", "kmenoveCisloPar", "vymeraParcely", "idLV"};
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const TKatastrReply reply = ReadKatastrReply(body, op[0], op[1], fields);
    FuzzInvariant(reply.rows.size() <= 100000, "record count bounded");
    for (const auto& row : reply.rows) {
        FuzzInvariant(row.size() == fields.size(), "one text a field");
        for (const TKaString& text : row)
            FuzzInvariant(text.Length() <= 1024, "field capped");
    }
    FuzzInvariant(reply.status != TKatastrReply::Records || !reply.rows.empty(), "records reported with rows");
    return 0;
}
