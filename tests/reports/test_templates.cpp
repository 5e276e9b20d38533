// The report templates that ship with the program: the source translator,
// the profile files the build lays into the program folder, a lint over
// every template body and a run of the court valuation report under each
// of the ten decrees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Kalix/richtext/KaProfile.h"
#include "Kalix/richtext/KaReporter.h"
#include "PricedMethodFixtures.h"
#include "ReportsFixture.h"
#include "ReportColumns.h"
#include "OfficeCheck.h"
#include "TemplateLint.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "methods/BuildingElements.h"
#include "methods/InzenyrskeStavby.h"
#include "methods/Multistavba.h"
#include "methods/Rybniky.h"
#include "methods/Studny.h"
#include "methods/VecnaBremena.h"
#include "methods/JineStavby.h"
#include "methods/VenkovniUpravy.h"
#include "methods/VenkovniUpravyTabulky.h"
#include "methods/VynosovaMetoda.h"
#include "model/Posudek.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/RichDocument.h"
#include "platform/win/Codepage.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "reports/ReportRecapitulation.h"
#include "reports/tool/TemplateSource.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"
#include "support/ReportDump.h"
#include "support/StandardBuilding.h"

using vestora_test::Utf8;

namespace {

using templatelint::BankTemplateNames;
using templatelint::DC_TPL_COUNT;
using templatelint::DC_TPL_PRINT;
using templatelint::DC_TPL_USER;
using templatelint::Linter;
using templatelint::ShippedProfiles;
using officecheck::Capture;
using officecheck::Squeeze;
using reptests::Money;

using templates::HiddenRuns;
using templates::TranslateTemplateSource;
using templates::TTemplateSource;
// ---------------------------------------------------------------------------
// The source translator

std::string PlainOf(const std::string& rtf)
{
    return richedit::TRichDocument::FromRtf(rtf).PlainText({false, true, "|"});
}

TEST(TemplateSource, CommandsAndFieldsAreHiddenTextIsNot)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource(Utf8("@template Úvod\nCena: [CenaItem|-] Kč{endtemplate}\n"), t, error))
        << error;
    EXPECT_EQ(t.Template, std::string("Úvod"));
    EXPECT_EQ(t.Variant, std::string("Základní"));
    EXPECT_EQ(PlainOf(t.Rtf).substr(0, 11), "Cena:  Kč");
    EXPECT_EQ(HiddenRuns(t.Rtf), (std::vector<std::string>{"[CenaItem|-]", "endtemplate"}));
}

TEST(TemplateSource, LinesOfCommandsOnlyOpenTheNextParagraph)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template T\n{if(a)}\nfirst\n{endif}\nsecond\n{endtemplate}\n", t, error));
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(t.Rtf);
    // "if(a)first", "endif second", "endtemplate": no paragraph of hidden text alone.
    ASSERT_GE(d.ParCount(), 3u);
    EXPECT_EQ(d.Par(0).Text(), "if(a)first");
    EXPECT_EQ(d.Par(1).Text(), "endifsecond");
    EXPECT_EQ(d.Par(2).Text(), "endtemplate");
    EXPECT_TRUE(d.Par(0).AttrAt(0).Has(richedit::afsHidden));
    EXPECT_FALSE(d.Par(0).AttrAt(5).Has(richedit::afsHidden));
}

TEST(TemplateSource, ALineEndingWithAnIncludeIsItsOwnParagraph)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template T\n{if(a)}\n{func(f)}{include(B)}\n@empty\n"
                                        "{if(b)}{include(C)}{endif}\nnext\n{endtemplate}\n",
                                        t, error))
        << error;
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(t.Rtf);
    // The include's line (with the commands before it) stands alone, so
    // that the engine drops its paragraph end and not the empty line's;
    // an include followed by other commands still opens the next line.
    ASSERT_GE(d.ParCount(), 4u);
    EXPECT_EQ(d.Par(0).Text(), "if(a)func(f)include(B)");
    EXPECT_EQ(d.Par(1).Text(), "");
    EXPECT_EQ(d.Par(2).Text(), "if(b)include(C)endifnext");
}

// "@together" keeps the lines of the next paragraph on one page, "@keep"
// the next paragraph with the one after it; each marks one paragraph.
TEST(TemplateSource, TogetherKeepsTheNextParagraphsLinesOnOnePage)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template T\n{if(u)}\n@together\n//[u]//\n{endif}\n@keep\nprice\nlast\n"
                                        "{endtemplate}\n",
                                        t, error))
        << error;
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(t.Rtf);
    ASSERT_GE(d.ParCount(), 3u);
    EXPECT_EQ(d.Par(0).Text(), "if(u)[u]");
    EXPECT_TRUE(d.Par(0).fmt.Has(richedit::paprKeep));
    EXPECT_FALSE(d.Par(0).fmt.Has(richedit::paprKeepN));
    EXPECT_EQ(d.Par(1).Text(), "endifprice");
    EXPECT_TRUE(d.Par(1).fmt.Has(richedit::paprKeepN));
    EXPECT_FALSE(d.Par(1).fmt.Has(richedit::paprKeep));
    EXPECT_FALSE(d.Par(2).fmt.Has(richedit::paprKeep));
    EXPECT_FALSE(d.Par(2).fmt.Has(richedit::paprKeepN));
}

TEST(TemplateSource, MarkupStylesTablesAndPageBreaks)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template T\n@variant V2\n@h1 Head\n**bold** //it//\n@page\n"
                                        "@table 2000 4000\n| a [x|2] | b |\n@endtable\nA [[literal]\n\\np\n",
                                        t, error))
        << error;
    EXPECT_EQ(t.Variant, "V2");
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(t.Rtf);
    EXPECT_EQ(d.GetStyleNameForNr(d.Par(0).fmt.style), "Nadpis 1");
    EXPECT_TRUE(d.Par(0).fmt.Has(richedit::paprKeepN));
    EXPECT_TRUE(d.Par(1).AttrAt(0).Has(richedit::afsBold));
    EXPECT_TRUE(d.Par(1).AttrAt(5).Has(richedit::afsItalic));
    // The table row: two cells, the field hidden in the first, the break before it.
    ASSERT_TRUE(d.Par(2).InTable());
    EXPECT_TRUE(d.Par(2).fmt.Has(richedit::paprNewPage));
    EXPECT_EQ(d.Par(2).Text(), "a [x|2]");
    EXPECT_EQ(d.Par(3).Text(), "b");
    EXPECT_EQ(d.GetTableColCount(d.Par(2).cell.table), 2);
    EXPECT_NE(PlainOf(t.Rtf).find("A [literal]"), std::string::npos);
    // "\\np": the page count as a Czech count, the field "NP".
    bool np = false;
    for (std::size_t p = 0; p < d.ParCount(); ++p)
        for (std::uint32_t i = 0; i < d.Par(p).Length(); ++i)
            if (const richedit::TRichObject* o = d.Object(d.Par(p).AttrAt(i).object))
                np |= o->kind == richedit::TObjectKind::TextField && o->name == "NP";
    EXPECT_TRUE(np);
}

