// The bank's report of a large estimate built from the shipped template
// "QZ Odhad" into the main window's report text and written as PDF, as
// "Prohlédnout odhad" and "Výstup do PDF" do it: five title deeds with four
// buildings and sixty units each, a unit table of 300 rows, two cost-value
// objects with twenty constructions and eight photo sheets of four
// photographs. Goals: the report under 0.5 s, report and PDF under 1.5 s;
// the inspection protocol's text ("QZ Protokol") under 100 ms. The PDF of
// the built report alone (BM_BankPdf): each picture is decoded and encoded
// once, its JPEG passed through ("pictures" stored, the file's "kB").
// goal: BM_BankReport under 8 x BM_Baseline/500000
// goal: BM_BankReportAndPdf under 5 x BM_Baseline/5000000
// goal: BM_BankPdf under 4 x BM_Baseline/5000000
// goal: BM_ProtocolText under 8 x BM_Baseline/100000
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bench/BenchBankReporter.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/imaging/Imaging.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Forms.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "shell/FMainWindow.h"
#include "shell/Options.h"
#include "shell/OutputCommands.h"
#include "shell/PageFields.h"
#include "shell/ReportBuild.h"

namespace bench_bank_report {
namespace {

// Measures how long a large bank estimate takes to become report text, a PDF, or the text of an
// inspection protocol. The first benchmark to run builds the main window, the estimate and the
// protocol's editor through S(), and the later ones work on the same objects. Each benchmark
// fetches them before its timed loop, so the set-up stays out of the figures. The page and picture
// counters are taken after the loop and describe the last result, not the speed.
TKaString text(const std::string& s) { return TKaString(s.c_str()); }

using benchsupport::AddRow;
using benchsupport::Photo;

// Puts bytes as a named file into an item of the record, creating the file object when the item
// has none yet.
void setFile(TKaDataObject* o, const char* item, const std::string& name, const std::string& bytes)
{
    // A reference to the record's own pointer, so the file created below is stored in the record
    // and not just in a local variable.
    TKaFile*& f = o->GetFile(item);
    if (!f)
        f = new TKaFile();
    f->ChangeName(text(name));
    f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // Rewound after writing, so that whoever reads the file next starts at its first byte.
    f->GetFile()->SetPosition(0);
}

// Adds a cost-value object to the estimate, in the bundle ObjectsF when future is set and
// otherwise in Objects, and fills the input of its first method.
TKaObject* addCostObject(TKaReview* review, bool future)
{
    auto* object = new TKaObject();
    object->GetData()->SetString("Section id", "ObjektyQZ");
    object->GetData()->SetString("Name", future ? "Bytový dům po dokončení" : "Bytový dům");
    object->GetData()->SetBool("Is used", true);
    review->GetReviewData()->GetBundle(future ? "ObjectsF" : "Objects")->Insert(object);
    // Attached once its section id is set and it sits in its bundle; the method's input is asked
    // for only after that.
    object->AttachToReview(review);
    TKaDataObject* in = object->GetMethod(0)->GetInputData();
    in->SetDouble("Jedn_cena", 5500.0);
    AddRow(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("12000"));
    // Emptied first, so that the list holds exactly the twenty rows added below, whatever it
    // contained before.
    in->GetList("Vybaveni")->Clear();
    for (int i = 0; i < 20; ++i) {
        TKaDataObject* c = AddRow(in, "Vybaveni", &DC_VECNA_VYBAVENI_ITEM);
        // Twenty rows of 5.0 add up to 100.
        c->SetDouble("ZP", 5.0);
        c->SetString("Název konstrukce", text("Konstrukce " + std::to_string(i + 1)));
        c->SetString("Popis", text("provedení konstrukce " + std::to_string(i + 1)));
    }
    return object;
}

std::unique_ptr<TKaReview> makeEstimate()
{
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* est = review->GetReviewData();
    est->SetByte("Typ odhadu", 1);
    est->SetWord("Typ nemovitosti", 102);
    est->SetDword("Typ stavby", 4);
    est->SetByte("Multi LV", 1);
    est->SetString("Číslo odhadu", "99/2026");
    addCostObject(review.get(), false);
    addCostObject(review.get(), true);
    // Both counters run on across the deeds, so that no index repeats within the estimate:
    // buildings get 1 to 20 and parcels 1000 to 1019.
    std::uint32_t parcel = 1000, building = 1;
    for (int d = 0; d < 5; ++d) {
        TKaDataObject* deed = review->AddPart()->GetData();
        deed->SetString("Název", text(std::to_string(100 + d)));
        deed->SetDword("Kód KU", 738557);
        TKaDataObject* owner = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
        owner->SetString("Nazev", text("Vlastník " + std::to_string(d)));
        owner->SetDword("Podil 1", 1);
        owner->SetDword("Podil 2", 1);
        for (int b = 0; b < 4; ++b, ++building) {
            TKaDataObject* row = AddRow(deed, "Stavby", &DC_LV_STAVBA);
            row->SetDword("Index", building);
            row->SetString("CPAll", text("č.p. " + std::to_string(building)));
            TKaDataObject* p = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
            // The counter moves on here, so the number on the next line is one ahead of the index:
            // the first parcel has index 1000 and number 1001.
            p->SetDword("Index", parcel++);
            p->SetString("PCKmen", text(std::to_string(parcel)));
            p->SetDouble("Vymera", 400.0);
        }
        for (int u = 0; u < 60; ++u) {
            TKaDataObject* unit = AddRow(deed, "Jednotky", &DC_LV_JEDNOTKA);
            // After the loop above, building is one past the deed's last building, so all sixty
            // units belong to that last one: 4 in the first deed, 20 in the fifth.
            unit->SetString("CisloStavby", text(std::to_string(building - 1)));
            unit->SetString("CisloJednotky", text(std::to_string(u + 1)));
        }
    }
    est->SetBool("Is Přehled jednotek", true);
    TKaDataObject* table = est->GetDataObject("Tabulka jednotek");
    for (int u = 0; u < 300; ++u) {
        TKaDataObject* row = AddRow(table, "Jednotky", &DC_QZ_JEDNOTKY_ITEM);
        // Sixty rows to a group, as many as a deed has units: u = 125 gives "3/6".
        row->SetString("Číslo", text(std::to_string(u / 60 + 1) + "/" + std::to_string(u % 60 + 1)));
        row->SetString("Typ", "byt 2+kk");
        row->SetDouble("PPJ", 55.0);
        row->SetDouble("Obvyklá cena stávající", 3100000.0);
    }
    // The total is entered, not calculated here: 300 rows of 3 100 000 make 930 000 000, so it has
    // to change along with the table.
    est->GetDataObject("Rekapitulace")->SetDouble("Obvyklá cena stávající", 930000000.0);
    // Encoded once and used for all the photographs; the 32 pictures of the sheets hold only two
    // different contents.
    const std::string pictures[] = {Photo(0xFF2060C0u), Photo(0xFFC06020u)};
    for (int s = 0; s < 8; ++s) {
        TKaDataObject* doc = AddRow(est->GetDataObject("Podklady"), "Podklady", &DC_QZ_PODKLAD);
        doc->SetString("Text", text("Fotodokumentace " + std::to_string(s + 1)));
        TKaDataObject* sheet = AddRow(doc, "Soubory", &DC_QZ_SOUBOR);
        sheet->SetByte("Druh podkladu", 6);
        // The items are numbered from 1, Soubor1 to Soubor4; the remainder alternates the two
        // pictures, starting with the second.
        for (int i = 1; i <= 4; ++i) {
            const std::string item = "Soubor" + std::to_string(i);
            setFile(sheet, item.c_str(), "foto" + std::to_string(i) + ".png", pictures[i % 2]);
        }
    }
    TKaDataObject* protocol = AddRow(est, "Protokoly", &DC_QZ_PROTOKOLY_ITEM);
    protocol->SetString("Číslo protokolu", "P1");
    for (int c = 0; c < 10; ++c) {
        TKaDataObject* row = AddRow(protocol, "Konstrukce", &DC_QZ_KONSTRUKCE);
        row->SetString("Název", text("Konstrukce " + std::to_string(c + 1)));
        // Ten constructions of 10.0 each add up to 100.
        row->SetDouble("Podíl", 10.0);
        row->SetDouble("Rozestavěnost", 50.0);
    }
    setFile(protocol, "Foto 1", "a.png", pictures[0]);
    setFile(protocol, "Foto 2", "b.png", pictures[1]);
    return review;
}

// The state the benchmarks share. The order of the steps matters: starting the window registers
// the review types that makeEstimate needs, and the editor needs the protocol of the finished
// estimate.
struct Setup {
    Setup()
    {
        main = benchsupport::StartBankMainWindow("vestora-bench-bank.log");
        review = makeEstimate();
        dir = std::filesystem::temp_directory_path() / "vestora-bench-bank";
        std::filesystem::create_directories(dir);
        // The protocol's editor, as its page opens it: the text is built
        // from the editor's protocol as "Prohlédnout/Upravit protokol" does.
        protocol = dynamic_cast<TKaDataObject*>(review->GetReviewData()->GetList("Protokoly")->GetItem(0));
        // Set before the editor is created, since the creating call itself is given no record.
        SetPendingFormData(protocol, nullptr);
        editor = CreateComponent<TFQZProtokolyItem>(static_cast<TComponent*>(nullptr));
        // The editor only borrows the estimate, which stays owned by the review member.
        editor->Review = review.get();
    }
    TFMainWindow* main = nullptr;
    std::unique_ptr<TKaReview> review;
    TKaDataObject* protocol = nullptr;
    TFQZProtokolyItem* editor = nullptr;
    std::filesystem::path dir;
};

// Built on the first call and kept until the program ends. The library may call a benchmark
// function several times while it looks for an iteration count, and these calls must not build
// everything again.
Setup& S()
{
    static Setup s;
    return s;
}

void BM_BankReport(benchmark::State& state)
{
    Setup& s = S();
    for (auto _ : state)
        if (!BuildReportText(s.main, TReviewView::Of(*s.review)))
            state.SkipWithError("no report");
    state.counters["pages"] = s.main->KaRichText1->Editor()->PageCount();
    const richedit::TRichDocument& doc = s.main->KaRichText1->Editor()->Document();
    int pictures = 0;
    // Looks at every character of the text, since an object hangs on a character's attributes; a
    // picture adds 1 and an object of another kind 0.
    for (std::size_t p = 0; p < doc.ParCount(); ++p)
        for (std::uint32_t i = 0; i < doc.Par(p).Length(); ++i)
            if (const richedit::TRichObject* o = doc.Object(doc.Par(p).AttrAt(i).object))
                pictures += o->kind == richedit::TObjectKind::Picture;
    state.counters["pictures"] = pictures;
}
BENCHMARK(BM_BankReport)->Unit(benchmark::kMillisecond);

void BM_BankReportAndPdf(benchmark::State& state)
{
    Setup& s = S();
    const TKaString target((s.dir / "odhad.pdf").string().c_str());
    for (auto _ : state) {
        // Built anew on each pass, so the time covers both steps; without a report the writer is
        // not called.
        TKaRichText* report = BuildReportText(s.main, TReviewView::Of(*s.review));
        if (!report || !WriteReportPdf(report, target))
            state.SkipWithError("no PDF written");
    }
}
BENCHMARK(BM_BankReportAndPdf)->Unit(benchmark::kMillisecond);

void BM_BankPdf(benchmark::State& state)
{
    Setup& s = S();
    const std::filesystem::path file = s.dir / "odhad-pdf.pdf";
    // Built once ahead of the loop, so that only the writing of the PDF is timed.
    TKaRichText* report = BuildReportText(s.main, TReviewView::Of(*s.review));
    for (auto _ : state)
        if (!report || !WriteReportPdf(report, TKaString(file.string().c_str())))
            state.SkipWithError("no PDF written");
    // The file is read back whole, in binary, after the timing has ended.
    std::ifstream in(file, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pictures = 0;
    // DCTDecode is the PDF filter name of JPEG data, so each occurrence stands for a stored JPEG
    // stream; a picture stored once and shown on several pages counts once, and images under other
    // filters are left out.
    for (std::size_t at = pdf.find("/DCTDecode"); at != std::string::npos; at = pdf.find("/DCTDecode", at + 1))
        ++pictures;
    state.counters["pictures"] = pictures;
    state.counters["kB"] = static_cast<double>(pdf.size()) / 1024.0;
}
BENCHMARK(BM_BankPdf)->Unit(benchmark::kMillisecond);

// Times the protocol's text alone, built from the editor that Setup opened over the estimate's one
// protocol with its ten constructions and two photographs.
void BM_ProtocolText(benchmark::State& state)
{
    Setup& s = S();
    for (auto _ : state)
        if (!BuildProtocolText(s.editor, s.review.get(), false))
            state.SkipWithError("no protocol");
    state.counters["pages"] = s.main->KaRichText1->Editor()->PageCount();
}
BENCHMARK(BM_ProtocolText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_bank_report
