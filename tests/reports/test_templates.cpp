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
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/BudovyAHaly.h"
#include "methods/BuildingElements.h"
#include "methods/InzenyrskeStavby.h"
#include "methods/Multistavba.h"
#include "methods/Studny.h"
#include "model/Posudek.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/RichDocument.h"
#include "platform/win/Codepage.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "reports/ReportRecapitulation.h"
#include "reports/tool/TemplateSource.h"

namespace {

using reptests::Money;

using templates::HiddenRuns;
using templates::TranslateTemplateSource;
using templates::TTemplateSource;

std::string U(const char* cp1250) { return Cp1250ToUtf8(cp1250); }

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
    ASSERT_TRUE(TranslateTemplateSource(U("@template Úvod\nCena: [CenaItem|-] Kč{endtemplate}\n"), t, error))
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

struct ShippedProfiles {
    TKaReporter reporter{nullptr};
    ShippedProfiles()
    {
        reporter.ProgramDir = VESTORA_PROGRAM_DIR "/";
        reporter.ProfileFileName = VESTORA_PROGRAM_DIR "/sysprof.dat";
        reporter.VariantFileName = VESTORA_PROGRAM_DIR "/sysvar.rtf";
        reporter.InitProfiles(true, false);
        reporter.SetIdProfilu(1);
        RegisterReportFunctions(reporter);
    }
    TSouborProfilu& Store() { return *reporter.Profiles(); }
    // The body profile 1 chooses for the template.
    std::string Body(const TSablona* s)
    {
        TProfil* p = Store().Profily[1];
        TVariantaSablony* v = p ? Store().Varianty[p->Volba(s->Id)] : nullptr;
        if (!v || !v->Body)
            return {};
        return std::string(static_cast<const char*>(v->Body->Memory()), static_cast<std::size_t>(v->Body->Size()));
    }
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
        EXPECT_TRUE(st.SablonaExistuje(name)) << U(name);
    for (const char* name : {"Koeficienty", "K4 tabulka", "Opotrebeni", "Pamatka", "Radon", "Vlastnicky podil", "Nedostavba",
                             "Vynos uprava", "Rekapitulace", "Zaver"})
        EXPECT_TRUE(st.SablonaExistuje(name)) << name;
    for (std::size_t i = 0; i < st.Sablony.Count(); ++i) {
        const TSablona* s = st.Sablony.At(i);
        EXPECT_FALSE(sp.Body(s).empty()) << U(s->Nazev.c_str());
    }
    // Every report name a variant of the decrees' review types asks for has
    // its template.
    RegisterReviewTypes();
    for (unsigned char d = 1; d <= 10; ++d)
        for (TKaMSection* section : GetDecreeReviewType(d)->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    EXPECT_TRUE(v->TemplateName && st.SablonaExistuje(v->TemplateName)) << U(v->Id);
}

// ---------------------------------------------------------------------------
// The lint over every body

struct Cmd {
    unsigned char kind;
    unsigned long flags;
    std::string t1, t2, t3;
};

// What a template can read: the classes on the stack while it runs.
struct Context {
    std::set<TKaDataClass*> classes;
    std::set<std::string> names;   // loop variables and iterator answers
    bool operator==(const Context& o) const { return classes == o.classes && names == o.names; }
};

TKaDataClass* Cls(const char* name)
{
    TKaDataClass* c = TKaDataClass::FindDataClass(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The classes a function puts on the stack.
std::vector<TKaDataClass*> FunctionClasses(const std::string& f)
{
    static const std::map<std::string, std::vector<const char*>> table = {
        {"ZnalecFce", {"DC_TPL_USER"}},
        {"RekapitulaceInit", {"DC_REKAPITULACE"}},
        {"InitTemplate", {"DC_TEMPLATE_NAME"}},
        {"OpotrebeniFce1", {"DC_OPOTREBENI_ITEM_V"}},
        {"PamatkaFce", {"DC_KULTURNI_PAMATKA_V"}},
        {"RadonFce", {"DC_RADON_V"}},
        {"VPodilFce", {"DC_VLASTNICKY_PODIL_V"}},
        {"VynosAdminFce", {"DC_VYNOSOVA_ADMIN_V"}},
        {"NedostavbaFce", {"DC_NEDOKONCENA_STAVBA_V"}},
        {"PrepareMultiItemFce", {"DC_OBJ_TMP", "DC_OBJECT"}},
        {"Nemovitost informace", {"DC_NEMOVITOST_INF"}},
        {"HrbitovItemFce", {"DC_HRBITOV_ITEM_V"}},
        {"OvocneItemFce", {"DC_OVOCNE_V"}},
        {"OvocneExtItemFce", {"DC_OVOCNE_V"}},
        {"ViniceItemFce", {"DC_VINICE_V"}},
        {"ChmelniceItemFce", {"DC_CHMELNICE_V"}},
        {"OkrasneItemFce", {"DC_OKRASNE_V"}},
        {"LesniItemFce", {"DC_LESNI_V"}},
        {"MaleLesniItemFce", {"DC_MALE_LESNI_V"}},
    };
    std::vector<TKaDataClass*> out;
    auto it = table.find(f);
    if (it != table.end())
        for (const char* n : it->second)
            out.push_back(Cls(n));
    return out;
}

const std::map<std::string, std::vector<std::string>>& IteratorNames()
{
    static const std::map<std::string, std::vector<std::string>> names = {
        {"VARIANT", {"Variant", "VARIANT_NAME"}}, {"SECTION", {"Section", "SECTION_NAME"}},
        {"OBJECT", {"Object", "OBJECT_NAME"}},    {"METHOD", {"Method", "METHOD_NAME"}},
        {"PART", {"Part", "PART_NAME"}},          {"OBJECTAREAL", {"Object", "OBJECT_NAME"}},
        {"OBJECTFAREAL", {"Object", "OBJECT_NAME"}},
    };
    return names;
}

std::vector<TKaDataClass*> IteratorClasses(const std::string& it)
{
    if (it == "VARIANT")
        return {Cls("DC_ALTERNATIVE")};
    if (it == "OBJECT" || it == "OBJECTAREAL" || it == "OBJECTFAREAL")
        return {Cls("DC_OBJECT")};
    if (it == "PART")
        return {Cls("DC_PART")};
    return {};
}

struct Linter {
    ShippedProfiles& sp;
    std::map<std::string, std::vector<Cmd>> commands;   // per template (code page 1250 name)
    std::map<std::string, Context> context;
    std::vector<std::string> problems;

    explicit Linter(ShippedProfiles& p) : sp(p) {}

    void Problem(const std::string& tpl, const std::string& what) { problems.push_back(U(tpl.c_str()) + ": " + what); }

    void Decode()
    {
        TSouborProfilu& st = sp.Store();
        for (std::size_t i = 0; i < st.Sablony.Count(); ++i) {
            const TSablona* s = st.Sablony.At(i);
            std::string name = s->Nazev.c_str();
            std::vector<Cmd>& list = commands[name];
            for (const std::string& run : HiddenRuns(sp.Body(s))) {
                TKaString text(run.c_str());
                for (int guard = 0; guard < 1000; ++guard) {
                    std::string rest = text.c_str();
                    if (rest.find_first_not_of(' ') == std::string::npos)
                        break;
                    unsigned long used = 0;
                    std::unique_ptr<TBookMarkItem> c = sp.reporter.DecodeCommand(text, used);
                    if (!c) {
                        Problem(name, "hidden text that is no command: \"" + U(rest.c_str()) + "\"");
                        break;
                    }
                    list.push_back({c->Kind, c->Flags, c->T1() ? c->T1() : "", c->T2() ? c->T2() : "",
                                    c->T3() ? c->T3() : ""});
                }
            }
        }
    }

    // Literal includes and the templates a variant's report name reaches.
    std::vector<std::string> Includes(const std::string& tpl)
    {
        std::vector<std::string> out;
        for (const Cmd& c : commands[tpl]) {
            if (c.kind != QVC_INCLUDE)
                continue;
            if (c.flags == 1) {
                out.push_back(c.t1);
            } else {
                for (TKaMVariant* v : TKaRegReviewHierarchy::Instance().Variants)
                    if (v->TemplateName && *v->TemplateName && v->DecreeIndex >= 1 && v->DecreeIndex <= 10)
                        out.push_back(v->TemplateName);
            }
        }
        return out;
    }

    Context Own(const std::string& tpl)
    {
        Context c;
        for (TKaMVariant* v : TKaRegReviewHierarchy::Instance().Variants) {
            if (v->TemplateName && tpl == v->TemplateName) {
                if (v->InputClass)
                    c.classes.insert(v->InputClass);
                if (v->ResultClass)
                    c.classes.insert(v->ResultClass);
            }
        }
        for (const Cmd& cmd : commands[tpl]) {
            if (cmd.kind == QVC_FUNC)
                for (TKaDataClass* k : FunctionClasses(cmd.t1))
                    c.classes.insert(k);
            if (cmd.kind == QVC_FOR) {
                c.names.insert(cmd.t2);
                if (!cmd.t3.empty()) {
                    for (TKaDataClass* k : IteratorClasses(cmd.t3))
                        c.classes.insert(k);
                    auto it = IteratorNames().find(cmd.t3);
                    if (it != IteratorNames().end())
                        c.names.insert(it->second.begin(), it->second.end());
                }
            }
        }
        return c;
    }

    // What each template can read: its own pushes and whatever the templates
    // that include it can read; the main template starts from the review.
    void Propagate()
    {
        for (auto& [name, list] : commands)
            context[name] = Own(name);
        Context& root = context["Vyhlaska"];
        for (const char* n : {"DC_REVIEW_DATA", "DC_STATIC_DATA_640", "DC_REP_POSUDEK"})
            root.classes.insert(Cls(n));
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& [name, list] : commands) {
                for (const std::string& inc : Includes(name)) {
                    if (!context.count(inc))
                        continue;
                    Context merged = context[inc];
                    merged.classes.insert(context[name].classes.begin(), context[name].classes.end());
                    merged.names.insert(context[name].names.begin(), context[name].names.end());
                    if (!(merged == context[inc])) {
                        context[inc] = merged;
                        changed = true;
                    }
                }
            }
        }
    }

    bool Known(const std::string& tpl, const std::string& name)
    {
        static const std::set<std::string> standard = {"IS_FIRST", "IS_LAST", "IS_ONLY_ONE", "COUNT", "INDEX",
                                                       "true", "false"};
        const Context& c = context[tpl];
        if (standard.count(name) || c.names.count(name))
            return true;
        for (TKaDataClass* k : c.classes)
            if (k && k->GetItemEx(name.c_str()))
                return true;
        // Items of the elements of a list loop.
        for (TKaDataClass* k : c.classes) {
            if (!k)
                continue;
            for (const Cmd& cmd : commands[tpl]) {
                if (cmd.kind != QVC_FOR || !cmd.t3.empty())
                    continue;
                DataItem* list = k->GetItemEx(cmd.t1.c_str());
                if (list && list->type == DT_LIST && list->sub.Class() && list->sub.Class()->GetItemEx(name.c_str()))
                    return true;
            }
        }
        return false;
    }

    void Check()
    {
        for (auto& [tpl, list] : commands) {
            std::vector<unsigned char> open;
            int endtemplates = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Cmd& c = list[i];
                auto needName = [&](const std::string& n) {
                    if (!Known(tpl, n))
                        Problem(tpl, "no class reachable here has \"" + U(n.c_str()) + "\"");
                };
                switch (c.kind) {
                case QVC_FIELD:
                case QVC_SUFFIX:
                case QVC_CHECK:
                    needName(c.t1);
                    break;
                case QVC_IF:
                    open.push_back(QVC_IF);
                    if (!c.t2.empty()) {
                        if (!sp.reporter.FindIfFce(c.t2.c_str()))
                            Problem(tpl, "unregistered condition " + c.t2);
                        if (c.t2 != "IsPorovPresent")
                            needName(c.t1);
                    } else {
                        needName(c.t1);
                    }
                    break;
                case QVC_ELSE:
                    if (open.empty() || open.back() != QVC_IF)
                        Problem(tpl, "else outside a condition");
                    break;
                case QVC_ENDIF:
                    if (open.empty() || open.back() != QVC_IF)
                        Problem(tpl, "endif without its if");
                    else
                        open.pop_back();
                    break;
                case QVC_FOR:
                    open.push_back(QVC_FOR);
                    if (!c.t3.empty()) {
                        if (!sp.reporter.FindForFce(c.t3.c_str()))
                            Problem(tpl, "unregistered iterator " + c.t3);
                    } else {
                        needName(c.t1);
                    }
                    break;
                case QVC_ENDFOR:
                    if (open.empty() || open.back() != QVC_FOR)
                        Problem(tpl, "endfor without its for");
                    else
                        open.pop_back();
                    break;
                case QVC_FUNC:
                    if (!sp.reporter.FindFuncFce(c.t1.c_str()))
                        Problem(tpl, "unregistered function " + c.t1);
                    break;
                case QVC_INCLUDE:
                    if (c.t1.find('%') != std::string::npos)
                        Problem(tpl, "a \"%\" in the include " + U(c.t1.c_str()));
                    if (c.flags == 1 && !sp.Store().SablonaExistuje(c.t1.c_str()))
                        Problem(tpl, "include of a missing template " + U(c.t1.c_str()));
                    if (c.flags == 2)
                        needName(c.t1);
                    break;
                case QVC_ENDTEMPLATE:
                    ++endtemplates;
                    if (i + 1 != list.size())
                        Problem(tpl, "commands after endtemplate");
                    break;
                default:
                    break;
                }
            }
            if (!open.empty())
                Problem(tpl, "a condition or loop is not closed");
            if (endtemplates != 1)
                Problem(tpl, "endtemplate " + std::to_string(endtemplates) + " times");
        }
    }
};

// The valuer's options as group 5 holds them.
DataItem DC_TPL_USER_items[] = {
    {"Vypracoval", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Znalec", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Město v 6 pádě", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Znalecká doložka", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
DataItem DC_TPL_COUNT_items[] = {
    {"Zaokr R", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TPL_USER("DC_TPL_USER", 0, DC_TPL_USER_items, 0, nullptr, nullptr, true);
TKaDataClass DC_TPL_COUNT("DC_TPL_COUNT", 0, DC_TPL_COUNT_items, 0, nullptr, nullptr, true);

TEST(ShippedTemplates, LintOfEveryBody)
{
    RegisterReviewTypes();
    ShippedProfiles sp;
    Linter lint(sp);
    lint.Decode();
    ASSERT_GE(lint.commands.size(), 30u);
    lint.Propagate();
    lint.Check();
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
    if (in->TestData("Podlazi") == DT_LIST && in->TestData("OP") == DT_LIST && in->TestData("Vybaveni") == DT_LIST) {
        auto* storey = new TKaDataClassObject(&DC_PODLAZI);
        storey->SetByte("Idx", 0);
        storey->SetExpression("Plocha", TKaExpression("100"));
        storey->SetDouble("Vyska", 3.0);
        storey->SetByte("Pristavba", 255);
        in->GetList("Podlazi")->Insert(storey);
        auto* space = new TKaDataClassObject(&DC_OP);
        space->SetByte("Idx", 0);
        space->SetByte("Typ", 0);
        space->SetExpression("OP", TKaExpression("300"));
        space->SetByte("Pristavba", 255);
        in->GetList("OP")->Insert(space);
        // Two standard constructions whose shares make 100 %: K4 1.0, and
        // the equipment table of the report has two rows.
        const struct {
            const char* name;
            double share;
        } constructions[] = {{"Základy", 40.0}, {"Svislé konstrukce", 60.0}};
        unsigned char index = 0;
        for (const auto& c : constructions) {
            auto* equipment = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
            equipment->SetByte("Konstrukce", index++);
            equipment->SetString("Název konstrukce", c.name);
            equipment->SetByte("Podil", 100);
            equipment->SetDouble("ZP", c.share);
            equipment->SetBool("S2", true);
            in->GetList("Vybaveni")->Insert(equipment);
        }
    }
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

class DecreeReportBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterReviewTypes();
        reptests::CurrentLexikon() = std::make_shared<reptests::TownLexikon>();
        previousFactory = SetReviewLexikonFactory(reptests::MakeTownLexikon);
        OptionUser().reset(new TKaDataClassObject(&DC_TPL_USER));
        OptionUser()->CreateDataObject("Znalec");
        OptionUser()->SetString("Vypracoval", "Ing. Jan Novák");
        OptionUser()->SetString("Město v 6 pádě", "Brně");
        OptionCount().reset(new TKaDataClassObject(&DC_TPL_COUNT));
        OptionCount()->SetDouble("Zaokr R", 10.0);
        previousOptions = SetReportOptionGroupSource(TplOptions);
    }
    void TearDown() override
    {
        ReleaseReportRunObjects();
        review.reset();
        SetReportOptionGroupSource(previousOptions);
        SetReviewLexikonFactory(previousFactory);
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
                        FillBuilding(pm->GetInputData());
                        // A part is priced only when its own check finds no
                        // error: a new building, its lives complete.
                        if (TKaDataObject* wear = pm->GetInputData()->TestData("Opotrebeni") == DT_DATA_OBJECT
                                                      ? pm->GetInputData()->GetDataObject("Opotrebeni")
                                                      : nullptr) {
                            wear->SetWord("Stari", 0);
                            wear->SetWord("Dalsi zivotnost", 80);
                            wear->SetWord("Celkova zivotnost", 80);
                        }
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
                    // A dug well 7 m deep; 10 units of an engineering structure.
                    if (in->GetDataClass() == &DC_STUDNA)
                        in->SetDouble("Hloubka", 7.0);
                    if (in->GetDataClass() == &DC_ING_STAVBA)
                        in->SetExpression("Mnozstvi", TKaExpression("10"));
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
        sp.reporter.InsertDataObj(review->GetStaticData());
        sp.reporter.InsertDataObj(review->GetReviewData());
        sp.reporter.InsertDataObj(&posudek);
        std::unique_ptr<TMemoryStream> out(RunReport(sp.reporter, "Vyhlaska"));
        for (const TKaString& diag : sp.reporter.Diagnostics())
            diagnostics.push_back(U(diag.c_str()));
        if (!out)
            return {};
        return std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size()));
    }

    std::unique_ptr<TKaReview> review;
    TKaLexikonFactory previousFactory = nullptr;
    TReportOptionGroupSource previousOptions = nullptr;
};

class DecreeReport : public DecreeReportBase, public ::testing::WithParamInterface<int> {};

TEST_P(DecreeReport, EveryMethodKindBuildsWithoutUnresolvedNamesAndPrintsItsPrice)
{
    const unsigned char d = static_cast<unsigned char>(GetParam());
    const int made = MakeReview(d);
    ASSERT_GT(made, 5);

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
        EXPECT_NE(text.find(line), std::string::npos) << "decree " << int(d) << ": " << U(line.c_str());
    }
    EXPECT_NE(text.find(std::string("Výsledná cena celkem\t") + Money(total) + " Kč"), std::string::npos)
        << U(Money(total).c_str());
    // The structures priced from their input give real amounts, so that the
    // comparison means something; under 178/1994 the building of one storey
    // of 100 m2, 300 m3, is the worked case of 862 500 Kč.
    EXPECT_GE(priced, 4) << "decree " << int(d);
    if (d == 1)
        EXPECT_NE(text.find("Cena Objekt 1\t862 500 Kč|"), std::string::npos);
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
        EXPECT_NE(at, std::string::npos) << int(d) << " " << U(tpl) << ": " << U(line.c_str()) << "\n"
                                         << U(section.c_str());
        // It is the last figure of the method: every adjustment comes before it.
        for (const char* before : {"Odpočet opotřebení:", "Cena po úpravě:", "Cena po srážce:", "Cena podílu:"}) {
            const std::size_t b = section.rfind(before);
            if (b != std::string::npos && at != std::string::npos)
                EXPECT_LT(b, at) << int(d) << " " << U(tpl) << ": " << before;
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
            rows.back().push_back(U(visible.c_str()));
            last = &par.cell;
        }
        ASSERT_EQ(rows.size(), 3u) << int(d);
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 6u) << int(d) << " " << (row.empty() ? std::string() : row[0]);
        EXPECT_EQ(rows[0][0], "Konstrukce");
        EXPECT_EQ(rows[1][0], U("Základy"));
        EXPECT_EQ(rows[2][0], U("Svislé konstrukce"));
        EXPECT_EQ(rows[1][1], U("Standardní"));
        EXPECT_EQ(rows[1][3], "40,00");
        EXPECT_EQ(rows[2][3], "60,00");
        review.reset();
    }
}

