// Fuzz target of the e-filing client's readers: the replies of the service
// and the register file "Podatelna.dat".
//
// The first byte chooses the reader.  Every reader must finish without a
// memory error and keep its bounds: records counted, reasons capped, a
// register read whole or left empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/services/Podatelna.h"

// Sends the input after its first byte, as text or as raw bytes, into one of five branches of
// e-filing parsers and checks what comes back. The three parsers that can fail share one error
// string, which must be empty exactly when they succeed. A refused input is still checked, for
// leaving no partial records behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap round.
    if (size == 0)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    // A first byte of 7 gives 2, the fault text and tag readers; 4 and 9 both reach the default.
    switch (data[0] % 5) {
    case 0: {
        efiling::TSeznamTypuPodani list;
        const bool ok = efiling::ParseTypyPodani(body, list, error);
        FuzzInvariant(ok == error.empty(), "failure has its text");
        FuzzInvariant(ok || list.empty(), "no half list");
        FuzzInvariant(list.size() <= 100000, "records bounded");
        break;
    }
    case 1: {
        efiling::TSeznamFilterPodani list;
        const bool ok = efiling::ParseFilterPodani(body, list, error);
        FuzzInvariant(ok == error.empty(), "failure has its text");
        FuzzInvariant(ok || list.empty(), "no half list");
        for (const auto& f : list)
            FuzzInvariant(f.DuvodOdmitnuti.size() <= 1023, "reason capped");
        break;
    }
    case 2: {
        std::string text;
        if (efiling::SoapFaultText(body, text))
            FuzzInvariant(text.rfind("Volání funkce Dorveny", 0) == 0, "fault text");
        (void)efiling::NumberAfterTag(body, "<ID>");
        (void)efiling::TextBetween(body, "<ID_PodaniStav>", "</ID_PodaniStav>");
        break;
    }
    case 3: {
        const std::string masked = efiling::MaskSecrets(body);
        // A body of 24 bytes may grow by 200 * 3 to 624; the + 1 leaves room for bodies under 12
        // bytes.
        FuzzInvariant(masked.size() <= body.size() + 200 * (body.size() / 12 + 1), "mask bounded");
        break;
    }
    default: {
        efiling::TPodatelna client;
        const std::vector<unsigned char> bytes(data + 1, data + size);
        const bool ok = client.LoadRegisterBytes(bytes, error);
        FuzzInvariant(ok == error.empty(), "failure has its text");
        TKaDataClassObject* reg = client.Register();
        FuzzInvariant(reg && reg->GetDataClass() == &DC_QZ_PODANI, "a register");
        TKaList* list = reg->GetList("Podání");
        // After success the list must exist but may be empty; after failure a missing list is
        // accepted too.
        FuzzInvariant(ok ? list != nullptr : (list == nullptr || list->GetSize() == 0), "read whole or empty");
        (void)client.HasUnfinishedSubmissions();
        client.RebuildFilteredView(efiling::Today());
        break;
    }
    }
    return 0;
}
