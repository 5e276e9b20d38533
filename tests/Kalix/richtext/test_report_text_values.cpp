// How values and includes arrive in the report text: superscript codes in
// text values (units such as "m{\super 2}") and the paragraph ends around
// an include.
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/RtfReader.h"
#include "test_report_fixture.h"

using reptest::Engine;
using reptest::H;
using reptest::MakeMain;
using reptest::Rtf;

namespace {

// The visible text of the report, "|" between paragraphs (the last one is
// the empty paragraph after the end of the template), a "^" before
// every raised character.
std::string Raised(const std::string& rtf)
{
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    std::string out;
    for (std::size_t p = 0; p < d.ParCount(); ++p) {
        if (p > 0)
            out += '|';
        const richedit::TParagraph& par = d.Par(p);
        for (std::uint32_t i = 0; i < par.Length(); ++i) {
            const richedit::TAttr& a = par.AttrAt(i);
            if (a.Has(richedit::afsHidden) || a.object)
                continue;
            if (a.Has(richedit::afsSuper))
                out += '^';
            out += par.Text()[i];
        }
    }
    return out;
}

TEST(ReportTextValues, SuperscriptCodesInTextValuesRaiseTheirText)
{
    struct Case {
        const char* value;
        const char* printed;
    } cases[] = {
        {"m{\\super 3} obestavěného prostoru", "x m^3 obestavěného prostoru|"},
        {"Kč/m{\\super 2}", "x Kč/m^2|"},
        // The same mistyped with a slash in some statutory texts.
        {"7,- Kč / m{/super 2}", "x 7,- Kč / m^2|"},
        {"{\\super 12}a{\\super 3}", "x ^1^2a^3|"},
        // What is no superscript code stays as it is.
        {"a {b} c", "x a {b} c|"},
        {"m{\\super 2", "x m{\\super 2|"},
        {"{\\superb 2}", "x {\\superb 2}|"},
        {"", "x |"},
    };
    for (const Case& c : cases) {
        Engine e;
        e.Add("A", Rtf("x " + H("[Nazev]") + "\\par " + H("endtemplate")));
        auto o = MakeMain(0);
        o->SetString("Nazev", c.value);
        e.r.InsertDataObj(o.get());
        EXPECT_EQ(Raised(e.RunRtf("A")), c.printed) << c.value;
    }
}

TEST(ReportTextValues, UnitsWithCodesAreRaisedAndPlainUnitsRaiseTheirDigits)
{
    Engine e;
    // "j" takes a unit: its own codes, or digits raised as before.
    e.Add("A", Rtf(H("[Cena|2j m\\{\\\\super 2\\}]") + " " + H("[Cena|2j m3]") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(Raised(e.RunRtf("A")), "1 234,50 m^2 1 234,50 m^3|");
}

TEST(ReportTextValues, AnIncludeEndingAtAParagraphEndKeepsTheBreak)
{
    struct Case {
        const char* name;
        std::string outer;
        std::string inner;
        const char* printed;
    } cases[] = {
        // On its own line, the include gives way to the included paragraphs.
        {"own line", H("include(B)") + "\\par after\\par " + H("endtemplate"),
         "b1\\par b2\\par " + H("endtemplate"), "b1|b2|after|"},
        {"own line, nothing included", "a\\par " + H("include(B)") + "\\par after\\par " + H("endtemplate"),
         H("endtemplate"), "a|after|"},
        {"text before", "pre " + H("include(B)") + "\\par after\\par " + H("endtemplate"),
         "b1\\par " + H("endtemplate"), "pre b1|after|"},
        // What follows the include on its line is the including text.
        {"text after", H("include(B)") + "tail\\par after\\par " + H("endtemplate"),
         "b1\\par b2\\par " + H("endtemplate"), "b1|b2|tail|after|"},
        {"in the line", "pre " + H("include(B)") + ". post\\par " + H("endtemplate"), "b1" + H("endtemplate"),
         "pre b1. post|"},
        // The included text ends inside its line and the include at the
        // end of the including line: that line's break stays.
        {"ends a line", "V " + H("include(B)") + "\\par Next\\par " + H("endtemplate"), "Brn\\'ec" + H("endtemplate"),
         "V Brně|Next|"},
        {"two lines, ends a line", "pre " + H("include(B)") + "\\par post\\par " + H("endtemplate"),
         "b1\\par b2" + H("endtemplate"), "pre b1|b2|post|"},
    };
    for (const Case& c : cases) {
        Engine e;
        e.Add("A", Rtf(c.outer));
        e.Add("B", Rtf(c.inner));
        EXPECT_EQ(e.Run("A"), c.printed) << c.name;
        EXPECT_EQ(e.r.DataStack().Depth(), 0u) << c.name;
    }
}

TEST(ReportTextValues, NestedIncludesEndingAtParagraphEnds)
{
    Engine e;
    e.Add("A", Rtf("a\\par " + H("include(B)") + "\\par a2\\par " + H("endtemplate")));
    e.Add("B", Rtf("b\\par " + H("include(C)") + "\\par b2\\par " + H("endtemplate")));
    e.Add("C", Rtf("c\\par " + H("endtemplate")));
    EXPECT_EQ(e.Run("A"), "a|b|c|b2|a2|");
}

}  // namespace
