// Title-deed look-ups and texts, parcel-building links and the title-deed
// unit look-up of the bank estimate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZSupport.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// Appends an object to a list of the deed and returns a borrowed pointer, so that a test can fill
// in more items. "Index" is the number the look-ups and links use; it is independent of the
// position in the list.
TKaDataObject* addElement(TKaDataObject* deed, const char* list, TKaDataClass* cls, std::uint32_t index)
{
    auto* e = new TKaDataClassObject(cls);
    e->SetDword("Index", index);
    deed->GetList(list)->Insert(e);
    return e;
}

// Two title deeds: the first with building 1 (house number 15 in Nusle) and
// parcels 10 and 11, the second with building 2 and parcel 20.
class QZTitleDeeds : public ::testing::Test {
protected:
    // The pointers kept here belong to the review and are valid as long as it lives. "Multi LV" is
    // left alone, so the tests start with the second deed out of reach and set the flag where they
    // need it.
    void SetUp() override
    {
        review = qztest::NewEstimate();
        first = review->AddPart()->GetData();
        second = review->AddPart()->GetData();
        first->SetString("Název", "123");
        second->SetString("Název", "456");
        building1 = addElement(first, "Stavby", &DC_LV_STAVBA, 1);
        building1->SetString("CastObce", "Nusle");
        building1->SetString("CP", "15");
        building1->SetDword("TypStavbyCode", 2);
        building1->SetString("CPAll", "č.p. 15");
        parcel10 = addElement(first, "Pozemky", &DC_LV_POZEMEK, 10);
        parcel10->SetString("PCKmen", "12");
        parcel11 = addElement(first, "Pozemky", &DC_LV_POZEMEK, 11);
        parcel11->SetString("PCKmen", "13");
        parcel11->SetString("PCPoddeleni", "2");
        addElement(second, "Stavby", &DC_LV_STAVBA, 2);
        addElement(second, "Pozemky", &DC_LV_POZEMEK, 20)->SetString("PCKmen", "99");
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }
    // Counts the stored links, including those whose building or parcel is on no deed in reach.
    unsigned short Links() { return Estimate()->GetList("Vazby")->GetSize(); }

    std::unique_ptr<TKaReview> review;
    TKaDataObject* first = nullptr;
    TKaDataObject* second = nullptr;
    TKaDataObject* building1 = nullptr;
    TKaDataObject* parcel10 = nullptr;
    TKaDataObject* parcel11 = nullptr;
};

TEST_F(QZTitleDeeds, OnlyTheFirstDeedCountsUnlessMultiLV)
{
    TKaString error;
    EXPECT_EQ(FindLVParcel(review.get(), 10), parcel10);
    EXPECT_EQ(FindLVParcel(review.get(), 20), nullptr);
    EXPECT_EQ(FindLVBuilding(review.get(), 2, error), nullptr);
    EXPECT_EQ(Raw(error), "Stavba se zadanym indexem neexistuje");
    // The flag is read at each look-up: the same calls that found nothing above succeed right
    // after it is set.
    Estimate()->SetByte("Multi LV", 1);
    EXPECT_NE(FindLVParcel(review.get(), 20), nullptr);
    EXPECT_NE(FindLVBuilding(review.get(), 2, error), nullptr);
}