TEST(TemplateSource, PicturePlaceholdersAndTheCountWithAttachments)
{
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource(Utf8("@template T\n@c \\pic(4500,3300,Podklady.Titulní obrázek)\n"
                                          "Rozsah: \\npm, bez příloh \\np\n{endtemplate}\n"),
                                        t, error))
        << error;
    richedit::TRichDocument d = richedit::TRichDocument::FromRtf(t.Rtf);
    ASSERT_GE(d.ParCount(), 2u);
    // A picture object of the box's size, tag 999, named by ten characters
    // and the item path, which the report replaces.
    ASSERT_EQ(d.Par(0).Length(), 1u);
    const richedit::TRichObject* pic = d.Object(d.Par(0).AttrAt(0).object);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->kind, richedit::TObjectKind::Picture);
    EXPECT_EQ(pic->tag, 999);
    EXPECT_EQ(pic->widthTw, 4500);
    EXPECT_EQ(pic->heightTw, 3300);
    ASSERT_EQ(pic->name.size(), 10u + std::string("Podklady.Titulní obrázek").size());
    EXPECT_EQ(pic->name.substr(10), std::string("Podklady.Titulní obrázek"));
    EXPECT_NE(pic->data, nullptr);
    // "\npm" is the field NPM2, "\np" stays NP.
    std::vector<std::string> fields;
    for (std::uint32_t i = 0; i < d.Par(1).Length(); ++i)
        if (const richedit::TRichObject* o = d.Object(d.Par(1).AttrAt(i).object))
            if (o->kind == richedit::TObjectKind::TextField)
                fields.push_back(o->name);
    EXPECT_EQ(fields, (std::vector<std::string>{"NPM2", "NP"}));
}

// Rows laid out by tab stops as the method templates write them, each as
// the printed page shows it under the program's margins and under wider
// ones: a long text value wraps in its own column ("@hang"), a right-aligned
// figure that does not fit before its stop keeps its distance from the
// name, a right column set for narrower margins stays on its line.
TEST(TemplateSource, TabRowsKeepEveryValueInItsColumn)
{
    const struct {
        const char* name;
        const char* source;
    } rows[] = {
        {"text value", "@tabs 600 6400 9600r\n@hang 6400\n\\tPodsklepení:\\tnepodsklepená nebo podsklepená do "
                       "poloviny 1.nadz. podlaží, s obytným podkrovím nad celou plochou\n"},
        {"burden", "@tabs 600 6400 9600r\n@hang 6400\n\\tDruh břemene:\\tprávo chůze a jízdy přes pozemek "
                   "parc. č. 120/4 ve prospěch vlastníka pozemku parc. č. 120/5\n"},
        {"figures right-aligned before their stop",
         "@tabs 600 6800r 9600r\n\\tJabloň – vysokokmen ve stáří plné plodnosti, úprava +10,00 %, minimální "
         "cena\\t3,00 ks × 1 250,00 Kč\\t3 750,- Kč\n"},
        {"growth with a long name", "@tabs 600 6800r 9600r\n\\tNeozdravená sadba na tradiční konstrukci s "
                                    "tažným železným drátem, minimální cena, 500,00 m2 × 42,50 Kč\\t\\t21 250 Kč\n"},
        {"name past the middle column", "@tabs 600 6800r 9600r\n\\tsmrk ztepilý: porost nelze ocenit, v lesních "
                                        "tabulkách chybí řádek skupiny dřevin 0\\t\\t0 Kč\n"},
        {"land name past its column", "@tabs 600 4600 9600r\n\\t§ 31 odst. 4 (do 200 m), srážka 20 %, minimální "
                                      "cena\\t30,00 m2 × 7,00 Kč/m2\\t210 Kč\n"},
        {"land row", "@tabs 600 4600 9600r\n\\tstavební pozemek, parc. č. 120/4\\t650,00 m2 × 1 200,00 "
                     "Kč/m2\\t780 000,- Kč\n"},
    };
    const struct {
        int left, right;
    } margins[] = {{1134, 1134}, {1418, 1134}, {1418, 1418}};
    for (const auto& row : rows) {
        templates::TTemplateSource t;
        std::string error;
        ASSERT_TRUE(TranslateTemplateSource(std::string("@template T\n") + row.source, t, error))
            << row.name << ": " << error;
        richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(t.Rtf);
        for (const auto& m : margins) {
            reportcolumns::SetMargins(doc, m.left, m.right);
            for (const std::string& p : reportcolumns::Problems(doc))
                ADD_FAILURE() << row.name << ", margins " << m.left << "/" << m.right << ": " << p;
        }
    }
    // The hanging indent reaches the paragraphs after it until the next
    // "@tabs".
    templates::TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template T\n@tabs 600 6400\n@hang 6400\na\n@tabs\nb\n", t, error)) << error;
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(t.Rtf);
    ASSERT_EQ(doc.ParCount(), 2u);
    EXPECT_EQ(doc.Par(0).fmt.indentLeft, 6400);
    EXPECT_EQ(doc.Par(0).fmt.indentFirst, -6400);
    EXPECT_EQ(doc.Par(1).fmt.indentLeft, 0);
    EXPECT_EQ(doc.Par(1).fmt.indentFirst, 0);
    EXPECT_FALSE(TranslateTemplateSource("@template T\n@hang x\n", t, error));
}

TEST(TemplateSource, DamagedSourcesAreRefusedWithTheirLine)
{
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"@template T\nx {if(a)\n", "line 2: hidden command without its closing brace"},
        {"@template T\nx [a\n", "line 2: field without its closing bracket"},
        {"@template T\n@table 100 50\n", "line 2: cell edges must grow"},
        {"@template T\n@table 100 200\n| a |\n", "line 3: the row has 1 cells, the table 2"},
        {"@template T\n@table 100\n| a |\n", "the last table has no @endtable"},
        {"no template\n", "no @template line"},
        {"@template T\n@frobnicate\n", "line 2: unknown directive @frobnicate"},
        {"@template T\nx \\pic(100,200,Foto\n", "line 2: picture placeholder without its closing parenthesis"},
        {"@template T\n\\pic(100,Foto)\n", "line 2: a picture placeholder needs its width, height and item"},
        {"@template T\n\\pic(0,200,Foto)\n", "line 2: bad size of a picture placeholder"},
        {"@template T\n\\pic(100,2x,Foto)\n", "line 2: bad size of a picture placeholder"},
        {"@template T\n\\pic(100,200, )\n", "line 2: bad item of a picture placeholder"},
    };
    for (const Case& c : cases) {
        TTemplateSource t;
        std::string error;
        EXPECT_FALSE(TranslateTemplateSource(c.source, t, error)) << c.source;
        EXPECT_EQ(error, c.message) << c.source;
    }
}

// ---------------------------------------------------------------------------
// The profile files of the program folder

const char* const kReportNames[] = {
    "Budova a hala", "Byt budova hala", "Domek", "Chata", "Garáž", "Vedlejší stavba", "Byt domek",
    "Inženýrská stavba", "Studna", "Uprava", "Hrbitov", "Demolice", "Jina stavba", "PorovAdmin", "VBremena",
    "Multistavba Konstrukce", "Multistavba Uziti", "Pozemek", "Rybnik", "Porosty", "VynosAdmin1", "VynosAdmin2",
};

