// Speed of the .pos body: a review of 1,000 objects with 3,000 methods
// written and read back through the document layer (atomic save with backup
// and lock, open with lock) and in memory. Goal: open plus save under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"

namespace {

// A town lexicon that knows no municipality: the reader does not ask it
// anything, and the program's database is not needed here.
LexResult CreateEmptyLexikon(std::shared_ptr<ILexikon>& out)
{
    out = std::make_shared<FixedLexikon>();
    return LEX_OK;
}

// An input class of the size of a typical valuation method's data.
DataItem kInputItems[] = {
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
TKaDataClass DC_BENCH_INPUT("DC_BENCH_INPUT", 0, kInputItems, 0, nullptr, nullptr, true);

struct Catalogue {
    TKaMReview* type = nullptr;
    TKaMSection* section = nullptr;
};

// A review type whose objects carry three methods each.
Catalogue& BenchCatalogue()
{
    static Catalogue c = [] {
        SetKaMessageSink(nullptr);
        KaDefaultMessageSink().SetPrint(false);
        SetReviewLexikonFactory(CreateEmptyLexikon);
        RegisterReviewTypes();
        Catalogue cat;
        cat.type = new TKaMReview(9001, "REV_BENCH", "Zkouška", "Zkouška rychlosti", SumAlternativePrices, 0);
        cat.type->ReviewDataClass = &DC_REVIEW_DATA;
        cat.type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
        cat.type->StaticDataClass = &DC_STATIC_DATA_640;
        cat.type->DefaultStaticData = new TKaDataClassObject(&DC_STATIC_DATA_640);
        cat.section = new TKaMSection("ObjektyBench", "SG_OBJEKTY", "Stavby", "Stavby");
        for (int d = 0; d < 3; ++d) {
            const std::string n = std::to_string(d);
            static std::deque<std::string> texts;
            texts.push_back("BenchDesc" + n);
            auto* desc = new TKaMethodDesc(texts.back().c_str(), "Metoda", 0);
            desc->Methodology = GetMethodologyVyhlaska640();
            desc->AlwaysUsed = 1;
            texts.push_back("Bench varianta " + n);
            desc->Variants.push_back(new TKaMVariant(texts.back().c_str(), static_cast<unsigned short>(500 + d), 0,
                                                     "Varianta", "", "", 10, &DC_BENCH_INPUT, nullptr, nullptr,
                                                     nullptr, nullptr, 0));
            cat.section->Descriptors.push_back(desc);
        }
        cat.type->Sections.push_back(cat.section);
        return cat;
    }();
    return c;
}

std::unique_ptr<TKaReview> BuildReview(int objects)
{
    Catalogue& c = BenchCatalogue();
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

std::string BenchFolder()
{
    static const std::string dir = [] {
        std::string d = platform::TempDir() + "bench-pos-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

TKaString BenchFile() { return TKaString(Utf8ToCp1250(BenchFolder() + "Velky posudek.pos").c_str()); }

void BM_PosSave(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BuildReview(1000);
    const TKaString path = BenchFile();
    for (auto _ : state)
        review->WriteToFile(path);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(BenchFolder() + "Velky posudek.pos"));
}
BENCHMARK(BM_PosSave)->Unit(benchmark::kMillisecond);

void BM_PosOpen(benchmark::State& state)
{
    {
        std::unique_ptr<TKaReview> review = BuildReview(1000);
        review->WriteToFile(BenchFile());
    }
    for (auto _ : state) {
        TKaReview review;
        review.ReadFromFile(BenchFile());
        if (review.GetAlternative(0)->GetObjectCount() != 1000)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_PosOpen)->Unit(benchmark::kMillisecond);

void BM_PosOpenAndSave(benchmark::State& state)
{
    {
        std::unique_ptr<TKaReview> review = BuildReview(1000);
        review->WriteToFile(BenchFile());
    }
    for (auto _ : state) {
        TKaReview review;
        review.ReadFromFile(BenchFile());
        review.WriteToFile();
    }
}
BENCHMARK(BM_PosOpenAndSave)->Unit(benchmark::kMillisecond);

void BM_PosWriteMemory(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BuildReview(1000);
    for (auto _ : state) {
        TMemoryStream s;
        review->Write(&s);
        benchmark::DoNotOptimize(s.Memory());
    }
}
BENCHMARK(BM_PosWriteMemory)->Unit(benchmark::kMillisecond);

void BM_PosReadMemory(benchmark::State& state)
{
    std::unique_ptr<TKaReview> review = BuildReview(1000);
    TMemoryStream s;
    review->Write(&s);
    for (auto _ : state) {
        s.SetPosition(0);
        TKaReview back;
        back.Read(&s);
    }
}
BENCHMARK(BM_PosReadMemory)->Unit(benchmark::kMillisecond);

}  // namespace
