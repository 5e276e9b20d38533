// Speed of the bank's XML export: an estimate with 200 parcels, 50
// buildings and 300 units (six per building) exported along the bank schema
// into memory, the file bytes included. Goal: under 200 ms.
// goal: BM_ExportEstimate under 2.5 x BM_Baseline/500000
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tests/bank/model/test_qz_schema_support.cpp"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XmlExporter.h"
#include "Kalix/core/Kastream.h"

namespace bench_qz_export {
namespace {

// Answers the exporter's questions and messages without opening a window, so that a run never
// waits for a person. The question about an adjusted value gets the same answer, no, each time,
// which keeps the iterations alike.
class QuietUI : public IXsdExportUI {
public:
    bool AskKeepAdjustedValue(const TKaString&, const TKaString&) override { return false; }
    void ShowError(const TKaString&, const TKaString&) override {}
    void ShowWait(const TKaString&) override {}
    void HideWait() override {}
};

// Every value is passed as text, whatever the field. In a path a dot steps into a nested object
// and "#n" names a row of a list, counted from zero: "Osoby.#0.Vlastnik.Jmeno" is the first name
// of the first person's owner object.
void set(TKaDataObject* o, const std::string& path, const std::string& value) { qzschema::SetPath(o, path, value); }

// Fills the estimate through paths alone. The caller owns the result and keeps the classes it was
// made from; BM_ExportEstimate declares them first, so that they outlive the estimate.
std::unique_ptr<TKaDataClassObject> makeEstimate(const qzschema::FixtureClasses& classes)
{
    auto e = classes.NewEstimate();
    TKaDataObject* o = e.get();
    const std::pair<const char*, const char*> head[] = {
        {"TypVystupu", "0"}, {"TypDokladu", "1"}, {"Metodika", "1025"}, {"Version.Major", "3"},
        {"Číslo odhadu", "123/45/2024"}, {"Datum započtení", "01.02.2024"}, {"Datum vyhotovení", "05.02.2024"},
        {"Datum prohlídky", "30.01.2024"}, {"Id odhadce", "5107"}, {"Klient.Jmeno", "Jan"},
        {"Klient.Prijmeni", "Novák"}, {"SmerovaniChoice", "1"}, {"ID Workflow", "WF-1"},
        {"Typ nemovitosti NemzKey", "14306"}, {"Typ nemovitosti NemzP1", "RD"},
        {"Typ nemovitosti NemdKey", "52631"}, {"Typ nemovitosti NemdP1", "RD1"},
        {"Místopis a rizika.Poloha v obci kód", "02"}, {"Místopis a rizika.Okolí nemovitosti kód", "0"},
        {"IngSite", "7"}, {"Místopis a rizika.Vznikla věc", "1"}, {"Odhad filename", "odhad.pdf"},
        {"Odhad filetype", "PDF"}, {"Odhad hash", "0123456789abcdef0123456789abcdef01234567"},
        {"Osoby.#0.TypVlastnictviCode", "0"}, {"Osoby.#0.Idx", "1"}, {"Osoby.#0.Vlastnik.Jmeno", "Jan"},
        {"Osoby.#0.Vlastnik.Prijmeni", "Novák"}, {"Osoby.#0.Vlastnik.ICO", "8001011234"},
        {"ListyVlastnictvi.#0.Idx", "1"}, {"ListyVlastnictvi.#0.Kód KU", "610186"},
    };
    for (const auto& [p, v] : head)
        set(o, p, v);
    // Rows are counted from zero in the path but from one in Idx: for i = 7 the path starts
    // "Pozemky.#7.", with Idx 8, PCKmen 107 and Vymera 307. IdxLV is 1 throughout, the Idx given
    // to the only title deed above.
    for (int i = 0; i < 200; ++i) {
        const std::string p = "Pozemky.#" + std::to_string(i) + ".";
        set(o, p + "IsPomocnaIdent", "1");
        set(o, p + "PCKmen", std::to_string(100 + i));
        set(o, p + "Kód KU", "610186");
        set(o, p + "TypParcelyCode", "0");
        set(o, p + "Vymera", std::to_string(300 + i));
        set(o, p + "CenaS", "150000");
        set(o, p + "CislovaniCode", "0");
        set(o, p + "IsUsed", "1");
        set(o, p + "Idx", std::to_string(i + 1));
        set(o, p + "IdxLV", "1");
    }
    // All 50 buildings take the same values; only the row number in the path differs.
    for (int b = 0; b < 50; ++b) {
        const std::string p = "Budovy.#" + std::to_string(b) + ".";
        const std::pair<const char*, const char*> building[] = {
            {"IdxLV", "1"}, {"IsPomocnaIdent", "1"}, {"CP", "12"}, {"TypStavbyCode", "0"}, {"TypRadBudovy", "0"},
            {"TypStavu", "s"}, {"TechnickyStav", "02"}, {"Opotrebeni", "25"}, {"Rozestavenost", "100"},
            {"PodlaziPP", "1"}, {"PodlaziNP", "4"}, {"Konstrukce", "01"}, {"TypBudovy", "0"},
            {"Pozemky.#0.Id", "1"},
        };
        for (const auto& [k, v] : building)
            set(o, p + k, v);
        // For b = 2 and u = 3 the path starts "Budovy.#2.Jednotky.#3." and the unit's number is 4.
        // Numbers run from 1 to 6 within a building and repeat in the next one.
        for (int u = 0; u < 6; ++u) {
            const std::string q = p + "Jednotky.#" + std::to_string(u) + ".";
            // Two rooms to a unit, so 600 rooms in the whole estimate.
            const std::pair<const char*, const char*> unit[] = {
                {"IsPomocnaIdent", "1"}, {"CisloStavby", "12"}, {"IdxLV", "1"}, {"Orientace", "0"},
                {"TechnickyStav", "02"}, {"Opotrebeni", "20"}, {"JednCenaZP", "45000"}, {"PocetPokoju", "3"},
                {"PocetKuchyni", "1"}, {"KuchynKout", "0"}, {"Ocenovano", "1"},
                {"Mistnosti.#0.Typ_vymery_code", "OBYT"}, {"Mistnosti.#0.Plocha numeric", "21.5"},
                {"Mistnosti.#1.Typ_vymery_code", "OBYT"}, {"Mistnosti.#1.Plocha numeric", "14.25"},
            };
            for (const auto& [k, v] : unit)
                set(o, q + k, v);
            set(o, q + "CisloJednotky", std::to_string(u + 1));
        }
    }
    return e;
}

void BM_ExportEstimate(benchmark::State& state)
{
    // The code books are loaded before they are bound to the schema, and both are done before the
    // classes and the estimate are made. The folder is taken from the program's own place, so the
    // working directory does not matter.
    LoadCodeBooksFrom(GetExeDir() + "../bin/");
    QZSchema::BindCodeBooks();
    qzschema::FixtureClasses classes;
    auto estimate = makeEstimate(classes);
    TQZExportEvents events;
    // A borrowed pointer: the estimate stays owned by the variable above, which is declared
    // earlier and so outlives the events.
    events.ReviewData = estimate.get();
    QuietUI ui;
    TKaXSDExporter exporter(nullptr);
    // The exporter is given the address of ui, which is declared before it and so is destroyed
    // after it.
    exporter.SetUI(&ui);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // One exporter serves every iteration. The export has to come before GenerateBytes, which
        // turns its result into the file's bytes; both are measured, and nothing here writes them
        // to a disk.
        QZExport::ExportEstimate(exporter, events, estimate.get(), false);
        bytes = exporter.GenerateBytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    // The size from the last iteration, so that a change in the amount exported can be told from a
    // change in speed.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportEstimate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_qz_export