TEST(ShippedTemplates, OneSystemProfileChoosesEveryTemplate)
{
    ShippedProfiles sp;
    TSouborProfilu& st = sp.Store();
    ASSERT_EQ(st.Profily.Count(), 1u);
    EXPECT_EQ(st.Profily.At(0)->Id, 1);
    EXPECT_EQ(st.Profily.At(0)->Nazev, TKaString("Základní"));
    EXPECT_TRUE(st.SablonaExistuje("Vyhlaska"));
    for (const char* name : kReportNames)
        EXPECT_TRUE(st.SablonaExistuje(name)) << Utf8(name);
    for (const char* name : {"Koeficienty", "K4 tabulka", "Opotrebeni", "Pamatka", "Radon", "Vlastnicky podil", "Nedostavba",
                             "Vynos uprava", "Rekapitulace", "Zaver"})
        EXPECT_TRUE(st.SablonaExistuje(name)) << name;
    for (std::size_t i = 0; i < st.Sablony.Count(); ++i) {
        const TSablona* s = st.Sablony.At(i);
        EXPECT_FALSE(sp.Body(s).empty()) << Utf8(s->Nazev.c_str());
    }
    // Every report name a variant of the decrees' review types asks for has
    // its template.
    RegisterReviewTypes();
    for (unsigned char d = 1; d <= 10; ++d)
        for (TKaMSection* section : GetDecreeReviewType(d)->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    EXPECT_TRUE(v->TemplateName && st.SablonaExistuje(v->TemplateName)) << Utf8(v->Id);
}

TEST(ShippedTemplates, LintOfEveryBody)
{
    RegisterReviewTypes();
    ShippedProfiles sp;
    Linter lint(sp);
    lint.Decode();
    ASSERT_GE(lint.commands.size(), 30u);
    lint.Propagate();
    lint.Check(BankTemplateNames());
    for (const std::string& p : lint.problems)
        ADD_FAILURE() << p;
}

TEST(ShippedTemplates, TheLintFindsWhatIsWrong)
{
    // A store of one broken template, checked by the same lint.
    RegisterReviewTypes();
    ShippedProfiles sp;
    TTemplateSource t;
    std::string error;
    ASSERT_TRUE(TranslateTemplateSource("@template Vyhlaska\n{if(Is640)}[No such item]{for(x, NOITER, l)}\n"
                                        "{func(NoFce)}{include(Missing)}{include(a%b)}\n",
                                        t, error))
        << error;
    Linter lint(sp);
    lint.commands.clear();
    for (const std::string& run : HiddenRuns(t.Rtf)) {
        TKaString text(run.c_str());
        while (*text.c_str()) {
            unsigned long used = 0;
            auto c = sp.reporter.DecodeCommand(text, used);
            if (!c)
                break;
            lint.commands["Vyhlaska"].push_back(
                {c->Kind, c->Flags, c->T1() ? c->T1() : "", c->T2() ? c->T2() : "", c->T3() ? c->T3() : ""});
        }
    }
    lint.Propagate();
    lint.Check();
    std::string all;
    for (const std::string& p : lint.problems)
        all += p + "\n";
    for (const char* expected : {"\"No such item\"", "unregistered iterator NOITER", "unregistered function NoFce",
                                 "missing template Missing", "a \"%\" in the include", "not closed",
                                 "endtemplate 0 times"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
    EXPECT_EQ(all.find("Is640"), std::string::npos) << all;
}

// ---------------------------------------------------------------------------
// The report under every decree

std::unique_ptr<TKaDataClassObject>& OptionUser()
{
    static std::unique_ptr<TKaDataClassObject> o;
    return o;
}
std::unique_ptr<TKaDataClassObject>& OptionCount()
{
    static std::unique_ptr<TKaDataClassObject> o;
    return o;
}
TKaDataObject* TplOptions(unsigned char group)
{
    if (group == REPORT_OPTIONS_USER)
        return OptionUser().get();
    if (group == REPORT_OPTIONS_COUNT)
        return OptionCount().get();
    return nullptr;
}

// A building of one storey of 100 m2 at 3 m, 300 m3 and standard
// equipment, for the methods whose input has the rows.
TKaDataClass* ClassOf(TKaDataObject* o)
{
    auto* c = dynamic_cast<TKaDataClassObject*>(o);
    return c ? c->GetDataClass() : nullptr;
}

void FillBuilding(TKaDataObject* in)
{
    // A new structure, its lives complete (a structure without them is one
    // the report cannot value).
    if (in->TestData("Opotrebeni") == DT_DATA_OBJECT) {
        TKaDataObject* wear = in->GetDataObject("Opotrebeni");
        wear->SetWord("Stari", 0);
        wear->SetWord("Dalsi zivotnost", 80);
        wear->SetWord("Celkova zivotnost", 80);
    }
    if (in->TestData("Podlazi") == DT_LIST && in->TestData("OP") == DT_LIST && in->TestData("Vybaveni") == DT_LIST)
        vestora_test::FillStandardBuilding(in, "100", "300");
    // A flat in a building or hall: 60 m2 of floor area.
    if (ClassOf(in) == &DC_BUDOVA_A_HALA && in->TestData("Plocha") == DT_LIST) {
        auto* area = new TKaDataClassObject(&DC_PLOCHA);
        area->SetString("Nazev", "Obytná plocha");
        area->SetExpression("Plocha", TKaExpression("60"));
        in->GetList("Plocha")->Insert(area);
    }
    // A flat in a family house: 60 m2 of the house's 120 m2.
    if (in->TestData("P plocha") == DT_LIST && in->TestData("Plocha celkem") == DT_DOUBLE) {
        auto* area = new TKaDataClassObject(&DC_PLOCHA);
        area->SetString("Nazev", "Obytná plocha");
        area->SetExpression("Plocha", TKaExpression("60"));
        in->GetList("P plocha")->Insert(area);
        in->SetDouble("Plocha celkem", 120.0);
    }
}

// The structures a valuer prices from what he measured: an office building
// (kind F, not the first kind of the table), a gate priced as "Jiné - počet",
// a pond of 1 000 m2 with its dam, a rented building by its income and a
// right of way by the usual rent.
void FillPricedStructure(TKaDataObject* in, const char* templateName)
{
    TKaDataClass* cls = ClassOf(in);
    if (cls == &DC_BUDOVA_A_HALA && templateName && std::string(templateName) == "Budova a hala")
        in->SetDword("Typ", 5);
    if (cls == &DC_UPRAVA) {
        in->SetWord("Druh", static_cast<unsigned short>(OUTDOOR_OTHER_COUNT));
        in->SetExpression("Mnozstvi", TKaExpression("1"));
        in->SetString("Jednotka", "kus");
        in->SetDouble("Jed cena", 15000.0);
    }
    if (cls == &DC_RYBNIK) {
        in->SetByte("Druh", 0);
        in->SetExpression("Rozloha", TKaExpression("1000"));
        in->SetWord("Stari", 10);
        in->SetDouble("Hloubka vody", 2.0);
        in->SetDouble("Vyska hraze", 1.0);
        in->SetDouble("Sirka koruny", 4.0);
        in->SetDouble("Delka hraze", 100.0);
        in->SetDouble("Preliv", 0.5);
        in->SetDouble("Zasobeni vodou", 3.0);
    }
    if (cls == &DC_VYNOSOVA) {
        auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
        row->SetDouble("Hodnota", 120000.0);
        in->GetList("Vynosy")->Insert(row);
        in->SetDouble("Sprava", 30000.0);
        in->SetByte("Druh kap", 8);
        in->SetBool("Is auto stavba", false);
        in->SetBool("Is auto poz", false);
    }
    if (cls == &DC_VECNA_BREMENA && in->GetByte("Druh") == 0) {
        auto* row = new TKaDataClassObject(&DC_VECNA_BREMENA_ITEM);
        row->SetDouble("KCena", 24000.0);
        in->GetList("O Najem")->Insert(row);
        // The agreed rent, below two thirds of the usual one: the usual
        // rent counts.
        row = new TKaDataClassObject(&DC_VECNA_BREMENA_ITEM);
        row->SetDouble("KCena", 12000.0);
        in->GetList("S Najem")->Insert(row);
        // Added to the valuation, so that the total counts it (one valued
        // on its own stands beside the total).
        in->SetByte("Typ", 1);
    }
}

class DecreeReportBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterReviewTypes();
        reptests::CurrentLexikon() = std::make_shared<reptests::TownLexikon>();
        factoryHook = vestora_test::ScopedHook(SetReviewLexikonFactory, reptests::MakeTownLexikon);
        OptionUser().reset(new TKaDataClassObject(&DC_TPL_USER));
        OptionUser()->CreateDataObject("Znalec");
        OptionUser()->SetString("Vypracoval", "Ing. Jan Novák");
        OptionUser()->SetString("Město v 6 pádě", "Brně");
        OptionCount().reset(new TKaDataClassObject(&DC_TPL_COUNT));
        OptionCount()->SetDouble("Zaokr R", 10.0);
        optionsHook = vestora_test::ScopedHook(SetReportOptionGroupSource, TplOptions);
    }
    void TearDown() override
    {
        ReleaseReportRunObjects();
        review.reset();
        reptests::CurrentLexikon().reset();
    }

    // A review of the decree with one object for every variant its
    // sections offer; the number of objects made.
    int MakeReview(unsigned char d)
    {
        TKaMReview* type = GetDecreeReviewType(d);
        EXPECT_NE(type, nullptr);
        if (!type)
            return 0;
        review = std::make_unique<TKaReview>(type);
        TKaDataClassObject* data = review->GetReviewData();
        data->SetDouble("Koeficient K5", 1.0);
        data->SetString("Číslo odhadu", "123/2026");
        data->SetString("Datum vyhotovení", "1. 3. 2026");
        data->SetString("Datum zaměření", "16. 2. 2026");
        data->SetString("Datum započtení", "16. 2. 2026");
        data->SetString("Za přítomnosti", "vlastníka Jana Dvořáka");
        data->SetByte("Počet vyhotovení", 3);
        data->GetDataObject("Nemovitost")->SetString("Mesto", "Brno");
        TKaDataObject* orderer = data->GetDataObject("Objednatel");
        orderer->SetString("Jmeno", "Petr");
        orderer->SetString("Prijmeni", "Svoboda");
        orderer->SetString("Ulice", "Lidická");
        orderer->SetString("CP", "12");
        orderer->SetString("Mesto", "Brno");
        // A part with its title deed and two owners.
        if (TKaPart* added = review->GetPartCount() > 0 ? review->GetPart(0) : review->AddPart()) {
            TKaDataClassObject* part = added->GetData();
            part->SetString("Název", "Rodinný dům s pozemkem");
            part->SetString("LVStavba", "1234");
            for (const char* owner : {"Jan Dvořák", "Marie Dvořáková"}) {
                auto* row = new TKaDataClassObject(&DC_LV_VLASTNIK);
                row->SetString("Nazev", owner);
                row->SetString("Podil", "1/2");
                part->GetList("Vlastnici")->Insert(row);
            }
        }
        TKaAlternative* alt = review->GetAlternative(0);
        int made = 0;
        for (TKaMSection* section : type->Sections) {
            for (TKaMethodDesc* desc : section->Descriptors) {
                for (TKaMVariant* v : desc->Variants) {
                    TKaObject* o = alt->AddObject(section);
                    if (!o || o->GetMethodCount() == 0) {
                        ADD_FAILURE() << "no method in a new object of " << section->UniqueName;
                        continue;
                    }
                    o->GetData()->SetString("Name", (std::string("Objekt ") + std::to_string(++made)).c_str());
                    TKaMethod* m = o->GetMethod(0);
                    m->SetVariant(v);
                    TKaDataClassObject* in = m->GetInputData();
                    FillBuilding(in);
                    if (in->TestData("Seznam") == DT_LIST && in->GetDataClass() == &DC_MULTISTAVBA) {
                        // One part: a building of the decree priced by its own template.
                        auto* part = new TKaObject();
                        auto* pm = new TKaMethod(part);
                        part->Methods.Insert(pm);
                        pm->SetVariant(TKaRegReviewHierarchy::FindVariant(
                            (std::string("Budova ") + DecreeShortNumber(d)).c_str()));
                        part->GetData()->SetString("Name", "Hlavní budova");
                        // A part is priced only when its own check finds no
                        // error: a new building, its lives complete.
                        FillBuilding(pm->GetInputData());
                        auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
                        row->SetString("Nazev", "Hlavní budova");
                        row->SetBasic("Object", part);
                        in->GetList("Seznam")->Insert(row);
                    }
                    if (in->TestData("H konstrukce") == DT_LIST) {
                        auto* row = new TKaDataClassObject(&DC_ITEM_HRBITOV);
                        row->SetString("Nazev", "Hrobka");
                        row->SetByte("Typ", 1);
                        row->SetByte("Material", 1);
                        row->SetExpression("Mnozstvi", TKaExpression("2"));
                        in->GetList("H konstrukce")->Insert(row);
                    }
                    // A dug well 7 m deep; 10 units of an engineering structure
                    // at the 3 476 Kč the valuer types (a new one has no price).
                    if (in->GetDataClass() == &DC_STUDNA)
                        in->SetDouble("Hloubka", 7.0);
                    if (in->GetDataClass() == &DC_ING_STAVBA) {
                        in->SetExpression("Mnozstvi", TKaExpression("10"));
                        in->SetDouble("Jed cena", 3476.0);
                    }
                    FillPricedStructure(in, v->TemplateName);
                    if (in->TestData("Vychozi cena") == DT_DOUBLE)
                        in->SetDouble("Vychozi cena", 123456.7);
                    if (in->TestData("Zbyt cena materialu") == DT_DOUBLE)
                        in->SetDouble("Zbyt cena materialu", 54321.0);
                    if (in->TestData("Naklady na odstraneni") == DT_DOUBLE)
                        in->SetDouble("Naklady na odstraneni", 12000.0);
                }
            }
        }
        // Land, growths and comparison with entries of every kind.
        reptests::FillPricedMethods(review.get());
        return made;
    }

    // The report "Vyhlaska" of the review as the engine gives it, with the
    // review data, its decree flags and "Posudek" on the stack.
    std::string Run(std::vector<std::string>& diagnostics)
    {
        ShippedProfiles sp;
        sp.reporter.ClearDiagnostics();
        TKaDataClassObject posudek(&reptests::DC_REP_POSUDEK);
        posudek.SetPointer("Posudek", review.get());
        sp.reporter.InsertDataObj(print.get());
        sp.reporter.InsertDataObj(review->GetStaticData());
        sp.reporter.InsertDataObj(review->GetReviewData());
        sp.reporter.InsertDataObj(&posudek);
        std::unique_ptr<TMemoryStream> out(RunReport(sp.reporter, "Vyhlaska"));
        for (const TKaString& diag : sp.reporter.Diagnostics())
            diagnostics.push_back(Utf8(diag.c_str()));
        if (!out)
            return {};
        return std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size()));
    }

    std::unique_ptr<TKaReview> review;
    // The print options the report reads; their defaults unless a test sets them.
    std::unique_ptr<TKaDataClassObject> print = std::make_unique<TKaDataClassObject>(&DC_TPL_PRINT);
    vestora_test::ScopedHook factoryHook;
    vestora_test::ScopedHook optionsHook;
};

