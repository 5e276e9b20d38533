// The test programs' check of item misses: a typed access on a path the
// object's class does not declare fails the running test; a probe through
// TestData or MayBeAbsent does not.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Kalix/core/KaItemMiss.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "support/ItemMissCheck.h"

namespace {

// Class of the list elements and nested objects. The entry with a null name ends the table.
DataItem missInnerItems[] = {
    {"Výměra", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_MISS_INNER("DC_T_MISS_INNER", 0, missInnerItems);

// Each item serves some case below. "Sub" and "Prázdný" are declared alike, but differ in whether
// the object behind them exists.
DataItem missItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Počet", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Druh", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Hodnoty", DT_ARRAY, DT_DOUBLE, 4, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_T_MISS_INNER, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_T_MISS_INNER, 0, 0, 1, nullptr},
    {"Prázdný", DT_DATA_OBJECT, &DC_T_MISS_INNER, 0, 0, 1, nullptr},
    {nullptr},
};
// The hook creates "Sub" alone, so "Prázdný" stays null and shows that a path through an object
// not yet created is no miss.
TKaDataClass DC_T_MISS("DC_T_MISS", 0, missItems, 0,
                       [](TKaDataClassObject* o) { o->CreateDataObject("Sub"); });

// An object with one element in "Items".
std::unique_ptr<TKaDataClassObject> makeObject()
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_T_MISS);
    // Handed to the list by Insert; nothing here deletes it.
    auto* e = new TKaDataClassObject(&DC_T_MISS_INNER);
    e->SetDouble("Výměra", 120.0);
    o->GetList("Items")->Insert(e);
    o->SetDouble("Cena", 5.5);
    o->SetInt32("Počet", 3);
    // Two different bytes, so that a GetByte on this Word can be seen to return the low one, 0x02.
    o->SetWord("Druh", 0x0102);
    return o;
}

