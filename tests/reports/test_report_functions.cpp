// The functions of the valuation templates and their registration.
#include "ReportsFixture.h"

#include "Kalix/core/Kaexpression.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "reports/ReportRecapitulation.h"
#include "support/ScopedHook.h"

namespace reptests {
namespace {

// Runs the report functions in two ways: through the engine, where RunBody renders a template body
// built with H(), and by direct call on a data stack made by hand. The functions find the review,
// the object, the method and the loop variable on that stack, and the record they return supplies
// the items that the following tags print. Records made for a run are counted by
// ReportRunObjectCount and have to be gone when the run ends; a direct call has no run around it.
// The later tests compare the registration table with a fixed list and change its PrepareDataVecna
// entry, which is global state and is therefore put back.
class Functions : public ReportTest {
protected:
    // A cemetery construction of the method's input.
    static void AddConstruction(TKaMethod* method, const char* name, double unitPrice)
    {
        auto* row = new TKaDataClassObject(&DC_ITEM_HRBITOV);
        row->SetString("Nazev", name);
        row->SetDouble("Jed cena", unitPrice);
        // The quantity is an expression, here the constant 2, so a construction costs twice its
        // unit price: 100 gives 200.
        row->SetExpression("Mnozstvi", TKaExpression("2"));
        method->GetInputData()->GetList("H konstrukce")->Insert(row);
    }

    // A stack with "Posudek", the object and its first method.
    struct Stack {
        // The stack is handed raw pointers. The review stays with the caller and tmp belongs to
        // this struct, so both have to live as long as calls are made with s.
        TDataStack s;
        std::unique_ptr<TKaDataClassObject> tmp{new TKaDataClassObject(&DC_OBJ_TMP)};
        Stack(TKaDataClassObject* posudek, TKaObject* o)
        {
            // The review goes in first and the object's record after it, so a test can add a loop
            // variable's record on top.
            s.InsertData(posudek);
            tmp->SetBasic("Object", o);
            // GetMethod(0) is asked for only if there is a method; an object without one gets a
            // null "Method".
            tmp->SetBasic("Method", o->GetMethodCount() ? o->GetMethod(0) : nullptr);
            s.InsertData(tmp.get());
        }
        ~Stack()
        {
            // The object and its method are merely lent to the record. Both are cleared before tmp
            // is destroyed, so that the record goes without them.
            tmp->SetBasic("Object", nullptr);
            tmp->SetBasic("Method", nullptr);
        }
    };
};

// The loop variable hidx counts from 1 and picks the row, so the rows come out as they were
// inserted. With the quantity 2 the unit price 1000 becomes 2000, which the |0 format prints as "2
// 000".
TEST_F(Functions, CemeteryRowsArePrintedInTheLoopsOrder)
{
    TKaObject* o = AddObject(Catalogue::Get().Objects, "hrobka");
    AddConstruction(o->GetMethod(0), "obruba", 100);
    AddConstruction(o->GetMethod(0), "deska", 250);
    AddConstruction(o->GetMethod(0), "pomník", 1000);
    // HrbitovItemFce has to stand before [Cena konstrukce|0] in the loop body, because the cost is
    // an item of the record it returns.
    const std::string out =
        RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") +
                H("for(hidx, H konstrukce)") + H("func(HrbitovItemFce)") + H("[hidx]") + ":" + H("[Nazev]") + "=" +
                H("[Cena konstrukce|0]") + ";" + H("endfor") + H("endfor") + H("endfor") + H("endfor"));
    EXPECT_EQ(out, "1:obruba=200;2:deska=500;3:pomník=2 000;");
    // The rows made for the run are gone with it.
    EXPECT_EQ(ReportRunObjectCount(), 0u);
}

// A report asked for while one runs gives nothing and leaves the objects
// of the running report alone.
TKaReporter* gNestedReporter = nullptr;
// The callback is a plain function that gets nothing but the stack, so its findings travel to the
// test through globals. Their starting values differ from the expected ones, which makes the test
// fail if NestedRun is never called.
std::size_t gObjectsBefore = 0, gObjectsAfter = 0;
bool gNestedGaveNothing = false;

// Called by the engine in the middle of a run. It tries to start a second report on the reporter
// in gNestedReporter and counts the run's records before and after the attempt.
TKaDataObject* NestedRun(TDataStack*)
{
    gObjectsBefore = ReportRunObjectCount();
    // RunReport hands over the stream it returns, so the unique_ptr frees it should one come back
    // against expectation.
    std::unique_ptr<TMemoryStream> s(RunReport(*gNestedReporter, "T1"));
    gNestedGaveNothing = !s;
    gObjectsAfter = ReportRunObjectCount();
    // Returning null adds no record, so the tag after this call still prints the cost from the
    // cemetery row.
    return nullptr;
}

TEST_F(Functions, ANestedRunKeepsTheObjectsOfTheRunningReport)
{
    TKaObject* o = AddObject(Catalogue::Get().Objects, "hrobka");
    AddConstruction(o->GetMethod(0), "obruba", 100);
    // Both the global and the function's registration have to be in place before RunBody, since
    // the engine looks NestedRun up by name while it renders.
    gNestedReporter = &reporter;
    reporter.InsertFuncFce(NestedRun, "NestedRun");
    // NestedRun stands after HrbitovItemFce and there is a single construction, so exactly one
    // record exists at the moment of the nested attempt. The price behind it still prints as 200,
    // which shows the record is alive.
    const std::string out =
        RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") +
                H("for(hidx, H konstrukce)") + H("func(HrbitovItemFce)") + H("func(NestedRun)") +
                H("[Cena konstrukce|0]") + H("endfor") + H("endfor") + H("endfor") + H("endfor"));
    EXPECT_EQ(out, "200");
    EXPECT_TRUE(gNestedGaveNothing);
    EXPECT_EQ(gObjectsBefore, 1u);
    EXPECT_EQ(gObjectsAfter, 1u);
    EXPECT_EQ(ReportRunObjectCount(), 0u);

