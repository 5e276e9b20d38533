// Fuzz target of the reader of the cadastre's replies.
//
// The first byte chooses which of the four searches the rest is the reply
// to (0 parcels, 1 buildings, 2 units, 3 subjects; the seeds are the fake
// relay's replies, tests/data/katastr, each behind its byte). The reader
// must finish without a memory error and keep its bounds: one text a field
// for every record, each field at most its cap in code page 1250.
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
    // Each operation with the fields its search reads, as the program asks
    // for them.
    struct Operation {
        const char* name;
        const char* list;
        std::vector<const char*> fields;
    };
    static const Operation operations[] = {
        {"najdiParcelu", "PARCList",
         {"vymeraParcely", "idPARC", "parType", "katuzeKod", "katuzePuv", "kmenoveCisloPar", "poddeleniCislaPar",
          "dilParcely", "zpurvyKod", "drupozKod", "zpuvypaKod", "typParcely", "druhCislovaniPar", "typZE", "idLV",
          "staId"}},
        {"najdiStavbu", "STAList", {"idSTA", "typstaKod", "caobceKod", "cpCe", "zpuvystaKod", "parId", "idLV"}},
        {"najdiJednotku", "JEDNList", {"idJEDN", "typjedKod", "cisloJednotky", "zpvyjeKod", "staId", "idLV"}},
        {"najdiOS", "OSList",
         {"idOS", "nazev", "ico", "doplnekIco", "prijmeni", "jmeno", "titulPred", "titulZa", "ulice",
          "cisloDomovni", "cisloOrientacni", "castObce", "obec", "psc", "opsubTyp", "typCpCe", "stat", "okres"}},
    };
    const Operation& op = operations[data[0] % 4];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const TKatastrReply reply = ReadKatastrReply(body, op.name, op.list, op.fields);
    FuzzInvariant(reply.rows.size() <= 100000, "record count bounded");
    for (const auto& row : reply.rows) {
        FuzzInvariant(row.size() == op.fields.size(), "one text a field");
        for (const TKaString& text : row)
            FuzzInvariant(text.Length() <= 1024, "field capped");
    }
    FuzzInvariant(reply.status != TKatastrReply::Records || !reply.rows.empty(), "records reported with rows");
    return 0;
}
