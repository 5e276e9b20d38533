// Set-up shared by the benchmarks that build reviews: an empty town lexicon,
// a review type whose objects carry three methods, a large review of it, a
// private folder, and the once-only set-up of the bank's review types.
#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/core/Kalist.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/win/Paths.h"

namespace benchsupport {

// A town lexicon that knows no municipality: the reader does not ask it
// anything, and the program's database is not needed here.
inline LexResult CreateEmptyLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FixedLexikon>();
    return LEX_OK;
}

// Once per program: new reviews get the empty lexicon, `installHooks` puts in
// the bank methods the benchmark calculates, and the review types are
// registered.
template <class InstallHooks>
void SetUpQuorviaReviews(InstallHooks installHooks)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetReviewLexikonFactory(CreateEmptyLexikon);
    installHooks();
    RegisterReviewTypes();
    RegisterQuorviaReviewType();
}

// A new record of `cls` appended to the list `list` of `owner`.
inline TKaDataObject* AddRow(TKaDataObject* owner, const char* list, TKaDataClass* cls)
{
    auto* row = new TKaDataClassObject(cls);
    owner->GetList(list)->Insert(row);
    return row;
}

// The items of an input class of the size of a typical valuation method's
// data (each benchmark program names its own class over them).
inline DataItem kBenchInputItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},          {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},         {"Poznamka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},             {"Druh", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Kod", DT_DWORD, 0, 0, 0, 1, nullptr},            {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Objem", DT_DOUBLE, 0, 0, 0, 1, nullptr},         {"Jed cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"K1", DT_DOUBLE, 0, 0, 0, 1, nullptr},            {"K2", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"K3", DT_DOUBLE, 0, 0, 0, 1, nullptr},            {"K4", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},            {"Ki", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kp", DT_DOUBLE, 0, 0, 0, 1, nullptr},            {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},           {"Zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Is pamatka", DT_BOOL, 0, 0, 0, 1, nullptr},      {"Is radon", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},        {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Hodnoty", DT_ARRAY, DT_DOUBLE, 8, 0, 1, nullptr}, {"Pracovni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

struct Catalogue {
    TKaMReview* type = nullptr;
    TKaMSection* section = nullptr;
};

// What tells one benchmark program's review type from another's.
struct CatalogueNames {
    unsigned short typeId;
    const char* typeName;
    const char* sectionName;
    const char* descriptorPrefix;  // + the method's number
    const char* variantPrefix;     // + the method's number
    unsigned short firstVariantId;
    TKaDataClass* input;
};

// A review type whose objects carry three methods each (the 640 decree's
// methodology, every method always used, one variant each over `input`).
inline Catalogue MakeCatalogue(const CatalogueNames& names)
{
    SetKaMessageSink(nullptr);
    KaDefaultMessageSink().SetPrint(false);
    SetReviewLexikonFactory(CreateEmptyLexikon);
    RegisterReviewTypes();
    Catalogue cat;
    cat.type = new TKaMReview(names.typeId, names.typeName, "Zkouška", "Zkouška rychlosti", SumAlternativePrices, 0);
    cat.type->ReviewDataClass = &DC_REVIEW_DATA;
    cat.type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
    cat.type->StaticDataClass = &DC_STATIC_DATA_640;
    cat.type->DefaultStaticData = new TKaDataClassObject(&DC_STATIC_DATA_640);
    cat.section = new TKaMSection(names.sectionName, "SG_OBJEKTY", "Stavby", "Stavby");
    for (int d = 0; d < 3; ++d) {
        const std::string n = std::to_string(d);
        static std::deque<std::string> texts;
        texts.push_back(names.descriptorPrefix + n);
        auto* desc = new TKaMethodDesc(texts.back().c_str(), "Metoda", 0);
        desc->Methodology = GetMethodologyVyhlaska640();
        desc->AlwaysUsed = 1;
        texts.push_back(names.variantPrefix + n);
        desc->Variants.push_back(new TKaMVariant(texts.back().c_str(),
                                                 static_cast<unsigned short>(names.firstVariantId + d), 0, "Varianta",
                                                 "", "", 10, names.input, nullptr, nullptr, nullptr, nullptr, 0));
        cat.section->Descriptors.push_back(desc);
    }
    cat.type->Sections.push_back(cat.section);
    return cat;
}

// A review of the catalogue's type with 10 parts and `objects` objects in
// its first alternative, every method's input filled in.
inline std::unique_ptr<TKaReview> BuildReview(const Catalogue& c, int objects)
{
    std::unique_ptr<TKaReview> review(new TKaReview(c.type));
    review->ReviewData.SetString("Číslo odhadu", "1/2024");
    for (int p = 0; p < 10; ++p)
        review->AddPart()->Data.SetString("Název", "Část");
    TKaAlternative* alt = review->GetAlternative(0);
    for (int i = 0; i < objects; ++i) {
        TKaObject* o = alt->AddObject(c.section);
        o->Data.SetString("Name", "Rodinný dům č. p. 123");
        for (unsigned short m = 0; m < o->GetMethodCount(); ++m) {
            TKaDataClassObject& in = o->GetMethod(m)->InputData;
            in.SetDouble("Cena", 1000.0 * i + m);
            in.SetString("Popis", "Zděná stavba s podkrovím, dvě nadzemní podlaží");
            in.SetDouble("Plocha", 120.5);
            in.SetDouble("K5", 1.05);
        }
    }
    return review;
}

// A new folder of this process under the temporary folder, named `prefix`
// and the process id.
inline std::string CreateBenchFolder(const std::string& prefix)
{
    std::string d = platform::TempDir() + prefix + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace benchsupport
