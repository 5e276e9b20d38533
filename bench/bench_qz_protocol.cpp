// An inspection protocol of twenty constructions and four photographs
// (400 x 300 pixels each) built from the shipped template "QZ Protokol" as the
// editor's "Prohlédnout/Upravit protokol" builds it, and written as PDF beside
// the estimate as the sending does. Goal: text and PDF together under 1 s.
// goal: BM_ProtocolTextOfTwentyConstructions under 4 x BM_Baseline/20000
// goal: BM_ProtocolTextAndPdf under 5 x BM_Baseline/500000
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "bench/BenchBankReporter.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/imaging/Imaging.h"
#include "platform/richedit/WPRichText.h"
#include "reports/ReportFunctions.h"
#include "shell/FMainWindow.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ReportBuild.h"

namespace bench_qz_protocol {
namespace {

using benchsupport::AddRow;
using benchsupport::Photo;

// Prepares an estimate with one inspection protocol, then times building the protocol's text,
// alone and followed by writing the PDF. makeEstimate() returns the review and passes the protocol
// row out through its parameter; that row belongs to the review's data and is usable only while
// the review lives. Setup starts the main window, makes the estimate and opens the editor on the
// protocol, in that order. Both benchmarks take that one Setup from S(), so they work on the same
// editor, review and output folder.
std::unique_ptr<TKaReview> makeEstimate(TKaDataObject*& protocol)
{
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* est = review->GetReviewData();
    est->SetByte("Typ odhadu", 1);
    est->SetWord("Typ nemovitosti", 11);
    est->SetDword("Typ stavby", 1);
    est->SetString("Číslo odhadu", "123/45/2026");
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", "ObjektyQZ");
    object->GetData()->SetString("Name", "Rodinný dům");
    est->GetBundle("Objects")->Insert(object);
    object->AttachToReview(review.get());
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "1234");
    deed->SetDword("Kód KU", 738557);

    protocol = AddRow(est, "Protokoly", &DC_QZ_PROTOKOLY_ITEM);
    protocol->SetString("Číslo protokolu", "123/45/2026-P1");
    protocol->SetString("Datum prohlídky", "3. 3. 2026");
    protocol->SetDouble("Obvyklá cena", 6400000.0);
    // Emptied first so that the list holds exactly the twenty rows added below, whatever a new
    // protocol starts with.
    protocol->GetList("Konstrukce")->Clear();
    for (int c = 0; c < 20; ++c) {
        TKaDataObject* row = AddRow(protocol, "Konstrukce", &DC_QZ_KONSTRUKCE);
        row->SetString("Název", TKaString(("Konstrukce " + std::to_string(c + 1)).c_str()));
        // Twenty shares of 5.0 add up to 100. The value on the next line climbs from 0 for the
        // first row to 95 for the last.
        row->SetDouble("Podíl", 5.0);
        row->SetDouble("Rozestavěnost", 5.0 * c);
    }
    const std::uint32_t colours[] = {0xFF2060C0u, 0xFFC06020u, 0xFF20A040u, 0xFF808080u};
    for (int i = 0; i < 4; ++i) {
        const std::string item = "Foto " + std::to_string(i + 1);
        // The reference is to the pointer kept in the protocol, so assigning to f stores the new
        // file there. A plain pointer copy would leave the protocol without it.
        TKaFile*& f = protocol->GetFile(item.c_str());
        if (!f)
            f = new TKaFile();
        f->ChangeName(("foto" + std::to_string(i + 1) + ".png").c_str());
        const std::string bytes = Photo(colours[i]);
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
        // Writing leaves the position at the end of the stream; going back to 0 lets a reader
        // start at the first byte.
        f->GetFile()->SetPosition(0);
        protocol->SetString(("PPopis" + std::to_string(i + 1)).c_str(), "Pohled na stavbu");
    }
    return review;
}

// makeEstimate() does no set-up of its own, so the main window is started before it is called.
struct Setup {
    Setup()
    {
        main = benchsupport::StartBankMainWindow("vestora-bench-protocol.log");
        review = makeEstimate(protocol);
        dir = std::filesystem::temp_directory_path() / "vestora-bench-protocol";
        std::filesystem::create_directories(dir);
        // The PDF is written beside the estimate under its base name, so protokol.pos here leads
        // to the protokol.pdf whose size is read at the end. The folder is created first.
        review->FileName = TKaString((dir / "protokol.pos").string().c_str());
        // The protocol is handed over before the editor is created, as the constructor call itself
        // carries no data; the review is then set on the finished editor.
        SetPendingFormData(protocol, nullptr);
        editor = CreateComponent<TFQZProtokolyItem>(static_cast<TComponent*>(nullptr));
        editor->Review = review.get();
    }
    TFMainWindow* main = nullptr;
    std::unique_ptr<TKaReview> review;
    TKaDataObject* protocol = nullptr;
    TFQZProtokolyItem* editor = nullptr;
    std::filesystem::path dir;
};

// Built on the first call and kept until the program ends, so the start of the window is not part
// of either timed loop.
Setup& S()
{
    static Setup s;
    return s;
}

void BM_ProtocolTextOfTwentyConstructions(benchmark::State& state)
{
    Setup& s = S();
    for (auto _ : state)
        if (!BuildProtocolText(s.editor, s.review.get(), false))
            state.SkipWithError("no protocol text");
    // The built text lands in the main window's rich text, so the pages are counted there. The
    // figure describes the last pass.
    state.counters["pages"] = s.main->KaRichText1->Editor()->PageCount();
}
BENCHMARK(BM_ProtocolTextOfTwentyConstructions)->Unit(benchmark::kMillisecond);

// The sending's PDF: the text built again and written beside the estimate.
void BM_ProtocolTextAndPdf(benchmark::State& state)
{
    Setup& s = S();
    for (auto _ : state) {
        // The text is built anew in each pass and the PDF is tried only if that succeeded, since
        // the second call is skipped when the first returns false.
        if (!BuildProtocolText(s.editor, s.review.get(), false) ||
            !WriteProtocolPdf(s.editor, s.review.get(), true, TKaString()))
            state.SkipWithError("no PDF written");
    }
    // Taken once, after the loop, so it is the size of the file left by the last pass.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(s.dir / "protokol.pdf"));
}
BENCHMARK(BM_ProtocolTextAndPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_protocol