TEST_F(QZTitleDeeds, TextsOfParcelsBuildingsAndDeeds)
{
    EXPECT_EQ(Raw(LVParcelNumberText(review.get(), parcel10)), "12");
    parcel11->SetString("PCDil", "5");
    // The full number joins three items with slashes: 13 from PCKmen, 2 from PCPoddeleni and 5
    // from PCDil. Parcel 10 has the first alone and so shows no slash.
    EXPECT_EQ(Raw(LVParcelNumberText(review.get(), parcel11)), "13/2/5");
    // The building's text: the part of the municipality, a comma, and the
    // number by the kind of the building; a building under construction has
    // its kind instead of a number, and no item is empty between commas.
    struct AddressCase {
        const char* castObce;
        std::uint32_t kind;
        const char* expected;
    } addresses[] = {
        {"Nusle", 2, "Nusle, č.p. 15"},
        {"Nusle", 1, "Nusle, č.e. 15"},
        {"Nusle", 0, "Nusle, bez čísla"},
        {"Nusle", 3, "Nusle, rozestavěná stavba"},
        {"", 2, "č.p. 15"},
        {"", 0, "bez čísla"},
        {"", 3, "rozestavěná stavba"},
        {"Poruba", 4, "Poruba"},
    };
    // CPAll stays "č.p. 15" throughout, yet kind 1 gives "č.e. 15", so the text comes from CP and
    // the kind. Kind 4 is no known one and adds neither a number nor a comma.
    for (const AddressCase& c : addresses) {
        building1->SetString("CastObce", c.castObce);
        building1->SetDword("TypStavbyCode", c.kind);
        EXPECT_EQ(Raw(LVBuildingAddressText(review.get(), building1)), c.expected) << c.castObce << " " << c.kind;
    }
    // The loop left the building in Poruba with kind 4, so the place and the kind are set again
    // for the checks that follow.
    building1->SetString("CastObce", "Nusle");
    building1->SetDword("TypStavbyCode", 0);
    // Identification: the auxiliary text, a building under construction, or its number.
    building1->SetByte("IsPomocnaIdent", 0);
    building1->SetString("PomocnaIdent", "stavba na p.č. 12");
    // With the flag at 0 the auxiliary text is used, and the kind 0 does not turn it into "bez
    // čísla". With the flag at 1 the kind decides, as the next two checks show.
    EXPECT_EQ(Raw(LVBuildingIdentText(review.get(), building1)), "stavba na p.č. 12");
    building1->SetByte("IsPomocnaIdent", 1);
    building1->SetDword("TypStavbyCode", 3);
    EXPECT_EQ(Raw(LVBuildingIdentText(review.get(), building1)), "rozestavěná stavba");
    building1->SetDword("TypStavbyCode", 2);
    EXPECT_EQ(Raw(LVBuildingIdentText(review.get(), building1)), "č.p. 15");
    // Where an address prints the house number: the number, the auxiliary
    // identification, but never the kind of a building under construction.
    struct NumberCase {
        unsigned char auxiliary;
        std::uint32_t kind;
        const char* expected;
    } numbers[] = {{1, 2, "č.p. 15"}, {1, 3, ""}, {0, 3, "stavba na p.č. 12"}};
    // The last row has kind 3 as well, but its flag 0 selects the auxiliary text first; the empty
    // result belongs to kind 3 with the flag at 1.
    for (const NumberCase& c : numbers) {
        building1->SetByte("IsPomocnaIdent", c.auxiliary);
        building1->SetDword("TypStavbyCode", c.kind);
        EXPECT_EQ(Raw(LVBuildingHouseNumberText(review.get(), building1)), c.expected) << c.kind;
    }
    building1->SetByte("IsPomocnaIdent", 1);
    building1->SetDword("TypStavbyCode", 2);
    // A unit estimate on one deed shows the deed of the building.
    first->SetString("LVStavba", "789");
    // The deed has both a name of its own, 123, and LVStavba 789. The estimate type alone switches
    // between them: before it is set to 101 the own name is shown.
    EXPECT_EQ(Raw(LVBuildingName(review.get(), first)), "123");
    Estimate()->SetWord("Typ nemovitosti", 101);
    EXPECT_EQ(Raw(LVBuildingName(review.get(), first)), "789");
}

TEST_F(QZTitleDeeds, ParcelNumbersOfABuildingFollowTheDeedWithoutThePart)
{
    // Parcel 11 (13/2, part 5) is linked before parcel 10 (12); the deed
    // lists 10 first.
    parcel11->SetString("PCDil", "5");
    LinkParcelToBuilding(review.get(), 1, 11, false);
    LinkParcelToBuilding(review.get(), 1, 10, false);
    // The order is that of the deed's list, not that of the links, and the part is dropped: parcel
    // 11 reads "13/2" here, where its full text would be "13/2/5".
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 1)), "12, 13/2");
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 2)), "");
    // A parcel of the second deed counts only with "Multi LV".
    LinkParcelToBuilding(review.get(), 1, 20, false);
    // The link to parcel 20 is stored although its deed is out of reach; it is filtered on
    // reading. That is why setting the flag brings up "99" without linking again.
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 1)), "12, 13/2");
    Estimate()->SetByte("Multi LV", 1);
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 1)), "12, 13/2, 99");
}

