// A bank estimate for the tests of its output view: the review, title deeds,
// cost objects, and the program options the view reads (the valuer's group 5
// and the bank's group 9), installed through the estimate's option provider.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "test_vecna_fixture.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

namespace qzviewtest {

using vestora_test::Raw;
// The two option groups, with the items the view reads.
inline DataItem* UserItems()
{
    // Static storage keeps the returned pointer valid after the call. The row with a null name and
    // DT_NONE ends the table, so a new item belongs before it.
    static DataItem items[] = {
        {"Os cislo", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Telefon", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Fax", DT_STRING, 0, 0, 0, 1, nullptr},
        {"e-mail", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Zivnostensky list", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
        {"Znalec", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
        {"Znalecká doložka", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    return items;
}
inline DataItem* BankItems()
{
    static DataItem items[] = {
        {"Technik", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Technik ičo", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
        {"External", DT_BOOL, 0, 0, 0, 0, nullptr},
        {"Brand", DT_DWORD, 0, 0, 0, 0, nullptr},
        {"IdOdh", DT_DWORD, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    return items;
}
inline TKaDataClass& UserClass()
{
    // The callback creates the "Znalec" child in the object it is given, the one item here that is
    // a data object. The bank group has none and passes no callback.
    static TKaDataClass cls("DC_TEST_VIEW_USER", 0, UserItems(), 0,
                            [](TKaDataClassObject* o) { o->CreateDataObject("Znalec"); }, nullptr, false);
    return cls;
}
inline TKaDataClass& BankClass()
{
    static TKaDataClass cls("DC_TEST_VIEW_BANK", 0, BankItems(), 0, nullptr, nullptr, false);
    return cls;
}

// Owns both groups. SetUp fills it and TearDown empties it, while ProvideGroup only lends out raw
// pointers.
struct OptionStore {
    std::unique_ptr<TKaDataClassObject> user;
    std::unique_ptr<TKaDataClassObject> bank;
};
inline OptionStore& Options()
{
    // The provider is a plain function with no access to the fixture, so the groups live in this
    // one program-wide store.
    static OptionStore store;
    return store;
}
inline TKaDataObject* ProvideGroup(int group)
{
    // The numbers must match the groups the view asks for. The result is borrowed, and it is null
    // for other groups and whenever the store is empty.
    if (group == 5)
        return Options().user.get();
    if (group == 9)
        return Options().bank.get();
    return nullptr;
}

using vecnatest::AddRow;

inline std::vector<TKaDataObject*> RowsOf(TKaDataObject* owner, const char* list)
{
    std::vector<TKaDataObject*> rows;
    // The type is tested before the list is fetched, so a null owner or an item that is no list
    // gives an empty result. Entries that are no data objects are skipped, which means an index
    // here can differ from the one in the list.
    TKaList* l = owner && owner->TestData(list) == DT_LIST ? owner->GetList(list) : nullptr;
    for (unsigned short i = 0; l && i < l->GetSize(); ++i)
        if (auto* r = dynamic_cast<TKaDataObject*>(l->GetItem(i)))
            rows.push_back(r);
    return rows;
}

class OutputView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qztest::LoadBuiltCodeBooks(); }
    void SetUp() override
    {
        // Both groups exist before the provider is installed and the estimate created, so a lookup
        // made from then on finds them.
        Options().user = std::make_unique<TKaDataClassObject>(&UserClass());
        Options().bank = std::make_unique<TKaDataClassObject>(&BankClass());
        hook = vestora_test::ScopedHook(SetQZOptionGroupProvider, ProvideGroup);
        review = qztest::NewEstimate();
        Est()->SetByte("Typ odhadu", 0);
    }
    void TearDown() override
    {
        // The estimate goes first, while the option groups it may look up still exist.
        review.reset();
        Options().user.reset();
        Options().bank.reset();
    }

    TKaDataObject* Est() { return review->GetReviewData(); }
    std::unique_ptr<TKaDataObject> Run()
    {
        // The builder hands its result back through the pointer, and the unique_ptr takes
        // ownership. If nothing is built, the test receives an empty pointer.
        TKaDataObject* view = nullptr;
        BuildQZOutputView(review.get(), &view);
        return std::unique_ptr<TKaDataObject>(view);
    }
    TKaDataObject* AddDeed(const char* name)
    {
        TKaDataObject* deed = review->AddPart()->GetData();
        deed->SetString("Název", name);
        return deed;
    }
    // A cost-value object of the current (or future) state; its input data.
    TKaDataObject* AddCostObject(bool future = false)
    {
        TKaObject* object = vecnatest::AddObject(review.get(), "ObjektyQZ", future);
        // An object without methods yields null, so a caller should check before writing input.
        return object->GetMethodCount() > 0 ? object->GetMethod(0)->GetInputData() : nullptr;
    }

    std::unique_ptr<TKaReview> review;
    vestora_test::ScopedHook hook;
};

}  // namespace qzviewtest
