// A flat valued by its costs with a land among its accessories, as F9 prints
// it from the flat's window: the accessories name the land, the flat's share
// of the common parts prints as the comparison prints a share ("45/1000"),
// and a parcel the review counts in its land section too is told when the
// parts of it counted add up to more than the whole parcel.
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/NestedObjects.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/Depreciation.h"
#include "methods/Pozemky.h"

using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class FlatLandAccessoryTest : public ValueWalkTest {
protected:
    // A building land of 1 000 m² at 1 000 Kč/m² (1 000 000 Kč) on the
    // parcel 125/3.
    static void Parcel(TKaMethod* land)
    {
        TKaDataObject* row = AddLandRow(land, "Stav3");
        ASSERT_NE(row, nullptr);
        row->SetByte("Typ", 3);
        row->SetString("Parcela", "125/3");
        row->SetDouble("Rozloha", 1000.0);
        row->SetDouble("Jedn cena", 1000.0);
    }
    // The flat "Byt 1" under 640/2004: 60 m² in a building of kind A,
    // masonry, no wear, its share of the common parts `share`/1000, the
    // garden "Zahrada" (the parcel above) among its accessories; the land
    // section values the same parcel at its owner's half.
    TFBytBudovaFrame* OpenFlat(unsigned share)
    {
        auto* f = Open<TFBytBudovaFrame>("Byt v budově ", 10);
        if (!f)
            return nullptr;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        object->GetData()->SetString("Name", "Byt 1");
        TKaDataObject* in = Input();
        in->SetDword("Typ", 0);
        in->SetByte("Konstrukce", 0);
        auto* area = new TKaDataClassObject(&DC_PLOCHA);
        area->SetExpression("Plocha", TKaExpression("60"));
        in->GetList("Plocha")->Insert(area);
        in->SetDword("SPodil 1", share);
        in->SetDword("SPodil 2", 1000);
        in->SetByte("Opotrebeni.Opotrebeni typ", 1);
        in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
        in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
        auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
        row->SetString("Nazev", "Zahrada");
        in->GetList(FlatAccessoryListItem(falPozemky))->Insert(row);
        TKaObject* accessory = AddNestedObject(f, row, FlatAccessoryDesc(10, falPozemky));
        if (!accessory || accessory->GetMethodCount() == 0)
            return nullptr;
        accessory->GetData()->SetString("Name", "Zahrada");
        Parcel(accessory->GetMethod(0));
        TKaObject* land =
            review->GetAlternative(0)->AddObject(review->GetReviewType()->FindSectionByGroup("SG_POZEMKY"));
        if (!land)
            return nullptr;
        land->GetData()->SetString("Name", "Zahrada");
        Parcel(land->GetMethod(0));
        TKaDataObject* half = land->GetMethod(0)->GetInputData()->GetDataObject("VPodil");
        half->SetBool("Is vpodil", true);
        half->SetDword("Podil 1", 1);
        half->SetDword("Podil 2", 2);
        if (!ReopenWindow())
            return nullptr;
        return dynamic_cast<TFBytBudovaFrame*>(window->MethodFrame());
    }
};

// 45/1000 of the garden's 1 000 000 Kč is 45 000 Kč; the land section counts
// the other half of the parcel at most: 1/2 + 45/1000 is within the whole
// and nothing is said. With a share of 600/1000 the parts counted make
// 1/2 + 600/1000 = 1,1 of the parcel: the report and F9's box say so.
TEST_F(FlatLandAccessoryTest, TheAccessoriesNameTheLandAndItsSharesOfTheParcel)
{
    const struct {
        unsigned share;
        const char* shareText;
        const char* shareOfAccessories;
        bool beyond;
    } cases[] = {{45, "45/1000", "45 000,- Kč", false}, {600, "600/1000", "600 000,- Kč", true}};
    const std::string beyond = "Pozemek „Zahrada“ se počítá víc než celý: v ocenění pozemků je započten podílem 1/2 a "
                               "k cenám bytů se připočítávají podíly na něm (600/1000 bytu „Byt 1“ jako "
                               "příslušenství), dohromady víc než celý pozemek.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        ASSERT_NE(OpenFlat(c.share), nullptr);
        const Printed p = Value(true);
        ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
        EXPECT_TRUE(p.Has("Pozemky („Zahrada“):\t1 000 000,- Kč")) << U(p.text);
        EXPECT_TRUE(p.Has(std::string("Spoluvlastnický podíl na společných částech:\t") + c.shareText)) << U(p.text);
        EXPECT_TRUE(p.Has(std::string("Podíl na příslušenství:\t") + c.shareOfAccessories)) << U(p.text);
        EXPECT_EQ(p.Has("Upozornění: " + beyond), c.beyond) << U(p.text);
        EXPECT_EQ(BoxTexts().find(beyond) != std::string::npos, c.beyond) << U(BoxTexts());
        CloseWindow();
        review.reset();
        object = nullptr;
    }
}

}  // namespace