TEST_F(QZTitleDeeds, LinksOneParcelToOneBuilding)
{
    // Records the message boxes, so the test can check which moves warn and with what text.
    qztest::BoxRecorder boxes;
    LinkParcelToBuilding(review.get(), 1, 10, true);
    LinkParcelToBuilding(review.get(), 1, 11, true);
    // A building may have several parcels, while a parcel has one building. Linking a second
    // parcel therefore adds a link, and linking a parcel elsewhere replaces its old one.
    EXPECT_EQ(Links(), 2);
    LinkParcelToBuilding(review.get(), 1, 10, true);
    EXPECT_EQ(Links(), 2) << "the same link again changes nothing";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 1)), "12, 13/2");

    // Another building takes the parcel over: one link remains, at the end;
    // building 5 does not exist, so the next move does not warn.
    LinkParcelToBuilding(review.get(), 5, 10, true);
    // The count is asserted because the next lines read the first box. The warning names the
    // building that lost the parcel, building 1, and not the new one.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Existující vazba pozemku 12 na stavbu Nusle, č.p. 15 byla odstraněna.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
    EXPECT_EQ(Links(), 2);
    // The links were 1-10 and 1-11. Moving parcel 10 removes the first and appends 5-10, so the
    // new link is at position 1 and the count stays 2.
    auto* last = dynamic_cast<TKaDataObject*>(Estimate()->GetList("Vazby")->GetItem(1));
    EXPECT_EQ(last->GetDword("IdxStavba"), 5u);
    EXPECT_EQ(last->GetDword("IdxParcela"), 10u);
    LinkParcelToBuilding(review.get(), 1, 10, true);
    EXPECT_EQ(boxes.boxes.size(), 1u) << "the old building 5 does not exist";
    LinkParcelToBuilding(review.get(), 5, 11, false);
    EXPECT_EQ(boxes.boxes.size(), 1u) << "no warning when not asked";

    // The link from parcel 11 to building 5 exists at this point, but the look-up returns a
    // building that can be found on a deed, or -1.
    EXPECT_EQ(BuildingOfParcel(review.get(), 11), -1) << "building 5 is on no deed";
    EXPECT_EQ(BuildingOfParcel(review.get(), 10), 1);
    EXPECT_EQ(ParcelOfBuilding(review.get(), 1), 10);
    UnlinkParcel(review.get(), 10);
    // Parcel 11 was moved away earlier, so removing the link of parcel 10 leaves building 1
    // without any and the result is -1.
    EXPECT_EQ(ParcelOfBuilding(review.get(), 1), -1);
}

TEST_F(QZTitleDeeds, UnlinkingABuildingRemovesAllItsLinks)
{
    LinkParcelToBuilding(review.get(), 1, 10, false);
    LinkParcelToBuilding(review.get(), 1, 11, false);
    LinkParcelToBuilding(review.get(), 2, 20, false);
    UnlinkBuilding(review.get(), 1);
    // Three links less the two of building 1. The remaining one belongs to building 2 on the
    // second deed, which shows that the removal goes by the building's index. The assertion guards
    // the access to the first item below.
    ASSERT_EQ(Links(), 1);
    EXPECT_EQ(dynamic_cast<TKaDataObject*>(Estimate()->GetList("Vazby")->GetItem(0))->GetDword("IdxParcela"), 20u);
}

TEST_F(QZTitleDeeds, LinkedParcelsListTheirCaptions)
{
    // An empty deed name makes the captions end with "LV bez čísla"; the second deed keeps its
    // name and shows it in the last check.
    first->SetString("Název", "");
    LinkParcelToBuilding(review.get(), 1, 10, false);
    LinkParcelToBuilding(review.get(), 1, 11, false);
    LinkParcelToBuilding(review.get(), 1, 20, false);
    // Flag 0 puts the auxiliary text in place of the parcel number, including its "p.č.:" label.
    // Parcel 10 keeps the numbered form for comparison.
    parcel11->SetByte("IsPomocnaIdent", 0);
    parcel11->SetString("PomocnaIdent", "díl A");

    struct Sink : TQZParcelListSink {
        void Clear() override { items.clear(); }
        void AddItem(const TKaString& caption, std::uint32_t index) override
        {
            items.push_back(Raw(caption) + "#" + std::to_string(index));
        }
        // The sink starts with an old entry. If the list were filled without being cleared first,
        // the count below would be 3 instead of 2.
        std::vector<std::string> items{"stale"};
    } sink;
    FillLinkedParcelsList(review.get(), sink, 1);
    ASSERT_EQ(sink.items.size(), 2u) << "parcel 20 is on the second deed";
    EXPECT_EQ(sink.items[0], "p.č.: 12, LV bez čísla#10");
    EXPECT_EQ(sink.items[1], "díl A, LV bez čísla#11");
    Estimate()->SetByte("Multi LV", 1);
    EXPECT_EQ(LinkedParcels(review.get(), 1).back().Caption, TKaString("p.č.: 99, LV 456"));
}