class DecreeReport : public DecreeReportBase, public ::testing::WithParamInterface<int> {};

TEST_P(DecreeReport, EveryMethodKindBuildsWithoutUnresolvedNamesAndPrintsItsPrice)
{
    const unsigned char d = static_cast<unsigned char>(GetParam());
    const int made = MakeReview(d);
    ASSERT_GT(made, 5);
    // The review values flats among the rest: its total is printed when the
    // options ask for the sum of flats.
    print->SetBool("Summa flats", true);

    std::vector<std::string> diagnostics;
    const std::string rtf = Run(diagnostics);
    ASSERT_FALSE(rtf.empty());
    for (const std::string& diag : diagnostics)
        ADD_FAILURE() << "decree " << int(d) << ": " << diag;
    TKaAlternative* alt = review->GetAlternative(0);
    static const char* const numbers[10] = {"178/1994", "295/1995", "279/1997", "127/1999", "173/2000",
                                            "338/2001", "325/2002", "540/2002", "452/2003", "640/2004"};
    const std::string text = reptests::Plain(rtf);
    // The finished reports are kept in the build folder to be looked at.
    {
        std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../reports");
        std::ofstream(VESTORA_PROGRAM_DIR "/../reports/Vyhlaska_" + std::string(numbers[d - 1]).substr(0, 3) + ".rtf",
                      std::ios::binary)
            << rtf;
    }

    // The decree's own wording, no other decree's.
    for (int k = 0; k < 10; ++k)
        if (k + 1 != d)
            EXPECT_EQ(text.find(std::string("č. ") + numbers[k] + " Sb."), std::string::npos) << numbers[k];
    EXPECT_NE(text.find(std::string("č. ") + numbers[d - 1] + " Sb."), std::string::npos);
    EXPECT_NE(text.find("123/2026"), std::string::npos);
    EXPECT_NE(text.find("Ing. Jan Novák"), std::string::npos);

    // Each object's printed price equals its calculation; the total as well.
    double total = 0.0;
    int priced = 0;
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
        TKaObject* o = alt->GetObject(i);
        MethodPriceResult record;
        double price = 0.0;
        for (unsigned short k = 0; k < o->GetMethodCount(); ++k) {
            MethodPriceResult r;
            o->GetMethod(k)->Calculate(r);
            price += r.TotalPrice;
        }
        total += price;
        if (price > 0.0)
            ++priced;
        // A building priced in parts: its one part, checked without error, gives
        // the price of the same building priced on its own.
        if (o->GetMethod(0)->GetInputData()->GetDataClass() == &DC_MULTISTAVBA) {
            TKaDataObject* row = static_cast<TKaDataObject*>(o->GetMethod(0)->GetInputData()->GetList("Seznam")->GetItem(0));
            EXPECT_NE(row->GetInt8("Status"), 0) << "decree " << int(d);
            EXPECT_GT(price, 0.0) << "decree " << int(d);
            EXPECT_DOUBLE_EQ(row->GetDouble("Cena"), price) << "decree " << int(d);
        }
        const std::string line = std::string("Cena ") + o->GetData()->GetString("Name").c_str() + "\t" +
                                 Money(price) + " Kč|";
        EXPECT_NE(text.find(line), std::string::npos) << "decree " << int(d) << ": " << Utf8(line.c_str());
    }
    EXPECT_NE(text.find(std::string("Výsledná cena celkem\t") + Money(total) + " Kč"), std::string::npos)
        << Utf8(Money(total).c_str());
    // The structures priced from their input give real amounts, so that the
    // comparison means something; under 178/1994 the office building (kind
    // F) of one storey of 100 m2, 300 m3, is the worked case: ZC 2 807 Kč/m3
    // x K1 0.939 x K2 0.986 x K3 1.1333 = 2 945.30 Kč/m3, x 300 m3 = 883 590 Kč;
    // the same building of kind A priced in parts 862 500 Kč.
    EXPECT_GE(priced, 4) << "decree " << int(d);
    if (d == 1) {
        EXPECT_NE(text.find("Cena Objekt 1\t883 590 Kč|"), std::string::npos);
        EXPECT_NE(text.find("Cena Objekt 13\t862 500 Kč|"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(TenDecrees, DecreeReport, ::testing::Range(1, 11));

// The templates of the building kinds end with the price of the method, as
// its calculation gives it ("Cena" of the input), after every adjustment the
// template prints: the method's part of the report is complete on its own.
class BuildingFinalPrice : public DecreeReportBase, public ::testing::WithParamInterface<int> {};

TEST_P(BuildingFinalPrice, EveryBuildingKindEndsWithItsCalculatedPrice)
{
    static const std::set<std::string> buildingTemplates = {
        "Budova a hala", "Byt budova hala", "Domek", "Chata", "Garáž", "Vedlejší stavba", "Byt domek",
        "Inženýrská stavba", "Studna", "Uprava", "Hrbitov", "Demolice", "Jina stavba", "Multistavba Konstrukce",
        "Multistavba Uziti"};
    const unsigned char d = static_cast<unsigned char>(GetParam());
    ASSERT_GT(MakeReview(d), 5);
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(diagnostics.empty());
    TKaAlternative* alt = review->GetAlternative(0);
    std::size_t sectionStart = 0;
    int checked = 0, priced = 0;
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
        TKaObject* o = alt->GetObject(i);
        TKaMethod* m = o->GetMethod(0);
        MethodPriceResult record;
        m->Calculate(record);
        const double price = record.TotalPrice;
        const std::string name = o->GetData()->GetString("Name").c_str();
        const std::size_t end = text.find("Cena " + name + "\t", sectionStart);
        ASSERT_NE(end, std::string::npos) << name;
        const std::string section = text.substr(sectionStart, end - sectionStart);
        sectionStart = end + 1;
        const char* tpl = m->GetVariant()->TemplateName;
        if (!tpl || !buildingTemplates.count(tpl))
            continue;
        ++checked;
        if (price > 0.0)
            ++priced;
        const bool multi = m->GetInputData()->GetDataClass() == &DC_MULTISTAVBA;
        const std::string line = std::string(multi ? "Cena stavby celkem (součet částí):\t" : "Cena zjištěná:\t") +
                                 Money(price) + " Kč|";
        const std::size_t at = section.rfind(line);
        EXPECT_NE(at, std::string::npos) << int(d) << " " << Utf8(tpl) << ": " << Utf8(line.c_str()) << "\n"
                                         << Utf8(section.c_str());
        // It is the last figure of the method: every adjustment comes before it.
        for (const char* before : {"Odpočet opotřebení:", "Cena po úpravě:", "Cena po srážce:", "Cena podílu:"}) {
            const std::size_t b = section.rfind(before);
            if (b != std::string::npos && at != std::string::npos)
                EXPECT_LT(b, at) << int(d) << " " << Utf8(tpl) << ": " << before;
        }
    }
    EXPECT_GE(checked, 10) << int(d);
    EXPECT_GE(priced, 6) << int(d);
}

INSTANTIATE_TEST_SUITE_P(TenDecrees, BuildingFinalPrice, ::testing::Range(1, 11));

// The equipment table of K4: one table row for each construction, below the
// heading row, each with its six cells.
TEST_F(DecreeReportBase, TheK4TableHasOneRowForEachConstruction)
{
    for (unsigned char d : {1, 10}) {
        ASSERT_GT(MakeReview(d), 5);
        std::vector<std::string> diagnostics;
        richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(Run(diagnostics));
        EXPECT_TRUE(diagnostics.empty());
        // The first table of the report is the building's equipment table.
        std::size_t p = 0;
        while (p < doc.ParCount() && !doc.Par(p).InTable())
            ++p;
        ASSERT_LT(p, doc.ParCount()) << int(d);
        std::vector<std::vector<std::string>> rows;
        const richedit::TCellInfo* last = nullptr;
        for (; p < doc.ParCount() && doc.Par(p).InTable(); ++p) {
            const richedit::TParagraph& par = doc.Par(p);
            if (!last || par.cell.table != last->table || par.cell.row != last->row || par.cell.col <= last->col)
                rows.emplace_back();
            std::string visible;
            for (std::uint32_t i = 0; i < par.Length(); ++i)
                if (!par.AttrAt(i).Has(richedit::afsHidden))
                    visible += par.Text()[i];
            rows.back().push_back(Utf8(visible.c_str()));
            last = &par.cell;
        }
        ASSERT_EQ(rows.size(), 3u) << int(d);
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 6u) << int(d) << " " << (row.empty() ? std::string() : row[0]);
        EXPECT_EQ(rows[0][0], "Konstrukce");
        EXPECT_EQ(rows[1][0], Utf8("Základy"));
        EXPECT_EQ(rows[2][0], Utf8("Svislé konstrukce"));
        EXPECT_EQ(rows[1][1], Utf8("Standardní"));
        EXPECT_EQ(rows[1][3], "40,00");
        EXPECT_EQ(rows[2][3], "60,00");
        review.reset();
    }
}

// A dug well 7 m deep: its dug part is 7 m, priced 5 m at 1950 Kč and the
// 2 m beyond at 3810 Kč (17 370 Kč under 295/1995, which has no Ki and Kp).
// The court report of reviews with every kind of object, laid out as
// printed under the program's margins: no value leaves
// its column, none is pushed onto a line of its own or touches its name,
// and no word in a table is broken.
TEST_F(DecreeReportBase, EveryValueStaysInItsColumnOnThePrintedPage)
{
    for (unsigned char d : {1, 10}) {
        ASSERT_GT(MakeReview(d), 5);
        std::vector<std::string> diagnostics;
        richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(Run(diagnostics));
        ASSERT_GT(doc.ParCount(), 50u);
        reportcolumns::SetMargins(doc, 1134, 1134);
        for (const std::string& p : reportcolumns::Problems(doc))
            ADD_FAILURE() << int(d) << ": " << p;
        reportcolumns::SetMargins(doc, 1134, 1134);
        reportcolumns::WritePages(doc, "report_decree_" + std::to_string(d));
        review.reset();
    }
}

// Wherever the margins put a line's end, it never falls inside a figure
// ("1" / "000,00 m2") nor between a figure and its unit ("780,-" / "Kč"):
// the court report of every kind of object laid out under left margins from
// 2 to 4 cm, each moving every line's end a little further.
TEST_F(DecreeReportBase, NoLineEndPartsAFigureOrItsUnit)
{
    for (unsigned char d : {1, 10}) {
        ASSERT_GT(MakeReview(d), 5);
        std::vector<std::string> diagnostics;
        richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(Run(diagnostics));
        ASSERT_GT(doc.ParCount(), 50u);
        std::set<std::string> parted;
        for (int left = 1134; left <= 2268; left += 57) {
            reportcolumns::SetMargins(doc, left, 1134);
            for (const std::string& p : reportcolumns::PartedFigures(doc))
                parted.insert(p);
        }
        for (const std::string& p : parted)
            ADD_FAILURE() << int(d) << ": " << p;
        review.reset();
    }
}

TEST_F(DecreeReportBase, TheWellPrintsItsDugDepthAndItsBands)
{
    ASSERT_GT(MakeReview(2), 5);
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    for (const char* line : {"Hloubka kopané části:\t7,00 m|", "Kopaná část do 5 m: 5,00 m × 1 950,00 Kč/m:\t9 750 Kč|",
                             "Kopaná část nad 5 m: 2,00 m × 3 810,00 Kč/m:\t7 620 Kč|",
                             "Základní cena:\t17 370 Kč|", "Cena zjištěná:\t17 370 Kč|"})
        EXPECT_NE(text.find(line), std::string::npos) << Utf8(line);
    EXPECT_EQ(text.find("Hloubka kopané části:\t2,00 m"), std::string::npos);
}

// A part whose own check finds an error adds nothing to the building (its
// lives are missing here); the report says so under the part.
TEST_F(DecreeReportBase, APartWithAnErrorIsNamedAsLeftOut)
{
    ASSERT_GT(MakeReview(10), 5);
    TKaAlternative* alt = review->GetAlternative(0);
    TKaObject* multi = nullptr;
    for (unsigned short i = 0; i < alt->GetObjectCount() && !multi; ++i)
        if (alt->GetObject(i)->GetMethod(0)->GetInputData()->GetDataClass() == &DC_MULTISTAVBA)
            multi = alt->GetObject(i);
    ASSERT_NE(multi, nullptr);
    TKaDataObject* row =
        static_cast<TKaDataObject*>(multi->GetMethod(0)->GetInputData()->GetList("Seznam")->GetItem(0));
    TKaObject* part = dynamic_cast<TKaObject*>(row->GetBasic("Object"));
    ASSERT_NE(part, nullptr);
    part->GetMethod(0)->GetInputData()->GetDataObject("Opotrebeni")->SetWord("Stari", NaN_WORD);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(multi->GetMethod(0)->Calculate(r), 0.0);
    EXPECT_EQ(row->GetInt8("Status"), 0);
    print->SetByte("Typ rekapitulace", 1);
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    // The building's own check names the part and its error (F9 refuses it
    // the same way): the report prints no figure of it, not even a price of 0,
    // and the recapitulation says that it is not counted.
    const std::string name = multi->GetData()->GetString("Name").c_str();
    EXPECT_EQ(text.find("Cena " + name + "\t"), std::string::npos) << Utf8(text.c_str());
    EXPECT_NE(text.find("Objekt nelze ocenit, jeho cena se do ocenění nezapočítává:|Chyba: Část „Hlavní budova“: "
                        "Chybí uvedeno stáří objektu|"),
              std::string::npos)
        << Utf8(text.c_str());
    EXPECT_NE(text.find(name + "\tnelze ocenit|"), std::string::npos) << Utf8(text.c_str());
    EXPECT_NE(text.find("Objekty, které nelze ocenit, nejsou v ceně celkem započteny."), std::string::npos);
    // Parts without an error print no such line.
    MakeReview(10);
    EXPECT_EQ(reptests::Plain(Run(diagnostics)).find("nezapočít"), std::string::npos);
}

// A linear wear of 10 years in 30 is 33,333 %: the report prints it with the
// three decimals it is counted with, so that the deduction printed below it
// multiplies out: 22 848 x 33,333 % = 7 615,92 (the price after it,
// 22 848 x 66,667 % = 15 232,08, rounded to the haléř).
TEST_F(DecreeReportBase, ARepeatingWearIsPrintedWithTheDecimalsItIsCountedWith)
{
    ASSERT_GT(MakeReview(10), 5);
    TKaAlternative* alt = review->GetAlternative(0);
    TKaObject* other = nullptr;
    for (unsigned short i = 0; i < alt->GetObjectCount() && !other; ++i)
        if (alt->GetObject(i)->GetMethod(0)->GetInputData()->GetDataClass() == &DC_JINA_STAVBA)
            other = alt->GetObject(i);
    ASSERT_NE(other, nullptr);
    TKaDataClassObject* in = other->GetMethod(0)->GetInputData();
    in->SetDouble("Vychozi cena", 22848.0);
    TKaDataObject* wear = in->GetDataObject("Opotrebeni");
    wear->SetByte("Opotrebeni typ", 0);
    wear->SetByte("Opotrebeni met", 0);
    wear->SetWord("Stari", 10);
    wear->SetWord("Dalsi zivotnost", 20);
    wear->SetWord("Celkova zivotnost", 30);
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(other->GetMethod(0)->Calculate(record), 15232.08);
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    const std::string name = other->GetData()->GetString("Name").c_str();
    const std::size_t start = text.find(") " + name + "|");
    ASSERT_NE(start, std::string::npos) << Utf8(text.c_str());
    const std::size_t end = text.find("Cena " + name + "\t", start);
    ASSERT_NE(end, std::string::npos);
    const std::string section = text.substr(start, end - start);
    for (const char* line : {"\tOpotřebení:\t33,333 %|", "\tCena před odpočtem opotřebení:\t22 848 Kč|",
                             "\tOdpočet opotřebení:\t-7 615,92 Kč|", "\tCena zjištěná:\t15 232,08 Kč|"})
        EXPECT_NE(section.find(line), std::string::npos) << Utf8(line) << "\n" << Utf8(section.c_str());
    EXPECT_EQ(section.find("33,33 %"), std::string::npos);
}

// A method's own report (the method window's print): its variant's template
// alone, with the method's input and result and the object and method on the
// stack, but no review data. Review-level lines are guarded by "Metodika", so
// nothing else may be missing.
TEST_F(DecreeReportBase, MethodTemplatesStandAloneNeedNoReviewData)
{
    for (unsigned char d : {1, 10}) {
        ASSERT_GT(MakeReview(d), 5);
        TKaAlternative* alt = review->GetAlternative(0);
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
            TKaObject* o = alt->GetObject(i);
            TKaMethod* m = o->GetMethod(0);
            MethodPriceResult record;
            m->Calculate(record);
            ShippedProfiles sp;
            sp.reporter.ClearDiagnostics();
            auto* tmp = AdoptReportObjectWithRefs(new TKaDataClassObject(&DC_OBJ_TMP), {"Object", "Method"});
            tmp->SetBasic("Object", o);
            tmp->SetBasic("Method", m);
            sp.reporter.InsertDataObj(m->GetInputData());
            sp.reporter.InsertDataObj(m->GetResultData());
            sp.reporter.InsertDataObj(tmp);
            const char* name = m->GetVariant()->TemplateName;
            std::unique_ptr<TMemoryStream> out(RunReport(sp.reporter, name));
            ASSERT_NE(out, nullptr) << Utf8(name);
            for (const TKaString& diag : sp.reporter.Diagnostics()) {
                const std::string text = Utf8(diag.c_str());
                if (text.find("\"Metodika\"") == std::string::npos)
                    ADD_FAILURE() << int(d) << " " << Utf8(name) << ": " << text;
            }
            const std::string plain = reptests::Plain(
                std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size())));
            // No review-level wording (the decree) without the review.
            EXPECT_EQ(plain.find("Ministerstva financí"), std::string::npos) << Utf8(name) << ": " << Utf8(plain.c_str());
        }
        review.reset();
    }
}

