// Speed of the XML exporter: a list of 1,000 items of five checked elements
// each (5,000 elements: text, price, date, whole number, year) exported along
// a schema table and written as UTF-8. Goal: under 100 ms.
// goal: BM_ExportFiveThousandElementsToUtf8 under 6 x BM_Baseline/50000
#include <benchmark/benchmark.h>

#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/XmlExporter.h"

using XSD::Element;
using XSD::fracDigits;
using XSD::maxTextLen;
using XSD::minIncl;
using XSD::minLen;
using XSD::noRestr;
using XSD::pPosInt;
using XSD::totalDgts;
using XSD::EndElement;
using XSD::Restriction;
using XSD::UTF8;
using XSD::kComplex;
using XSD::kDate;
using XSD::kInteger;
using XSD::kList;
using XSD::kNumber;
using XSD::kText;
using XSD::kYear;

namespace bench_xml_export {
namespace {

// The names are the keys by which the benchmark fills the items and the schema finds them, so a
// change here must be made in all three places. The entry with the null name ends the table.
DataItem DC_BENCH_ITEM_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Datum", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Počet", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rok", DT_INT32, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BENCH_ITEM("DC_BENCH_XML_ITEM", 0, DC_BENCH_ITEM_items);

// The document has a single list whose rows are of the class above, which therefore has to be
// defined first.
DataItem DC_BENCH_items[] = {
    {"Položky", DT_LIST, &DC_BENCH_ITEM, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BENCH("DC_BENCH_XML", 0, DC_BENCH_items);

// The element tree, from root through body to item. Each array has one more place than it has
// elements, for the end mark. Children point at arrays inside the same object, so a copy would
// still point into the original; the benchmark keeps one static instance and never copies it.
struct Schema {
    Element item[6];
    Element body[2];
    Element root[2];
    Schema()
    {
        // Fills the fields that all elements share. Children are not among them and are linked
        // afterwards for the list and the root.
        auto leaf = [](const char* name, std::uint8_t kind, const Restriction* r, const char* key, std::uint8_t type,
                       const char* message) {
            Element e;
            e.Name = name;
            e.ElementKind = kind;
            e.Restr = r;
            e.DataKey = key;
            e.ItemType = type;
            e.Message = message;
            return e;
        };
        // The element keeps the address of the combined restriction, not a copy, so the object
        // that the | operator yields must live as long as the schema.
        item[0] = leaf("b:Nazev", kText, &(maxTextLen(255) | minLen(1)), "Název", DT_STRING, "Název|Položky");
        item[1] = leaf("b:Cena", kNumber, &(fracDigits(2) | totalDgts(15) | minIncl(0)), "Cena", DT_DOUBLE,
                       "Cena|Položky");
        // The data holds the date as text while the element is of the date kind, so the text has
        // to be understood as a date on export.
        item[2] = leaf("b:Datum", kDate, &noRestr, "Datum", DT_STRING, "Datum|Položky");
        item[3] = leaf("b:Pocet", kInteger, pPosInt(), "Počet", DT_DWORD, "Počet|Položky");
        item[4] = leaf("b:Rok", kYear, &noRestr, "Rok", DT_INT32, "Rok|Položky");
        item[5] = EndElement();
        body[0] = leaf("b:Polozky", kList, &noRestr, "Položky", DT_LIST, "Položky");
        body[0].Children = item;
        body[1] = EndElement();
        // The root has no key, type or message: it stands for the data object passed to
        // ExportToXml, not for an item inside it.
        root[0] = leaf("b:Dokument", kComplex, &noRestr, nullptr, 0, nullptr);
        root[0].Children = body;
        root[1] = EndElement();
    }
};

void BM_ExportFiveThousandElementsToUtf8(benchmark::State& state)
{
    static Schema schema;
    TKaDataClassObject data(&DC_BENCH);
    TKaList* list = data.GetList("Položky");
    // 1,000 rows of five items give the 5,000 elements. They are built once, before the timed
    // loop.
    for (int i = 0; i < 1000; ++i) {
        auto* o = new TKaDataClassObject(&DC_BENCH_ITEM);
        o->SetString("Název", ("Místnost č. " + std::to_string(i) + " – obývací pokoj").c_str());
        // Three decimals, one more than the two that the schema's price restriction names.
        o->SetDouble("Cena", 12345.678 + i);
        // The month runs from 1 to 12 and the day stays 1, so every text is a real date: row 13
        // gives "1.2.2020".
        o->SetString("Datum", ("1." + std::to_string(1 + i % 12) + ".2020").c_str());
        o->SetDword("Počet", static_cast<std::uint32_t>(i + 1));
        // Years from 1900 to 2019; row 999 gives 1900 + 39 = 1939.
        o->SetInt32("Rok", 1900 + i % 120);
        list->Insert(o);
    }
    TKaXSDExporter exporter(nullptr);
    exporter.XMLFormat = UTF8;
    // Both handlers return a constant and change nothing, so they add little more than the cost of
    // the calls.
    exporter.OnEditOccurance = [](TKaXSDExporter*, Element*, TKaDataObject*) { return 0; };
    exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString&, double&, TKaDataObject*) { return true; };
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Export and byte generation are timed together, in this order, since GenerateBytes takes
        // no argument and works from what the export left in the exporter.
        if (!exporter.ExportToXml(schema.root, &data, false))
            state.SkipWithError("export failed");
        bytes = exporter.GenerateBytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportFiveThousandElementsToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench_xml_export
