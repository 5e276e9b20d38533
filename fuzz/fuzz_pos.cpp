// Fuzz target of the .pos reader: any input must be refused with the
// system's error or read; what was read must write, read back and write to
// the same bytes. No input may crash, hang or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "model/DecreeIndex.h"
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

DataItem kInputItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Objekt", DT_BASIC, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_FUZZ_INPUT("DC_FUZZ_INPUT", 0, kInputItems, 0, nullptr, nullptr, true);

std::deque<std::string> gIds;
std::deque<std::unique_ptr<TKaMVariant>> gVariants;

// Variants the review types list, for the ids no valuation module linked
// here has registered.
void standIn(const std::string& id, unsigned short kind, unsigned char decree)
{
    if (TKaRegReviewHierarchy::FindVariant(id.c_str()))
        return;
    gIds.push_back(id);
    gVariants.push_back(std::make_unique<TKaMVariant>(gIds.back().c_str(), kind, 0, gIds.back().c_str(), "", "",
                                                      decree, &DC_FUZZ_INPUT, nullptr, nullptr, nullptr, nullptr,
                                                      0));
}

bool Initialise()
{
    static SilentBoxes boxes;
    SetKaMessageSink(&boxes);
    SetReviewLexikonFactory(CreateEmptyLexikon);
    const char* stems[] = {"Budova ", "Hala ", "Ing stavba ", "Domek ", "Chata ", "Vedlejsi stavba ", "Garáž ",
                           "Studna ", "Uprava ", "Hrbitov ", "Demolice ", "Jina stavba ", "Byt v hale ",
                           "Byt v budově ", "Byt domek ", "Nebyt domek ", "PorovAdminByt ", "PorovAdminGaraz ",
                           "PorovAdminChata ", "Výnosová metoda ", "Stavba z více konstrukčních systémů ",
                           "Stavba s víceúčelovým užitím ", "Pozemky ", "Porosty ", "Rybnik "};
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d)
        for (unsigned short k = 0; k < sizeof stems / sizeof stems[0]; ++k)
            standIn(std::string(stems[k]) + DecreeShortNumber(d), static_cast<unsigned short>(k < 22 ? k : 100 + k), d);
    standIn(kSharedEasementVariantId, 104, 0);
    standIn("Vecna THU", 210, 10);
    standIn("POROVNAVACI_HODNOTA_VAR", 211, 0);
    RegisterReviewTypes();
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