TEST_F(QZTitleDeeds, TitleDeedUnitAndResetOfTheVerification)
{
    addElement(second, "Jednotky", &DC_LV_JEDNOTKA, 7)->SetDword("StavbaIdx", 2);
    TKaString message;
    int deed = 0;
    EXPECT_EQ(FindTitleDeedUnit(review.get(), 7, message, deed), nullptr);
    EXPECT_EQ(Raw(message), "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka");
    Estimate()->SetByte("Multi LV", 1);
    // The message is emptied by the test itself, so the check below proves that a successful
    // look-up writes no text.
    message = "";
    ASSERT_NE(FindTitleDeedUnit(review.get(), 7, message, deed), nullptr);
    // The deed is returned as a number counted from 1: the unit is on the second part.
    EXPECT_EQ(deed, 2);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_NE(FindLVUnitOfBuilding(review.get(), 2, message), nullptr);

    // The mark is set on three levels, the estimate, a deed and a parcel, because one reset has to
    // clear it on each of them.
    Estimate()->SetBool("IsValidated", true);
    first->SetBool("IsValidated", true);
    parcel10->SetBool("IsValidated", true);
    ResetLVValidation(review.get(), 0);
    EXPECT_FALSE(Estimate()->GetBool("IsValidated"));
    EXPECT_FALSE(first->GetBool("IsValidated"));
    EXPECT_FALSE(parcel10->GetBool("IsValidated"));
}

TEST(QZTitleDeedCodes, BuildingKindChoices)
{
    // The returned array belongs to the caller and has to be released with delete[], which this
    // form of unique_ptr does.
    std::unique_ptr<SelItem[]> items(SelItemsFromCodeTable(LVBuildingKindTable()));
    const std::pair<std::uint32_t, const char*> expected[] = {
        {2, "Budova s číslem popisným"},
        {1, "Budova s číslem evidenčním"},
        {0, "Budova bez čísla popisného nebo evidenčního"},
        {3, "Rozestavěná budova"}};
    // The choices keep the order of the table, 2, 1, 0, 3, and are not sorted by key. The entry
    // after them carries the end mark, so the array holds one item more than the table has kinds.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i].key, expected[i].first);
        EXPECT_STREQ(items[i].text, expected[i].second);
    }
    EXPECT_EQ(items[4].key, SEL_END);
    // A bare nullptr would not say which kind of table is meant, as the function also takes tables
    // of LVCodeEntry; hence the cast. Even a null table gives an array with the end mark, so
    // callers can loop over it without a check.
    std::unique_ptr<SelItem[]> none(SelItemsFromCodeTable(static_cast<const LVCodeItem*>(nullptr)));
    EXPECT_EQ(none[0].key, SEL_END);
}

TEST_F(QZTitleDeeds, EstimateReviewSavesAndReopens)
{
    Estimate()->SetString("Číslo odhadu", "12/34/2024");
    LinkParcelToBuilding(review.get(), 1, 10, false);
    TMemoryStream s;
    review->Write(&s);
    // Writing leaves the position at the end of the stream, so it is put back to the start before
    // reading.
    s.SetPosition(0);
    TKaReview back;
    back.Read(&s);
    EXPECT_EQ(Raw(back.GetReviewData()->GetString("Číslo odhadu")), "12/34/2024");
    EXPECT_EQ(back.GetPartCount(), 2);
    // The link is found through the deeds of the reopened review, so this checks that the links,
    // the parts and the building indexes all came back together.
    EXPECT_EQ(BuildingOfParcel(&back, 10), 1);
    EXPECT_EQ(back.GetReviewData()->GetDword("Metodika"), 1025u);
}

