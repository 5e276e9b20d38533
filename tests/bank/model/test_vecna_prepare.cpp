// The report's preparation of the bank's cost-value block.
#include <string>
#include <utility>
#include <vector>

#include "bank/model/PrepareDataVecna.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddObject;
using vecnatest::Construction;
using vestora_test::Raw;
using vecnatest::VecnaEstimate;

using VecnaPrepare = VecnaEstimate;

// Checks how PrepareDataVecna copies a review's cost-value data into one shared report record:
// Object and SS take the current state, BS the future one, and the Add parts carry the composed
// texts. The tests change the estimate or the method's input, prepare again and read the record
// through Item. Since the record is shared, a later call replaces what an earlier pointer showed,
// so values must be read before the next call. The last test collects the registered function
// through a callback.
TKaDataObject* Item(TKaDataObject* record, const char* item) { return record->GetDataObject(item); }

TEST_F(VecnaPrepare, CurrentStateWithTextsOfTheAdditionalData)
{
    object->GetData()->SetString("Name", "Rodinný dům");
    input->SetDouble("Jedn_cena", 4321.0);
    // A set of bits: 5 = 4 + 1 joins the text of bit 1, "střecha", with that of bit 4, "okna,
    // dveře".
    input->SetDword("AdditionalQZ.Rekonstrukce stavby", 5);
    input->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
    input->SetDword("AdditionalQZ.Typ bytu1 kód", 6);
    TKaDataObject* record = PrepareDataVecna(review.get());
    ASSERT_EQ(record, PrepareVecnaRecord()) << "the shared record";
    EXPECT_EQ(Raw(Item(record, "Object")->GetString("Name")), "Rodinný dům");
    EXPECT_DOUBLE_EQ(Item(record, "SS")->GetDouble("Jedn_cena"), 4321.0);
    TKaDataObject* add = Item(record, "SSAdd");
    EXPECT_EQ(Raw(add->GetString("Dílčí rekonstrukce txt")), "střecha, okna, dveře");
    EXPECT_EQ(Raw(add->GetString("Typy bytových jednotek")), "3+1");
    EXPECT_EQ(Raw(input->GetString("AdditionalQZ.Typy bytových jednotek")), "3+1") << "written into the estimate";
    EXPECT_DOUBLE_EQ(Item(record, "BS")->GetDouble("Jedn_cena"), 0.0) << "typ 1: no future state";
}

TEST_F(VecnaPrepare, ResetOnEveryCall)
{
    input->SetDouble("Jedn_cena", 4321.0);
    // Leaves 4321 in the shared record, so the next call has something to clear.
    PrepareDataVecna(review.get());
    // An estimate without a cost-value object: the record as new.
    std::unique_ptr<TKaReview> other = qztest::NewEstimate();
    TKaDataObject* record = PrepareDataVecna(other.get());
    ASSERT_NE(record, nullptr);
    TKaDataObject* ss = Item(record, "SS");
    EXPECT_DOUBLE_EQ(ss->GetDouble("Jedn_cena"), 0.0);
    ASSERT_EQ(ss->GetList("Vybaveni")->GetSize(), 1);
    EXPECT_EQ(Raw(Construction(ss, 0)->GetString("Název konstrukce")), "Konstrukce nenastaveny");
    EXPECT_TRUE(Item(record, "Object")->GetString("Name").IsEmpty());
    // Without a review the result is null, not the emptied shared record.
    EXPECT_EQ(PrepareDataVecna(nullptr), nullptr);
}

TEST_F(VecnaPrepare, FutureStateByValuationKind)
{
    input->SetDouble("Jedn_cena", 1000.0);
    input->SetDword("AdditionalQZ.Rekonstrukce stavby", 1);
    // A building in progress: the future state is the current one.
    Estimate()->SetDword("Typ stavby", 2);
    // Kind 2 needs no future object: the single current object fills both SS and BS.
    TKaDataObject* record = PrepareDataVecna(review.get());
    EXPECT_DOUBLE_EQ(Item(record, "BS")->GetDouble("Jedn_cena"), 1000.0);
    EXPECT_EQ(Raw(Item(record, "BSAdd")->GetString("Dílčí rekonstrukce txt")), "střecha");
    // Valued apart, without a future object: the current state only.
    Estimate()->SetDword("Typ stavby", 4);
    // BS held 1000 after the previous call, so the 0 below also shows that it was reset.
    record = PrepareDataVecna(review.get());
    EXPECT_DOUBLE_EQ(Item(record, "SS")->GetDouble("Jedn_cena"), 1000.0);
    EXPECT_DOUBLE_EQ(Item(record, "BS")->GetDouble("Jedn_cena"), 0.0);
    // With the future object.
    TKaDataObject* future = AddObject(review.get(), "ObjektyQZ", true)->GetMethod(0)->GetInputData();
    // Differs from the current object's 1000, which tells the two sources apart.
    future->SetDouble("Jedn_cena", 2000.0);
    future->SetDword("AdditionalQZ.Rekonstrukce stavby", 8);
    record = PrepareDataVecna(review.get());
    EXPECT_DOUBLE_EQ(Item(record, "BS")->GetDouble("Jedn_cena"), 2000.0);
    EXPECT_EQ(Raw(Item(record, "BSAdd")->GetString("Dílčí rekonstrukce txt")), "rekonstrukce v interiéru domu");
}

TEST(VecnaPrepareRegistration, HandsTheFunctionToTheReportEngine)
{
    std::vector<std::pair<std::string, TQZReviewReportFunction>> inserted;
    // The lambda captures nothing, so that it can be passed as a plain function; the vector
    // reaches it through the context pointer.
    RegisterQZReportPreparation(
        [](const char* name, TQZReviewReportFunction fn, void* context) {
            static_cast<std::vector<std::pair<std::string, TQZReviewReportFunction>>*>(context)->emplace_back(name,
                                                                                                             fn);
        },
        &inserted);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].first, "PrepareDataVecna");
    EXPECT_EQ(inserted[0].second, &PrepareDataVecna);
    // A null insert function must be accepted without being called.
    RegisterQZReportPreparation(nullptr, nullptr);
}

}  // namespace
