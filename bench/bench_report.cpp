// A report of about 30 pages from a warm template cache: a title page, a
// loop over 50 valued objects with a description, a table of values and a
// picture for 20 of them, and a summary table.
// goal: BM_Report30Pages under 5 x BM_Baseline/200000
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace bench_report {
namespace {

// Generates a report from a template made in memory and times the merge of the template with its
// data. Template() writes the fixed text and the commands as RTF, Fixture stores that in a profile
// of the reporter and fills a main object with 50 child objects, and Run() merges the two into the
// string last. The Fixture constructor already runs once, so the timed passes find the cache
// filled. The item names in these tables must match the names used in the template's brackets and
// in the setters, and the null entry ends each table.
DataItem objItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},   {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Rok", DT_INT32, 0, 0, 0, 1, nullptr},      {"Foto", DT_FILE, 0, 0, 0, 1, nullptr},
    {"MaFoto", DT_BOOL, 0, 0, 0, 1, nullptr},    {nullptr},
};
TKaDataClass DC_B_OBJ("DC_B_OBJ", 0, objItems);
// Its list item points to DC_B_OBJ, which is why the child class is defined first.
DataItem mainItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Objekty", DT_LIST, &DC_B_OBJ, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_B_MAIN("DC_B_MAIN", 0, mainItems);

// Makes a PNG signature and header followed by filler, enough to give a picture its dimensions and
// weight. The result is 33 bytes longer than the bytes argument, so 30000 gives 30033.
std::string Png(std::uint32_t w, std::uint32_t h, std::size_t bytes)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // PNG stores numbers with the highest byte first: 640 becomes 00 00 02 80.
    auto be = [&](std::uint32_t v) {
        s += char(v >> 24);
        s += char((v >> 16) & 0xFF);
        s += char((v >> 8) & 0xFF);
        s += char(v & 0xFF);
    };
    // The header's length: four bytes of width, four of height and the five bytes that follow
    // them.
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first of them.
    s += std::string("\x08\x02\x00\x00\x00", 5);
    be(0);
    s += std::string(bytes, '\x5A');
    return s;
}

// The template as the profile editor would save it.
std::string Template()
{
    using namespace richedit;
    TRichDocument t;
    TAttr plain, bold, hidden;
    plain.size = 20;
    bold = plain;
    bold.style = afsBold;
    // The template's commands and field names are written in the hidden style, which sets them
    // apart from the text that is to be printed.
    hidden = plain;
    hidden.style = afsHidden;
    // Inserts before the document's last character, so the closing paragraph mark stays at the end
    // and successive calls append in order.
    auto add = [&](const std::string& s, const TAttr& a) { t.InsertText(t.CharCount(true) - 1, s, a); };
    add("ZNALECKÝ POSUDEK o ceně nemovitosti ", bold);
    add("[Nazev|C]", hidden);
    add("\r", plain);
    // Everything up to the matching endfor is repeated for each entry of Objekty, and field names
    // inside it refer to that entry.
    add("for(i, Objekty)", hidden);
    add("\r", plain);
    add("[i]", hidden);
    add(". Objekt ", bold);
    add("[Nazev]", hidden);
    add("\r", plain);
    // Six copies give the report its length: 50 objects make 300 such paragraphs.
    for (int k = 0; k < 6; ++k) {
        add("Popis: ", plain);
        add("[Popis]", hidden);
        add(" Stavba byla dokončena v roce ", plain);
        add("[Rok]", hidden);
        add(", zastavěná plocha činí ", plain);
        add("[Plocha|2j m2]", hidden);
        add(" a cena ", plain);
        add("[Cena|-]", hidden);
        add(" Kč.\r", plain);
    }
    // The picture field is reached only where MaFoto is set, which Fixture does for the first 20
    // objects.
    add("if(MaFoto)", hidden);
    add("[Foto]", hidden);
    add("endif", hidden);
    add("\r", plain);
    add("endfor-", hidden);
    add("Rekapitulace\r", bold);
    // A table of two columns filled in a loop.
    size_t before = t.ParCount() - 1;
    // One row of two cells, whose paragraphs are number before and the one after it.
    int32_t table = t.AddTable(before, 2, 1, 3000);
    (void)table;
    uint32_t c0 = t.ParStart(before);
    t.InsertText(c0, "for(i, Objekty)[Nazev]", hidden);
    // Looked up after the first cell is filled, since that insertion moves the start of the
    // second. The loop opens in one cell and closes in the other, so the whole row is repeated.
    uint32_t c1 = t.ParStart(before + 1);
    t.InsertText(c1, "[Cena|2]endfor", hidden);
    add("Celkem: ", bold);
    add("[Cena|-]", hidden);
    add("\r", plain);
    add("endtemplate", hidden);
    return TRtfWriter::Write(t);
}

