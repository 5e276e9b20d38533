// Template processing: values, conditions, loops, includes, joining, the
// re-entry guard and the unwinding of the data stack.
#include <gtest/gtest.h>

#include <cmath>

#include "Kalix/core/Kaexception.h"
#include "test_report_fixture.h"
#include "platform/richedit/RtfReader.h"

using reptest::Engine;
using reptest::H;
using reptest::MakeMain;
using reptest::Plain;
using reptest::Rtf;

namespace reptest {

// The row with a null name ends the table. Both names also occur in mainItems, so inside a loop
// the tests can tell whether a field was found in the list element or in the main object.
DataItem itemItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// Has external linkage through the fixture header, because the format tests use the same class for
// the elements of their own list.
TKaDataClass DC_R_ITEM("DC_R_ITEM", 0, itemItems);

// The third column gives the class of a list's elements and is 0 for plain values. Templates refer
// to the items by the names in the first column.
DataItem mainItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Poradi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Stav", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Objekty", DT_LIST, &DC_R_ITEM, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Sablona", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Foto", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Vzorec", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_R_MAIN("DC_R_MAIN", 0, mainItems);

// Builds the object most tests push. Items not set here, such as Flag, Stav, Popis and Sablona,
// are left to the test that needs them. The reporter is handed a bare pointer to the result, so
// the caller must keep it alive until the run is over.
std::unique_ptr<TKaDataClassObject> MakeMain(int n)
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_R_MAIN);
    o->SetString("Nazev", "Rodinný dům");
    o->SetDouble("Cena", 1234.5);
    o->SetInt32("Pocet", 3);
    for (int i = 1; i <= n; ++i) {
        // The element goes to the list by pointer and is not deleted here.
        auto* e = new TKaDataClassObject(&DC_R_ITEM);
        e->SetString("Nazev", TKaString().PrintF("o%d", i));
        e->SetDouble("Cena", 100.0 * i);
        o->GetList("Objekty")->Insert(e);
    }
    return o;
}

}  // namespace reptest