    // Scopes nest: the objects go with the outermost.
    {
        TReportRunScope outer;
        // The adopted record is given up to the scopes: nothing here deletes it, and it counts as
        // one object until the outer scope closes.
        AdoptReportObject(new TKaDataClassObject(&DC_REP_RESULT));
        { TReportRunScope inner; }
        // The inner scope has already closed here. Had it released the objects, the count would be
        // 0.
        EXPECT_EQ(ReportRunObjectCount(), 1u);
    }
    EXPECT_EQ(ReportRunObjectCount(), 0u);
}

// Calls the row functions directly, to reach loop values that a real loop does not produce. The
// row number is read from "hidx" on the stack, and a number without a row gives null.
TEST_F(Functions, RowFunctionsReadTheRowBeforeTheLoopVariable)
{
    TKaObject* o = AddObject(Catalogue::Get().Objects, "hrobka");
    AddConstruction(o->GetMethod(0), "obruba", 100);
    AddConstruction(o->GetMethod(0), "deska", 250);
    Stack st(posudek.get(), o);
    TKaDataClassObject idx(&DC_REP_VALUES);
    st.s.InsertData(&idx);
    // "hidx" is not there at all.
    EXPECT_EQ(HrbitovItemFce(&st.s), nullptr);
    // Adds the variable as a byte, the type the test then writes with SetByte, so one record on
    // the stack serves all the cases.
    idx.InsertItem("hidx", DT_BYTE, DataItemSub(), 0);
    struct Case {
        // Row numbers start at 1 and there are two rows: 1 gives 2 * 100 = 200 and 2 gives 2 * 250
        // = 500. 0 lies before the first row, 3 just past the last, and 255 is the largest value a
        // byte holds.
        unsigned char idx;
        double price;  // < 0: no row
    } cases[] = {{0, -1}, {1, 200}, {2, 500}, {3, -1}, {255, -1}};
    for (const Case& c : cases) {
        idx.SetByte("hidx", c.idx);
        TKaDataObject* row = HrbitovItemFce(&st.s);
        if (c.price < 0) {
            EXPECT_EQ(row, nullptr) << int(c.idx);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the row.
            ASSERT_NE(row, nullptr) << int(c.idx);
            EXPECT_DOUBLE_EQ(row->GetDouble("Cena konstrukce"), c.price);
        }
    }
    // Every list function without its list or method gives none.
    for (TKaFuncFce f : {ChmelniceItemFce, OvocneItemFce, OvocneExtItemFce, ViniceItemFce, OkrasneItemFce,
                         LesniItemFce, MaleLesniItemFce})
        EXPECT_EQ(f(&st.s), nullptr);
    // With nothing on the stack there is no review, object or method to be found. Each function
    // listed here has to answer null instead of relying on one of them.
    TDataStack empty;
    for (TKaFuncFce f : {PamatkaFce, VPodilFce, RadonFce, OpotrebeniFce1, OpotrebeniFce2, VynosAdminFce,
                         NedostavbaFce, TrhKorekceFce, HrbitovItemFce, PrepareDataFce, PrepareObjectDataFce,
                         PrepareMultiItemFce, NemovitostInformaceFce, QZSupervizeFce, FirstPorovDataFce})
        EXPECT_EQ(f(&empty), nullptr);
}

