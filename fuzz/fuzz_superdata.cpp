// Fuzz target of the import exchange record: the bytes an import plug-in
// hands over are read as one DC_SUPER_DATA record and, when they read, turned
// into a bank estimate. Damaged input may only raise the library's errors;
// what was read writes back to bytes that read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bank/model/QZReviewType.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/SuperData.h"
#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "FuzzCheck.h"

namespace {

LexResult CreateEmptyLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FixedLexikon>();
    return LEX_OK;
}

class SilentBoxes : public IKaMessageSink {
public:
    int ShowMessageBox(const TKaString&, const TKaString&, unsigned) override { return KaBox::IdOk; }
};

bool Initialise()
{
    static SilentBoxes boxes;
    SetKaMessageSink(&boxes);
    SetReviewLexikonFactory(CreateEmptyLexikon);
    RegisterQuorviaReviewType();
    RegisterReviewTypes();
    RegisterSuperDataClasses();
    return true;
}

std::string Bytes(TKaDataClassObject& record)
{
    TMemoryStream out;
    record.Write(&out);
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = Initialise();
    (void)initialised;

    TMemoryStream in;
    in.WriteBuffer(data, static_cast<int>(size));
    std::unique_ptr<TKaDataClassObject> record;
    try {
        record = ReadSuperData(&in);
    } catch (const Exception&) {
        return 0;  // refused with the library's error, as the import refuses it
    }
    std::string first;
    try {
        first = Bytes(*record);
        std::unique_ptr<TKaReview> review = BuildImportedEstimate(record.get());
        FuzzInvariant(review != nullptr, "a record that reads gives an estimate");
    } catch (const ESuperDataRefused& refused) {
        // Refused with its reason, as the import refuses it.
        FuzzInvariant(refused.Message.Length() > 0, "a refused record says why");
    } catch (const Exception&) {
        FuzzInvariant(false, "a record that reads converts without errors");
        return 0;
    }
    TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int>(first.size()));
    try {
        std::unique_ptr<TKaDataClassObject> reread = ReadSuperData(&again);
        FuzzInvariant(Bytes(*reread) == first, "a record written twice gives the same bytes");
    } catch (const Exception&) {
        FuzzInvariant(false, "what the record writer wrote reads back");
    }
    return 0;
}