// A dug well 7 m deep: its dug part is 7 m, priced 5 m at 1950 Kč and the
// 2 m beyond at 3810 Kč (17 370 Kč under 295/1995, which has no Ki and Kp).
TEST_F(DecreeReportBase, TheWellPrintsItsDugDepthAndItsBands)
{
    ASSERT_GT(MakeReview(2), 5);
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    for (const char* line : {"Hloubka kopané části:\t7,00 m|", "Kopaná část do 5 m: 5,00 m × 1 950,00 Kč/m:\t9 750 Kč|",
                             "Kopaná část nad 5 m: 2,00 m × 3 810,00 Kč/m:\t7 620 Kč|",
                             "Základní cena:\t17 370 Kč|", "Cena zjištěná:\t17 370 Kč|"})
        EXPECT_NE(text.find(line), std::string::npos) << U(line);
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
    std::vector<std::string> diagnostics;
    const std::string text = reptests::Plain(Run(diagnostics));
    EXPECT_TRUE(diagnostics.empty());
    const std::string name = multi->GetData()->GetString("Name").c_str();
    EXPECT_NE(text.find("Cena " + name + "\t0 Kč|"), std::string::npos);
    EXPECT_NE(text.find("do ceny stavby se část nezapočítává."), std::string::npos);
    // Parts without an error print no such line.
    MakeReview(10);
    EXPECT_EQ(reptests::Plain(Run(diagnostics)).find("nezapočítává"), std::string::npos);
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
            ASSERT_NE(out, nullptr) << U(name);
            for (const TKaString& diag : sp.reporter.Diagnostics()) {
                const std::string text = U(diag.c_str());
                if (text.find("\"Metodika\"") == std::string::npos)
                    ADD_FAILURE() << int(d) << " " << U(name) << ": " << text;
            }
            const std::string plain = reptests::Plain(
                std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size())));
            // No review-level wording (the decree) without the review.
            EXPECT_EQ(plain.find("Ministerstva financí"), std::string::npos) << U(name) << ": " << U(plain.c_str());
        }
        review.reset();
    }
}