// PrepareData runs the calculation and supplies [Vysledek]. The test method's result is five times
// the price given to AddObject, so 1200 prints as "6 000". The function has to stand inside the
// METHOD loop, which names the method to calculate.
TEST_F(Functions, PrepareDataCalculatesTheMethod)
{
    AddObject(Catalogue::Get().Objects, "dům", 1200);
    EXPECT_EQ(RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("func(PrepareObjectData)") +
                      H("[Name]") + H("for(m, METHOD, z)") + H("func(PrepareData)") + "=" + H("[Vysledek|0]") +
                      H("func(InitTemplate)") + " " + H("[template]") + H("endfor") + H("endfor") + H("endfor")),
              "dům=6 000 Vecna");
}

// The radon adjustment takes 70 off the starting price of 1000 and leaves 930. The share is 1/4,
// so 1000 becomes 250.
TEST_F(Functions, AdjustmentFunctionsReportTheMethodsSubObjects)
{
    TKaObject* o = AddObject(Catalogue::Get().Objects, "dům", 10);
    TKaDataObject* input = o->GetMethod(0)->GetInputData();
    // The dotted names reach into the sub-objects of the method's input, so no separate record has
    // to be built.
    input->SetDouble("Radon.Vychozi cena", 1000);
    input->SetDouble("VPodil.Vychozi cena", 1000);
    input->SetDword("VPodil.Podil 1", 1);
    input->SetDword("VPodil.Podil 2", 4);
    EXPECT_EQ(RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") +
                      H("func(RadonFce)") + H("[Radon srazka|0]") + "/" + H("[Radon U cena|0]") + ";" +
                      H("func(VPodilFce)") + H("[Podil U cena|0]") + H("endfor") + H("endfor") + H("endfor")),
              "70/930;250");
    EXPECT_EQ(ReportRunObjectCount(), 0u);

    // The depreciation record and the corrections are the method's own.
    Stack st(posudek.get(), o);
    // Compares addresses: the function returns the input's own sub-object, not a copy, and so adds
    // nothing to the run's records.
    EXPECT_EQ(OpotrebeniFce2(&st.s), input->GetDataObject("Opotrebeni"));
    EXPECT_EQ(TrhKorekceFce(&st.s), input->GetDataObject("Korekce"));
    // The comparison above would also hold if both sides were null, so the object's presence is
    // checked separately.
    EXPECT_NE(OpotrebeniFce2(&st.s), nullptr);
    TKaDataObject* report = OpotrebeniFce1(&st.s);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(static_cast<TKaDataClassObject*>(report)->GetDataClass(), &DC_OPOTREBENI_ITEM_V);
    // OpotrebeniFce1, unlike the two functions before it, makes a new record, and this is the one
    // counted.
    EXPECT_EQ(ReportRunObjectCount(), 1u);
    // No run surrounds the direct calls, so nothing else releases the record at this point.
    ReleaseReportRunObjects();
}