// The KP lines of a building or hall under 640/2004 by the KP settings of its
// method: a KP chosen by hand (as older files keep it) prints the KP before
// and after the valuer's adjustment, but a correction line only when a
// correction was given; a correction ticked with its percentage prints its
// line; a ticked correction of 0 corrects nothing and prints nothing of it.
TEST_F(DecreeReportBase, TheKPCorrectionLinePrintsOnlyForACorrectionGiven)
{
    struct Case {
        bool manual, ticked;
        double percent;
        const char* correctionLine;  // nullptr: none printed
        bool adjustedKP;
    };
    const Case cases[] = {
        {true, false, 0.0, nullptr, true},
        {true, true, 0.0, nullptr, true},
        {true, false, 5.0, "Korekce koeficientu Kp znalcem:\t5,0 %|", true},
        {false, true, 10.0, "Korekce koeficientu Kp znalcem:\t10,0 %|", true},
        {false, true, -7.5, "Korekce koeficientu Kp znalcem:\t-7,5 %|", true},
        {false, true, 0.0, nullptr, false},
        {false, false, 0.0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.manual ? "manual " : "automatic ") + (c.ticked ? "ticked " : "") +
                     std::to_string(c.percent));
        ASSERT_GT(MakeReview(10), 5);
        TKaAlternative* alt = review->GetAlternative(0);
        int buildings = 0;
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
            TKaMethod* m = alt->GetObject(i)->GetMethod(0);
            const char* tpl = m->GetVariant()->TemplateName;
            TKaDataClassObject* in = m->GetInputData();
            if (!tpl || std::string(tpl) != "Budova a hala" || in->TestData("KP") != DT_DATA_OBJECT)
                continue;
            ++buildings;
            TKaDataObject* kp = in->GetDataObject("KP");
            kp->SetBool("No automaticky KP", c.manual);
            kp->SetBool("Is korekce KP", c.ticked);
            kp->SetDouble("Korekce KP", c.percent);
        }
        ASSERT_EQ(buildings, 2);  // the building and the hall
        std::vector<std::string> diagnostics;
        const std::string text = reptests::Plain(Run(diagnostics));
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(diagnostics.empty());
        auto count = [&](const std::string& what) {
            int n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("Koeficient prodejnosti Kp upravený znalcem:"), c.adjustedKP ? 2 : 0);
        if (c.correctionLine) {
            EXPECT_EQ(count(c.correctionLine), 2) << Utf8(text.c_str());
        } else {
            EXPECT_EQ(count("Korekce koeficientu Kp znalcem:"), 0) << Utf8(text.c_str());
        }
        review.reset();
    }
}

