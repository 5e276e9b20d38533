// Fuzz target of the .pos reader: any input must be refused with the
// system's error or read; what was read must write, read back and write to
// the same bytes. No input may crash, hang or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bank/model/QZReviewType.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BudovyAHaly.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "FuzzCheck.h"

namespace {

// A town lexicon that knows no municipality: the reader does not ask it
// anything, and the program's database is not needed here.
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
    // The review types as the program builds them at start-up, over the
    // valuation units linked here: the decree methods and the bank's cost
    // value and market comparison.
    RegisterQuorviaReviewType();
    RegisterReviewTypes();
    RegisterBuildingMethodUnits();
    // Every variant a review type names is here, so that documents read with
    // the variants of the program.
    if (!FindMissingVariants().empty()) {
        for (const TKaMissingVariant& m : FindMissingVariants())
            std::fprintf(stderr, "missing variant %s\n", m.Id.c_str());
        std::abort();
    }
    return true;
}

std::string Bytes(TKaReview& review)
{
    TMemoryStream out;
    review.Write(&out);
    return std::string(static_cast<const char*>(out.Memory()), out.Bytes().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = Initialise();
    (void)initialised;

    TMemoryStream in;
    in.WriteBuffer(data, static_cast<int>(size));
    in.SetPosition(0);
    std::string first;
    try {
        TKaReview review;
        review.Read(&in);
        first = Bytes(review);
    } catch (const Exception&) {
        return 0;  // refused with the system's error
    }

    // What the reader accepted, the writer writes readably and stably.
    TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int>(first.size()));
    again.SetPosition(0);
    try {
        TKaReview review;
        review.Read(&again);
        FuzzInvariant(Bytes(review) == first, "a review written twice gives the same bytes");
    } catch (const Exception&) {
        FuzzInvariant(false, "what the review writer wrote reads back");
    }
    return 0;
}