// Each row of "Seznam" carries a whole building with its own method. PrepareMultiItemFce
// calculates the building of the current row: 5 * 10 = 50 and 5 * 30 = 150.
TEST_F(Functions, PrepareMultiItemPricesTheBuildingOfTheRow)
{
    TKaObject* compound = AddObject(Catalogue::Get().Objects, "areál");
    for (double price : {10.0, 30.0}) {
        auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
        // The building is created for the review's first alternative but placed in the row, not
        // added to that alternative's objects. The OBJECT loop therefore passes just once, for the
        // compound.
        auto* building = new TKaObject(review->GetAlternative(0));
        building->SetSection(Catalogue::Get().Objects);
        building->GetData()->SetString("Name", price < 20 ? "hala" : "sklad");
        building->GetMethod(0)->GetInputData()->SetDouble("Cena", price);
        row->SetBasic("Object", building);
        compound->GetMethod(0)->GetInputData()->GetList("Seznam")->Insert(row);
    }
    EXPECT_EQ(RunBody(H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") +
                      H("for(multiidx, Seznam)") + H("func(PrepareMultiItemFce)") + H("[Name]") + "=" +
                      H("[Vysledek|0]") + ";" + H("endfor") + H("endfor") + H("endfor") + H("endfor")),
              "hala=50;sklad=150;");
    // The records are gone, the buildings stay with the compound.
    EXPECT_EQ(ReportRunObjectCount(), 0u);
    TKaList* list = compound->GetMethod(0)->GetInputData()->GetList("Seznam");
    // GetItem counts from 0, unlike the loop variable, so 1 is the second building. The cast gives
    // null if the row no longer holds an object, hence the ASSERT before it is used.
    auto* building = dynamic_cast<TKaObject*>(list->GetItem(1)->GetInternalData()->GetBasic("Object"));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->GetData()->GetString("Name"), TKaString("sklad"));
}

// Without an options store the function supplies nothing and the tag prints as empty text. Once
// the store is installed, the tags read the items of its user group.
TEST_F(Functions, ZnalecFceAnswersTheUserOptions)
{
    EXPECT_EQ(RunBody("<" + H("func(ZnalecFce)") + H("[Vypracoval]") + ">"), "<>");
    FakeOptions::Get().Install();
    FakeOptions::Get().User->SetString("Vypracoval", "Ing. Jana Malá");
    FakeOptions::Get().User->SetString("Město v 6 pádě", "Brně");
    EXPECT_EQ(RunBody(H("func(ZnalecFce)") + H("[Vypracoval]") + ", v " + H("[Město v 6 pádě]")),
              "Ing. Jana Malá, v Brně");
}

TEST_F(Functions, RegistrationKeepsTheOrderAndThePlaceOfTheCostBlock)
{
    // The names are compared by position, so adding or moving a function means changing this list
    // too. PrepareDataVecna has index 5, which the tests below use as a fixed number.
    const char* const expected[] = {
        "IsExpression", "IsNAN", "not", "Odd", "CheckBit", "PrepareDataVecna", "PrepareData", "PrepareObjectData",
        "InitTemplate", "PamatkaFce", "VPodilFce", "RadonFce", "OpotrebeniFce1", "OpotrebeniFce2", "VynosAdminFce",
        "NedostavbaFce", "TrhKorekceFce", "KorekceKPFce", "HrbitovItemFce", "ChmelniceItemFce", "OvocneItemFce", "OvocneExtItemFce",
        "ViniceItemFce", "OkrasneItemFce", "LesniItemFce", "MaleLesniItemFce", "PrepareMultiItemFce",
        "RekapitulaceInit", "RekapitulaceSetCM", "RekapitulaceSetCMN", "RekapitulaceSetCO", "RekapitulaceSetCON",
        "RekapitulaceSetCN", "RekapitulaceSetCC", "RekapitulaceResetSection", "RekapitulaceAddItem",
        "RekapitulaceCast",
        "KontrolaMetody", "Nemovitost informace", "IsPorovPresent", "FirstPorovData", "FirstPorovOutput", "QZSupervizeFce",
        "ZnalecFce", "IsWhole", "IsWearThousandths", "VARIANT", "SECTION", "OBJECT", "METHOD", "OBJECTAREAL", "OBJECTFAREAL", "PART"};
    std::vector<TReportFceEntry> table = ReportFunctionTable();
    // The sizes have to match before the loop, which uses one index for both arrays.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].Name, expected[i]) << i;

    // Every name is registered under its kind; the mask is set.
    TKaReporter r(nullptr);
    RegisterReportFunctions(&r);
    EXPECT_STREQ(r.IndexMask().c_str(), "An .a .)1 ))");
    for (const TReportFceEntry& e : table) {
        // The table lists this name even while no function is installed for it. The check after
        // the loop covers that case.
        if (!std::strcmp(e.Name, "PrepareDataVecna"))
            continue;
        switch (e.Kind) {
        case RFK_CONDITION:
            EXPECT_EQ(r.FindIfFce(e.Name), e.Condition) << e.Name;
            // A condition must not be found among the functions as well, or a template could call
            // it by the wrong tag.
            EXPECT_EQ(r.FindFuncFce(e.Name), nullptr) << e.Name;
            break;
        case RFK_FUNCTION: EXPECT_EQ(r.FindFuncFce(e.Name), e.Function) << e.Name; break;
        case RFK_ITERATOR: EXPECT_EQ(r.FindForFce(e.Name), e.Iterator) << e.Name; break;
        }
    }
    // Without the bank edition's function the name stays unregistered.
    EXPECT_EQ(r.FindFuncFce("PrepareDataVecna"), nullptr);
    // The cast selects the overload that takes a pointer. A null reporter has to be accepted, and
    // the call just returns.
    RegisterReportFunctions(static_cast<TKaReporter*>(nullptr));

    // The bank edition installs it into its place.
    auto vecna = [](TDataStack*) -> TKaDataObject* { return SharedRecapitulation(); };
    // A lambda without captures converts to the plain function pointer the table stores. The hook
    // installs it for the checks that follow.
    vestora_test::ScopedHook hook(SetPrepareDataVecnaFce, vecna);
    // The table is a copy made at the time of the call, so it has to be fetched again to show the
    // new function.
    table = ReportFunctionTable();
    EXPECT_STREQ(table[5].Name, "PrepareDataVecna");
    EXPECT_EQ(table[5].Function, static_cast<TKaFuncFce>(vecna));
    TKaReporter r2(nullptr);
    RegisterReportFunctions(r2);
    EXPECT_EQ(r2.FindFuncFce("PrepareDataVecna"), static_cast<TKaFuncFce>(vecna));
    // Puts the former function back, because the next test expects entry 5 to have none.
    hook.Restore();
}