// ---------------------------------------------------------------------------
// Goldens: the text of the report with a structural mark per paragraph.

// One line a paragraph (see support/ReportDump.h), with raised characters
// after "^".
std::string Dump(const std::string& rtf)
{
    return vestora_test::DumpParagraphs(richedit::TRichDocument::FromRtf(rtf), {.raisedMarks = true});
}

class DecreeGolden : public DecreeReportBase, public ::testing::WithParamInterface<int> {};

TEST_P(DecreeGolden, ReportEqualsTheReviewedGolden)
{
    const unsigned char d = static_cast<unsigned char>(GetParam());
    ASSERT_GT(MakeReview(d), 5);
    std::vector<std::string> diagnostics;
    const std::string dump = Dump(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    const std::string path = std::string(VESTORA_TEST_DATA_DIR "/templates/Vyhlaska_") + DecreeShortNumber(d) + ".txt";
    if (std::getenv("VESTORA_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << dump;
        GTEST_SKIP() << "golden written: " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(dump, golden.str());
    // The figures of the worked cases.
    if (d == 1)
        EXPECT_NE(dump.find(Utf8("Cena Objekt 1\\t883 590 Kč")), std::string::npos);
    EXPECT_NE(dump.find(Utf8("Počet vyhotovení:\\t3")), std::string::npos);
    EXPECT_NE(dump.find(Utf8("\\tMarie Dvořáková\\t1/2")), std::string::npos);
    EXPECT_NE(dump.find(Utf8("listu vlastnictví č. 1234.")), std::string::npos);
    EXPECT_NE(dump.find(Utf8("Objednatel:\\tPetr Svoboda")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TenDecrees, DecreeGolden, ::testing::Range(1, 11));

// ---------------------------------------------------------------------------
// The print options shape the report: which recapitulations it has, which
// lines they show, where chapters start and how objects are marked.

class PrintOptionsShapeTheReport : public DecreeReportBase {
protected:
    // The dump of the report under 640/2004 with the options as set, and
    // its recapitulation (from the chapter's heading to the closing).
    std::string Build(const std::function<void(TKaDataClassObject*)>& set)
    {
        MakeReview(10);
        print = std::make_unique<TKaDataClassObject>(&DC_TPL_PRINT);
        set(print.get());
        std::vector<std::string> diagnostics;
        const std::string dump = Dump(Run(diagnostics));
        for (const std::string& diag : diagnostics)
            ADD_FAILURE() << diag;
        return dump;
    }
    static std::string Recap(const std::string& dump)
    {
        const std::size_t from = dump.find(Utf8("|III. Rekapitulace"));
        const std::size_t to = dump.find(Utf8("|IV. Závěr"));
        return from == std::string::npos || to == std::string::npos ? std::string() : dump.substr(from, to - from);
    }
    // The name of the first object whose variant has the template.
    std::string ObjectOf(const char* templateName)
    {
        TKaAlternative* alt = review->GetAlternative(0);
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
            const char* t = alt->GetObject(i)->GetMethod(0)->GetVariant()->TemplateName;
            if (t && std::string(t) == templateName)
                return alt->GetObject(i)->GetData()->GetString("Name").c_str();
        }
        return {};
    }
};

TEST_F(PrintOptionsShapeTheReport, EverySettingAgainstTheStructureOfTheReport)
{
    const std::string co = Utf8("|Rekapitulace cen bez odpočtu opotřebení");
    const std::string cc = Utf8("|Rekapitulace výsledných cen");
    const std::string cn = Utf8("|Rekapitulace nákladových cen (bez koeficientu Kp)");
    const std::string cm = Utf8("|Rekapitulace cen bez úprav");
    const std::string cmn = Utf8("|Rekapitulace nákladových cen bez úprav");
    const std::string con = Utf8("|Rekapitulace nákladových cen bez odpočtu opotřebení");
    const std::string sectionSum = Utf8("---|A. Stavby oceněné nákladovým a výnosovým oceněním\\t");
    const std::string objectLine = "---|\\ta) Objekt 1\\t";
    const std::string subtotal = Utf8("|\\tMezisoučet ");
    const std::string total = Utf8("|Výsledná cena celkem\\t");
    struct Case {
        const char* name;
        std::function<void(TKaDataClassObject*)> set;
        std::vector<std::string> present, absent;
        bool newPages;
    } cases[] = {
        {"defaults", [](TKaDataClassObject*) {}, {co, cc, sectionSum}, {cn, cm, cmn, con, objectLine, subtotal}, true},
        {"chapters run on", [](TKaDataClassObject* o) { o->SetBool("Chapter new page", false); }, {co, cc}, {}, false},
        {"every object", [](TKaDataClassObject* o) { o->SetByte("Typ rekapitulace", 1); },
         {objectLine, Utf8("-K-|A. Stavby")}, {sectionSum, subtotal}, true},
        {"every object with subtotals", [](TKaDataClassObject* o) { o->SetByte("Typ rekapitulace", 2); },
         {objectLine, subtotal}, {sectionSum}, true},
        {"cost prices only",
         [](TKaDataClassObject* o) {
             o->SetBool("Rek bez opot", false);
             o->SetBool("Rek nakl", true);
         },
         // The land without Kp: its printed prices that carry Kp 3.019
         // (73 608.60 + 19 660.50) / 3.019 = 30 894.04, with the land and
         // forest prices that carry none (5 000 + 4 350 + 6 300 + 210 + 300).
         {cn, cc, Utf8("---|B. Ocenění pozemků\\t47 054,04 Kč")}, {co}, true},
        {"all five recapitulations",
         [](TKaDataClassObject* o) {
             for (const char* item : {"Rek nakl", "Rek bez uprav", "Rek nakl bez uprav", "Rek nakl bez opot"})
                 o->SetBool(item, true);
         },
         {co, cc, cn, cm, cmn, con}, {}, true},
        {"sections by number",
         [](TKaDataClassObject* o) {
             o->SetByte("First num", 1);
             o->SetByte("Typ rekapitulace", 1);
         },
         {Utf8("-K-|1. Stavby"), objectLine}, {Utf8("|A. Stavby")}, true},
        {"objects by number",
         [](TKaDataClassObject* o) {
             o->SetByte("First num", 0);
             o->SetByte("Typ rekapitulace", 1);
         },
         {Utf8("-K-|A. Stavby"), "---|\\t1. Objekt 1\\t"}, {objectLine}, true},
        {"the sum of flats", [](TKaDataClassObject* o) { o->SetBool("Summa flats", true); }, {total}, {}, true},
    };
    for (const Case& c : cases) {
        const std::string dump = Build(c.set);
        const std::string recap = Recap(dump);
        ASSERT_FALSE(recap.empty()) << c.name;
        for (const std::string& p : c.present)
            EXPECT_NE(recap.find(p), std::string::npos) << c.name << ": " << p;
        for (const std::string& a : c.absent)
            EXPECT_EQ(recap.find(a), std::string::npos) << c.name << ": " << a;
        // Chapter I always starts on its own page after the title page;
        // II to IV as the option says.
        EXPECT_NE(dump.find(Utf8("PK-|I. Nález")), std::string::npos) << c.name;
        for (const char* chapter : {"|II. Ocenění", "|III. Rekapitulace", "|IV. Závěr"}) {
            const std::size_t at = dump.find(Utf8(chapter));
            ASSERT_NE(at, std::string::npos) << c.name << chapter;
            EXPECT_EQ(dump[at - 3] == 'P', c.newPages) << c.name << ": " << Utf8(chapter);
        }
        review.reset();
    }
}

// A review of flats prints no sum unless the options ask for it; each flat's
// price in words when "All flats in words" is set; an object valued by its
// income follows "Vynos kind" and not "Typ rekapitulace".
TEST_F(PrintOptionsShapeTheReport, FlatsAndIncomeFollowTheirOwnOptions)
{
    std::string dump = Build([](TKaDataClassObject*) {});
    EXPECT_EQ(Recap(dump).find(Utf8("|Výsledná cena celkem")), std::string::npos);
    const std::string flat = ObjectOf("Byt budova hala");
    const std::string income = ObjectOf("VynosAdmin2");
    ASSERT_FALSE(flat.empty());
    ASSERT_FALSE(income.empty());
    review.reset();

    dump = Build([](TKaDataClassObject* o) {
        o->SetByte("Typ rekapitulace", 1);
        o->SetBool("All flats in words", true);
    });
    std::string recap = Recap(dump);
    const std::size_t line = recap.find(" " + flat + "\\t");
    ASSERT_NE(line, std::string::npos) << flat;
    const std::size_t next = recap.find('\n', line);
    EXPECT_EQ(recap.compare(next + 1, 13, "---|\\tslovy: "), 0) << recap.substr(line, 200);
    // Words only after flats: the first object is an office building.
    const std::size_t first = recap.find("a) Objekt 1\\t");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(recap.compare(recap.find('\n', first) + 1, 13, "---|\\tslovy: "), 0);
    review.reset();

    dump = Build([](TKaDataClassObject* o) { o->SetByte("Vynos kind", 1); });
    recap = Recap(dump);
    EXPECT_NE(recap.find(" " + income + "\\t"), std::string::npos) << income;
    EXPECT_EQ(recap.find(" Objekt 1\\t"), std::string::npos);
}

// ---------------------------------------------------------------------------
// LibreOffice reads the report as we meant it.

TEST_F(DecreeReportBase, LibreOfficeReadsTheTextAndCountsThePages)
{
    if (Capture("command -v soffice").empty() || Capture("command -v pdfinfo").empty())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    ASSERT_GT(MakeReview(10), 5);
    std::vector<std::string> diagnostics;
    const std::string rtf = Run(diagnostics);
    ASSERT_FALSE(rtf.empty());
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "vestora_lo_templates";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "report.rtf").string(), std::ios::binary) << rtf;
    const std::string lo = "cd '" + dir.string() + "' && timeout 180 soffice -env:UserInstallation=file://" +
                           dir.string() + "/profile --headless ";
    Capture(lo + "--convert-to 'txt:Text (encoded):UTF8' report.rtf >/dev/null 2>&1");
    Capture(lo + "--convert-to pdf report.rtf >/dev/null 2>&1");
    std::ifstream txt((dir / "report.txt").string(), std::ios::binary);
    ASSERT_TRUE(txt.good()) << "LibreOffice wrote no text";
    std::stringstream loText;
    loText << txt.rdbuf();
    const std::string loFlat = Squeeze(loText.str());

    // Every paragraph outside the tables reads the same in LibreOffice.
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(rtf);
    int compared = 0;
    for (std::size_t p = 0; p < doc.ParCount(); ++p) {
        const richedit::TParagraph& par = doc.Par(p);
        if (par.InTable())
            continue;
        std::string visible;
        for (std::uint32_t i = 0; i < par.Length(); ++i)
            if (!par.AttrAt(i).Has(richedit::afsHidden) && !par.AttrAt(i).object)
                visible += par.Text()[i];
        const std::string line = Squeeze(Cp1250ToUtf8(visible));
        // The page count is answered when the program lays the report out
        // (the shell's report test compares it with LibreOffice's pages).
        if (line.empty() || line.find("Rozsah posudku:") != std::string::npos)
            continue;
        ++compared;
        EXPECT_NE(loFlat.find(line), std::string::npos) << line;
    }
    EXPECT_GT(compared, 100);

    // The PDF has the pages of a whole report.
    const std::string pages = Capture("pdfinfo '" + (dir / "report.pdf").string() + "' 2>/dev/null");
    const std::size_t at = pages.find("Pages:");
    ASSERT_NE(at, std::string::npos) << "LibreOffice wrote no PDF";
    const int pdfPages = std::atoi(pages.c_str() + at + 6);
    EXPECT_GT(pdfPages, 1);
    const std::string pdfText = Squeeze(Capture("pdftotext -layout '" + (dir / "report.pdf").string() + "' - 2>/dev/null"));
    EXPECT_NE(pdfText.find(Utf8("Rozsah posudku:")), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