struct Fixture {
    Fixture()
    {
        r.ProgramDir = "/nonexistent-vestora-bench/";
        r.InitProfiles(true, false);
        TSouborProfilu* s = r.Profiles();
        std::int32_t tid = s->pridejSablonu("Posudek");
        std::int32_t vid = s->pridejVariantu("v", tid, false);
        std::string body = Template();
        // Cleared first so that the variant holds nothing but this template.
        s->Varianty[vid]->Body->Clear();
        s->Varianty[vid]->Body->WriteBuffer(body.data(), static_cast<int>(body.size()));
        s->pridejProfil("P", false);
        r.SetIdProfilu(1);
        main = std::make_unique<TKaDataClassObject>(&DC_B_MAIN);
        main->SetString("Nazev", "Rodinný dům č. p. 123");
        main->SetDouble("Cena", 4567890);
        const std::string photo = Png(640, 480, 30000);
        for (int i = 0; i < 50; ++i) {
            auto* o = new TKaDataClassObject(&DC_B_OBJ);
            o->SetString("Nazev", TKaString().PrintF("Stavba %d", i + 1));
            o->SetString("Popis", "Zděná stavba o dvou nadzemních podlažích s podsklepením, střecha sedlová, "
                                  "krytina pálená, okna plastová s izolačním dvojsklem.");
            // Prices rise from 123456.78 for the first object to 6172839.00 for the fiftieth, so
            // the formatted numbers differ in length.
            o->SetDouble("Cena", 123456.78 * (i + 1));
            o->SetDouble("Plocha", 85.5 + i);
            o->SetInt32("Rok", 1950 + i);
            if (i < 20) {
                o->SetBool("MaFoto", true);
                // f refers to the pointer inside the object, so the new file is stored in its Foto
                // item.
                TKaFile*& f = o->GetFile("Foto");
                if (!f)
                    f = new TKaFile();
                f->ChangeName("foto.png");
                f->GetFile()->WriteBuffer(photo.data(), static_cast<int>(photo.size()));
            }
            main->GetList("Objekty")->Insert(o);
        }
        // Warm the template cache.
        Run();
    }
    // Hands the data over again before each merge. The returned stream is owned here and freed on
    // return, so its bytes are copied to last; with no stream the result is 0 and last keeps its
    // former text.
    std::size_t Run()
    {
        r.InsertDataObj(main.get());
        std::unique_ptr<TMemoryStream> out(r.ProcessTemplates("Posudek"));
        if (!out)
            return 0;
        last.assign(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size()));
        return last.size();
    }
    std::string last;
    TKaReporter r{nullptr};
    std::unique_ptr<TKaDataClassObject> main;
};

void BM_Report30Pages(benchmark::State& state)
{
    Fixture f;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = f.Run();
    state.counters["rtf_bytes"] = static_cast<double>(bytes);
    std::size_t pictures = 0;
    // Counts the picture groups in the last report, stepping one character past each match so that
    // the search moves on. This and the parsing below are outside the timed loop.
    for (std::size_t k = f.last.find("\\pict"); k != std::string::npos; k = f.last.find("\\pict", k + 1))
        ++pictures;
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(f.last);
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["characters"] = static_cast<double>(d.CharCount(true));
    state.counters["paragraphs"] = static_cast<double>(d.ParCount());
}
BENCHMARK(BM_Report30Pages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_report