// ---------------------------------------------------------------------------
// Goldens: the text of the report with a structural mark per paragraph.

// One line a paragraph: its marks ("P" new page, "K" kept with the next,
// "T" in a table), a "|", then the text with no-break spaces as blanks,
// check boxes as [x] / [ ], raised characters after "^" and tabs as "\t".
std::string Dump(const std::string& rtf)
{
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(rtf);
    std::string out;
    for (std::size_t p = 0; p < doc.ParCount(); ++p) {
        const richedit::TParagraph& par = doc.Par(p);
        std::string line;
        line += par.fmt.Has(richedit::paprNewPage) ? 'P' : '-';
        line += par.fmt.Has(richedit::paprKeepN) ? 'K' : '-';
        line += par.InTable() ? 'T' : '-';
        line += '|';
        std::string text;
        for (std::uint32_t i = 0; i < par.Length(); ++i) {
            const richedit::TAttr& a = par.AttrAt(i);
            if (a.Has(richedit::afsHidden))
                continue;
            const unsigned char c = static_cast<unsigned char>(par.Text()[i]);
            const bool wingdings = doc.FontName(a.font) == "Wingdings";
            if (a.object)
                text += "{obj}";
            else if (wingdings && c == 0xFD)
                text += "[x]";
            else if (wingdings && c == 0xA8)
                text += "[ ]";
            else if (c == 0xA0)
                text += ' ';
            else if (c == '\t')
                text += "\\t";
            else {
                if (a.Has(richedit::afsSuper))
                    text += '^';
                text += static_cast<char>(c);
            }
        }
        out += line + Cp1250ToUtf8(text) + "\n";
    }
    return out;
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
        EXPECT_NE(dump.find(U("Cena Objekt 1\\t862 500 Kč")), std::string::npos);
    EXPECT_NE(dump.find(U("Počet vyhotovení:\\t3")), std::string::npos);
    EXPECT_NE(dump.find(U("\\tMarie Dvořáková\\t1/2")), std::string::npos);
    EXPECT_NE(dump.find(U("listu vlastnictví č. 1234.")), std::string::npos);
    EXPECT_NE(dump.find(U("Objednatel:\\tPetr Svoboda")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OldestAndNewestDecree, DecreeGolden, ::testing::Values(1, 10));

// ---------------------------------------------------------------------------
// LibreOffice reads the report as we meant it.

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

std::string Squeeze(const std::string& s)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // UTF-8 no-break space counts as a blank.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
            ++i;
            c = ' ';
        }
        // The typographic spaces U+2000 to U+200A as well.
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            static_cast<unsigned char>(s[i + 2]) <= 0x8A) {
            i += 2;
            c = ' ';
        }
        if (c <= ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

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
    EXPECT_NE(pdfText.find(U("Rozsah posudku:")), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
