// Speed of the object window (goals: each under 100 ms):
// - opening the window of a building whose frame holds 30 equipment and 40
//   analytic depreciation rows, and switching its variant (building to hall
//   and back on alternate runs);
// - creating and filling each building kind's frame with its sub-frames in
//   a new object's window, for every decree that has the kind.
// goal: BM_OpenBuildingWindowAndSwitchVariant under 4 x BM_Baseline/1000000
// goal: BM_NewBuildingKindFrame under 12 x BM_Baseline/200000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bench/BenchMain.h"
#include "bench/BenchReviews.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/FHeaderFrame.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"

namespace bench_object_window {
namespace {

std::string BenchFolder()
{
    static const std::string dir = benchsupport::CreateBenchFolder("bench-objekt-");
    return dir;
}

// Closing a window asks about its check: the valuer answers "Ne".
class TAnswerNo : public IKaMessageSink {
public:
    int ShowMessageBox(const TKaString&, const TKaString&, unsigned flags) override
    {
        return (flags & 0xF) == KaBox::YesNo ? KaBox::IdNo : KaBox::IdOk;
    }
};

// The program's start-up as far as object windows need it: the main window
// (the windows are its MDI children), the decree review types, the building
// methods and their frames; the valuer answers every question.
TFMainWindow* SetUpProgram()
{
    static TFMainWindow* main = [] {
        static TAnswerNo answers;
        SetKaMessageSink(&answers);
        Application->Initialize();
        auto* m = CreateComponent<TFMainWindow>(static_cast<TComponent*>(nullptr));
        Application->SetMainForm(m);
        m->Timer->SetEnabled(false);
        m->InstallConfigHooks();
        m->SetBounds(0, 0, 1200, 800);
        m->Show();
        KalixBasedApplication->SetRecoveryDir(AnsiString((BenchFolder() + "Recovery").c_str()));
        SetReviewLexikonFactory(benchsupport::CreateEmptyLexikon);
        RegisterReviewTypes();
        RegisterBuildingMethodUnits();
        InstallObjectWindow();
        InstallBuildingFrames(nullptr);
        return m;
    }();
    return main;
}

// Where a variant is offered in the decree's review type.
struct TOffer {
    TKaMSection* section = nullptr;
    TKaMethodDesc* descriptor = nullptr;
    TKaMVariant* variant = nullptr;
};

TOffer FindOffer(TKaReview* review, const std::string& id)
{
    for (TKaMSection* sec : review->GetReviewType()->Sections)
        for (TKaMethodDesc* desc : sec->Descriptors)
            for (TKaMVariant* v : desc->Variants)
                if (v && id == v->Id)
                    return {sec, desc, v};
    return {};
}

TKaObject* AddValued(TKaReview* review, const TOffer& offer)
{
    TKaObject* object = review->GetAlternative(0)->AddObject(offer.section);
    object->GetMethod(0)->SetDescriptor(offer.descriptor);
    object->GetMethod(0)->SetVariant(offer.variant);
    return object;
}

// Closed as the valuer closes it (the check's question answered "Ne").
void CloseObjectWindow(TFObjekt* window)
{
    if (!window)
        return;
    VclTest::CloseWindow(window);
    Application->ProcessMessages();
}

// Grows the list to `size` rows with copies of its first row.
void GrowList(TKaList* list, int size)
{
    if (!list || list->GetSize() == 0)
        return;
    auto* first = dynamic_cast<TKaDataClassObject*>(list->GetItem(0)->GetInternalData());
    if (!first)
        return;
    while (list->GetSize() < size) {
        auto* copy = new TKaDataClassObject(first->GetDataClass());
        copy->Assign(first);
        list->Insert(copy);
    }
}

void BM_OpenBuildingWindowAndSwitchVariant(benchmark::State& state)
{
    SetUpProgram();
    const unsigned char decree = 10;
    auto review = std::make_unique<TKaReview>(GetDecreeReviewType(decree));
    const TOffer building = FindOffer(review.get(), std::string("Budova ") + DecreeShortNumber(decree));
    const TOffer hall = FindOffer(review.get(), std::string("Hala ") + DecreeShortNumber(decree));
    if (!building.variant || !hall.variant || hall.descriptor != building.descriptor) {
        state.SkipWithError("no building and hall variants in one descriptor");
        return;
    }
    TKaObject* object = AddValued(review.get(), building);
    // The first opening fills the equipment, the valuer's default age the
    // analytic rows; the lists then grow to the sizes of a large building.
    TFObjekt* first = OpenObjectWindow(object, nullptr, nullptr);
    auto* frame = first ? dynamic_cast<TFKVAMainFrame*>(first->MethodFrame()) : nullptr;
    if (!frame) {
        state.SkipWithError("no building frame");
        return;
    }
    frame->KaIntEdit1->SetText("40");
    frame->SetStariButton->OnClick(frame->SetStariButton);
    CloseObjectWindow(first);
    TKaDataObject* input = object->GetMethod(0)->GetInputData();
    GrowList(input->GetList("Vybaveni"), 30);
    TKaList* analytic = input->GetList("Opotrebeni.Items");
    GrowList(analytic, 40);
    input->GetDataObject("Opotrebeni")->SetByte("Opotrebeni typ", 4);
    state.counters["equipment"] = input->GetList("Vybaveni")->GetSize();
    state.counters["analytic"] = analytic ? analytic->GetSize() : 0;

    const std::int32_t positions[2] = {building.descriptor->IndexOfVariant(hall.variant),
                                       building.descriptor->IndexOfVariant(building.variant)};
    int run = 0;
    for (auto _ : state) {
        TFObjekt* window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window || !window->MethodFrame()) {
            state.SkipWithError("the window has no frame");
            break;
        }
        std::int32_t position = positions[run++ % 2];
        window->FHeaderFrame1->VarSelection->SetData(&position, sopWrite);
        benchmark::DoNotOptimize(window->MethodFrame());
        Application->ProcessMessages();
        state.PauseTiming();
        CloseObjectWindow(window);
        Application->ProcessMessages();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBuildingWindowAndSwitchVariant)->Unit(benchmark::kMillisecond);

// One building kind under one decree: a new object of the kind opened in
// its window, which creates the frame and its sub-frames and fills the
// equipment and the defaults.
void BM_NewBuildingKindFrame(benchmark::State& state, std::string id, unsigned char decree)
{
    SetUpProgram();
    auto review = std::make_unique<TKaReview>(GetDecreeReviewType(decree));
    const TOffer offer = FindOffer(review.get(), id);
    if (!offer.variant) {
        state.SkipWithError("variant not offered");
        return;
    }
    for (auto _ : state) {
        TKaObject* object = AddValued(review.get(), offer);
        TFObjekt* window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window || !window->MethodFrame()) {
            state.SkipWithError("the window has no frame");
            break;
        }
        Application->ProcessMessages();
        state.PauseTiming();
        CloseObjectWindow(window);
        Application->ProcessMessages();
        // A fresh review now and then keeps the object list short.
        if (review->GetAlternative(0)->GetObjectCount() > 50)
            review = std::make_unique<TKaReview>(GetDecreeReviewType(decree));
        state.ResumeTiming();
    }
}

// The building kinds and the decrees whose review types offer them, each
// a run of its own.
void RegisterBuildingKinds()
{
    SetUpProgram();
    const char* const stems[] = {"Budova ", "Hala ",  "Byt v budově ",    "Byt v hale ", "Domek ",
                                 "Chata ",  "Garáž ", "Vedlejsi stavba ", "Byt domek "};
    for (const char* stem : stems)
        for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
            const std::string id = std::string(stem) + DecreeShortNumber(d);
            TKaReview probe(GetDecreeReviewType(d));
            if (!FindOffer(&probe, id).variant)
                continue;
            const std::string name = "BM_NewBuildingKindFrame/" + Cp1250ToUtf8(id);
            benchmark::RegisterBenchmark(name.c_str(), BM_NewBuildingKindFrame, id, d)
                ->Unit(benchmark::kMillisecond);
        }
}
[[maybe_unused]] const bool kBuildingKindsRegistered =
    benchsupport::RegisterAtStart("BM_NewBuildingKindFrame", RegisterBuildingKinds);

}  // namespace
}  // namespace bench_object_window