namespace {

// Follows one line through the engine: 1234.5 under "|2" becomes "1 234,50", "|C" turns the
// accented letters to capitals too, and the unknown name leaves no gap before the full stop. The
// final "|" is the paragraph end as Plain writes it.
TEST(ReportEngine, FieldsTakeTheirValuesAndTheTextAround)
{
    Engine e;
    e.Add("A", Rtf("Cena: " + H("[Cena|2]") + " K\\'e8, " + H("[Nazev|C]") + H("[Chybi]") + ".\\par " +
                   H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "Cena: 1 234,50 Kč, RODINNÝ DŮM.|");
    // Unresolved names print nothing; the diagnostic is kept, not shown.
    bool found = false;
    for (const auto& d : e.r.Diagnostics())
        found |= d == "Data nenalezena na DataStacku: \"Chybi\"";
    EXPECT_TRUE(found);
    // The run consumed what its caller pushed.
    EXPECT_EQ(e.r.DataStack().Depth(), 0u);
}

// "Nic" was never added and "Bez" lacks its endtemplate; both give a null stream, which the
// fixture turns into "<null>".
TEST(ReportEngine, MissingTemplatesAndTemplatesWithoutEndGiveNothing)
{
    Engine e;
    e.Add("Bez", Rtf("text\\par "));
    EXPECT_EQ(e.Run("Nic"), "<null>");
    EXPECT_EQ(e.Run("Bez"), "<null>");
    EXPECT_EQ(e.r.InsertTemplate("Bez"), nullptr);
    // A run that gives nothing must also release the guard, or every later run would be refused.
    EXPECT_FALSE(e.r.Busy());
}

// A value for "Cena" and the branch that must be printed for it, with the paragraph end as "|".
struct CondCase {
    double value;
    const char* expected;
};

void PrintTo(const CondCase& c, std::ostream* os) { *os << c.value; }

class ReportCondition : public ::testing::TestWithParam<CondCase> {};

// The limit is 0.00005, half a unit of the fourth decimal place, and it is included: 0.00004 takes
// the else branch and 0.00005 the first one.
TEST_P(ReportCondition, DoubleIsTrueFromHalfTheLastDigit)
{
    Engine e;
    e.Add("A", Rtf(H("if(Cena)") + "ano" + H("else") + "ne" + H("endif") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    o->SetDouble("Cena", GetParam().value);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), GetParam().expected);
    EXPECT_EQ(e.r.DataStack().Depth(), 0u);
}

// The negative row shows that the size of the number counts and not its sign. NaN, the empty value
// of a double, is false.
INSTANTIATE_TEST_SUITE_P(Values, ReportCondition,
                         ::testing::Values(CondCase{0.00004, "ne|"}, CondCase{0.00005, "ano|"},
                                           CondCase{-0.00005, "ano|"}, CondCase{NAN, "ne|"}));

// With Flag false the outer else prints "c", and the inner if(false) moves on to its own else and
// "e". The condition function Neznama is not registered, so its block is skipped. The last endif
// and else belong to no if and are passed over, so "g" prints. Two of the bars in the result are
// template text, the last one is the paragraph end.
TEST(ReportEngine, NestedConditionsAndUnlinkedOrUnknownCommands)
{
    Engine e;
    e.Add("A", Rtf(H("if(Flag)") + "a" + H("if(true)") + "b" + H("endif") + H("else") + "c" + H("if(false)") + "d" +
                   H("else") + "e" + H("endif") + H("endif") + "|" + H("if(Neznama(Cena))") + "f" + H("endif") +
                   "|" + H("endif") + H("else") + "g\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "ce||g|");
    EXPECT_EQ(e.r.DataStack().Depth(), 0u);
    // Now the whole outer else part must be skipped, including the if and else nested in it.
    // Stopping at the first else or endif found there would print "e".
    o->SetBool("Flag", true);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "ab||g|");
}

// A condition as the engine calls it: a is the first argument as written in the template, b the
// second one or null. Without b the limit is 0.
bool Positive(char* a, TDataStack* s, char* b)
{
    unsigned char t = 0;
    void* p = s->FindData(a, t);
    // FindData returns an untyped pointer and reports the type in t, so the type has to be tested
    // before the cast.
    return p && t == DT_DOUBLE && *static_cast<double*>(p) > (b ? std::atof(b) : 0.0);
}

// 1234.5 is above the default limit of 0 but not above 2000, so "A" prints and "B" does not. The
// template calls the condition by its registered name, not by that of the C++ function.
TEST(ReportEngine, RegisteredConditionsGetTheirArguments)
{
    Engine e;
    e.r.InsertIfFce(Positive, "Vetsi");
    e.Add("A", Rtf(H("if(Vetsi(Cena))") + "A" + H("endif") + H("if(Vetsi(Cena, 2000))") + "B" + H("endif") +
                   "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "A|");
}

// The loop name i counts from 1 and INDEX from 0, so the first pass prints "1:" and "0/3". Nazev
// and Cena come from the current element although the main object has items of the same names.
TEST(ReportEngine, LoopNamesInEachPass)
{
    Engine e;
    e.Add("A", Rtf(H("for(i, Objekty)") + H("[i]") + ":" + H("[Nazev]") + "=" + H("[Cena|0]") + " " +
                   H("if(IS_FIRST)") + "F" + H("endif") + H("if(IS_LAST)") + "L" + H("endif") +
                   H("if(IS_ONLY_ONE)") + "O" + H("endif") + H("[INDEX]") + "/" + H("[COUNT]") + ";" +
                   H("endfor") + "\\par " + H("endtemplate")));
    auto o = MakeMain(3);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "1:o1=100 F0/3;2:o2=200 1/3;3:o3=300 L2/3;|");
    // A single element is first, last and the only one at once, so all three letters print.
    auto one = MakeMain(1);
    e.r.InsertDataObj(one.get());
    EXPECT_EQ(e.Run("A"), "1:o1=100 FLO0/1;|");
    EXPECT_EQ(e.r.DataStack().Depth(), 0u);
}

// Without a pass the run must go on right behind endfor. In "endfor[Nazev]" two commands share one
// hidden run, and the field after the loop's end has to print. A list that cannot be found counts
// as an empty one.
TEST(ReportEngine, EmptyLoopResumesAfterItsEnd)
{
    Engine e;
    e.Add("A", Rtf("<" + H("for(i, Objekty)") + "x" + H("[i]") + H("endfor[Nazev]") + H("for(i, Chybi)") + "y" +
                   H("endfor") + ">\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "<Rodinný dům>|");
}

// "endfor-" makes the paragraphs of the last pass keep with the next one, so the end of a list is
// not parted from the line after it at a page break.
TEST(ReportEngine, LastPassOfAMinusLoopKeepsWithNext)
{
    Engine e;
    e.Add("A", Rtf(H("for(i, Objekty)") + "\\par " + H("[Nazev]") + H("endfor-") + "\\par konec\\par " +
                   H("endtemplate")));
    auto o = MakeMain(3);
    e.r.InsertDataObj(o.get());
    std::string rtf = e.RunRtf("A");
    // Plain drops the formatting, so the report is read back into a document to look at each
    // paragraph's flags.
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < d.ParCount(); ++i)
        if (d.Par(i).fmt.Has(richedit::paprKeepN))
            kept.push_back(d.Par(i).Text());
    // The leading bar is there because each pass starts with its \par, which ends the line the
    // loop stands on.
    ASSERT_EQ(Plain(rtf), "|o1|o2|o3|konec|");
    // Only what the third pass wrote keeps with the next paragraph.
    EXPECT_EQ(kept, std::vector<std::string>({"o3"}));
}

// The template B ends its own paragraph and the include line ends one too, yet only one break
// appears between B's text and "A2". With brackets, the name of the template is taken from the
// item's value.
TEST(ReportEngine, IncludesComeInTemplateOrder)
{
    Engine e;
    e.Add("A", Rtf("A1\\par " + H("include(B)") + "\\par A2\\par " + H("endtemplate")));
    e.Add("B", Rtf("B" + H("[Nazev]") + "\\par " + H("endtemplate")));
    e.Add("C", Rtf("C\\par " + H("include([Sablona])") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "A1|BRodinný dům|A2|");
    o->SetString("Sablona", "B");
    // The first run has used up the pushed object, so B's field would find nothing without this.
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("C"), "C|BRodinný dům|");
    EXPECT_EQ(e.r.DataStack().Depth(), 0u);
}

// B may be included from A, but while it is being processed neither A nor B may be entered again.
// Both includes in B are passed over, the text around them prints, and the refusal is kept as a
// diagnostic.
TEST(ReportEngine, ATemplateThatIncludesItselfIsRefused)
{
    Engine e;
    e.Add("A", Rtf("a" + H("include(B)") + "\\par " + H("endtemplate")));
    e.Add("B", Rtf("b" + H("include(A)") + H("include(B)") + "\\par " + H("endtemplate")));
    EXPECT_EQ(e.Run("A"), "ab|");
    bool refused = false;
    for (const auto& d : e.r.Diagnostics())
        refused |= d == "Neznámý název v include: \"A\"";
    EXPECT_TRUE(refused);
}

// "#" takes away the paragraph end after it. The blank in the result is the one typed before the
// command.
TEST(ReportEngine, HashJoinsALineWithTheNext)
{
    Engine e;
    e.Add("A", Rtf("jedna " + H("#") + "\\par dva\\par " + H("endtemplate")));
    EXPECT_EQ(e.Run("A"), "jedna dva|");
}

// Pocet is 3, which picks "roky" and, by the index mask, "C." for one level and "c)" for two. The
// symbols for times and divide print as "x" and 0xF7.
TEST(ReportEngine, SymbolsPluralsChecksAndNumbering)
{
    Engine e;
    e.r.SetIndexMask("An .a .)1 ))");
    e.r.NumberChars.MoneySuffix = ",-";
    e.Add("A", Rtf("2" + H("*") + "3" + H("/") + "4" + H(",") + "5 " + H("[Pocet|rok,roky,let]") + " " +
                   H("check(Stav, B3)") + H("check(Stav, R3)") + " " + H("[^Pocet]") + H("[^Pocet,Pocet]") + " " +
                   H("[Cena|-]") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    // 8 has bit 3 set, so B3 gives the ticked box 0xFD, while R3, which asks for a clear bit,
    // gives the empty box 0xA8.
    o->SetByte("Stav", 8);
    // The amount must be whole: the suffix ",-" stands in place of the decimals, and 1234.5 would
    // print them.
    o->SetDouble("Cena", 1234);
    e.r.InsertDataObj(o.get());
    // The literals are split because a hex escape takes in all hex digits that follow it, and the
    // 4 would become part of 0xF7.
    EXPECT_EQ(e.Run("A"), "2x3\xF7" "4,5 roky \xFD\xA8 C.c) 1 234,-|");
}

// The paragraph end inside the value stays, while its last paragraph runs on into the template's
// line, so "]" follows "druhy" directly.
TEST(ReportEngine, RichValuesArriveWithoutTheirHiddenText)
{
    Engine e;
    e.Add("A", Rtf("[" + H("[Popis]") + "]\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    TKaRichTextStorage rt;
    rt.SetStoredForm("{\\rtf1\\ansi\\pard tady{\\v skryte} je\\par druhy}");
    o->SetRichText("Popis", &rt);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "[tady je|druhy]|");
}

// A hidden field inside a rich value is not printed but passed by name to the handler, which can
// look up data on the stack and sets the text to print in its place.
TEST(ReportEngine, MergeFieldsOfRichValuesGoToTheHandler)
{
    Engine e;
    std::string seen;
    e.r.MailMergeEvent = [&](TObject*, const TKaString& name, TKaMergeContents& c, TDataStack& s) {
        seen = name.c_str();
        unsigned char t = 0;
        void* p = s.FindData("Nazev", t);
        // For a string item FindData gives the address of the object's TKaString pointer, hence
        // the double indirection. For a double it gives the address of the number itself.
        c.text = p ? (*static_cast<TKaString**>(p))->c_str() : "?";
    };
    richedit::TRichDocument doc;
    doc.InsertText(0, "Vlastnik: ", richedit::TAttr{});
    richedit::TAttr hidden;
    hidden.style = richedit::afsHidden;
    // CharCount(true) includes the final paragraph end, so one less is the place just before it,
    // which appends to the line.
    doc.InputField(doc.CharCount(true) - 1, '[', "jmeno]", "jmeno", hidden);
    TKaRichTextStorage rt;
    rt.SetStoredForm(doc.ToRtf());
    auto o = MakeMain(0);
    o->SetRichText("Popis", &rt);
    e.Add("A", Rtf(H("[Popis]") + "\\par " + H("endtemplate")));
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "Vlastnik: Rodinný dům|");
    EXPECT_EQ(seen, "jmeno");
}

// A template function receives nothing but the data stack, so the test passes the reporter in, and
// the result out, through these globals. gReporter must be set before the run.
TKaReporter* gReporter = nullptr;
std::string gInner;

// Called by the engine in the middle of a run. It tries to start another one on the same reporter
// and notes what came back. Returning null pushes no object.
TKaDataObject* NestedRun(TDataStack*)
{
    std::unique_ptr<TMemoryStream> s(gReporter->ProcessTemplates("B"));
    gInner = s ? "stream" : "null";
    return nullptr;
}

// The inner call must give null without disturbing the outer run, which still prints its "b".
TEST(ReportEngine, ARunStartedDuringARunGivesNothing)
{
    Engine e;
    gReporter = &e.r;
    e.r.InsertFuncFce(NestedRun, "Vnoreny");
    e.Add("A", Rtf("a" + H("func(Vnoreny)") + "b\\par " + H("endtemplate")));
    e.Add("B", Rtf("B\\par " + H("endtemplate")));
    EXPECT_EQ(e.Run("A"), "ab|");
    EXPECT_EQ(gInner, "null");
    // The same template works once the outer run is over, so the null came from the guard and not
    // from the template.
    EXPECT_EQ(e.Run("B"), "B|");
}

TKaDataObject* gFirst = nullptr;
TKaDataObject* gSecond = nullptr;
TKaDataObject* First(TDataStack*) { return gFirst; }
TKaDataObject* Second(TDataStack*) { return gSecond; }

// Two functions are registered under one name, and the result shows that the first one is used:
// Second would have printed "Rodinný dům" in the middle. The object pushed inside the if is gone
// after its endif, so the last field finds the main object again.
TEST(ReportEngine, FunctionsPushTheirObjectsForTheirScope)
{
    Engine e;
    auto a = MakeMain(0);
    auto b = MakeMain(0);
    b->SetString("Nazev", "Garáž");
    gFirst = b.get();
    gSecond = a.get();
    e.r.InsertFuncFce(First, "Objekt");
    e.r.InsertFuncFce(Second, "Objekt");
    e.Add("A", Rtf(H("[Nazev]") + H("if(true)") + H("func(Objekt)") + "," + H("[Nazev]") + H("endif") + "," +
                   H("[Nazev]") + "\\par " + H("endtemplate")));
    e.r.InsertDataObj(a.get());
    EXPECT_EQ(e.Run("A"), "Rodinný dům,Garáž,Rodinný dům|");
}

// The second run must not decode the template again. An unchanged command count shows that, and
// the reports must agree byte for byte, formatting included.
TEST(ReportEngine, SecondRunUsesTheCacheAndWritesTheSame)
{
    Engine e;
    e.Add("A", Rtf(H("[Nazev]") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    std::string first = e.RunRtf("A");
    std::size_t commands = e.r.CommandCount();
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.RunRtf("A"), first);
    EXPECT_EQ(e.r.CommandCount(), commands);
    // Clear drops the templates and their commands; the next run loads anew.
    e.r.Clear();
    EXPECT_EQ(e.r.CommandCount(), 0u);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(Plain(e.RunRtf("A")), "Rodinný dům|");
}

TKaDataObject* Throwing(TDataStack*) { throw EKaException("chyba"); }

// The function throws inside an open if, so the engine has a scope of its own to undo on the way
// out. The guard must be released as well, or the run of B would give nothing.
TEST(ReportEngine, AnExceptionLeavesTheEngineReady)
{
    Engine e;
    e.r.InsertFuncFce(Throwing, "Chyba");
    e.Add("A", Rtf("a" + H("if(true)") + H("func(Chyba)") + H("endif") + "\\par " + H("endtemplate")));
    e.Add("B", Rtf("b\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_THROW(e.r.ProcessTemplates("A"), EKaException);
    EXPECT_FALSE(e.r.Busy());
    // What the run pushed is gone; what the caller pushed stays.
    EXPECT_EQ(e.r.DataStack().Depth(), 1u);
    // The object left on the stack is still referred to here, so o has to outlive this run as
    // well.
    EXPECT_EQ(e.Run("B"), "b|");
}

// The row layout stands in the template's RTF around the commands. Replacing the commands must
// keep both cells with their columns, counted from 0, and the paragraph after the row must stay
// outside the table.
TEST(ReportEngine, TablesInTemplatesStayTables)
{
    Engine e;
    e.Add("A", Rtf("\\trowd\\cellx2000\\cellx4000\\pard\\intbl " + H("[Nazev]") + "\\cell\\pard\\intbl " +
                   H("[Cena|2]") + "\\cell\\row\\pard\\plain po\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    std::string rtf = e.RunRtf("A");
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    // Stops the test here if paragraphs are missing, since Par is called with fixed numbers below.
    ASSERT_GE(d.ParCount(), 3u) << rtf;
    EXPECT_TRUE(d.Par(0).InTable());
    EXPECT_TRUE(d.Par(1).InTable());
    EXPECT_EQ(d.Par(0).Text(), "Rodinný dům");
    EXPECT_EQ(d.Par(1).Text(), "1 234,50");
    EXPECT_EQ(d.Par(0).cell.col, 0);
    EXPECT_EQ(d.Par(1).cell.col, 1);
    EXPECT_FALSE(d.Par(2).InTable());
}

}  // namespace

namespace {

// Looks at the template area after loading and before a run. One hidden run holds plain words and
// two commands: the words stay hidden and each command becomes two characters. The marker and "X"
// of the first stand at 9 and 10, those of the second at 11 and 12, so "y" follows at 13. The
// blank before "[Nazev]" is used up with the command.
TEST(ReportLoading, CommandsBecomeMarkersAndOtherHiddenTextStays)
{
    Engine e;
    e.Add("A", Rtf("x" + H("poznamka [Nazev][Cena|0]") + "y" + H("<jen pro autora>") + H("??") + "\\par " +
                   H("endtemplate")));
    TTemplateItem* t = e.r.InsertTemplate("A");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(e.r.CommandCount(), 3u);  // two fields and the end; the comment goes
    const auto& area = e.r.TemplateArea();
    std::string text = area.Par(0).Text();
    // "poznamka" stays hidden; each command left a marker and an "X".
    EXPECT_EQ(text.substr(0, 9), "xpoznamka");
    EXPECT_TRUE(area.Par(0).AttrAt(1).Has(richedit::afsHidden));
    EXPECT_TRUE(area.Par(0).AttrAt(9).Has(richedit::afsIsFootnote));
    EXPECT_EQ(text[10], 'X');
    EXPECT_FALSE(area.Par(0).AttrAt(10).Has(richedit::afsHidden));
    EXPECT_EQ(text.substr(13), "y??");
    bool unknown = false;
    for (const auto& d : e.r.Diagnostics())
        unknown |= d == "Neznámý QVC_COMMAND [??] na řádku -1 v šabloně A.";
    EXPECT_TRUE(unknown);
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "xRodinný dům1 235y|");
}

// Both helpers move the caller's cursor to the character that ended their part and leave it
// unread. _GetString drops leading blanks but keeps trailing ones, and its result is an array the
// caller has to free.
TEST(ReportLoading, ArgumentsAndFlagsAtACursor)
{
    const char* text = "  ab c ,x";
    const char* cur = text;
    std::unique_ptr<char[]> arg(TKaReporter::_GetString(cur));
    EXPECT_STREQ(arg.get(), "ab c ");
    EXPECT_EQ(*cur, ',');
    TBookMarkItem item;
    const char* flags = "2t]";
    TKaReporter::_DecodeFieldFlag(flags, &item);
    EXPECT_EQ(item.Flags, QVF_DIGIT | QVF_NOGROUP);
    EXPECT_EQ(*flags, ']');
}

}  // namespace

namespace {

// Neither template has a \par, so its only paragraph is also its last one. Templates are kept in
// one common area; B is loaded after the centred A and must still print right-aligned, not with
// A's format.
TEST(ReportLoading, OneParagraphTemplatesKeepTheirFormat)
{
    Engine e;
    e.Add("A", Rtf("\\qc a" + H("endtemplate")));
    e.Add("B", Rtf("\\qr b" + H("endtemplate")));
    ASSERT_NE(e.r.InsertTemplate("A"), nullptr);
    ASSERT_NE(e.r.InsertTemplate("B"), nullptr);
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(e.RunRtf("B"), d);
    EXPECT_EQ(d.Par(0).Text(), "b");
    EXPECT_EQ(d.Par(0).fmt.align, richedit::paRight);
}

}  // namespace

namespace {

// The field is the first command and so gets id 0, the same id the foreign marker names. Were that
// marker kept on loading, the value would print a second time between the two hyphens.
TEST(ReportLoading, MarkersInATemplatesTextAreNoCommands)
{
    richedit::TRichDocument t;
    richedit::TAttr plain, hidden;
    hidden.style = richedit::afsHidden;
    t.InsertText(0, "[Nazev]", hidden);
    // The position before the final paragraph end moves with each insertion, so it is worked out
    // anew for every piece.
    t.InsertText(t.CharCount(true) - 1, "-", plain);
    // A marker that names the id the first command will get.
    t.InsertMarker(t.CharCount(true) - 1, '@', TKaReporter::MarkerName(0), plain);
    t.InsertText(t.CharCount(true) - 1, "-\r", plain);
    t.InsertText(t.CharCount(true) - 1, "endtemplate", hidden);
    Engine e;
    e.Add("A", t.ToRtf());
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "Rodinný dům--|");
}

}  // namespace

namespace {

// Gives the function below access to the reporter; it must be set before the run.
TKaReporter* gClearing = nullptr;
TKaDataObject* ClearDuringRun(TDataStack*)
{
    gClearing->Clear();
    return nullptr;
}

// The run is still reading its template when Clear is called. The field after the call must print,
// and the commands are still there right after the run.
TEST(ReportEngine, ClearingDuringARunWaitsForItsEnd)
{
    Engine e;
    gClearing = &e.r;
    e.r.InsertFuncFce(ClearDuringRun, "Vymaz");
    e.Add("A", Rtf("a" + H("func(Vymaz)") + "b" + H("[Nazev]") + "\\par " + H("endtemplate")));
    auto o = MakeMain(0);
    e.r.InsertDataObj(o.get());
    EXPECT_EQ(e.Run("A"), "abRodinný dům|");
    EXPECT_GT(e.r.CommandCount(), 0u);
}

}  // namespace