// The bank edition hands over a function of the review.
TKaDataObject* ReviewFunction(TKaReview* review)
{
    // Writes into the shared recapitulation record, so there is nothing to allocate or release.
    // The text tells the test whether a review was passed in.
    TKaDataClassObject* r = SharedRecapitulation();
    r->SetString("Popisek", TKaString("posudek ") + (review ? "ano" : "ne"));
    return r;
}

TEST_F(Functions, PrepareDataVecnaCallsTheInstalledReviewFunction)
{
    // A name other than PrepareDataVecna is ignored and the entry stays without a function.
    InstallReviewReportFunction("Jiná funkce", ReviewFunction, nullptr);
    EXPECT_EQ(ReportFunctionTable()[5].Function, nullptr);
    // The table does not get ReviewFunction itself, whose signature differs, but
    // PrepareDataVecnaFce, which takes the review from the stack and calls the installed function.
    InstallReviewReportFunction("PrepareDataVecna", ReviewFunction, nullptr);
    EXPECT_EQ(ReportFunctionTable()[5].Function, PrepareDataVecnaFce);
    TKaReporter r(nullptr);
    RegisterReportFunctions(r);
    EXPECT_EQ(r.FindFuncFce("PrepareDataVecna"), PrepareDataVecnaFce);
    TDataStack empty;
    // ReviewFunction returns a record even for a null review, so the null here shows that it was
    // not called at all.
    EXPECT_EQ(PrepareDataVecnaFce(&empty), nullptr);
    // The fixture's reporter has to be registered again after the installation, since registration
    // leaves out a name that has no function.
    RegisterReportFunctions(reporter);
    EXPECT_EQ(RunBody(H("func(PrepareDataVecna)") + H("[Popisek]")), "posudek ano");
    // Installing null removes the function, so later tests find the entry empty again.
    InstallReviewReportFunction("PrepareDataVecna", nullptr, nullptr);
    EXPECT_EQ(ReportFunctionTable()[5].Function, nullptr);
}

TEST_F(Functions, SupervisionIsTakenFromTheStack)
{
    // Describes a class with a single item, a nested object of class DC_REP_USER; the {nullptr}
    // entry ends the list. The items and the class are declared before the holder, so they outlive
    // it.
    DataItem items[] = {{"Supervize", DT_DATA_OBJECT, &DC_REP_USER, 0, 0, 0, nullptr}, {nullptr}};
    TKaDataClass cls("DC_REP_SUPERVISION_HOLDER", 0, items, 0, nullptr, nullptr, false);
    TKaDataClassObject holder(&cls);
    holder.CreateDataObject("Supervize");
    TDataStack st;
    st.InsertData(&holder);
    // The same address is expected: the function hands out the object found on the stack and makes
    // no copy.
    EXPECT_EQ(QZSupervizeFce(&st), holder.GetDataObject("Supervize"));
}

}  // namespace
}  // namespace reptests
