// The shipped system profile as the report engine reads it from the program
// folder, and a lint over template bodies: every hidden command decodes,
// conditions and loops close, functions, iterators and included templates
// exist, and every name a field, condition or loop reads is an item of a
// class on the stack of the reports that reach the template. Shared by the
// decree report's tests and the bank edition's.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaProfile.h"
#include "Kalix/richtext/KaReporter.h"
#include "model/Posudek.h"
#include "platform/win/Codepage.h"
#include "reports/ReportFunctions.h"
#include "reports/tool/TemplateSource.h"

namespace templatelint {

// Loads the shipped profile into a report engine and checks its template bodies without running a
// report. Linter::Decode turns the hidden text of each body into command lists, Propagate works
// out which templates the roots reach and what each can read there, and Check compares the two and
// writes its findings to `problems`. They must run in that order: before Propagate the set
// `reached` is empty, and Check would call each template it looks at unreachable. Templates are
// keyed by their code page 1250 names, and the tables of functions and iterators say what a
// command adds to the readable names.
struct ShippedProfiles {
    TKaReporter reporter{nullptr};
    ShippedProfiles()
    {
        // The macro has to expand to a string literal, because the suffix is joined to it by
        // literal concatenation at compile time.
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
        // Index 1 is the profile also selected in the constructor. Its choice for the template's
        // Id picks the variant, and a missing profile, variant or body gives an empty string,
        // which Decode then reads as a template without commands.
        TProfil* p = Store().Profily[1];
        TVariantaSablony* v = p ? Store().Varianty[p->Volba(s->Id)] : nullptr;
        if (!v || !v->Body)
            return {};
        // The length comes from Size(), so the body needs no terminating zero and a zero byte
        // inside it would not cut it short.
        return std::string(static_cast<const char*>(v->Body->Memory()), static_cast<std::size_t>(v->Body->Size()));
    }
};

// ---------------------------------------------------------------------------
// The lint over every body

struct Cmd {
    // The meaning of the texts depends on `kind`: for a loop t2 is the loop variable and t3 the
    // iterator, and with t3 empty t1 names a list; for a condition t1 is the name tested and t2
    // the condition function. A text the engine gives as null is stored empty, so empty means
    // absent.
    unsigned char kind;
    unsigned long flags;
    std::string t1, t2, t3;
};

// What a template can read: the classes on the stack while it runs.
struct Context {
    // The sets only grow while Propagate merges them, which is what lets its loop come to an end.
    std::set<TKaDataClass*> classes;
    std::set<std::string> names;     // loop variables and iterator answers
    std::set<std::string> missing;   // classes of its functions that are not linked here
    // Propagate uses this to see whether a merge added anything. A new member must be compared
    // here too, or a change in it alone would not start another pass.
    bool operator==(const Context& o) const
    {
        return classes == o.classes && names == o.names && missing == o.missing;
    }
};

// The bank edition's templates: their reports start from the bank's
// classes, so the bank's tests lint them.
inline const std::set<std::string>& BankTemplateNames()
{
    static const std::set<std::string> names = {
        "QZ Odhad", "QZ Quorvia", "QZ Protokol", "QZ Identifikace", "QZ Fotodokumentace", "Vecna",
        "QZ Porovnávací metoda"};
    return names;
}

// The classes each report starts from: what its caller puts on the stack.
using LintRoots = std::map<std::string, std::vector<const char*>>;
inline const LintRoots& DecreeLintRoots()
{
    // The classes are given by name and looked up only when Propagate runs, so the test program
    // that uses these roots must have them registered by then.
    static const LintRoots roots = {{"Vyhlaska", {"DC_REVIEW_DATA", "DC_STATIC_DATA_640", "DC_REP_POSUDEK", "DC_TPL_PRINT"}}};
    return roots;
}

inline TKaDataClass* Cls(const char* name)
{
    // The expectation is not fatal: an unknown class fails the test but the lint goes on with a
    // null pointer. The class sets can therefore hold null, and loops over them have to check for
    // it.
    TKaDataClass* c = TKaDataClass::FindDataClass(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The classes a function puts on the stack, by name (the bank edition's
// classes exist only where its model is linked).
inline const std::map<std::string, std::vector<const char*>>& FunctionClassNames()
{
    // A function that is not listed adds nothing to a template's context. When a function that
    // pushes data is registered, its classes belong here, or the names read from them are reported
    // as unknown. Two functions may give the same class, as OvocneItemFce and OvocneExtItemFce do.
    static const std::map<std::string, std::vector<const char*>> table = {
        {"PrepareDataVecna", {"DC_QZ_PREPARE_VECNA"}},
        {"FirstPorovData", {"DC_POROVNAVACI_TRH"}},
        {"FirstPorovOutput", {"DC_POROVNAVACI_TRH_V"}},
        {"QZSupervizeFce", {"DC_QZ_SUPERVIZE"}},
        {"ZnalecFce", {"DC_TPL_USER"}},
        {"RekapitulaceInit", {"DC_REKAPITULACE"}},
        {"InitTemplate", {"DC_TEMPLATE_NAME"}},
        {"OpotrebeniFce1", {"DC_OPOTREBENI_ITEM_V"}},
        {"PamatkaFce", {"DC_KULTURNI_PAMATKA_V"}},
        {"RadonFce", {"DC_RADON_V"}},
        {"VPodilFce", {"DC_VLASTNICKY_PODIL_V"}},
        {"VynosAdminFce", {"DC_VYNOSOVA_ADMIN_V"}},
        {"NedostavbaFce", {"DC_NEDOKONCENA_STAVBA_V"}},
        {"KorekceKPFce", {"DC_KP"}},
        {"PrepareMultiItemFce", {"DC_OBJ_TMP", "DC_OBJECT", "DC_NELZE_OCENIT"}},
        {"KontrolaMetody", {"DC_NELZE_OCENIT"}},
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
    return table;
}

inline const std::map<std::string, std::vector<std::string>>& IteratorNames()
{
    // These are the names that can be read inside a loop over the iterator, besides the loop
    // variable the template picks itself. They are plain names without a class, so Known finds
    // them in Context::names.
    static const std::map<std::string, std::vector<std::string>> names = {
        {"VARIANT", {"Variant", "VARIANT_NAME"}}, {"SECTION", {"Section", "SECTION_NAME"}},
        {"OBJECT", {"Object", "OBJECT_NAME", "OBJECT_PART"}}, {"METHOD", {"Method", "METHOD_NAME"}},
        {"PART", {"Part", "PART_NAME"}},          {"OBJECTAREAL", {"Object", "OBJECT_NAME"}},
        {"OBJECTFAREAL", {"Object", "OBJECT_NAME"}},
    };
    return names;
}

// SECTION and METHOD fall through to the empty result: inside their loops only the names from
// IteratorNames are added. An unknown iterator also ends here and is reported by Check instead.
inline std::vector<TKaDataClass*> IteratorClasses(const std::string& it)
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
    // Held by reference, so the profiles must outlive the linter.
    ShippedProfiles& sp;
    std::map<std::string, std::vector<Cmd>> commands;   // per template (code page 1250 name)
    std::map<std::string, Context> context;
    // Findings are collected as text instead of failing at once, so a single run shows them
    // together.
    std::vector<std::string> problems;

    explicit Linter(ShippedProfiles& p) : sp(p) {}

    // Only the template's name is converted to UTF-8 here; `what` is appended as it comes.
    void Problem(const std::string& tpl, const std::string& what)
    {
        problems.push_back(Cp1250ToUtf8(tpl) + ": " + what);
    }

    void Decode()
    {
        TSouborProfilu& st = sp.Store();
        for (std::size_t i = 0; i < st.Sablony.Count(); ++i) {
            const TSablona* s = st.Sablony.At(i);
            std::string name = s->Nazev.c_str();
            // The entry is made even when the body has no hidden text, so such a template still
            // reaches Check and is reported for its missing endtemplate. Two templates of the same
            // name would add to one list.
            std::vector<Cmd>& list = commands[name];
            for (const std::string& run : templates::HiddenRuns(sp.Body(s))) {
                TKaString text(run.c_str());
                // DecodeCommand is expected to take the command it decoded off the front of
                // `text`, so one run can hold several. The limit of 1000 rounds ends the loop
                // should the text ever stop getting shorter.
                for (int guard = 0; guard < 1000; ++guard) {
                    std::string rest = text.c_str();
                    if (rest.find_first_not_of(' ') == std::string::npos)
                        break;
                    unsigned long used = 0;
                    std::unique_ptr<TBookMarkItem> c = sp.reporter.DecodeCommand(text, used);
                    // What is left of this run cannot be split any further, so it is given up. The
                    // commands decoded before it stay in the list, and the next run is still read.
                    if (!c) {
                        Problem(name, "hidden text that is no command: \"" + Cp1250ToUtf8(rest) + "\"");
                        break;
                    }
                    // The texts are copied because the decoded item is destroyed at the end of
                    // this round.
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
            // With flags 1 the name stands in the template itself. Otherwise it is known only
            // while a report runs, so the template name of each registered variant counts as a
            // possible target. The result can hold duplicates and names without a template;
            // Propagate filters those out.
            if (c.flags == 1) {
                out.push_back(c.t1);
            } else {
                for (TKaMVariant* v : TKaRegReviewHierarchy::Instance().Variants)
                    if (v->TemplateName && *v->TemplateName)
                        out.push_back(v->TemplateName);
            }
        }
        return out;
    }

    // Collects what the template brings by itself, before anything is inherited. Several variants
    // may share one template, and then the input and result classes of all of them are readable.
    // Element classes of list loops are left out, because the class owning the list may come from
    // an including template; ElementClasses finds them later.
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
            if (cmd.kind == QVC_FUNC) {
                auto f = FunctionClassNames().find(cmd.t1);
                for (const char* n : f == FunctionClassNames().end() ? std::vector<const char*>() : f->second) {
                    // FindDataClass is called directly and not through Cls, so a class that is not
                    // linked is no failed expectation here. It goes to `missing`, and Check
                    // reports it only for templates it really lints.
                    if (TKaDataClass* k = TKaDataClass::FindDataClass(n))
                        c.classes.insert(k);
                    else
                        c.missing.insert(n);
                }
            }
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
    std::set<std::string> reached;   // the templates a report of the roots reaches

    void Propagate(const LintRoots& roots = DecreeLintRoots())
    {
        // Contexts are computed afresh on each call, but `reached` keeps what earlier calls put
        // into it.
        for (auto& [name, list] : commands)
            context[name] = Own(name);
        for (const auto& [name, classes] : roots) {
            Context& root = context[name];
            for (const char* n : classes)
                root.classes.insert(Cls(n));
            // A root with no decoded template is not lost: Includes creates an empty command list
            // for it, and Check then reports endtemplate 0 times.
            reached.insert(name);
        }
        for (bool changed = true; changed;) {
            changed = false;
            // The loop walks a copy, so a pass covers just the names known when it began.
            // Templates added meanwhile are followed in the next pass, until one adds nothing.
            for (const std::string& name : std::set<std::string>(reached))
                for (const std::string& inc : Includes(name))
                    if (commands.count(inc) && reached.insert(inc).second)
                        changed = true;
        }
        // Repeats until no context changes, because names are visited in sorted order and not from
        // includer to included. If M includes B and B includes A, the first pass visits A, B, M
        // and gives A only what B had of its own; the second brings M's classes to A, and the
        // third finds nothing new. Templates that include each other also settle, since the sets
        // only grow.
        for (bool changed = true; changed;) {
            changed = false;
            // Only what a report reaches hands its stack on.
            for (const std::string& name : reached) {
                for (const std::string& inc : Includes(name)) {
                    // A variant may name a template that was not decoded. Without this check
                    // context[inc] would create an entry for it.
                    if (!context.count(inc))
                        continue;
                    Context merged = context[inc];
                    merged.classes.insert(context[name].classes.begin(), context[name].classes.end());
                    // An include inside a list loop reads the loop's element.
                    for (TKaDataClass* k : ElementClasses(name))
                        merged.classes.insert(k);
                    merged.names.insert(context[name].names.begin(), context[name].names.end());
                    merged.missing.insert(context[name].missing.begin(), context[name].missing.end());
                    if (!(merged == context[inc])) {
                        context[inc] = merged;
                        changed = true;
                    }
                }
            }
        }
    }

    // The classes of the elements of the template's list loops, also of a
    // loop over a list of an outer loop's elements.
    std::set<TKaDataClass*> ElementClasses(const std::string& tpl)
    {
        const Context& c = context[tpl];
        std::set<TKaDataClass*> elements;
        // Each pass looks for the loops' lists in the classes known so far, so nested lists are
        // found level by level. If a class on the stack has a list of B and B has a list of C, and
        // the template loops over both, the first pass adds B, the second C, and the third ends
        // the search. A class already found does not count as growth, so lists that refer back to
        // their own class cause no endless loop.
        for (bool grown = true; grown;) {
            grown = false;
            std::set<TKaDataClass*> owners(c.classes.begin(), c.classes.end());
            owners.insert(elements.begin(), elements.end());
            for (TKaDataClass* k : owners) {
                if (!k)
                    continue;
                for (const Cmd& cmd : commands[tpl]) {
                    // Loops with an iterator are skipped: Own has already added their classes
                    // through IteratorClasses.
                    if (cmd.kind != QVC_FOR || !cmd.t3.empty())
                        continue;
                    DataItem* list = k->GetItemEx(cmd.t1.c_str());
                    if (list && list->type == DT_LIST && list->sub.Class() &&
                        elements.insert(list->sub.Class()).second)
                        grown = true;
                }
            }
        }
        return elements;
    }

    // Answers for the template as a whole, not for the place of the command: a name that a loop
    // supplies counts as known before and after that loop too. A reported name is thus one that
    // nothing in the template's context offers.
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
        for (TKaDataClass* k : ElementClasses(tpl))
            if (k->GetItemEx(name.c_str()))
                return true;
        return false;
    }

    // Lints the templates the roots reach, but those another test lints
    // (`elsewhere`); one that no report reaches is a problem.
    void Check(const std::set<std::string>& elsewhere = {})
    {
        for (auto& [tpl, list] : commands) {
            if (elsewhere.count(tpl))
                continue;
            // The order matters: templates linted elsewhere are skipped first, so they are not
            // reported as unreachable under these roots.
            if (!reached.count(tpl)) {
                Problem(tpl, "no report reaches it");
                continue;
            }
            for (const std::string& m : context[tpl].missing)
                Problem(tpl, "a function pushes " + m + ", which is not linked here");
            // Kinds of the blocks still open, innermost last. A closing command that does not fit
            // leaves the stack alone, so one crossing can give two findings: for if, for, endif,
            // endfor the endif meets the open loop and is reported, endfor closes the loop, and
            // the if remains open at the end.
            std::vector<unsigned char> open;
            int endtemplates = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Cmd& c = list[i];
                auto needName = [&](const std::string& n) {
                    if (!Known(tpl, n))
                        Problem(tpl, "no class reachable here has \"" + Cp1250ToUtf8(n) + "\"");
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
                        // This condition searches the review for a comparison object and does not
                        // read a named item, so its name need not exist in a class.
                        if (c.t2 != "IsPorovPresent")
                            needName(c.t1);
                    } else {
                        needName(c.t1);
                    }
                    break;
                case QVC_ELSE:
                    // The condition stays on the stack, since only its endif closes it.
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
                        Problem(tpl, "a \"%\" in the include " + Cp1250ToUtf8(c.t1));
                    if (c.flags == 1 && !sp.Store().SablonaExistuje(c.t1.c_str()))
                        Problem(tpl, "include of a missing template " + Cp1250ToUtf8(c.t1));
                    // Here t1 is an item that holds the template's name at run time, so it must be
                    // readable like a field.
                    if (c.flags == 2)
                        needName(c.t1);
                    break;
                case QVC_ENDTEMPLATE:
                    ++endtemplates;
                    // Position and count are checked separately: in a list of five commands
                    // endtemplate must have index 4, and after the loop it must have been met
                    // exactly once.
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
inline DataItem DC_TPL_USER_items[] = {
    {"Vypracoval", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Znalec", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Město v 6 pádě", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Znalecká doložka", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// The row with the null name ends the table, so new items go before it.
inline DataItem DC_TPL_COUNT_items[] = {
    {"Zaokr R", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
inline TKaDataClass DC_TPL_USER("DC_TPL_USER", 0, DC_TPL_USER_items, 0, nullptr, nullptr, true);
inline TKaDataClass DC_TPL_COUNT("DC_TPL_COUNT", 0, DC_TPL_COUNT_items, 0, nullptr, nullptr, true);
// The print options (group "Print") with their defaults, as the main window
// pushes them under the review's data.
inline DataItem DC_TPL_PRINT_items[] = {
    {"Rek nakl", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek bez opot", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek nakl bez opot", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek bez uprav", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Rek nakl bez uprav", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Chapter new page", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Summa flats", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Typ rekapitulace", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"First num", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Vynos kind", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"All flats in words", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// The names must match rows of DC_TPL_PRINT_items. Options not set here keep whatever a new object
// starts with.
inline void TplPrintDefaults(TKaDataClassObject* o)
{
    o->SetBool("Rek bez opot", true);
    o->SetBool("Chapter new page", true);
    o->SetByte("Typ rekapitulace", 0);
    o->SetByte("Vynos kind", 0);
}
inline TKaDataClass DC_TPL_PRINT("DC_TPL_PRINT", 0, DC_TPL_PRINT_items, 0, TplPrintDefaults, nullptr, true);

}  // namespace templatelint
