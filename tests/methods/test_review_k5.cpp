// The location coefficient K5 of a decree review: a new review starts at
// 1.0, so its structures are priced, and a K5 of 0 (a review written before
// it had a value) is no silent price of nothing: the check warns.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "methods/KPTables.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/RDDomky.h"
#include "methods/TableNotes.h"
#include "model/ReviewTypes.h"
#include "test_building_support.h"

namespace {

using building_test::AddSpace;
using building_test::DecreeReviewTest;
using building_test::StandardEquipment;

class ReviewK5 : public DecreeReviewTest {
protected:
    // A house of 500 m3 with all-standard equipment in a review made as the
    // main window makes a new one (nothing set by hand).
    TKaMethod* House(unsigned char d)
    {
        NewReview(d);
        review.reset(new TKaReview(GetDecreeReviewType(d)));
        TKaMethod* m = AddMethod(std::string("Domek ") + DecreeShortNumber(d));
        AddSpace(m->GetInputData(), "500");
        StandardEquipment(m->GetInputData());
        TKaDataObject* wear = m->GetInputData()->GetDataObject("Opotrebeni");
        wear->SetByte("Opotrebeni typ", 1);
        wear->SetDouble("Opotrebeni", 20.0);
        return m;
    }
    static bool Warns(const TKaConsistList& list, const std::string& text)
    {
        for (unsigned i = 0; i < list.Count(); ++i)
            if (std::string(list.GetItem(i).Message.c_str()).find(text) != std::string::npos)
                return list.GetItem(i).Type == ciWarning;
        return false;
    }
    // Whether the warning is one the valuer is asked to correct (neither a
    // gap of the program's tables nor a value no window enters).
    static bool ToCorrect(const TKaConsistList& list, const std::string& text)
    {
        for (unsigned i = 0; i < list.Count(); ++i)
            if (std::string(list.GetItem(i).Message.c_str()).find(text) != std::string::npos)
                return list.GetItem(i).Type == ciWarning && list.GetItem(i).Kind == cikOrdinary;
        return false;
    }
};

TEST_F(ReviewK5, ANewReviewPricesWithK5OfOneAndAZeroK5IsWarnedOf)
{
    const std::string warning = "Koeficient K5 je 0,000, cena stavby je proto nulová";
    for (unsigned char d : {2, 3, 8, 10}) {
        SCOPED_TRACE(int(d));
        TKaMethod* m = House(d);
        EXPECT_DOUBLE_EQ(review->GetReviewData()->GetDouble("Koeficient K5"), 1.0);
        MethodPriceResult record;
        EXPECT_GT(m->Calculate(record), 0.0);
        EXPECT_DOUBLE_EQ(record.K5, 1.0);
        TKaConsistList clean;
        CheckFamilyHouse(m, clean);
        EXPECT_FALSE(Warns(clean, "Koeficient K5"));
        EXPECT_FALSE(clean.IsError()) << clean.AsText().c_str();

        review->GetReviewData()->SetDouble("Koeficient K5", 0.0);
        record = MethodPriceResult();
        EXPECT_DOUBLE_EQ(m->Calculate(record), 0.0);
        TKaConsistList list;
        CheckFamilyHouse(m, list);
        EXPECT_TRUE(Warns(list, warning)) << list.AsText().c_str();
        // No window of this edition enters K5: the warning is in the check,
        // and closing a window does not offer to correct it.
        EXPECT_FALSE(ToCorrect(list, warning));
        EXPECT_EQ(list.GetItem(0).Kind, cikNotMendable);
        EXPECT_FALSE(list.IsWarningToCorrect());
    }
}

// A municipality not given is the valuer's to mend, not a gap of the table;
// a municipality the program's table lacks is one.
TEST_F(ReviewK5, AMissingMunicipalityCodeIsAWarningToCorrect)
{
    TKaMethod* m = House(10);
    const struct {
        std::uint32_t code;
        const char* note;
        EKaConsistItemKind kind;
    } cases[] = {{0, "Koeficient prodejnosti KP: není zadán kód obce", cikOrdinary},
                 {999999, "Koeficient prodejnosti KP: obec s kódem 999999 chybí v tabulce vyhlášky", cikTableGap}};
    for (const auto& c : cases) {
        review->GetReviewData()->SetDword("Kód obce", c.code);
        TTableNotes notes(false);
        MunicipalityKPOfCategory(m, KP_CATEGORY_FAMILY_HOUSES);
        ASSERT_EQ(notes.Notes().size(), 1u) << c.code;
        EXPECT_EQ(std::string(notes.Notes()[0].Text.c_str()).rfind(c.note, 0), 0u) << notes.Notes()[0].Text.c_str();
        EXPECT_EQ(notes.Notes()[0].Kind, c.kind) << c.code;
    }
}

}  // namespace
