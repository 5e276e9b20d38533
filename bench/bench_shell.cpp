// Speed of the shell: rebuilding the status bar after a calculation (goal
// under 1 ms), opening a review of 1,000 objects into its window (under
// 200 ms) and auto-save's main-thread part for that review (under 50 ms;
// the writing runs on the worker).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"
#include "shell/AutoSave.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "shell/StatusPanels.h"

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
TKaDataClass DC_BENCH_SHELL_INPUT("DC_BENCH_SHELL_INPUT", 0, kInputItems, 0, nullptr, nullptr, true);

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
        cat.type = new TKaMReview(9002, "REV_BENCH_SHELL", "Zkouška", "Zkouška rychlosti", SumAlternativePrices, 0);
        cat.type->ReviewDataClass = &DC_REVIEW_DATA;
        cat.type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
        cat.type->StaticDataClass = &DC_STATIC_DATA_640;
        cat.type->DefaultStaticData = new TKaDataClassObject(&DC_STATIC_DATA_640);
        cat.section = new TKaMSection("ObjektyBenchShell", "SG_OBJEKTY", "Stavby", "Stavby");
        for (int d = 0; d < 3; ++d) {
            const std::string n = std::to_string(d);
            static std::deque<std::string> texts;
            texts.push_back("BenchShellDesc" + n);
            auto* desc = new TKaMethodDesc(texts.back().c_str(), "Metoda", 0);
            desc->Methodology = GetMethodologyVyhlaska640();
            desc->AlwaysUsed = 1;
            texts.push_back("Bench shell varianta " + n);
            desc->Variants.push_back(new TKaMVariant(texts.back().c_str(), static_cast<unsigned short>(600 + d), 0,
                                                     "Varianta", "", "", 10, &DC_BENCH_SHELL_INPUT, nullptr, nullptr,
                                                     nullptr, nullptr, 0));
            cat.section->Descriptors.push_back(desc);
        }
        cat.type->Sections.push_back(cat.section);
        cat.type->WindowCallback = OpenReviewWindow;
        static const char* captions[] = {"Titulní strana", "Identifikace", "Místopis", "Pozemky", "Stavby",
                                         "Porosty", "Věcná hodnota", "Výnosová hodnota", "Porovnávací hodnota",
                                         "Rekapitulace", "Přílohy", "Supervize"};
        int id = 1;
        for (const char* caption : captions) {
            auto* page = new TKaReviewInterfaceItem();
            page->Caption = caption;
            page->PageId = id++;
            cat.type->Pages.push_back(page);
        }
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
        std::string d = platform::TempDir() + "bench-shell-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

TFMainWindow* BenchMainWindow()
{
    static TFMainWindow* main = [] {
        Application->Initialize();
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->Show();
        KalixBasedApplication->SetRecoveryDir(AnsiString((BenchFolder() + "Recovery").c_str()));
        return m;
    }();
    return main;
}

void BM_StatusBarRebuild(benchmark::State& state)
{
    TFMainWindow* main = BenchMainWindow();
    MethodPriceResult r;
    r.Mask = MPR_CC | MPR_OL | MPR_JC | MPR_ZC | MPR_K1 | MPR_K2 | MPR_K3 | MPR_K4 | MPR_K5 | MPR_KI | MPR_KP |
             MPR_ZCU | MPR_OP | MPR_PANEL_UNDO_STACK;
    r.TotalPrice = 2345678.4;
    r.UnitPrice = 4567;
    r.DepreciationRate = 23.5;
    for (auto _ : state) {
        TFMainWindow::UpdateStatusBar(main, r);
        benchmark::DoNotOptimize(main->KaStatusBar1->Panels()->Count());
    }
}
BENCHMARK(BM_StatusBarRebuild)->Unit(benchmark::kMicrosecond);

void BM_OpenReviewIntoItsWindow(benchmark::State& state)
{
    BenchMainWindow();
    const TKaString file(Utf8ToCp1250(BenchFolder() + "Velky posudek.pos").c_str());
    {
        std::unique_ptr<TKaReview> review = BuildReview(1000);
        review->WriteToFile(file);
    }
    for (auto _ : state) {
        auto* review = new TKaReview();
        review->ReadFromFile(file);
        if (!review->Window || review->GetAlternative(0)->GetObjectCount() != 1000)
            state.SkipWithError("open failed");
        state.PauseTiming();
        review->Saved = true;
        KalixBasedApplication->DeleteDocWnd(review->Window);
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenReviewIntoItsWindow)->Unit(benchmark::kMillisecond);

void BM_AutoSaveMainThreadPart(benchmark::State& state)
{
    TFMainWindow* main = BenchMainWindow();
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    std::unique_ptr<TKaReview> owned = BuildReview(1000);
    TKaReview* review = owned.release();
    KalixBasedApplication->InsertDocWnd(nullptr, review);
    for (auto _ : state) {
        RunAutoSave(main);
        state.PauseTiming();
        WaitForAutoSave();
        state.ResumeTiming();
    }
    KalixBasedApplication->DeleteDocWnd(nullptr);
}
BENCHMARK(BM_AutoSaveMainThreadPart)->Unit(benchmark::kMillisecond);

}  // namespace

