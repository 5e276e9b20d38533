// The iterators run through the report engine over reviews built here.
#include "ReportsFixture.h"

#include "reports/ReportIterators.h"

namespace reptests {
namespace {

// Renders small templates over reviews built in each test and compares the whole output, so the
// order, number and variables of the passes are checked together. The loops nest: VARIANT picks
// the alternative, SECTION a section that has objects, OBJECT an object of that section and METHOD
// one of its methods. An inner loop depends on what the outer one has put on the stack. One test
// also calls PartForFce directly, to see a value that a template cannot print.
class Iterators : public ReportTest {};

// Sections, then objects: INDEX, IS_FIRST, IS_LAST and the loop variable of
// every pass; a section without objects is not visited.
TEST_F(Iterators, ObjectLoopPassesOncePerObjectOfTheSection)
{
    // The objects are added out of section order on purpose. The output follows the sections, and
    // within a section the order of adding: a, b, c and then d.
    Catalogue& c = Catalogue::Get();
    AddObject(c.Objects, "a");
    AddObject(c.Land, "d");
    AddObject(c.Objects, "b");
    AddObject(c.Objects, "c");
    // The loop variable counts from 1 and INDEX from 0, so the first pass prints "1/0". A lone
    // object is first and last at once, as "d" shows with FL.
    const std::string out =
        RunBody(H("for(s, SECTION, x)") + H("[s]") + "." + H("[SECTION_NAME]") + ":" + H("for(o, OBJECT, y)") +
                H("[o]") + "/" + H("[INDEX]") + H("if(IS_FIRST)") + "F" + H("endif") + H("if(IS_LAST)") + "L" +
                H("endif") + " " + H("[OBJECT_NAME]") + "," + H("endfor") + ";" + H("endfor"));
    EXPECT_EQ(out, "1.Stavby:1/0F a,2/1 b,3/2L c,;2.Pozemky:1/0FL d,;");
}

// Two sections of one group: each OBJECT loop walks its own section's
// objects only, as many as it counted.
TEST_F(Iterators, ObjectLoopKeepsToItsSectionWithinTheGroup)
{
    // The two sections take turns in the list. A loop that walked the whole group would print "byt
    // 1" under Stavby, and a wrong count would put the semicolon after the wrong object.
    Catalogue& c = Catalogue::Get();
    AddObject(c.Objects, "a");
    AddObject(c.Flats, "byt 1");
    AddObject(c.Objects, "b");
    AddObject(c.Flats, "byt 2");
    EXPECT_EQ(RunBody(H("for(s, SECTION, x)") + H("[SECTION_NAME]") + ":" + H("for(o, OBJECT, y)") +
                      H("[OBJECT_NAME]") + H("if(IS_LAST)") + ";" + H("else") + "," + H("endif") + H("endfor") +
                      H("endfor")),
              "Stavby:a,b;Byty:byt 1,byt 2;");
}

// COUNT is 1 although the catalogue holds more sections. Once the alternative has no objects left,
// the loop body is not entered even once.
TEST_F(Iterators, SectionsWithoutObjectsAreNotCounted)
{
    Catalogue& c = Catalogue::Get();
    AddObject(c.Land, "d");
    EXPECT_EQ(RunBody(H("for(s, SECTION, x)") + H("[COUNT]") + H("[SECTION_NAME]") + H("endfor")), "1Pozemky");
    review->GetAlternative(0)->Objects.Clear();
    EXPECT_EQ(RunBody("<" + H("for(s, SECTION, x)") + "S" + H("endfor") + ">"), "<>");
}

// The object without methods still gets its OBJECT pass, so its brackets print with nothing
// between them. It was added first but comes last, because the output goes by section.
TEST_F(Iterators, MethodLoopNeverEntersForAnObjectWithoutMethods)
{
    Catalogue& c = Catalogue::Get();
    AddObject(c.Other, "bez metod");
    AddObject(c.Objects, "s metodou", 7);
    const std::string out = RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("[OBJECT_NAME]") + "(" +
                                    H("for(m, METHOD, z)") + H("[METHOD_NAME]") + "=" + H("[Cena|0]") +
                                    H("endfor") + ")" + H("endfor") + H("endfor"));
    EXPECT_EQ(out, "s metodou(Cena zjištěná=7)bez metod()");
}

TEST_F(Iterators, VariantLoopWalksEachAlternativeAndOutsideTheFirst)
{
    Catalogue& c = Catalogue::Get();
    AddObject(c.Objects, "a");
    AddObject(c.Objects, "b");
    TKaAlternative* second = review->AddAlternative();
    second->GetData()->SetString("Name", "Budoucí stav");
    // The last argument puts the object into the second alternative; without it AddObject uses the
    // first.
    AddObject(c.Land, "x", 0, second);
    // The same fragment runs inside and outside the VARIANT loop. Inside, its sections belong to
    // the current alternative; outside, to the first one, so "x" does not appear.
    const std::string objects =
        H("for(s, SECTION, x)") + H("[SECTION_NAME]") + ":" + H("for(o, OBJECT, y)") + H("[OBJECT_NAME]") +
        H("endfor") + ";" + H("endfor");
    EXPECT_EQ(RunBody(H("for(v, VARIANT, a)") + H("[v]") + H("[VARIANT_NAME]") + "=" + objects + H("endfor")),
              "1Současný stav=Stavby:ab;2Budoucí stav=Pozemky:x;");
    EXPECT_EQ(RunBody(objects), "Stavby:ab;");
}

// The first part has no "Poznámka", so the tag prints nothing and leaves the space before the
// comma. Items such as this one are read from the data of the current part.
TEST_F(Iterators, PartLoopAnswersThePartAndItsData)
{
    review->AddPart()->GetData()->SetString("Název", "LV 120");
    TKaPart* second = review->AddPart();
    second->GetData()->SetString("Název", "LV 7");
    second->GetData()->SetString("Poznámka", "spoluvlastnictví");
    EXPECT_EQ(RunBody(H("for(p, PART, x)") + H("[p]") + " " + H("[PART_NAME]") + " " + H("[Poznámka]") + H("if(IS_LAST)") +
                      "." + H("else") + ", " + H("endif") + H("endfor")),
              "1 LV 120 , 2 LV 7 spoluvlastnictví.");

    // "Part" is the part itself.
    TDataStack stack;
    // Carries the state of the loop from one call to the next, so the same item has to be passed
    // to both calls.
    TForItem loop;
    stack.InsertData(posudek.get());
    unsigned char t = 0;
    // FOR_START sets the loop to the first part and has to come before the lookup.
    PartForFce(FOR_START, &loop, nullptr, t, &stack);
    // The lookup returns the address of the value and writes its type into t. For "Part" the value
    // is itself a pointer, which is why it is dereferenced once below.
    void* p = PartForFce(FOR_LOOKUP, &loop, const_cast<char*>("Part"), t, &stack);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(t, DT_BASIC);
    EXPECT_EQ(*static_cast<TKaBasic**>(p), review->GetPart(0));
}

// The flag marks an object as used. Of the four in "Objects" one is unused and one lies in the
// land section, so COUNT is 2 and "garáž" is number 2 although it was added fourth. OBJECTFAREAL
// reads the separate list "ObjectsF".
TEST_F(Iterators, ArealLoopsVisitUsedObjectsOfTheBuildingsGroup)
{
    Catalogue& c = Catalogue::Get();
    AddBundleObject("Objects", c.Objects, "dům", true);
    AddBundleObject("Objects", c.Objects, "nepoužitý", false);
    AddBundleObject("Objects", c.Land, "pozemek", true);
    AddBundleObject("Objects", c.Objects, "garáž", true);
    AddBundleObject("ObjectsF", c.Objects, "dům po dostavbě", true);
    EXPECT_EQ(RunBody(H("for(o, OBJECTAREAL, x)") + H("[o]") + H("[OBJECT_NAME]") + "/" + H("[COUNT]") + " " +
                      H("endfor")),
              "1dům/2 2garáž/2 ");
    EXPECT_EQ(RunBody(H("for(o, OBJECTFAREAL, x)") + H("[OBJECT_NAME]") + H("endfor")), "dům po dostavbě");
}

// Without "Posudek" no iterator enters its loop.
TEST_F(Iterators, NoReviewNoLoop)
{
    // The review and its object exist, but "Posudek" is not put on the stack, so the four loops
    // have nothing to start from and print nothing between the brackets.
    withReview = false;
    AddObject(Catalogue::Get().Objects, "a");
    EXPECT_EQ(RunBody("<" + H("for(v, VARIANT, a)") + "V" + H("endfor") + H("for(s, SECTION, a)") + "S" +
                      H("endfor") + H("for(p, PART, a)") + "P" + H("endfor") + H("for(o, OBJECTAREAL, a)") + "O" +
                      H("endfor") + ">"),
              "<>");
}

}  // namespace
}  // namespace reptests