// The messages of the failures the action adds to the running test.
std::vector<std::string> failuresOf(const std::function<void()>& action)
{
    testing::TestPartResultArray results;
    {
        // While this reporter lives, failures raised on this thread go into results and do not
        // fail the running test. The block ends before the results are read, which puts the normal
        // reporter back.
        testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        action();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

}  // namespace

TEST(ItemMissCheck, TheTestMainSwitchesItOn)
{
    // The other tests rely on this handler being installed by the test program's main; without it
    // a miss would add no failure.
    EXPECT_EQ(KaGetItemMissHandler(), &vestora_test::FailRunningTestOnItemMiss);
}

// Each access names the class, the path and the accessor in one failure.
TEST(ItemMissCheck, AMissFailsTheTestWithClassPathAndAccessor)
{
    // The accessor and path are expected in the message as one piece, such as GetDouble("Cenna");
    // the reason is a further part of the same message.
    struct Case {
        const char* what;
        std::function<void(TKaDataObject*)> access;
        const char* path;
        const char* accessor;
        const char* reason;
    };
    // For nested paths the message quotes the whole path but names the class in which the lookup
    // failed: "Sub.Vymera" fails on "Vymera" in DC_T_MISS_INNER. An index must be written "%" or
    // "#N", so the bare "0" is refused.
    const std::vector<Case> cases = {
        {"a misspelt name", [](TKaDataObject* o) { o->GetDouble("Cenna"); }, "Cenna", "GetDouble",
         "no item \"Cenna\" in class DC_T_MISS"},
        {"a name differing in accents", [](TKaDataObject* o) { o->GetInt32("Pocet"); }, "Pocet", "GetInt32",
         "no item \"Pocet\" in class DC_T_MISS"},
        {"a misspelt name in a nested object", [](TKaDataObject* o) { o->SetDouble("Sub.Vymera", 1.0); },
         "Sub.Vymera", "SetDouble", "no item \"Vymera\" in class DC_T_MISS_INNER"},
        {"a misspelt name in a list element", [](TKaDataObject* o) { o->GetDouble("Items.%.Plocha", 0); },
         "Items.%.Plocha", "GetDouble", "no item \"Plocha\" in class DC_T_MISS_INNER"},
        {"a string read of a Double", [](TKaDataObject* o) { o->GetString("Cena"); }, "Cena", "GetString",
         "item \"Cena\" is Double"},
        {"an integer read of a Double's bytes", [](TKaDataObject* o) { o->GetInt32("Cena"); }, "Cena", "GetInt32",
         "item \"Cena\" is Double"},
        {"a Double written over an integer", [](TKaDataObject* o) { o->SetDouble("Počet", 2.0); }, "Počet",
         "SetDouble", "item \"Počet\" is Int32"},
        {"a value set on a list element", [](TKaDataObject* o) { o->SetDouble("Items.%", 1.0, 0); }, "Items.%",
         "SetDouble", "list element"},
        {"an array without index", [](TKaDataObject* o) { o->GetDouble("Hodnoty"); }, "Hodnoty", "GetDouble",
         "array \"Hodnoty\" without an index"},
        {"an index that is none", [](TKaDataObject* o) { o->GetDouble("Items.0.Výměra"); }, "Items.0.Výměra",
         "GetDouble", "\"0\" is no index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, as some of them call setters.
        auto o = makeObject();
        const std::vector<std::string> failures = failuresOf([&] { c.access(o.get()); });
        // Guards the failures[0] below, and also demands that one access reports once, not once
        // per path component.
        ASSERT_EQ(failures.size(), 1u);
        // This also matches DC_T_MISS_INNER, so it holds for the nested cases too; the reason
        // tells the two classes apart.
        EXPECT_NE(failures[0].find("DC_T_MISS"), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find(std::string(c.accessor) + "(\"" + c.path + "\")"), std::string::npos)
            << failures[0];
        EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    }
}

// The accessors still answer as the program has them: the miss only adds the
// failure.
TEST(ItemMissCheck, AMissStillAnswersTheNoValue)
{
    auto o = makeObject();
    // Starts as a number, so the NaN checked below must have come from the accessor.
    double value = 0;
    EXPECT_NONFATAL_FAILURE(value = o->GetDouble("Cenna"), "GetDouble(\"Cenna\")");
    EXPECT_TRUE(std::isnan(value));
    EXPECT_NONFATAL_FAILURE(o->SetDouble("Cenna", 7.0), "SetDouble(\"Cenna\")");
    // The missed write must not have landed in another item: "Cena" still has the 5.5 from
    // makeObject.
    EXPECT_EQ(o->GetDouble("Cena"), 5.5);
}

// What depends on the object's state and not on the path, the documented
// low-order reads, and the probes that say so, pass.
TEST(ItemMissCheck, ProbesAndStateDependentAnswersPass)
{
    auto o = makeObject();
    // Has no data class whose items a path could miss, and answers 0.0 where a class object would
    // give NaN.
    TKaDataEmptyObject empty;
    struct Case {
        const char* what;
        std::function<void()> access;
    };
    // The list holds one element, so index 1 lies just past its end: the path is right and only
    // the object's state makes it fail. The same goes for "Prázdný.Výměra", whose object was not
    // created.
    const std::vector<Case> cases = {
        {"TestData of an absent item", [&] { EXPECT_EQ(o->TestData("Stará cena"), 0); }},
        {"MayBeAbsent get of an absent item", [&] { EXPECT_TRUE(std::isnan(MayBeAbsent(o.get())->GetDouble("Stará cena"))); }},
        {"MayBeAbsent set of an absent item", [&] { MayBeAbsent(o.get())->SetString("Stará cena", "x"); }},
        {"MayBeAbsent in a nested object", [&] { MayBeAbsent(o.get())->GetDouble("Sub.Stará"); }},
        {"an index beyond the list", [&] { EXPECT_TRUE(std::isnan(o->GetDouble("Items.%.Výměra", 1))); }},
        {"a nested object not created", [&] { EXPECT_TRUE(std::isnan(o->GetDouble("Prázdný.Výměra"))); }},
        {"the low byte of a Word", [&] { EXPECT_EQ(o->GetByte("Druh"), 0x02); }},
        {"the empty object", [&] { EXPECT_EQ(empty.GetDouble("Cokoli"), 0.0); }},
        {"an element's data object", [&] { EXPECT_NE(o->GetDataObject("Items.%", 0), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The EXPECT checks inside the actions run under the intercepting reporter as well, so a
        // wrong value appears here as an unexpected message, just as a reported miss would.
        EXPECT_EQ(failuresOf(c.access), std::vector<std::string>());
    }
    // A MayBeAbsent scope ends with its expression: the next miss fails again.
    MayBeAbsent(o.get())->GetDouble("Stará cena");
    EXPECT_NONFATAL_FAILURE(o->GetDouble("Stará cena"), "Stará cena");
}

TEST(ItemMissCheck, OffAsTheProgramRunsAMissIsSilent)
{
    auto o = makeObject();
    // Must be declared before the access, so that the check is already off when GetDouble misses.
    vestora_test::ItemMissCheckOff off;
    EXPECT_EQ(failuresOf([&] { o->GetDouble("Cenna"); }), std::vector<std::string>());
}