TEST(QZReviewType, EstimatePagesReachTheirRecords)
{
    std::unique_ptr<TKaReview> review = qztest::NewEstimate();
    // Compares addresses: the review has to use this very class object, not one with equal
    // content.
    EXPECT_EQ(review->GetReviewType()->ReviewDataClass, &DC_QZ_ODHAD);
    TKaDataObject* data = review->GetReviewData();
    EXPECT_EQ(data->GetDword("Metodika"), 1025u);
    EXPECT_EQ(data->GetWord("Typ nemovitosti"), 11);
    ASSERT_EQ(review->GetPages().size(), 15u);
    for (const TKaReviewInterfaceItem* page : review->GetPages()) {
        SCOPED_TRACE(page->Caption);
        // A page with an empty path has no record of its own to check. For the others the path
        // must lead to an existing sub-object of a fresh estimate; the trace names the page that
        // fails.
        if (*page->DataPath) {
            EXPECT_NE(data->GetDataObject(page->DataPath), nullptr);
        }
    }
    // The same object is reached by its name and through the path of page 18, so both must return
    // the same pointer.
    EXPECT_EQ(data->GetDataObject("Výnosová metoda F"), data->GetDataObject(review->FindPage(18)->DataPath));
    EXPECT_EQ(review->FindPage(18)->Param1, 1);
}

}  // namespace

// ---------------------------------------------------------------- code tables and look-ups by id

namespace {

TEST(QZTitleDeedCodes, CadastreCodesAndChoices)
{
    const LVCodeEntry& housing = FindLVCodeByText(BuildingUseTable, "3");
    EXPECT_EQ(housing.Code, 0);
    EXPECT_STREQ(housing.LongText, "Bydlení");
    // Code 0 stands on more than one entry of this table. The cadastre text "3" leads to
    // "Bydlení", while the look-up by code 0 gives "Bytový dům", so the two ways in are not
    // interchangeable.
    EXPECT_STREQ(FindLVCodeByCode(BuildingUseTable, 0).LongText, "Bytový dům");
    struct Case {
        const LVCodeEntry* table;
        const char* cadastre;
        int code;
        const char* shortText;
    } cases[] = {
        {ParcelOriginTable, "6", 1, "Přídělový plán"},
        {ParcelRegisterTable, "PZE", 1, "Parcela ZE"},
        {LandKindTable, "13", 0, "zastavěná plocha a nádvoří"},
        {LandUseTable, "27", 40, "neplodná půda"},
        {BuildingTypeTable, "3", 0, "Budova bez čísla"},
        {BuildingTypeShortTable, "4", 3, "RB"},
        {OwnerTypeTable, "", 0, "FO"},
        {UnitUseTable, "99", -1, ""},
        {ParcelNumberingTable, nullptr, -1, ""},
    };
    // An unknown or null text gives an entry with code -1 and empty texts, so the returned
    // reference can be read without a check. An empty text is not a failure by itself: in the
    // owner table it finds "FO".
    for (const Case& c : cases) {
        const LVCodeEntry& e = FindLVCodeByText(c.table, c.cadastre);
        // The text may be null in the last row, and a null pointer must not be streamed as a
        // string.
        EXPECT_EQ(e.Code, c.code) << (c.cadastre ? c.cadastre : "null");
        EXPECT_STREQ(e.ShortText, c.shortText);
    }
    EXPECT_EQ(FindLVCodeByCode(UnitUseTable, 7).Code, -1);
    EXPECT_STREQ(FindLVCodeByCode(UnitUseTable, 7).LongText, "");

    // The long text goes to `text` and the short one to `text2`, which the owner table below shows
    // with "Společné jmění manželů" and "SJM". In this table the two are equal.
    std::unique_ptr<SelItem[]> items(SelItemsFromCodeTable(UnitTypeTable));
    EXPECT_EQ(items[0].key, 0u);
    EXPECT_STREQ(items[0].text, "Byt nebo nebytový prostor");
    EXPECT_STREQ(items[0].text2, "Byt nebo nebytový prostor");
    EXPECT_EQ(items[1].key, SEL_END);
    std::unique_ptr<SelItem[]> owners(SelItemsFromCodeTable(OwnerTypeTable));
    EXPECT_STREQ(owners[2].text, "Společné jmění manželů");
    EXPECT_STREQ(owners[2].text2, "SJM");
    EXPECT_EQ(owners[3].key, SEL_END);
}

}  // namespace

TEST_F(QZTitleDeeds, LookUpsByIdAndByLink)
{
    TKaString message;
    EXPECT_EQ(FindLVBuildingById(review.get(), "", message), nullptr) << "building 1 has an empty Id";
    EXPECT_EQ(Raw(message), "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se nachází jednotka");
    building1->SetString("Id", "S1");
    // Cleared so that the check after the look-up sees text from that call alone; the failed one
    // before it left its message here.
    message = "";
    EXPECT_EQ(FindLVBuildingById(review.get(), "S1", message), building1);
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(FindLVParcelById(review.get(), "P", message), nullptr);
    EXPECT_EQ(Raw(message), "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba");
    // This look-up goes by the parcel's own StavbaIdx. No link was made in this test, so the
    // stored links play no part in the result.
    parcel11->SetDword("StavbaIdx", 1);
    EXPECT_EQ(FindLVParcelOfBuilding(review.get(), 1, message), parcel11);
    // No deed has a unit at this point, and the building is found nevertheless: the number passed
    // is the building's index as a unit would store it.
    EXPECT_EQ(FindLVBuildingOfUnit(review.get(), 1, message), building1);
    message = "";
    EXPECT_EQ(FindLVUnit(review.get(), 1, message), nullptr);
    EXPECT_EQ(Raw(message), "Tato stavba neobsahuje žádnou jednotku");

    // The same Id on a building of the first deed and a parcel of the second.
    Estimate()->SetByte("Multi LV", 1);
    FindLVParcel(review.get(), 20)->SetString("Id", "S1");
    message = "";
    // Buildings and parcels are counted together, so one of each with the same Id makes 2. The
    // message names deed 456, where the second of them is found.
    EXPECT_EQ(CountLVItemsWithId(review.get(), "S1", message), 2);
    EXPECT_EQ(Raw(message), "Duplicitní výskyt nemovitostí na LV 456");
    message = "";
    EXPECT_EQ(CountLVItemsWithId(review.get(), "none", message), 0);
    EXPECT_TRUE(message.IsEmpty());
}

TEST_F(QZTitleDeeds, ResetOfVerificationHonoursTheManualFlag)
{
    // The owner, the unit and building 1 each get marks or Ids of a different kind, on both deeds,
    // so the two resets below can be told apart by what they leave behind.
    auto* owner = addElement(second, "Vlastnici", &DC_LV_VLASTNIK, 30);
    owner->SetBool("IsValidated", true);
    owner->SetString("Id", "O1");
    auto* unit = addElement(second, "Jednotky", &DC_LV_JEDNOTKA, 40);
    unit->SetString("IdStavba", "S2");
    unit->SetBool("IsManual", true);
    building1->SetBool("IsManual", true);
    building1->SetBool("IsValidated", true);
    building1->SetString("Id", "S1");
    building1->SetDword("CastObceCode", 7);
    parcel10->SetString("Id", "P1");

    // With 0 the reset removes the validation marks and the Ids but leaves the manual flag and the
    // entered data, here the municipality part "Nusle".
    EXPECT_TRUE(ResetLVValidation(review.get(), 0));
    EXPECT_FALSE(building1->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building1->GetString("Id")), "");
    EXPECT_EQ(Raw(parcel10->GetString("Id")), "");
    EXPECT_EQ(Raw(unit->GetString("IdStavba")), "") << "parts beyond the first are reset too";
    EXPECT_TRUE(building1->GetBool("IsManual"));
    EXPECT_EQ(Raw(building1->GetString("CastObce")), "Nusle");
    EXPECT_TRUE(unit->GetBool("IsManual"));

    // With 1 it goes further: the manual flags are cleared as well and the building's address data
    // is emptied.
    EXPECT_TRUE(ResetLVValidation(review.get(), 1));
    EXPECT_FALSE(building1->GetBool("IsManual"));
    EXPECT_EQ(Raw(building1->GetString("CastObce")), "");
    // The emptied code is the highest 32-bit value and not 0, because 0 is a usable code. The test
    // set 7 before, so the change comes from the reset.
    EXPECT_EQ(building1->GetDword("CastObceCode"), 0xFFFFFFFFu);
    EXPECT_FALSE(unit->GetBool("IsManual"));
    EXPECT_TRUE(owner->GetBool("IsValidated")) << "owners keep their marks";
    EXPECT_EQ(Raw(owner->GetString("Id")), "O1");
}
